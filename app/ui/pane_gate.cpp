/*
 * Holds back a change of record until the editors concerned have nothing unsaved, without blocking
 * on the database. PaneGate guards one pane: it starts pending saves, waits behind them on the
 * queue, then examines the editor afresh, asking the user only about what is left.
 * whenRecordFree() strings such gates together, walking the window's pages from the top and going
 * on only when a page calls back. A callback that never comes simply ends the walk, which is how
 * staying cancels everything behind it.
 */
#include "app/ui/pane_gate.h"

#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/save_state.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace dovalek {

namespace {

QList<SaveState*> paneGateStates(const QWidget* editor)
{
    // No editor gives an empty list, which the gate treats as nothing to save.
    return editor ? editor->findChildren<SaveState*>() : QList<SaveState*>();
}

bool paneGateAny(const QList<SaveState*>& states, bool (SaveState::*test)() const)
{
    return std::any_of(states.begin(), states.end(), [test](const SaveState* s) { return (s->*test)(); });
}

// The holders still to pass, top first, then what waits for them.
struct RecordRoute {
    QPointer<QWidget> from;
    RecordRef record;
    std::function<void()> then;
    // Weak pointers, because a page may be destroyed while one above it is still settling.
    std::vector<QPointer<Page>> holders;
};

void continueRecordRoute(const std::shared_ptr<RecordRoute>& route)
{
    if (!route->from)
        return;
    while (!route->holders.empty()) {
        const QPointer<Page> page = route->holders.back();
        // Removed before it is asked, so the callback continues with the next page. With pages A,
        // B and C from the bottom up and only A and C holding the record, C is asked, B skipped, A
        // asked, and then the action runs.
        route->holders.pop_back();
        auto* holder = dynamic_cast<RecordHolder*>(page.data());
        if (!holder || !holder->holdsEditorOf(route->record))
            continue;
        holder->releaseEditorOf(route->record, [route] { continueRecordRoute(route); });
        return;
    }
    std::exchange(route->then, {})();
}

} // namespace

void whenRecordFree(QWidget* from, const RecordRef& record, std::function<void()> then)
{
    Navigator* nav = Navigator::of(from);
    // Without a navigator or a table name there is nothing to search, so the action runs at once.
    if (!nav || record.table.isEmpty()) {
        then();
        return;
    }
    auto route = std::make_shared<RecordRoute>();
    route->from = from;
    route->record = record;
    route->then = std::move(then);
    // Taken from the back: the page on top first.
    for (int i = 0; i < nav->depth(); ++i)
        route->holders.emplace_back(nav->pageAt(i));
    continueRecordRoute(route);
}

void openRecordPage(QWidget* from, const RecordRef& record, std::function<Page*()> make, std::function<void()> ended)
{
    if (!Navigator::of(from))
        return;
    const QPointer<QWidget> origin(from);
    whenRecordFree(from, record, [origin, make = std::move(make), ended = std::move(ended)]() mutable {
        // The wait may have been long, so the origin and its navigator are looked up again. The
        // page is made only now, after the other editors have settled, and a null page opens
        // nothing.
        Navigator* nav = origin ? Navigator::of(origin) : nullptr;
        Page* page = nav ? make() : nullptr;
        if (page)
            nav->push(page, std::move(ended));
    });
}

bool PaneGate::holdsUnsaved(const QWidget* editor)
{
    const QList<SaveState*> states = paneGateStates(editor);
    return paneGateAny(states, &SaveState::hasPendingSave) || paneGateAny(states, &SaveState::lastSaveFailed)
           || std::any_of(states.begin(), states.end(),
                          [](const SaveState* s) { return !s->unreadFields().isEmpty(); });
}

PaneGate::PaneGate(QWidget* owner, Hooks hooks)
    : QObject(owner)
    , owner_(owner)
    , hooks_(std::move(hooks))
{
}

void PaneGate::whenMayChange(std::function<void()> then)
{
    QWidget* editor = hooks_.editor ? hooks_.editor() : nullptr;
    const QList<SaveState*> states = paneGateStates(editor);
    const bool pending = paneGateAny(states, &SaveState::hasPendingSave);
    const bool failed = paneGateAny(states, &SaveState::lastSaveFailed);
    QStringList unread;
    for (const SaveState* state : states)
        unread << state->unreadFields();
    // Nothing to wait for: an older request is forgotten and the new one runs before this call
    // returns.
    if (!pending && !failed && unread.isEmpty()) {
        next_ = {};
        then();
        return;
    }
    // Another record now would drop the editor with what it may not be able to store.
    if (hooks_.keepShown)
        hooks_.keepShown();
    // Stored before the waiting check, so a pick during a wait only replaces the target: B picked,
    // then C, and only C opens.
    next_ = std::move(then);
    if (waiting_)
        return;
    // Pending saves come before any question, since their outcome decides whether there is
    // something to ask.
    if (pending) {
        for (SaveState* state : states)
            state->saveNow();
        afterSaves(editor, false);
        return;
    }
    // A number that does not read cannot be stored as it stands: only
    // "Verwerpen" or "Annuleren".
    const LeaveQuestion::Answer answer = failed ? LeaveQuestion::ask(owner_, LeaveQuestion::Kind::SaveFailed)
                                                : LeaveQuestion::ask(owner_, LeaveQuestion::Kind::Unread, unread);
    switch (answer) {
    case LeaveQuestion::Answer::Discard: {
        for (SaveState* state : states)
            state->discardUnsaved();
        if (hooks_.discarded)
            hooks_.discarded();
        // Taken out of the member before it runs, because it may call the gate again. It is empty
        // if cancel() was called meanwhile.
        const std::function<void()> next = std::exchange(next_, {});
        if (next)
            next();
        return;
    }
    case LeaveQuestion::Answer::Save:
        // A retry applies only to a failed save; with just an unreadable number this answer counts
        // as staying.
        if (failed) {
            for (SaveState* state : states)
                state->saveNow();
            afterSaves(editor, true);
            return;
        }
        [[fallthrough]];
    case LeaveQuestion::Answer::Stay:
        next_ = {};
        // The row picked meanwhile is not the one shown: the mark goes back.
        if (hooks_.keepShown)
            hooks_.keepShown();
        return;
    }
}

void PaneGate::afterSaves(QWidget* editor, bool retried)
{
    waiting_ = true;
    // The empty job does no work: its completion, coming after the saves queued before it, is the
    // signal that they have settled.
    DbQueue::of(owner_).run(
        this, [] {},
        [this, retried, editor = QPointer<QWidget>(editor)] {
            waiting_ = false;
            std::function<void()> next = std::exchange(next_, {});
            // The request lapses if it was cancelled, or if the editor is gone or no longer the
            // one in the pane.
            if (!next || !editor || (hooks_.editor && hooks_.editor() != editor))
                return;
            // Failed again: the editor stays with the save's message.
            if (retried && paneGateAny(paneGateStates(editor), &SaveState::lastSaveFailed))
                return;
            // Goes through the whole check again, so edits typed during the wait are saved too,
            // and a first failure leads to the question.
            whenMayChange(std::move(next));
        },
        ignoreFailure());
}

} // namespace dovalek
