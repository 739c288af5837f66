#pragma once

#include "app/pdf/block.h"

#include <QColor>

namespace dovalek {

// A horizontal rule across the width, centred in its own height.
class DividerBlock : public Block {
public:
    DividerBlock(const QColor& color, double thickness = 1.0, double height = 1.0);

    double height(TextMeasurer&, double) override { return height_; }
    void paint(Canvas& canvas, const QRectF& rect) override;

private:
    QColor color_;
    double thickness_;
    double height_;
};

} // namespace dovalek
