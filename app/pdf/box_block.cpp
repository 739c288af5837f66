/*
 * Paints a box with its fill, border and child, and reports the size it takes. Height and painting
 * take the box's width from one helper, which shrinks a fixed width to the room there is. Painting
 * places the box in its row, draws its shape, then aligns the child inside the padding and clips
 * it to the box.
 */
#include "app/pdf/box_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

BoxBlock::BoxBlock(BlockPtr child, Style style)
    : child_(std::move(child))
    , style_(style)
{
}

BoxBlock& BoxBlock::setSize(std::optional<double> width, std::optional<double> height)
{
    width_ = width;
    height_ = height;
    return *this;
}

BoxBlock& BoxBlock::setAlignment(HAlign boxInRow, HAlign childH, VAlign childV)
{
    boxAlign_ = boxInRow;
    childH_ = childH;
    childV_ = childV;
    return *this;
}

double BoxBlock::boxWidth(double available) const
{
    return width_ ? std::min(*width_, available) : available;
}

double BoxBlock::height(TextMeasurer& measurer, double width)
{
    // A fixed height stands whatever the child needs; painting clips the excess.
    if (height_)
        return *height_;
    // Padding wider than the box leaves the child a width of 0, not a negative one.
    const double inner = std::max(0.0, boxWidth(width) - style_.padding.left() - style_.padding.right());
    return style_.padding.top() + (child_ ? child_->height(measurer, inner) : 0.0) + style_.padding.bottom();
}

double BoxBlock::naturalWidth(TextMeasurer& measurer)
{
    if (width_)
        return *width_;
    const double inner = child_ ? child_->naturalWidth(measurer) : 0.0;
    return inner + style_.padding.left() + style_.padding.right();
}

void BoxBlock::paint(Canvas& canvas, const QRectF& rect)
{
    const double w = boxWidth(rect.width());
    double x = rect.left();
    if (boxAlign_ == HAlign::Center)
        x += (rect.width() - w) / 2.0;
    else if (boxAlign_ == HAlign::Right)
        x += rect.width() - w;
    // Without a fixed height the box fills the rectangle it is given, even one taller than it
    // reported.
    const QRectF box(x, rect.top(), w, height_ ? *height_ : rect.height());

    const QColor pen = style_.border.isValid() ? style_.border : QColor();
    if (style_.fill.isValid() || pen.isValid()) {
        // The border lies inside the box, so that neighbours never overlap it.
        const double inset = pen.isValid() ? style_.borderWidth / 2.0 : 0.0;
        // A 2 point border is drawn 1 point in, so its stroke ends at the box's edge.
        const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
        if (style_.shape == Shape::Ellipse)
            canvas.add(EllipseItem{shape, style_.fill, pen, style_.borderWidth});
        else
            canvas.add(RectItem{shape, style_.fill, pen, style_.borderWidth, style_.radius});
    }
    if (!child_)
        return;
    const QRectF inner = box.marginsRemoved(style_.padding);
    // A centred or right-aligned child shrinks to its natural width, or it would have no room to
    // shift: 40 in an inner width of 100, centred, starts 30 in. A natural width of 0 means it has
    // none, and the child takes the full width.
    const double childWidth = childH_ == HAlign::Left
                                  ? inner.width()
                                  : std::min(inner.width(), child_->naturalWidth(canvas.measurer()) > 0
                                                                ? child_->naturalWidth(canvas.measurer())
                                                                : inner.width());
    const double childHeight = child_->height(canvas.measurer(), childWidth);
    double cx = inner.left();
    if (childH_ == HAlign::Center)
        cx += (inner.width() - childWidth) / 2.0;
    else if (childH_ == HAlign::Right)
        cx += inner.width() - childWidth;
    double cy = inner.top();
    if (childV_ == VAlign::Center)
        cy += (inner.height() - childHeight) / 2.0;
    else if (childV_ == VAlign::Bottom)
        cy += inner.height() - childHeight;
    canvas.pushClip(box);
    child_->paint(canvas, QRectF(cx, cy, childWidth, childHeight));
    canvas.popClip();
}

} // namespace dovalek
