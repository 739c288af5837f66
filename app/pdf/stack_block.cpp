/*
 * Puts children below each other at full width, with no spacing of its own. Heights are asked from
 * the children on each call, so painting and cutting step down by the same amounts that the total
 * height adds up.
 */
#include "app/pdf/stack_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

StackBlock::StackBlock(std::vector<BlockPtr> children)
    : children_(std::move(children))
{
}

StackBlock& StackBlock::add(BlockPtr child)
{
    // A null child is skipped, so the loops can use each added child unchecked.
    if (child)
        children_.push_back(std::move(child));
    return *this;
}

double StackBlock::height(TextMeasurer& measurer, double width)
{
    double total = 0.0;
    for (const BlockPtr& c : children_)
        total += c->height(measurer, width);
    return total;
}

double StackBlock::naturalWidth(TextMeasurer& measurer)
{
    double widest = 0.0;
    for (const BlockPtr& c : children_)
        widest = std::max(widest, c->naturalWidth(measurer));
    return widest;
}

void StackBlock::paint(Canvas& canvas, const QRectF& rect)
{
    double y = rect.top();
    for (const BlockPtr& c : children_) {
        const double h = c->height(canvas.measurer(), rect.width());
        c->paint(canvas, QRectF(rect.left(), y, rect.width(), h));
        y += h;
    }
}

// The children add their own atoms to the same list, so nested stacks dissolve into one flat
// sequence.
void StackBlock::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    for (const BlockPtr& c : children_)
        c->flatten(measurer, x, width, out);
}

// Shifts each child's cuts by its top and adds its bottom: heights 20 and 30, with one inner cut
// at 10 in the second, give 20, 30 and 50.
std::vector<double> StackBlock::cutPositions(TextMeasurer& measurer, double width)
{
    std::vector<double> cuts;
    double y = 0.0;
    for (const BlockPtr& c : children_) {
        for (double inner : c->cutPositions(measurer, width))
            cuts.push_back(y + inner);
        y += c->height(measurer, width);
        cuts.push_back(y);
    }
    return cuts;
}

} // namespace dovalek
