#pragma once

#include "app/ui/dialog_frame.h"

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace dovalek {

// A titled message the user can read and select: the download page's
// "Importfout" (with a copy button) and the overview's "Mislukte uploads".
class RemoteMessageDialog : public DialogFrame {
    Q_OBJECT
public:
    struct Message {
        QString title;
        QString text;
        // "Kopiëren" and "OK" when set; "Sluiten" alone otherwise.
        bool offerCopy = false;
    };

    RemoteMessageDialog(QWidget* parent, Message message);

    static void inform(QWidget* parent, const Message& message);

    // For tests: the next inform() only records its message. The last message
    // asked for is kept either way.
    static void setNextSkipped();
    static Message lastMessage();

    QPlainTextEdit* textView() const { return text_; }

protected:
    void retranslate() override;

private:
    Message message_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace dovalek
