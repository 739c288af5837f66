#include "app/ui/state_loader.h"

#include "app/ui/snack_messenger.h"

#include <QEvent>

namespace dovalek {

StateLoader::StateLoader(QWidget* owner, LoadStateView* view)
    : QObject(owner)
    , owner_(owner)
    , view_(view)
{
    owner->installEventFilter(this);
}

void StateLoader::startWhenPlaced()
{
    // Shown outside any window with a queue (a control tested on its own), a
    // load runs on the process-wide queue: at its Show, and a later one at
    // once, since no event would start it. A widget moved between parents is
    // hidden meanwhile, so its load waits for its new window's queue.
    if (!pending_ || (!DbQueue::find(owner_) && !owner_->isVisible()))
        return;
    const std::function<void()> start = std::move(pending_);
    pending_ = nullptr;
    start();
}

bool StateLoader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == owner_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        startWhenPlaced();
    return QObject::eventFilter(watched, event);
}

void StateLoader::applied()
{
    // `apply` may have chosen the empty face itself; anything else shows the content.
    if (view_->state() == LoadStateView::State::Loading || view_->state() == LoadStateView::State::Error)
        view_->showContent();
    shownContent_ = true;
    Q_EMIT loaded();
}

void StateLoader::failed(const QString& error)
{
    const QString text = errorText_ ? errorText_(error) : error;
    if (shownContent_)
        SnackMessenger::post(owner_, SnackMessage::failure(text));
    else
        view_->showError(text);
    Q_EMIT loaded();
}

} // namespace dovalek
