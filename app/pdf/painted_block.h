#pragma once

#include "app/pdf/block.h"

#include <functional>
#include <optional>

namespace dovalek {

// A box whose content a function paints into the box's rectangle: the marks
// over an annotated photo, the pins over a drawing. What it paints is cut at
// the box's edges.
class PaintedBlock : public Block {
public:
    using Painter = std::function<void(Canvas&, const QRectF&)>;

    // Without a width the box takes the available width; without a height,
    // the width times aspect (height / width).
    PaintedBlock(Painter painter, std::optional<double> width, std::optional<double> height, double aspect = 1.0);

    double height(TextMeasurer&, double width) override;
    double naturalWidth(TextMeasurer&) override { return width_.value_or(0.0); }
    void paint(Canvas& canvas, const QRectF& rect) override;

private:
    Painter painter_;
    std::optional<double> width_;
    std::optional<double> height_;
    double aspect_;
};

} // namespace dovalek
