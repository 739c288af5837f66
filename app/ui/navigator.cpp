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
        connect(shortcut, &QShortcut::activated, this, &Navigator::back);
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
    if (entries_.size() > 1)
        removeTop();
}

void Navigator::popToRoot()
{
    removingAll_ = true;
    while (entries_.size() > 2)
        removeTop();
    removingAll_ = false;
    if (entries_.size() > 1)
        removeTop();
}

void Navigator::replaceAll(Page* page)
{
    removingAll_ = true;
    while (!entries_.empty())
        removeTop();
    removingAll_ = false;
    push(page);
}

bool Navigator::replaceTop(Page* page)
{
    if (entries_.empty()) {
        push(page);
        return true;
    }
    if (!mayLeave(entries_.back().page)) {
        delete page;
        return false;
    }
    Entry old = std::move(entries_.back());
    entries_.pop_back();
    Page* leaving = old.page;
    leaving->markRemoved();
    try {
        leaving->leave();
    } catch (const std::exception& e) {
        SnackMessenger::post(this, SnackMessage::failure(errorText(e)));
    }
    stack_->removeWidget(leaving);
    leaving->hide();
    push(page, std::move(old.ended));
    leaving->deleteLater();
    return true;
}

void Navigator::back()
{
    Page* page = top();
    if (!page)
        return;
    if (page->handleBack())
        return;
    if (entries_.size() > 1 && mayLeave(page))
        pop();
}

bool Navigator::mayLeave(Page* page)
{
    const Page::Unsaved unsaved = page->unsavedChanges();
    if (unsaved == Page::Unsaved::None)
        return true;
    const auto kind
        = unsaved == Page::Unsaved::SaveFailed ? LeaveQuestion::Kind::SaveFailed : LeaveQuestion::Kind::Unsaved;
    switch (LeaveQuestion::ask(page, kind)) {
    case LeaveQuestion::Answer::Discard:
        page->discardUnsaved();
        return true;
    case LeaveQuestion::Answer::Stay:
        return false;
    case LeaveQuestion::Answer::Save:
        break;
    }
    page->saveUnsaved();
    // Behind those saves on the queue: the page goes once they succeeded, and
    // stays with its message when one failed again.
    if (DbQueue* queue = DbQueue::find(this)) {
        const QPointer<Page> guard(page);
        queue->run(page, [] {}, [this, guard] {
            if (guard && top() == guard && entries_.size() > 1 && guard->unsavedChanges() == Page::Unsaved::None)
                pop();
        });
    }
    return false;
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
