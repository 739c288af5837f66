#pragma once

#include "app/pdf/block.h"
#include "app/pdf/row_block.h"

#include <QColor>

#include <memory>
#include <vector>

namespace dovalek {

// A grid of cells with relative column widths. On a flowing page it breaks
// only between rows; a row taller than a whole page is cut into slices.
class TableBlock : public Block {
public:
    struct Style {
        QColor gridColor = QColor(0xBD, 0xBD, 0xBD);
        double gridWidth = 1.0; // 0: no grid
        QColor headerBackground; // first row when valid
        double cellInset = 4.0;
        VAlign cellAlign = VAlign::Top;
    };

    TableBlock(std::vector<double> columnWeights, Style style);
    ~TableBlock() override;

    TableBlock& addRow(std::vector<BlockPtr> cells, const QColor& background = QColor());
    int rowCount() const { return int(rows_.size()); }

    double height(TextMeasurer& measurer, double width) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

    std::vector<double> columnWidths(double width) const;

private:
    class RowPart;

    std::vector<double> weights_;
    Style style_;
    std::vector<std::unique_ptr<RowPart>> rows_;
};

} // namespace dovalek
