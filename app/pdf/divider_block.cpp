/*
 * Draws a horizontal rule as one line item.
 */
#include "app/pdf/divider_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

// The height is at least the thickness: 2 thick with height 1 takes 2.
DividerBlock::DividerBlock(const QColor& color, double thickness, double height)
    : color_(color)
    , thickness_(thickness)
    , height_(std::max(height, thickness))
{
}

void DividerBlock::paint(Canvas& canvas, const QRectF& rect)
{
    const double y = rect.top() + height_ / 2.0;
    canvas.add(LineItem{QPointF(rect.left(), y), QPointF(rect.right(), y), color_, thickness_});
}

} // namespace dovalek
