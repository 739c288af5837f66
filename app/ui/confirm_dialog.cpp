/*
 * Asks a yes or no question in a modal dialog. ask() first tries an answer set in advance and
 * otherwise shows the dialog, where accepting means yes and anything else no. The texts come from
 * a function that retranslate() calls again for the current language.
 */
#include "app/ui/confirm_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

NextAnswer<bool, ConfirmDialog::Texts>& confirmDialogAnswer()
{
    static NextAnswer<bool, ConfirmDialog::Texts> hook;
    return hook;
}

} // namespace

ConfirmDialog::ConfirmDialog(QWidget* parent, std::function<Texts()> texts, bool destructive)
    : DialogFrame(parent)
    , texts_(std::move(texts))
{
    setObjectName(QStringLiteral("ConfirmDialog"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("DialogText"));
    text_->setProperty("dialogText", true);
    text_->setWordWrap(true);
    bodyLayout()->addWidget(text_);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("DialogCancel"));
    cancel_->setProperty("flat", true);
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("DialogConfirm"));
    // The property names the look of the button, red or filled; it changes nothing in how the
    // button works.
    confirm_->setProperty(destructive ? "destructive" : "filled", true);
    // Return as the question opens never confirms: cancel holds the focus and
    // is the default, as Esc does. A button the keyboard moved to takes Return.
    for (QPushButton* b : {cancel_, confirm_}) {
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        buttonRow()->addWidget(b);
    }
    cancel_->setDefault(true);
    cancel_->setFocus();
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it writes to the label and both buttons, which must exist by then.
    retranslate();
}

bool ConfirmDialog::ask(QWidget* parent, std::function<Texts()> texts, bool destructive)
{
    // The texts are read here, before the function is moved into the dialog.
    if (const std::optional<bool> answer = confirmDialogAnswer().take(texts()))
        return *answer;
    ConfirmDialog dialog(parent, std::move(texts), destructive);
    return dialog.exec() == QDialog::Accepted;
}

bool ConfirmDialog::ask(QWidget* parent, const Texts& texts, bool destructive)
{
    // The lambda holds its own copy of the texts, so they stay the same when the language changes.
    return ask(parent, std::function<Texts()>([texts] { return texts; }), destructive);
}

void ConfirmDialog::setNextAnswer(bool yes, std::function<void()> onAsked)
{
    confirmDialogAnswer().set(yes, std::move(onAsked));
}

QString ConfirmDialog::lastAskedTitle()
{
    return confirmDialogAnswer().lastAsked().title;
}

QString ConfirmDialog::lastAskedText()
{
    return confirmDialogAnswer().lastAsked().text;
}

void ConfirmDialog::retranslate()
{
    const Texts t = texts_();
    setTitle(t.title);
    text_->setText(t.text);
    // An empty text hides the label, so that it takes no room under the title.
    text_->setVisible(!t.text.isEmpty());
    confirm_->setText(t.confirm);
    cancel_->setText(t.cancel.isEmpty() ? AppLocalizations::of(this).cancel() : t.cancel);
}

} // namespace dovalek
