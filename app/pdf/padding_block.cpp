/*
 * Reserves margins around one child by shrinking the width it is given and shifting its results
 * back out. Measuring, flowing and cutting share innerWidth(), so the child breaks its content at
 * the same width each time.
 */
#include "app/pdf/padding_block.h"

#include <algorithm>

namespace dovalek {

PaddingBlock::PaddingBlock(BlockPtr child, const QMarginsF& padding)
    : child_(std::move(child))
    , padding_(padding)
{
}

double PaddingBlock::innerWidth(double width) const
{
    return std::max(0.0, width - padding_.left() - padding_.right());
}

double PaddingBlock::height(TextMeasurer& measurer, double width)
{
    return padding_.top() + child_->height(measurer, innerWidth(width)) + padding_.bottom();
}

double PaddingBlock::naturalWidth(TextMeasurer& measurer)
{
    const double inner = child_->naturalWidth(measurer);
    // A child's natural width of zero is passed on as zero, not turned into the width of the
    // padding alone.
    return inner > 0.0 ? inner + padding_.left() + padding_.right() : 0.0;
}

void PaddingBlock::paint(Canvas& canvas, const QRectF& rect)
{
    child_->paint(canvas, rect.marginsRemoved(padding_));
}

void PaddingBlock::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    std::vector<FlowAtom> inner;
    // The child flows into a separate list first, since its atoms decide whether they are used or
    // thrown away for one atom covering the padded block.
    child_->flatten(measurer, x + padding_.left(), innerWidth(width), inner);
    if (inner.size() == 1 && inner.front().kind == FlowAtom::Kind::Content) {
        // A child that does not flow stays one unit with its padding.
        Block::flatten(measurer, x, width, out);
        return;
    }
    if (padding_.top() > 0.0)
        out.push_back(FlowAtom{FlowAtom::Kind::Gap, nullptr, x, width, padding_.top()});
    out.insert(out.end(), inner.begin(), inner.end());
    if (padding_.bottom() > 0.0)
        out.push_back(FlowAtom{FlowAtom::Kind::Gap, nullptr, x, width, padding_.bottom()});
}

std::vector<double> PaddingBlock::cutPositions(TextMeasurer& measurer, double width)
{
    std::vector<double> cuts;
    // The child's cuts count from its own top: with 5 of top padding, a cut at 12 becomes 17.
    for (double c : child_->cutPositions(measurer, innerWidth(width)))
        cuts.push_back(padding_.top() + c);
    return cuts;
}

} // namespace dovalek
