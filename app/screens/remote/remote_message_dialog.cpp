/*
 * Shows a failure message in a modal dialog whose text can be selected and, if asked for, copied.
 * Callers use inform(), which logs the message, then offers it to a test hook, and opens the
 * dialog only when the hook has no answer ready. The hook is one static object behind the
 * functions for tests, so its state carries over between calls.
 */
#include "app/screens/remote/remote_message_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/log.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

NextAnswer<bool, RemoteMessageDialog::Message>& nextAnswer()
{
    static NextAnswer<bool, RemoteMessageDialog::Message> hook;
    return hook;
}

} // namespace

RemoteMessageDialog::RemoteMessageDialog(QWidget* parent, Message message)
    : DialogFrame(parent)
    , message_(std::move(message))
{
    setObjectName(QStringLiteral("RemoteMessageDialog"));
    setRelativeWidth(0.5, 400, 640);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("RemoteMessageText"));
    text_->setReadOnly(true);
    // Read from the member, since the parameter has been moved from by now.
    text_->setPlainText(message_.text);
    text_->setMinimumHeight(120);
    bodyLayout()->addWidget(text_);
    if (message_.offerCopy) {
        copy_ = new QPushButton(this);
        copy_->setObjectName(QStringLiteral("RemoteMessageCopy"));
        copy_->setProperty("flat", true);
        // Keeps Enter with the close button, also when this button has the focus.
        copy_->setAutoDefault(false);
        buttonRow()->addWidget(copy_);
        // The dialog stays open: the user may still want to read it.
        connect(copy_, &QPushButton::clicked, this, [this] {
            QApplication::clipboard()->setText(message_.text);
            SnackMessage copied(AppLocalizations::of(this).remoteCopied());
            copied.duration = SnackMessage::short1s;
            SnackMessenger::post(this, copied);
        });
    }
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("RemoteMessageClose"));
    close_->setProperty("filled", true);
    close_->setDefault(true);
    buttonRow()->addWidget(close_);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    retranslate();
}

// Logging comes first, so a skipped message is in the log too. Otherwise exec() blocks the caller
// until the dialog is closed.
void RemoteMessageDialog::inform(QWidget* parent, const Message& message)
{
    // Every message of this dialog is a failure: an import's or the uploads'.
    logShownFailure(lcScreens(), message.title + QStringLiteral(": ") + message.text);
    // Asked for every message, even with no answer set; this is how lastMessage() knows the latest
    // one.
    if (nextAnswer().take(message))
        return;
    RemoteMessageDialog dialog(parent, message);
    dialog.exec();
}

void RemoteMessageDialog::setNextSkipped()
{
    nextAnswer().set(true);
}

RemoteMessageDialog::Message RemoteMessageDialog::lastMessage()
{
    return nextAnswer().lastAsked();
}

// Title and text come from the caller as they are; only the buttons are translated here.
void RemoteMessageDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(message_.title);
    // The copy button exists only when the message offers copying.
    if (copy_)
        copy_->setText(t.remoteCopy());
    close_->setText(message_.offerCopy ? t.remoteOk() : t.remoteClose());
}

} // namespace dovalek
