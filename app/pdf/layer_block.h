#pragma once

#include "app/pdf/block.h"
#include "app/pdf/row_block.h"

#include <vector>

namespace dovalek {

// Children placed at absolute rectangles (relative to the block's top-left
// corner), later ones over earlier ones; everything is cut at the block's
// edges, and a child marked so also at its own rectangle.
class LayerBlock : public Block {
public:
    struct Layer {
        QRectF rect;
        BlockPtr block;
        VAlign align = VAlign::Top; // of the child's content height in rect
        bool clip = true;
    };

    explicit LayerBlock(double height);

    LayerBlock& add(const QRectF& rect, BlockPtr block, VAlign align = VAlign::Top, bool clip = true);
    const std::vector<Layer>& layers() const { return layers_; }

    double height(TextMeasurer&, double) override { return height_; }
    void paint(Canvas& canvas, const QRectF& rect) override;

private:
    double height_;
    std::vector<Layer> layers_;
};

} // namespace dovalek
