#pragma once

#include "app/pdf/block.h"

namespace dovalek {

// Wraps a block to tell the flow how to treat it at a page foot: a heading
// stays with the first line of what follows; long text continues on the next
// page from the line where the page ends. Elsewhere it is its child.
class FlowHintBlock : public Block {
public:
    enum class Hint { KeepWithNext, SplitAtFoot };

    FlowHintBlock(BlockPtr child, Hint hint);

    double height(TextMeasurer& measurer, double width) override { return child_->height(measurer, width); }
    double naturalWidth(TextMeasurer& measurer) override { return child_->naturalWidth(measurer); }
    void paint(Canvas& canvas, const QRectF& rect) override;
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

private:
    BlockPtr child_;
    Hint hint_;
};

} // namespace dovalek
