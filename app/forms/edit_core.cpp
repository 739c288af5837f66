/*
 * Saves everything an editor holds and tells whether that worked. saveAll starts the saves of the
 * binder and of the other SaveState objects under the owner; saveAllThen queues an empty job
 * behind them and judges the outcome when it finishes. writeFailed and saveFailed feed that
 * judgement through a shared failure count.
 */
#include "app/forms/edit_core.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/save_state.h"
#include "app/ui/scroll_column.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>

namespace dovalek {

EditCore::EditCore(QWidget* owner)
    : QObject(owner)
    , owner_(owner)
{
}

void EditCore::saveAll()
{
    if (binder_)
        binder_->save();
    for (SaveState* state : owner_->findChildren<SaveState*>()) {
        // The binder has been saved above and must not be saved twice.
        if (state != binder_)
            state->saveNow();
    }
}

void EditCore::resume(const std::function<void()>& reload)
{
    saveAll();
    reload();
}

// True means the editor must stay open: some state has fields with unread input. Focus moves only
// if that state is a binder that can name the field.
bool EditCore::holdForUnread()
{
    for (SaveState* state : owner_->findChildren<SaveState*>()) {
        if (state->unreadFields().isEmpty())
            continue;
        if (auto* binder = qobject_cast<FormBinderBase*>(state); binder && binder->firstUnreadField()) {
            QWidget* field = binder->firstUnreadField();
            // The cursor goes into the text itself, not to the frame around it.
            if (auto* text = qobject_cast<TextField*>(field))
                field = text->isMultiLine() ? static_cast<QWidget*>(text->textEdit()) : text->lineEdit();
            field->setFocus(Qt::OtherFocusReason);
            // The red field is the reason the editor stays: it must be in sight.
            ScrollColumn::bringIntoView(binder->firstUnreadField());
        }
        return true;
    }
    return false;
}

void EditCore::saveAllThen(std::function<void(bool ok)> done)
{
    saveAll();
    // Only a rise after this point counts, so failures of earlier saves do not weigh on these
    // counters.
    const int failuresBefore = writeFailures_;
    const int binderFailuresBefore = binder_ ? binder_->failureCount() : 0;
    const QPointer<EditCore> self(this);
    DbQueue::of(owner_).run(
        this, [] {},
        [self, failuresBefore, binderFailuresBefore, done = std::move(done)] {
            // If the core is gone by now, done is not called at all.
            if (!self)
                return;
            const auto states = self->owner_->findChildren<SaveState*>();
            bool ok = self->writeFailures_ == failuresBefore
                      && std::none_of(states.begin(), states.end(),
                                      [](const SaveState* s) { return s->lastSaveFailed(); });
            if (self->binder_)
                ok = ok && self->binder_->failureCount() == binderFailuresBefore && !self->binder_->recordGone();
            done(ok);
        },
        // Nothing to fail: the job only marks the place behind the saves.
        ignoreFailure());
}

void EditCore::writeFailed(const QString& error)
{
    // Raised before posting; saveAllThen compares this count.
    ++writeFailures_;
    SnackMessenger::post(owner_, SnackMessage::failure(AppLocalizations::of(owner_).actionFailed() + error));
}

void EditCore::saveFailed(const QString& error)
{
    ++writeFailures_;
    SnackMessenger::post(owner_, SnackMessage::failure(AppLocalizations::of(owner_).formSaveFailed() + error));
}

} // namespace dovalek
