#include "app/forms/form_page.h"

namespace dovalek {

FormPage::FormPage(QWidget* parent)
    : DataPage(parent)
    , core_(new EditCore(this))
{
}

void FormPage::leave()
{
    core_->saveAll();
}

void FormPage::resumed()
{
    core_->resume([this] { reload(); });
}

void FormPage::releaseEditorOf(const RecordRef& /*record*/, std::function<void()> then)
{
    // The page's own saves, asked about as another row picked asks a pane.
    if (!gate_)
        gate_ = new PaneGate(this, {[this]() -> QWidget* { return this; }, {}, {}});
    gate_->whenMayChange(std::move(then));
}

} // namespace dovalek
