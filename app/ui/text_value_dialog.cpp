/*
 * Builds a prompt for one line of text on top of WritingDialog and offers it as a blocking static
 * call. The constructor lays out the field and buttons, then retranslate() fills in the wording by
 * running the texts callback again. ask() first looks for an answer set in advance and shows the
 * dialog only when there is none.
 */
#include "app/ui/text_value_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/input_bound.h"
#include "app/ui/next_answer.h"
#include "app/ui/sentence_capitals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <utility>

namespace dovalek {

namespace {

struct TextValueQuestion {
    QString title;
    QString initial;
};

NextAnswer<std::optional<QString>, TextValueQuestion>& textValueDialogAnswer()
{
    static NextAnswer<std::optional<QString>, TextValueQuestion> hook;
    return hook;
}

} // namespace

TextValueDialog::TextValueDialog(QWidget* parent, std::function<Texts()> texts, const QString& initial, Write write)
    : WritingDialog(parent)
    , texts_(std::move(texts))
    , write_(std::move(write))
{
    setObjectName(QStringLiteral("TextValueDialog"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("TextValueCaption"));
    field_ = new QLineEdit(this);
    boundInput(field_);
    setBoundedText(field_, initial);
    caption_->setBuddy(field_);
    bodyLayout()->addWidget(caption_);
    bodyLayout()->addWidget(field_);
    // Read once, here: a callback that changes this flag later has no effect, unlike the wordings,
    // which retranslate() fetches anew.
    if (texts_().sentenceCapitals)
        capitaliseSentences(field_);
    cancel_ = new QPushButton(this);
    cancel_->setProperty("flat", true);
    cancel_->setAutoDefault(false);
    confirm_ = new QPushButton(this);
    confirm_->setProperty("filled", true);
    confirm_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // Set before the write runs, so after a refused write and then a cancel value_ still holds
        // a text. ask() therefore goes by the result of exec(), not by value_.
        value_ = field_->text();
        storeWith(write_, *value_);
    });
    setButtons(cancel_, confirm_);
    connect(field_, &QLineEdit::returnPressed, confirm_, &QPushButton::click);
    retranslate();
    field_->setFocus();
}

std::optional<QString> TextValueDialog::ask(QWidget* parent, std::function<Texts()> texts, const QString& initial,
                                            Write write)
{
    if (auto answer = textValueDialogAnswer().take({texts().title, initial})) {
        // The outer optional tells whether an answer was set, the inner one whether it is a text
        // or a cancel. A cancel, or a text without a write, goes back as it is.
        if (!*answer || !write)
            return *answer;
        return storeAnswer(**answer, write);
    }
    TextValueDialog dialog(parent, std::move(texts), initial, std::move(write));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.value();
}

void TextValueDialog::setNextAnswer(std::optional<QString> answer)
{
    textValueDialogAnswer().set(std::move(answer));
}

QString TextValueDialog::lastAskedTitle()
{
    return textValueDialogAnswer().lastAsked().title;
}

QString TextValueDialog::lastAskedText()
{
    return textValueDialogAnswer().lastAsked().initial;
}

void TextValueDialog::retranslate()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    const Texts t = texts_();
    setTitle(t.title);
    caption_->setText(t.caption);
    caption_->setVisible(!t.caption.isEmpty());
    field_->setPlaceholderText(t.hint);
    cancel_->setText(t.cancel.isEmpty() ? l10n.cancel() : t.cancel);
    confirm_->setText(t.confirm.isEmpty() ? l10n.save() : t.confirm);
}

} // namespace dovalek
