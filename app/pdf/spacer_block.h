#pragma once

#include "app/pdf/block.h"

namespace dovalek {

// Empty space: vertical in a stack (a gap), horizontal as a row column.
class SpacerBlock : public Block {
public:
    explicit SpacerBlock(double height, double width = 0.0);

    double height(TextMeasurer&, double) override { return height_; }
    double naturalWidth(TextMeasurer&) override { return width_; }
    void paint(Canvas&, const QRectF&) override {}
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;

private:
    double height_;
    double width_;
};

} // namespace dovalek
