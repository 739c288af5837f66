#include "app/ui/leave_question.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"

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

} // namespace

LeaveQuestion::LeaveQuestion(QWidget* parent, Kind kind)
    : DialogFrame(parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("LeaveQuestion"));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("DialogText"));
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
    // Enter stays, as Esc does: only a chosen button stores or drops.
    stay_->setDefault(true);
    stay_->setFocus();
    connect(stay_, &QPushButton::clicked, this, [this] { done(int(Answer::Stay)); });
    connect(discard_, &QPushButton::clicked, this, [this] { done(int(Answer::Discard)); });
    connect(save_, &QPushButton::clicked, this, [this] { done(int(Answer::Save)); });
    retranslate();
}

LeaveQuestion::Answer LeaveQuestion::ask(QWidget* parent, Kind kind)
{
    ++leaveQuestionCount();
    if (const std::optional<Answer> answer = leaveQuestionAnswer().take(kind))
        return *answer;
    LeaveQuestion dialog(parent, kind);
    const int result = dialog.exec();
    if (result == int(Answer::Save) || result == int(Answer::Discard))
        return Answer(result);
    return Answer::Stay;
}

void LeaveQuestion::setNextAnswer(Answer answer, std::function<void()> onAsked)
{
    leaveQuestionAnswer().set(answer, std::move(onAsked));
}

LeaveQuestion::Kind LeaveQuestion::lastAskedKind()
{
    return leaveQuestionAnswer().lastAsked();
}

int LeaveQuestion::askedCount()
{
    return leaveQuestionCount();
}

void LeaveQuestion::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(t.leaveUnsavedTitle());
    text_->setText(kind_ == Kind::SaveFailed ? t.leaveSaveFailedText() : t.leaveUnsavedText());
    save_->setText(kind_ == Kind::SaveFailed ? t.retry() : t.leaveSave());
    discard_->setText(t.leaveDiscard());
    stay_->setText(t.cancel());
}

} // namespace dovalek
