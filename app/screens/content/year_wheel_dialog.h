#pragma once

#include "app/ui/dialog_frame.h"

#include <optional>

class QPushButton;

namespace dovalek {

// Picks a year from 1900 to this year on a wheel: the year at the centre is
// the chosen one; a wheel step, an arrow key or a drag of one row moves it by
// one year, and it always rests on a whole year.
class YearWheelDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int firstYear = 1900;

    YearWheelDialog(QWidget* parent, int startYear, int lastYear);

    // The year the wheel starts at for a field's text: the text as a whole
    // number, else `currentYear`, kept within 1900 to `currentYear`.
    static int startYear(const QString& fieldText, int currentYear);
    // Shows the wheel for the field's text; the chosen year, or nothing.
    static std::optional<int> pick(QWidget* parent, const QString& fieldText);
    // For tests: the next pick() gives `answer` at once (nothing: cancelled).
    static void setNextAnswer(std::optional<int> answer);
    // The start year of the last pick() asked.
    static int lastAskedStart();

    int year() const;
    void setYear(int year);
    QWidget* wheel() const { return wheel_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void retranslate() override;

private:
    QWidget* wheel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace dovalek
