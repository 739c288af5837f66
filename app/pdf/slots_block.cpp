/*
 * Divides a height evenly among the children and paints each one clipped to its slot. The height
 * is either given up front or, on a flowing page, left open for the page to fill in.
 */
#include "app/pdf/slots_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

SlotsBlock::SlotsBlock(std::vector<BlockPtr> children, double spacing, std::optional<double> height)
    : children_(std::move(children))
    , spacing_(spacing)
    , height_(height)
{
}

double SlotsBlock::height(TextMeasurer& measurer, double width)
{
    if (height_)
        return *height_;
    double tallest = 0.0;
    for (const BlockPtr& c : children_)
        tallest = std::max(tallest, c->height(measurer, width));
    // Slots are equal, so each must suit the tallest child: heights 10 and 30 with spacing 5 give
    // 2 * 30 + 5 = 65.
    return tallest * double(children_.size()) + spacing_ * std::max<int>(0, int(children_.size()) - 1);
}

void SlotsBlock::paint(Canvas& canvas, const QRectF& rect)
{
    if (children_.empty())
        return;
    const double n = double(children_.size());
    const double slot = std::max(0.0, (rect.height() - spacing_ * (n - 1)) / n);
    double y = rect.top();
    for (const BlockPtr& c : children_) {
        const QRectF box(rect.left(), y, rect.width(), slot);
        canvas.pushClip(box);
        c->paint(canvas, box);
        canvas.popClip();
        y += slot + spacing_;
    }
}

void SlotsBlock::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    // With a given height this flows like an ordinary block; otherwise the atom asks for the
    // remaining space and carries height 0.
    if (height_)
        Block::flatten(measurer, x, width, out);
    else
        out.push_back(FlowAtom{FlowAtom::Kind::Fill, this, x, width, 0.0});
}

} // namespace dovalek
