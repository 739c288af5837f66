#pragma once

#include "app/ui/dialog_frame.h"

#include <QStringList>

#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace dovalek {

// "Inspectie termijn": one basis out of the stored ones and a term of 1 to 5
// years; "Toepassen" only once both are chosen. Nothing is chosen when it opens.
class InspectieTermijnDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Choice {
        QString basis;
        int years = 0;
        bool operator==(const Choice&) const = default;
    };

    InspectieTermijnDialog(QWidget* parent, QStringList bases);
    static std::optional<Choice> ask(QWidget* parent, const QStringList& bases);
    // For tests: the next ask() gives `answer` at once (nothing: cancelled).
    static void setNextAnswer(std::optional<Choice> answer);
    static QStringList lastAskedBases();

    QButtonGroup* basisGroup() const { return bases_; }
    QButtonGroup* yearsGroup() const { return years_; }
    QPushButton* applyButton() const { return apply_; }
    std::optional<Choice> choice() const;

protected:
    void retranslate() override;

private:
    void updateApply();

    QStringList basisNames_;
    QButtonGroup* bases_ = nullptr;
    QButtonGroup* years_ = nullptr;
    QLabel* basisLabel_ = nullptr;
    QLabel* noBases_ = nullptr;
    QLabel* yearsLabel_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace dovalek
