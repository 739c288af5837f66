#pragma once

#include "app/pdf/block.h"

#include <vector>

namespace dovalek {

enum class VAlign { Top, Center, Bottom };

// Columns side by side: fixed widths, the child's natural width, or a share
// of what is left by weight. Never split across pages, except when taller
// than a page: then it is cut where no column has a line across the cut.
class RowBlock : public Block {
public:
    struct Column {
        enum class Kind { Fixed, Natural, Weight };
        BlockPtr block;
        Kind kind = Kind::Weight;
        double value = 1.0; // Fixed: the width; Weight: the weight
    };

    explicit RowBlock(VAlign align = VAlign::Top, double spacing = 0.0);

    RowBlock& fixed(double width, BlockPtr block);
    RowBlock& natural(BlockPtr block);
    RowBlock& weighted(double weight, BlockPtr block);

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

    std::vector<double> columnWidths(TextMeasurer& measurer, double width);

private:
    std::vector<Column> columns_;
    VAlign align_;
    double spacing_;
};

} // namespace dovalek
