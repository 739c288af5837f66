#pragma once

#include "app/ui/dialog_frame.h"

#include <QString>

#include <optional>

class QPushButton;

namespace dovalek {

class TextField;

// Asks for the value and the display name of an option-list entry. Gives both
// texts as typed on confirm, nothing on cancel, Esc or closing the window.
class StandardDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Answer {
        QString value;
        QString displayName;
    };
    struct Question {
        QString title;
        QString value;
        QString displayName;
    };

    StandardDialog(QWidget* parent, const Question& question, const QString& confirm);

    static std::optional<Answer> ask(QWidget* parent, const Question& question, const QString& confirm);
    // For tests: the next ask() gives `answer` at once (nothing: cancelled).
    static void setNextAnswer(std::optional<Answer> answer);
    static Question lastAsked();

    TextField* valueField() const { return value_; }
    TextField* displayNameField() const { return displayName_; }

protected:
    void retranslate() override;

private:
    QString title_;
    QString confirmText_;
    TextField* value_ = nullptr;
    TextField* displayName_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace dovalek
