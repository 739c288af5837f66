#include "app/ui/detail_view.h"

#include "app/ui/pane_gate.h"

#include <utility>

namespace dovalek {

DetailView::DetailView(QWidget* parent)
    : QWidget(parent)
{
}

void DetailView::finish()
{
    if (finished_)
        return;
    finished_ = true;
    finishing();
    Q_EMIT finished();
}

void DetailView::whenMayMakeWay(std::function<void()> then)
{
    if (gate_) {
        gate_(std::move(then));
        return;
    }
    if (!ownGate_)
        ownGate_ = new PaneGate(this, {[this]() -> QWidget* { return this; }, {}, {}});
    ownGate_->whenMayChange(std::move(then));
}

} // namespace dovalek
