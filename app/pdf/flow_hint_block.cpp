#include "app/pdf/flow_hint_block.h"

namespace dovalek {

FlowHintBlock::FlowHintBlock(BlockPtr child, Hint hint)
    : child_(std::move(child))
    , hint_(hint)
{
}

void FlowHintBlock::paint(Canvas& canvas, const QRectF& rect)
{
    child_->paint(canvas, rect);
}

void FlowHintBlock::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    // One unit either way: a heading moves whole, and long text is cut by
    // its own line positions.
    FlowAtom atom{FlowAtom::Kind::Content, this, x, width, height(measurer, width)};
    atom.keepWithNext = hint_ == Hint::KeepWithNext;
    atom.splitAtFoot = hint_ == Hint::SplitAtFoot;
    out.push_back(atom);
}

std::vector<double> FlowHintBlock::cutPositions(TextMeasurer& measurer, double width)
{
    return child_->cutPositions(measurer, width);
}

} // namespace dovalek
