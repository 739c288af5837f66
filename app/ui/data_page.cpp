/*
 * Shows a page body through its load states, reloads on a retry, and holds back a request for
 * focus until a load has ended with content.
 */
#include "app/ui/data_page.h"

namespace dovalek {

DataPage::DataPage(QWidget* parent)
    : Page(parent)
    , states_(new LoadStateView(this))
    , loader_(new StateLoader(this, states_))
{
    setBody(states_);
    connect(states_, &LoadStateView::retryRequested, this, [this] { reload(); });
    connect(loader_, &StateLoader::loaded, this, &DataPage::loaded);
    connect(loader_, &StateLoader::loaded, this, [this] {
        if (focusAfterLoad_ && states_->state() == LoadStateView::State::Content) {
            // Cleared first, so a later reload does not take the focus again.
            focusAfterLoad_ = false;
            Page::focusFirstFieldWhenShown(focusAsked_);
        }
    });
}

void DataPage::focusFirstFieldWhenShown(FocusIntent asked)
{
    if (states_->state() == LoadStateView::State::Content) {
        Page::focusFirstFieldWhenShown(asked);
        return;
    }
    // A second request before the content arrives replaces the intent of the first.
    focusAfterLoad_ = true;
    focusAsked_ = asked;
}

} // namespace dovalek
