/*
 * Holds the rules an editor follows around its pane: it ends once, it leaves through a gate, and
 * it takes the keyboard when both a focus request and the shown record are there, in either order.
 */
#include "app/ui/detail_view.h"

#include "app/ui/pane_gate.h"
#include "app/ui/tab_order.h"

#include <QTimer>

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
    // Set before finishing() runs, so a further finish() returns at once and the last save is
    // queued once.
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

void DetailView::focusFirstFieldWhenShown(FocusIntent asked)
{
    focusFirst_ = true;
    focusAsked_ = asked;
    if (contentShown_)
        focusFirstField();
}

void DetailView::contentShown()
{
    contentShown_ = true;
    if (focusFirst_)
        // Once the load state has put the form on screen.
        QTimer::singleShot(0, this, &DetailView::focusFirstField);
}

void DetailView::focusFirstField()
{
    if (!focusFirst_ || isFinished())
        return;
    focusFirst_ = false;
    focusAsked_.give(firstTabStop(this));
}

} // namespace dovalek
