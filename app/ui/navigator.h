#pragma once

#include "app/ui/busy_overlay.h"
#include "app/ui/leave_question.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedLayout;

namespace dovalek {

class Page;

// The stack of pages of one main window, the root page at the bottom. Pushing
// never blocks; a back arrow shows whenever a page lies below, and Esc or
// Alt+Left go back. Every removal calls the page's leave hook (its last save,
// which queues and never waits), then the "ended" callback given with its
// push, then resumed() of the page now on top, then destroys the page.
class Navigator : public QWidget {
    Q_OBJECT
public:
    using Ended = std::function<void()>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator that shows `widget` (or one of its parents); nullptr when none.
    static Navigator* of(const QWidget* widget);

    void push(Page* page, Ended ended = {});
    // Every route that removes pages asks first, top first, for each page it
    // removes that has unsaved changes (leaveAbove); "Annuleren" keeps the
    // whole stack as it is. Edits whose save has not settled are waited for
    // (without blocking the window), so a save that fails is asked about
    // instead of being lost with its page.
    //
    // Removes the top page; the root stays.
    void pop();
    void popToRoot();
    // Removes every page, the root too, and makes `page` the new root.
    void replaceAll(Page* page);
    // `page` takes the top page's place (the root's too) and its ended
    // callback; the old top leaves as in a pop, but the page below is not
    // resumed, since it never came back on top. When the user stays, `page`
    // is deleted.
    void replaceTop(Page* page);
    // Back as the user asks for it: the top page may handle it (search mode),
    // else it is popped.
    void back();
    // Runs `then` once every page above the lowest `keep` may go: for each
    // one with unsaved changes, top first, the leave question was answered
    // "Verwerpen", or "Opnieuw proberen" / "Opslaan" and its saves then
    // succeeded. Nothing runs when the user stays or a retried save failed
    // again. A route already asking or waiting makes a second one do nothing.
    // `cancelled` runs instead when the route does not go.
    void leaveAbove(int keep, std::function<void()> then, std::function<void()> cancelled = {});
    // A route is waiting for a save or a question.
    bool isLeaving() const { return leaving_; }
    // The window asks to close. True when it may close at once: nothing
    // waits and nothing is unsaved, or the question was answered at once.
    // Otherwise the close is held and the navigator finishes it itself,
    // without ever blocking the window: every pending save starts, the window
    // waits for its queue behind the busy overlay (the waits for a lock held
    // elsewhere share one deadline), the leave question is asked for each
    // page with unsaved changes, top first, and the window closes once that
    // settled, or stays. A failed save asked about is retried together with
    // every other failed save ("Opnieuw proberen").
    bool requestClose();
    // A close is held: it waits for saves or asks.
    bool isClosing() const { return closeHeld_; }

    // For the end of a session. Every editor's pending save starts now.
    void saveAllNow();
    // The page highest on the stack with unsaved changes; null when none.
    Page* topUnsaved() const;
    // The session ends: from now on nothing is asked, and the next close of
    // the window goes through as it is.
    void endSession();
    // Asks the leave question about `page` (which has unsaved changes), with
    // the page shown while it is asked.
    LeaveQuestion::Answer askAbout(Page* page);

    int depth() const { return int(entries_.size()); }
    Page* top() const;
    Page* pageAt(int index) const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab on a page run through the window in screen order
    // (nextTabStop), one list for both ways: Qt's backward walk takes a
    // field's editor where it was made, not where the field stands.
    bool focusNextPrevChild(bool next) override;

private:
    struct Entry {
        Page* page;
        Ended ended;
        // Until then the page takes no clicks: they finish the double click
        // that opened it (ms of the navigator's clock).
        qint64 deafUntil = 0;
        // The control of the page below that opened this one: it has the
        // keyboard again once this page goes.
        QPointer<QWidget> opener;
    };
    void removeTop();
    void showTop();
    // The keyboard left a control of `page` that went (hidden or deleted):
    // once the event loop is back, a page still shown whose keyboard is
    // nowhere (no control, or one out of sight) has it on its first control.
    void keyboardLeft(Page* page);
    void keepKeyboardOnPage();
    struct LeaveRoute {
        std::vector<QPointer<Page>> pages; // top first
        std::function<void()> then;
        std::function<void()> cancelled;
    };
    void continueLeaving(const std::shared_ptr<LeaveRoute>& route, std::size_t next);
    // Queued behind every save so far; `done` runs on the UI thread.
    void afterQueue(const std::shared_ptr<LeaveRoute>& route, std::function<void()> done);
    void endLeaving(const std::shared_ptr<LeaveRoute>& route, bool go);
    bool anyPendingSave() const;
    // While a close is held: a new round of the shared deadline for the saves
    // it now waits for, and the overlay that says so.
    void waitingForClose();
    // Closes the window from the event loop; `settled`: without asking again.
    void closeWindowLater(bool settled);

    QStackedLayout* stack_ = nullptr;
    std::vector<Entry> entries_;
    // Pages passed over on the way down are not resumed.
    bool removingAll_ = false;
    // The held close settled (or the session ends): the next close goes through.
    bool closing_ = false;
    bool closeHeld_ = false;
    // The window was closed while a route asked or waited: closed again after it went.
    bool closeAfterRoute_ = false;
    bool sessionEnding_ = false;
    BusyOverlay::Handle closeOverlay_;
    bool leaving_ = false;
    QElapsedTimer clock_;
    qint64 lastPress_ = -1;
    // The Esc being pressed met an open list (a drop-down, a menu, a
    // completer): it closes that list only, never the page.
    bool escapeForPopup_ = false;
    QPointer<Page> keyboardLeftPage_;
    QMetaObject::Connection focusWatch_;
};

} // namespace dovalek
