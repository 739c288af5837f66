/*
 * Asks in a modal dialog what to do with unsaved changes and returns the choice as an Answer.
 * ask() first records the question in statics, then uses an answer set in advance if there is one,
 * and otherwise runs the dialog, whose buttons close it with their Answer as the result code. The
 * kind of question decides the text, the label of the save button and whether that button is
 * shown.
 */
#include "app/ui/leave_question.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/utils/log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

NextAnswer<LeaveQuestion::Answer, LeaveQuestion::Kind>& leaveQuestionAnswer()
{
    static NextAnswer<LeaveQuestion::Answer, LeaveQuestion::Kind> hook;
    return hook;
}

int& leaveQuestionCount()
{
    static int count = 0;
    return count;
}

// Kept beside the hook, which records only the kind of the question.
QStringList& leaveQuestionFields()
{
    static QStringList fields;
    return fields;
}

} // namespace

LeaveQuestion::LeaveQuestion(QWidget* parent, Kind kind, const QStringList& fields)
    : DialogFrame(parent)
    , kind_(kind)
    , fields_(fields)
{
    setObjectName(QStringLiteral("LeaveQuestion"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("DialogText"));
    text_->setProperty("dialogText", true);
    text_->setWordWrap(true);
    bodyLayout()->addWidget(text_);
    stay_ = new QPushButton(this);
    stay_->setObjectName(QStringLiteral("LeaveStay"));
    stay_->setProperty("flat", true);
    discard_ = new QPushButton(this);
    discard_->setObjectName(QStringLiteral("LeaveDiscard"));
    discard_->setProperty("destructive", true);
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("LeaveSave"));
    save_->setProperty("filled", true);
    for (QPushButton* b : {stay_, discard_, save_}) {
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        buttonRow()->addWidget(b);
    }
    // Return as the question opens stays, as Esc does: "Annuleren" holds the
    // focus and is the default, so only a chosen button stores or drops.
    stay_->setDefault(true);
    stay_->setFocus();
    // Text that does not read cannot be stored, so this kind leaves only discard and stay. The
    // button still exists, which lets retranslate() label it without a check.
    save_->setVisible(kind_ != Kind::Unread);
    connect(stay_, &QPushButton::clicked, this, [this] { done(int(Answer::Stay)); });
    connect(discard_, &QPushButton::clicked, this, [this] { done(int(Answer::Discard)); });
    connect(save_, &QPushButton::clicked, this, [this] { done(int(Answer::Save)); });
    retranslate();
}

LeaveQuestion::Answer LeaveQuestion::ask(QWidget* parent, Kind kind, const QStringList& fields)
{
    // Counted and recorded before the answer is looked up, so a question answered in advance shows
    // up in askedCount() and lastAskedFields() too.
    ++leaveQuestionCount();
    leaveQuestionFields() = fields;
    if (kind == Kind::SaveFailed)
        logShownFailure(lcUi(), AppLocalizations::of(parent).leaveSaveFailedText());
    // An answer set in advance may not choose what the dialog would not offer: Save for an Unread
    // question becomes Stay.
    if (const std::optional<Answer> answer = leaveQuestionAnswer().take(kind))
        return kind == Kind::Unread && *answer == Answer::Save ? Answer::Stay : *answer;
    LeaveQuestion dialog(parent, kind, fields);
    switch (dialog.exec()) {
    case int(Answer::Save): return Answer::Save;
    case int(Answer::Discard): return Answer::Discard;
    // Takes in the 0 of a rejected dialog as well as any other code, so an unexpected result
    // neither stores nor drops anything.
    default: return Answer::Stay;
    }
}

void LeaveQuestion::setNextAnswer(Answer answer, std::function<void()> onAsked)
{
    leaveQuestionAnswer().set(answer, std::move(onAsked));
}

LeaveQuestion::Kind LeaveQuestion::lastAskedKind()
{
    return leaveQuestionAnswer().lastAsked();
}

QStringList LeaveQuestion::lastAskedFields()
{
    return leaveQuestionFields();
}

int LeaveQuestion::askedCount()
{
    return leaveQuestionCount();
}

void LeaveQuestion::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(t.leaveUnsavedTitle());
    switch (kind_) {
    case Kind::SaveFailed: text_->setText(t.leaveSaveFailedText()); break;
    case Kind::Unsaved: text_->setText(t.leaveUnsavedText()); break;
    // The field names are joined into one list, so two fields "A" and "B" read as "A, B" in the
    // sentence.
    case Kind::Unread: text_->setText(t.leaveUnreadText().arg(fields_.join(QStringLiteral(", ")))); break;
    }
    save_->setText(kind_ == Kind::SaveFailed ? t.leaveRetry() : t.leaveSave());
    discard_->setText(t.leaveDiscard());
    stay_->setText(t.cancel());
}

} // namespace dovalek
