/*
 * Paints its children in the order they were added, each moved from block coordinates to the page
 * and aligned by its measured height.
 */
#include "app/pdf/layer_block.h"

#include "app/pdf/canvas.h"

namespace dovalek {

LayerBlock::LayerBlock(double height)
    : height_(height)
{
}

LayerBlock& LayerBlock::add(const QRectF& rect, BlockPtr block, VAlign align, bool clip)
{
    // Null children are dropped here because paint() dereferences each one.
    if (block)
        layers_.push_back(Layer{rect, std::move(block), align, clip});
    return *this;
}

void LayerBlock::paint(Canvas& canvas, const QRectF& rect)
{
    canvas.pushClip(QRectF(rect.topLeft(), QSizeF(rect.width(), height_)));
    for (const Layer& l : layers_) {
        const QRectF box = l.rect.translated(rect.topLeft());
        if (l.clip)
            canvas.pushClip(box);
        const double h = l.block->height(canvas.measurer(), box.width());
        double y = box.top();
        // A child 40 high in a box of 100 starts 30 down; one of 120 starts 10 above the box.
        if (l.align == VAlign::Center)
            y += (box.height() - h) / 2.0;
        else if (l.align == VAlign::Bottom)
            y += box.height() - h;
        l.block->paint(canvas, QRectF(box.left(), y, box.width(), h));
        if (l.clip)
            canvas.popClip();
    }
    canvas.popClip();
}

} // namespace dovalek
