/*
 * Sizes a box from optional fixed dimensions and hands it to the painter function inside a clip.
 */
#include "app/pdf/painted_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

PaintedBlock::PaintedBlock(Painter painter, std::optional<double> width, std::optional<double> height, double aspect)
    : painter_(std::move(painter))
    , width_(width)
    , height_(height)
    , aspect_(aspect)
{
}

double PaintedBlock::height(TextMeasurer&, double width)
{
    if (height_)
        return *height_;
    // A fixed width is capped by the available one, as in paint(): 200 wide in 150 at aspect 0.5
    // gives a height of 75.
    return (width_ ? std::min(*width_, width) : width) * aspect_;
}

void PaintedBlock::paint(Canvas& canvas, const QRectF& rect)
{
    const QRectF box(rect.topLeft(), QSizeF(width_ ? std::min(*width_, rect.width()) : rect.width(), rect.height()));
    canvas.pushClip(box);
    painter_(canvas, box);
    canvas.popClip();
}

} // namespace dovalek
