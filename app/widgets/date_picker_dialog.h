#pragma once

#include "app/ui/dialog_frame.h"

#include <QDate>

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace dovalek {

// A month calendar in the program's dialog frame, limited to the dates from
// `first` to `last`. It opens at `initial` (today when not given), brought
// into that range. Gives the chosen date, or nothing on cancel, Esc or closing.
class DatePickerDialog : public DialogFrame {
    Q_OBJECT
public:
    DatePickerDialog(QWidget* parent, QDate initial, QDate first, QDate last);

    static std::optional<QDate> pick(QWidget* parent, QDate initial, QDate first, QDate last);

    // For tests: the next pick() gives `answer` at once (nothing: cancelled),
    // without showing anything.
    static void setNextAnswer(std::optional<QDate> answer);
    // The date the last pick() would have opened at, and its range.
    static QDate lastAskedInitial();
    static QDate lastAskedFirst();
    static QDate lastAskedLast();

    // `initial` (today when invalid) kept within [first, last].
    static QDate startDate(QDate initial, QDate first, QDate last);

    QCalendarWidget* calendar() const { return calendar_; }
    QDate date() const;

protected:
    void retranslate() override;

private:
    QCalendarWidget* calendar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace dovalek
