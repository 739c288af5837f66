#include "app/ui/state_loader.h"

#include "app/ui/snack_messenger.h"

namespace dovalek {

StateLoader::StateLoader(QWidget* owner, LoadStateView* view)
    : QObject(owner)
    , owner_(owner)
    , view_(view)
{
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
