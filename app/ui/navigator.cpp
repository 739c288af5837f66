#include "app/ui/navigator.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/page.h"
#include "app/ui/save_state.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"
#include "app/utils/busy_deadline.h"
#include "app/utils/error_text.h"
#include "app/utils/log.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace dovalek {

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("Navigator"));
    setProperty("navigator", true);
    clock_.start();
    // A focused control deleted leaves the keyboard with nothing.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            keyboardLeft(top());
    });
    // Every press is seen, so that a page pushed by the first click of a
    // double click does not take the second one.
    qApp->installEventFilter(this);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // An open list takes the key. Offscreen and for a completer the
            // shortcut comes while the list is open; on a real display a
            // drop-down closes itself on the key's override event, before
            // the shortcut, so the press itself was marked in eventFilter.
            const bool forPopup = std::exchange(escapeForPopup_, false);
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            if (!forPopup)
                back();
        });
    }
}

Navigator::~Navigator()
{
    // The pages go with the widget below, after the stack itself.
    disconnect(focusWatch_);
    // The window is closing: every page still makes its last save, top first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        try {
            it->page->markRemoved();
            it->page->leave();
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << "Last save of a page failed:" << withoutCredentials(errorText(e));
        }
    }
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return nav;
    }
    return nullptr;
}

void Navigator::push(Page* page, Ended ended)
{
    page->setParent(this);
    stack_->addWidget(page);
    const qint64 deafUntil = lastPress_ < 0 ? 0 : lastPress_ + QApplication::doubleClickInterval();
    QWidget* opener = top() ? Theme::openingControl(top()) : nullptr;
    entries_.push_back({page, std::move(ended), deafUntil, opener});
    showTop();
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && watched->isWidgetType()) {
        auto* hidden = static_cast<QWidget*>(watched);
        QWidget* focused = QApplication::focusWidget();
        if (focused && (hidden == focused || hidden->isAncestorOf(focused)) && isAncestorOf(hidden))
            keyboardLeft(Page::enclosing(hidden));
    }
    if (type == QEvent::Close && watched == window() && watched != this) {
        if (closing_) {
            closing_ = false;
            return QWidget::eventFilter(watched, event);
        }
        if (!requestClose()) {
            event->ignore();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Every delivery of one press is seen (the override goes to the list,
        // then to its parents after the list closed): the first one decides.
        // A press or release that reaches a widget was not the shortcut's.
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (type != QEvent::ShortcutOverride)
                escapeForPopup_ = false;
            else if (QApplication::activePopupWidget())
                escapeForPopup_ = true;
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        const qint64 now = clock_.elapsed();
        bool swallow = false;
        if (!entries_.empty() && now < entries_.back().deafUntil) {
            const QWidget* widget = nullptr;
            if (watched->isWidgetType()) {
                widget = static_cast<QWidget*>(watched);
            } else if (watched == window()->windowHandle()) {
                // Taken at the window already: a press that reaches a widget
                // has given it the focus before any filter of the widget sees it.
                widget = window()->childAt(static_cast<const QMouseEvent*>(event)->position().toPoint());
            }
            swallow = widget && (entries_.back().page->isAncestorOf(widget) || widget == entries_.back().page);
        }
        if (type == QEvent::MouseButtonPress)
            lastPress_ = now;
        if (swallow)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Navigator::focusNextPrevChild(bool next)
{
    if (QWidget* to = nextTabStop(QApplication::focusWidget(), next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void Navigator::pop()
{
    if (entries_.size() <= 1)
        return;
    const QPointer<Page> page(top());
    leaveAbove(depth() - 1, [this, page] {
        if (page && top() == page && entries_.size() > 1)
            removeTop();
    });
}

void Navigator::popToRoot()
{
    leaveAbove(1, [this] {
        removingAll_ = true;
        while (entries_.size() > 2)
            removeTop();
        removingAll_ = false;
        if (entries_.size() > 1)
            removeTop();
    });
}

void Navigator::replaceAll(Page* page)
{
    const QPointer<Page> next(page);
    leaveAbove(
        0,
        [this, next] {
            removingAll_ = true;
            while (!entries_.empty())
                removeTop();
            removingAll_ = false;
            if (next)
                push(next);
        },
        // The user stayed: the page that was to come is not wanted any more.
        [next] { delete next.data(); });
}

void Navigator::replaceTop(Page* page)
{
    if (entries_.empty()) {
        push(page);
        return;
    }
    const QPointer<Page> next(page);
    const QPointer<Page> old(top());
    leaveAbove(
        depth() - 1,
        [this, next, old] {
            if (!next)
                return;
            if (!old || top() != old) {
                delete next.data();
                return;
            }
            Entry entry = std::move(entries_.back());
            entries_.pop_back();
            Page* leaving = entry.page;
            leaving->markRemoved();
            try {
                leaving->leave();
            } catch (const std::exception& e) {
                SnackMessenger::post(this, SnackMessage::failure(errorText(e)));
            }
            stack_->removeWidget(leaving);
            leaving->hide();
            push(next, std::move(entry.ended));
            leaving->deleteLater();
        },
        [next] { delete next.data(); });
}

void Navigator::back()
{
    Page* page = top();
    if (!page || leaving_)
        return;
    if (page->handleBack())
        return;
    pop();
}

void Navigator::leaveAbove(int keep, std::function<void()> then, std::function<void()> cancelled)
{
    if (leaving_) {
        if (cancelled)
            cancelled();
        return;
    }
    auto route = std::make_shared<LeaveRoute>();
    for (int i = depth() - 1; i >= std::max(keep, 0); --i)
        route->pages.emplace_back(entries_[std::size_t(i)].page);
    route->then = std::move(then);
    route->cancelled = std::move(cancelled);
    leaving_ = true;
    continueLeaving(route, 0);
}

void Navigator::continueLeaving(const std::shared_ptr<LeaveRoute>& route, std::size_t next)
{
    for (std::size_t i = next; i < route->pages.size(); ++i) {
        Page* page = route->pages[i];
        if (!page)
            continue;
        if (page->hasPendingSave()) {
            // Its save runs now; the question (if any) comes once it settled.
            for (SaveState* state : page->findChildren<SaveState*>())
                state->saveNow();
            if (closeHeld_)
                waitingForClose();
            afterQueue(route, [this, route, i] { continueLeaving(route, i); });
            return;
        }
        if (page->unsavedChanges() == Page::Unsaved::None)
            continue;
        const LeaveQuestion::Answer answer = askAbout(page);
        switch (answer) {
        case LeaveQuestion::Answer::Discard: page->discardUnsaved(); continue;
        case LeaveQuestion::Answer::Stay: endLeaving(route, false); return;
        case LeaveQuestion::Answer::Save: break;
        }
        page->saveUnsaved();
        if (closeHeld_) {
            // One round for every save that failed: the window goes only when
            // all of them are stored.
            for (std::size_t j = i + 1; j < route->pages.size(); ++j) {
                if (Page* other = route->pages[j]; other && other->unsavedChanges() == Page::Unsaved::SaveFailed)
                    other->saveUnsaved();
            }
            waitingForClose();
        }
        // Behind those saves: the route goes on once they succeeded, and
        // stays with their message when one failed again.
        afterQueue(route, [this, route, i] {
            Page* asked = route->pages[i];
            if (asked && (asked->hasPendingSave() || asked->unsavedChanges() != Page::Unsaved::None)) {
                endLeaving(route, false);
                return;
            }
            continueLeaving(route, i + 1);
        });
        return;
    }
    endLeaving(route, true);
}

LeaveQuestion::Answer Navigator::askAbout(Page* page)
{
    LeaveQuestion::Kind kind = LeaveQuestion::Kind::Unsaved;
    const Page::Unsaved unsaved = page->unsavedChanges();
    if (unsaved == Page::Unsaved::SaveFailed)
        kind = LeaveQuestion::Kind::SaveFailed;
    else if (unsaved == Page::Unsaved::NotRead)
        kind = LeaveQuestion::Kind::Unread;
    // The page asked about is shown, so the user sees what the question is about.
    Page* shown = top();
    if (page != shown)
        stack_->setCurrentWidget(page);
    const LeaveQuestion::Answer answer = LeaveQuestion::ask(page, kind, page->unreadFields());
    if (page != shown && top())
        stack_->setCurrentWidget(top());
    return answer;
}

void Navigator::afterQueue(const std::shared_ptr<LeaveRoute>& route, std::function<void()> done)
{
    DbQueue* queue = DbQueue::find(this);
    if (!queue) {
        closeOverlay_.close();
        done();
        return;
    }
    queue->run(
        this, [] {},
        [this, done = std::move(done)] {
            // A question may follow, and the overlay would hold back its keys.
            closeOverlay_.close();
            done();
        },
        [this, route](const QString&) {
            closeOverlay_.close();
            endLeaving(route, false);
        });
}

void Navigator::endLeaving(const std::shared_ptr<LeaveRoute>& route, bool go)
{
    leaving_ = false;
    std::function<void()> next = go ? std::move(route->then) : std::move(route->cancelled);
    route->then = {};
    route->cancelled = {};
    if (next)
        next();
    if (closeAfterRoute_) {
        closeAfterRoute_ = false;
        closeWindowLater(false);
    }
}

bool Navigator::requestClose()
{
    if (sessionEnding_)
        return true;
    if (closeHeld_)
        return false;
    if (leaving_) {
        // A route asks or waits for a save; the close comes after it.
        closeAfterRoute_ = true;
        return false;
    }
    saveAllNow();
    DbQueue* queue = DbQueue::find(this);
    const bool wait = queue && (!queue->isIdle() || anyPendingSave());
    if (!wait && !topUnsaved())
        return true;

    closeHeld_ = true;
    // Whether the question was answered before requestClose returned.
    struct Outcome {
        bool returned = false;
        bool go = false;
    };
    auto outcome = std::make_shared<Outcome>();
    const QPointer<Navigator> self(this);
    auto ask = [self, outcome] {
        if (!self)
            return;
        if (self->leaving_) {
            // A route that started meanwhile (a page closing itself) goes first.
            self->closeHeld_ = false;
            self->closeAfterRoute_ = true;
            return;
        }
        self->leaveAbove(
            0,
            [self, outcome] {
                self->closeHeld_ = false;
                if (!outcome->returned)
                    outcome->go = true;
                else
                    self->closeWindowLater(true);
            },
            [self] {
                self->closeHeld_ = false;
                if (!self->sessionEnding_)
                    BusyDeadline::clear();
            });
    };
    if (wait) {
        waitingForClose();
        queue->whenIdle(this, [self, ask] {
            if (!self)
                return;
            self->closeOverlay_.close();
            // Asked from the event loop, not from inside the queue's signal.
            QTimer::singleShot(0, self, ask);
        });
    } else {
        ask();
    }
    outcome->returned = true;
    return outcome->go;
}

void Navigator::waitingForClose()
{
    if (!sessionEnding_)
        BusyDeadline::startRound();
    if (!closeOverlay_.isOpen())
        closeOverlay_ = BusyOverlay::show(this, AppLocalizations::of(this).saveWaiting());
}

void Navigator::closeWindowLater(bool settled)
{
    closing_ = settled;
    QTimer::singleShot(0, window(), [w = QPointer<QWidget>(window())] {
        if (w)
            w->close();
    });
}

void Navigator::saveAllNow()
{
    for (const Entry& entry : entries_) {
        for (SaveState* state : entry.page->findChildren<SaveState*>())
            state->saveNow();
    }
}

bool Navigator::anyPendingSave() const
{
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.page->hasPendingSave(); });
}

Page* Navigator::topUnsaved() const
{
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->page->unsavedChanges() != Page::Unsaved::None)
            return it->page;
    }
    return nullptr;
}

void Navigator::endSession()
{
    sessionEnding_ = true;
}

void Navigator::keyboardLeft(Page* page)
{
    if (!page || page != top())
        return;
    const bool queued = keyboardLeftPage_;
    keyboardLeftPage_ = page;
    if (!queued)
        QTimer::singleShot(0, this, &Navigator::keepKeyboardOnPage);
}

void Navigator::keepKeyboardOnPage()
{
    Page* page = std::exchange(keyboardLeftPage_, nullptr);
    if (!page || page != top() || !page->isVisible() || QApplication::activePopupWidget()
        || QApplication::activeModalWidget() || QApplication::activeWindow() != window())
        return;
    // The page itself holds it after a push, as the navigator gave it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->isVisible() && (focused == page || (focused->focusPolicy() & Qt::TabFocus)))
        return;
    QWidget* target = firstTabStop(page->body());
    if (!target) {
        for (QWidget* stop : screenOrderStops(page)) {
            if (stop->isEnabled()) {
                target = stop;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

Page* Navigator::top() const
{
    return entries_.empty() ? nullptr : entries_.back().page;
}

Page* Navigator::pageAt(int index) const
{
    return index >= 0 && index < depth() ? entries_[size_t(index)].page : nullptr;
}

void Navigator::removeTop()
{
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    Page* page = entry.page;
    page->markRemoved();
    try {
        page->leave();
    } catch (const std::exception& e) {
        // The message outlives the page, so the user still learns what was not saved.
        SnackMessenger::post(this, SnackMessage::failure(errorText(e)));
    }
    stack_->removeWidget(page);
    page->hide();
    showTop();
    if (entry.ended)
        entry.ended();
    // The keyboard is back on what opened the page that went (without a ring
    // after mouse use: the theme rings only while the keyboard is in use).
    if (QWidget* opener = entry.opener;
        opener && !removingAll_ && top() && top()->isAncestorOf(opener) && opener->isVisible() && opener->isEnabled())
        opener->setFocus(Qt::OtherFocusReason);
    // The page below learns that it is on top again; its reload queues behind
    // the save that the leave hook above queued.
    if (Page* below = top(); below && !removingAll_)
        below->resumed();
    // Later: the removal may have started from one of the page's own buttons.
    page->deleteLater();
}

void Navigator::showTop()
{
    if (Page* page = top()) {
        stack_->setCurrentWidget(page);
        const bool below = entries_.size() > 1;
        page->appBar()->setLeading(!below ? AppBar::Leading::None
                                          : (page->closeStyle() ? AppBar::Leading::Close : AppBar::Leading::Back));
        page->show();
        if (!page->isAncestorOf(focusWidget()))
            page->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT changed();
}

} // namespace dovalek
