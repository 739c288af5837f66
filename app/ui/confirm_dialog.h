#pragma once

#include "app/ui/dialog_frame.h"

#include <functional>

class QLabel;
class QPushButton;

namespace dovalek {

// A question with a cancel and a confirm button. Only the confirm button says
// yes: Esc, Return as it opens (cancel has the focus), closing the window or
// cancel all mean no. A destructive
// confirm (deleting) is red.
class ConfirmDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString text;
        QString confirm;
        // Empty: the current language's "Annuleren".
        QString cancel;
    };
    // The texts are read again whenever the language changes while it is open.
    ConfirmDialog(QWidget* parent, std::function<Texts()> texts, bool destructive);

    // Shows the question modally; true only when the user pressed confirm.
    static bool ask(QWidget* parent, std::function<Texts()> texts, bool destructive = false);
    static bool ask(QWidget* parent, const Texts& texts, bool destructive = false);

    // For tests: the next ask() gives `yes` at once, without showing anything;
    // `onAsked` runs when that question comes.
    static void setNextAnswer(bool yes, std::function<void()> onAsked = {});
    // The title and text of the last question asked, shown or answered in advance.
    static QString lastAskedTitle();
    static QString lastAskedText();

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void retranslate() override;

private:
    std::function<Texts()> texts_;
    QLabel* text_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace dovalek
