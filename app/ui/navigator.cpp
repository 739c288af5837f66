#include "app/ui/navigator.h"

#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/page.h"
#include "app/ui/save_state.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/error_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedLayout>

namespace dovalek {

Navigator::Navigator(QWidget* parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("Navigator"));
    clock_.start();
    // Every press is seen, so that a page pushed by the first click of a
    // double click does not take the second one.
    qApp->installEventFilter(this);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // An open list (a choice's drop-down, a menu) takes the key first:
            // the shortcut sees it before the list does, and closes only the list.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            back();
        });
    }
}

Navigator::~Navigator()
{
    // The window is closing: every page still makes its last save, top first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        try {
            it->page->markRemoved();
            it->page->leave();
        } catch (const std::exception& e) {
            qWarning("Last save of a page failed: %s", e.what());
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
    entries_.push_back({page, std::move(ended), deafUntil});
    showTop();
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && watched == window() && watched != this && !closing_) {
        if (!mayClose()) {
            event->ignore();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        const qint64 now = clock_.elapsed();
        bool swallow = false;
        if (!entries_.empty() && now < entries_.back().deafUntil && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            swallow = entries_.back().page->isAncestorOf(widget) || widget == entries_.back().page;
        }
        if (type == QEvent::MouseButtonPress)
            lastPress_ = now;
        if (swallow)
            return true;
    }
    return QWidget::eventFilter(watched, event);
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
            afterQueue(route, [this, route, i] { continueLeaving(route, i); });
            return;
        }
        const Page::Unsaved unsaved = page->unsavedChanges();
        if (unsaved == Page::Unsaved::None)
            continue;
        LeaveQuestion::Kind kind = LeaveQuestion::Kind::Unsaved;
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
        switch (answer) {
        case LeaveQuestion::Answer::Discard:
            page->discardUnsaved();
            continue;
        case LeaveQuestion::Answer::Stay:
            endLeaving(route, false);
            return;
        case LeaveQuestion::Answer::Save:
            break;
        }
        page->saveUnsaved();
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

void Navigator::afterQueue(const std::shared_ptr<LeaveRoute>& route, std::function<void()> done)
{
    DbQueue* queue = DbQueue::find(this);
    if (!queue) {
        done();
        return;
    }
    queue->run(this, [] {}, std::move(done), [this, route](const QString&) { endLeaving(route, false); });
}

void Navigator::endLeaving(const std::shared_ptr<LeaveRoute>& route, bool go)
{
    leaving_ = false;
    std::function<void()> next = go ? std::move(route->then) : std::move(route->cancelled);
    route->then = {};
    route->cancelled = {};
    if (next)
        next();
}

bool Navigator::mayClose()
{
    DbQueue* queue = DbQueue::find(this);
    // Runs every pending save and lets their results reach the pages, so that
    // a failure is known (and shown) before the window goes.
    auto settle = [this, queue] {
        for (const Entry& entry : entries_) {
            for (SaveState* state : entry.page->findChildren<SaveState*>())
                state->saveNow();
        }
        if (queue) {
            queue->waitForIdle();
            QCoreApplication::sendPostedEvents();
        }
    };
    settle();
    for (;;) {
        Page* unsaved = nullptr;
        bool failed = false;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const Page::Unsaved state = it->page->unsavedChanges();
            if (state == Page::Unsaved::None)
                continue;
            if (!unsaved)
                unsaved = it->page;
            failed = failed || state == Page::Unsaved::SaveFailed;
        }
        if (!unsaved)
            return true;
        const auto kind = failed ? LeaveQuestion::Kind::SaveFailed : LeaveQuestion::Kind::Unsaved;
        switch (LeaveQuestion::ask(unsaved, kind)) {
        case LeaveQuestion::Answer::Stay:
            return false;
        case LeaveQuestion::Answer::Discard:
            for (const Entry& entry : entries_)
                entry.page->discardUnsaved();
            closing_ = true;
            return true;
        case LeaveQuestion::Answer::Save:
            for (const Entry& entry : entries_) {
                if (entry.page->unsavedChanges() != Page::Unsaved::None)
                    entry.page->saveUnsaved();
            }
            settle();
            break;
        }
    }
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
