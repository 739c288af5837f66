/*
 * Asks for two texts in a modal dialog and returns them unchanged. ask() first looks for an answer
 * set by setNextAnswer() and only without one builds the dialog on the stack, runs it and reads
 * the fields after it was accepted. Checking and trimming the texts is left to the caller.
 */
#include "app/screens/reference/standard_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// One hook for the whole program, created on first use, since setNextAnswer(), ask() and
// lastAsked() are static and have no dialog to share it through.
NextAnswer<std::optional<StandardDialog::Answer>, StandardDialog::Question>& nextAnswer()
{
    static NextAnswer<std::optional<StandardDialog::Answer>, StandardDialog::Question> hook;
    return hook;
}

} // namespace

StandardDialog::StandardDialog(QWidget* parent, const Question& question, const QString& confirm)
    : DialogFrame(parent)
    , title_(question.title)
    , confirmText_(confirm)
{
    setObjectName(QStringLiteral("StandardDialog"));
    value_ = new TextField(QString(), this);
    value_->setObjectName(QStringLiteral("StandardValue"));
    value_->setText(question.value);
    displayName_ = new TextField(QString(), this);
    displayName_->setObjectName(QStringLiteral("StandardDisplayName"));
    displayName_->setText(question.displayName);
    bodyLayout()->addWidget(value_);
    bodyLayout()->addWidget(displayName_);
    cancel_ = new QPushButton(this);
    cancel_->setProperty("flat", true);
    // Keeps Enter on the confirm button: an auto-default button would become the default as soon
    // as it has focus.
    cancel_->setAutoDefault(false);
    confirm_ = new QPushButton(this);
    confirm_->setProperty("filled", true);
    confirm_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    retranslate();
    value_->lineEdit()->setFocus();
}

std::optional<StandardDialog::Answer> StandardDialog::ask(QWidget* parent, const Question& question,
                                                          const QString& confirm)
{
    // Two levels of optional: the outer tells whether an answer was set, the inner whether it is a
    // confirm or a cancel.
    if (auto answer = nextAnswer().take(question))
        return *answer;
    StandardDialog dialog(parent, question, confirm);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Answer{dialog.value_->text(), dialog.displayName_->text()};
}

void StandardDialog::setNextAnswer(std::optional<Answer> answer)
{
    nextAnswer().set(std::move(answer));
}

StandardDialog::Question StandardDialog::lastAsked()
{
    return nextAnswer().lastAsked();
}

void StandardDialog::retranslate()
{
    // The title and the confirm text come from the caller as finished strings, so a change of
    // language leaves them as they were.
    const auto t = AppLocalizations::of(this);
    setTitle(title_);
    value_->setLabel(t.value());
    displayName_->setLabel(t.displayName());
    cancel_->setText(t.cancel());
    confirm_->setText(confirmText_);
}

} // namespace dovalek
