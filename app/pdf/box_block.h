#pragma once

#include "app/pdf/block.h"
#include "app/pdf/row_block.h"

#include <QColor>
#include <QMarginsF>

#include <optional>

namespace dovalek {

enum class HAlign { Left, Center, Right };

// A box with optional fill and border (square, rounded or an ellipse) around
// an optional child. A given width or height fixes the box; the child is
// clipped to it. The box itself is placed in its row by hAlign.
class BoxBlock : public Block {
public:
    enum class Shape { Rectangle, Ellipse };

    struct Style {
        QColor fill; // invalid: none
        QColor border; // invalid: none
        double borderWidth = 1.0;
        double radius = 0.0;
        Shape shape = Shape::Rectangle;
        QMarginsF padding;
    };

    BoxBlock(BlockPtr child, Style style);

    BoxBlock& setSize(std::optional<double> width, std::optional<double> height);
    BoxBlock& setAlignment(HAlign boxInRow, HAlign childH, VAlign childV);

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;

private:
    double boxWidth(double available) const;

    BlockPtr child_;
    Style style_;
    std::optional<double> width_;
    std::optional<double> height_;
    HAlign boxAlign_ = HAlign::Left;
    HAlign childH_ = HAlign::Left;
    VAlign childV_ = VAlign::Top;
};

} // namespace dovalek
