/*
 * Saves an edited form, either a pause after typing or on request, and tracks whether the writes
 * succeeded. An edit restarts a single-shot timer that ends in saveDraft(), which save() calls
 * directly. A write handed to runSave() goes through the owner's DbQueue, and its outcome comes
 * back as a message, a signal and the state in failures_, lastFailed_ and gone_. afterSaves()
 * queues behind those writes and reads that state to answer whether they were stored. Apart from
 * this, unread_ holds the fields whose text does not read, so that save() can name them.
 */
#include "app/forms/form_binder.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/db_queue.h"
#include "app/ui/failure_texts.h"
#include "app/ui/snack_messenger.h"

#include <QLocale>
#include <QWidget>

#include <algorithm>

namespace dovalek {

FormBinderBase::FormBinderBase(QWidget* owner)
    : SaveState(owner)
    , owner_(owner)
    , waitNotice_(owner)
{
    setObjectName(QStringLiteral("FormBinder"));
    debounce_.setSingleShot(true);
    debounce_.setInterval(defaultDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { saveDraft(); });
}

void FormBinderBase::saveStarted()
{
    waitNotice_.started();
}

void FormBinderBase::saveSettled()
{
    waitNotice_.settled();
}

FormBinderBase::~FormBinderBase() = default;

void FormBinderBase::setDebounceMs(int ms)
{
    debounce_.setInterval(ms);
}

int FormBinderBase::debounceMs() const
{
    return debounce_.interval();
}

void FormBinderBase::noteEdited()
{
    Q_EMIT edited();
    // Starting a running timer begins its interval anew: at 500 ms, edits at 0, 200 and 400 ms
    // give one timeout, at 900 ms.
    debounce_.start();
}

void FormBinderBase::stopDebounce()
{
    debounce_.stop();
}

void FormBinderBase::runSave(std::function<void()> write, std::function<void(bool ok)> settled)
{
    enum class Outcome { Stored, Gone, ChangedElsewhere };
    DbQueue& queue = DbQueue::of(owner_);
    const QPointer<FormBinderBase> self(this);
    // Looked up now, while the owner exists, because the callbacks may run after the form has
    // closed.
    const QPointer<SnackMessenger> messenger(SnackMessenger::of(owner_));
    auto tell = [messenger](const SnackMessage& message) {
        if (messenger)
            messenger->show(message);
        else
            SnackMessenger::post(nullptr, message);
    };
    // Copied because the result callback needs it even when the binder is gone and `self` is null.
    const bool keepWhenGone = keepWhenGone_;
    saveStarted();
    struct Result {
        Outcome outcome = Outcome::Stored;
        GoneRecord what = GoneRecord::Itself;
    };
    // The queue itself is the context, not the binder as in afterSaves(), so a refused write is
    // still reported after the form is destroyed. Code that touches the binder must therefore
    // check `self` first.
    queue.run(
        &queue,
        [write = std::move(write)] {
            // A row that has gone, or the record it belongs to, is told apart
            // from other failures: the editor cannot store anything any more and closes.
            try {
                write();
            } catch (const RecordGone& gone) {
                return Result{Outcome::Gone, gone.gone()};
            } catch (const RecordChangedElsewhere&) {
                return Result{Outcome::ChangedElsewhere};
            }
            return Result{};
        },
        [self, settled, tell, keepWhenGone](const Result& result) {
            if (self)
                self->saveSettled();
            const Outcome outcome = result.outcome;
            const AppLocalizations t = AppLocalizations::of();
            const QString goneText = result.what == GoneRecord::Itself ? t.recordGone() : recordGoneText(result.what);
            if (outcome == Outcome::ChangedElsewhere || (outcome == Outcome::Gone && keepWhenGone)) {
                // Refused, what was typed kept: the next save (asked for, or after more typing) stores it.
                const QString text = outcome == Outcome::Gone ? goneText : t.recordChangedElsewhere();
                tell(SnackMessage::failure(t.formSaveFailed() + text));
                if (!self)
                    return;
                ++self->failures_;
                self->lastFailed_ = true;
                // The state is set before `settled` and the signal, so both find the outcome
                // already recorded.
                settled(false);
                Q_EMIT self->saveFailed(text);
                return;
            }
            if (outcome == Outcome::Gone)
                tell(SnackMessage::failure(t.formSaveFailed() + goneText));
            if (!self)
                return;
            if (outcome == Outcome::Gone) {
                ++self->failures_;
                self->gone_ = true;
                // There is nothing left to retry, so this is not a failed save waiting for another
                // attempt; afterSaves() still answers false through gone_.
                self->lastFailed_ = false;
                settled(false);
                Q_EMIT self->recordMissing();
                return;
            }
            // failures_ is not reset here: afterSaves() compares it with an earlier count.
            self->lastFailed_ = false;
            settled(true);
            Q_EMIT self->saved();
        },
        [self, settled, tell](const QString& error) {
            if (self)
                self->saveSettled();
            tell(SnackMessage::failure(AppLocalizations::of().formSaveFailed() + error));
            if (!self)
                return;
            ++self->failures_;
            self->lastFailed_ = true;
            settled(false);
            Q_EMIT self->saveFailed(error);
        });
}

void FormBinderBase::afterSaves(std::function<void(bool ok)> done)
{
    // Two checks are needed. If the count is 2 here, and one queued save is refused and the next
    // stored, lastFailed_ is false again but the count is 3. A refusal from before this call
    // leaves the count equal, and lastFailed_ reveals it. `done` is not called once the binder is
    // gone.
    const int failuresBefore = failures_;
    const QPointer<FormBinderBase> self(this);
    DbQueue::of(owner_).run(
        this, [] {},
        [self, failuresBefore, done = std::move(done)] {
            if (self)
                done(self->failures_ == failuresBefore && !self->lastFailed_ && !self->gone_);
        },
        // Nothing to fail: the job only marks the place behind the saves.
        ignoreFailure());
}

void FormBinderBase::save()
{
    const QStringList unread = unreadFields();
    if (!unread.isEmpty()) {
        const QString text = AppLocalizations::of(owner_).formNumberNotSaved().arg(unread.join(QStringLiteral(", ")));
        SnackMessenger::post(owner_, SnackMessage::failure(text));
    }
    // Unread fields do not hold back the save; the message only names them.
    saveDraft();
}

QStringList FormBinderBase::unreadFields() const
{
    QStringList labels;
    // Entries are weak pointers, so a field deleted while unread turns null and is skipped.
    for (const QPointer<TextField>& field : unread_) {
        if (field)
            labels << field->label();
    }
    return labels;
}

QWidget* FormBinderBase::firstUnreadField() const
{
    for (const QPointer<TextField>& field : unread_) {
        if (field)
            return field;
    }
    return nullptr;
}

// Keeps at most one entry per field, in the order in which they became unread; firstUnreadField()
// follows that order, not the form's layout.
void FormBinderBase::markRead(TextField* field, bool read, const QString& reason)
{
    field->setInvalidReason(reason);
    field->setInvalid(!read);
    const auto it = std::find(unread_.begin(), unread_.end(), field);
    if (read && it != unread_.end())
        unread_.erase(it);
    else if (!read && it == unread_.end())
        unread_.push_back(field);
}

void FormBinderBase::forgetUnread()
{
    for (const QPointer<TextField>& field : unread_) {
        if (field)
            field->setInvalid(false);
    }
    unread_.clear();
}

QString FormBinderBase::formatDecimal(const std::optional<double>& value)
{
    if (!value)
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest digits that read back as the same double, with the default locale's decimal
    // sign and no grouping: 1234.5 gives "1234,5" in Dutch.
    return locale.toString(*value, 'g', QLocale::FloatingPointShortest);
}

QString FormBinderBase::formatInteger(const std::optional<std::int64_t>& value)
{
    // Only an absent value gives an empty text; a stored 0 shows as "0".
    return value ? QString::number(*value) : QString();
}

} // namespace dovalek
