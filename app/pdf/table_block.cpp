/*
 * Arranges cells in rows whose column widths are shares of the width on offer. Each row is a block
 * that reads widths and style from its table whenever it is measured or painted, so both steps
 * follow the same columns. The table itself only walks its rows: it sums their heights, paints
 * them downwards and lets each one enter the page flow separately.
 */
#include "app/pdf/table_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>
#include <numeric>

namespace dovalek {

// One row of the table: a unit of its own in a flowing page.
class TableBlock::RowPart : public Block {
public:
    RowPart(const TableBlock& table, std::vector<BlockPtr> cells, QColor background)
        : table_(table)
        , cells_(std::move(cells))
        , background_(background)
    {
    }

    // Measures each cell at its column width less the inset on both sides. Weights 1 and 3 in a
    // width of 200 give columns of 50 and 150, so with inset 4 the contents are measured at 42 and
    // 142. Null cells and cells beyond the last column add no height.
    double height(TextMeasurer& measurer, double width) override
    {
        const auto widths = table_.columnWidths(width);
        const double inset = table_.style_.cellInset;
        double tallest = 0.0;
        for (size_t i = 0; i < cells_.size() && i < widths.size(); ++i) {
            if (cells_[i])
                tallest = std::max(tallest, cells_[i]->height(measurer, std::max(0.0, widths[i] - 2 * inset)));
        }
        return tallest + 2 * inset;
    }

    void paint(Canvas& canvas, const QRectF& rect) override
    {
        const auto widths = table_.columnWidths(rect.width());
        const Style& st = table_.style_;
        // The background goes first, so that cells and grid lines land on top of it.
        if (background_.isValid())
            canvas.add(RectItem{rect, background_, QColor(), 0.0, 0.0});
        double x = rect.left();
        // Runs over the columns, not the cells: a row with too few cells still gets its full width
        // and leaves the rest empty.
        for (size_t i = 0; i < widths.size(); ++i) {
            const QRectF cell(x, rect.top(), widths[i], rect.height());
            if (i < cells_.size() && cells_[i]) {
                const QRectF inner = cell.adjusted(st.cellInset, st.cellInset, -st.cellInset, -st.cellInset);
                const double h = cells_[i]->height(canvas.measurer(), inner.width());
                double y = inner.top();
                if (st.cellAlign == VAlign::Center)
                    y += (inner.height() - h) / 2.0;
                else if (st.cellAlign == VAlign::Bottom)
                    y += inner.height() - h;
                // Text wraps within the cell, so cells need no clip of their own.
                cells_[i]->paint(canvas, QRectF(inner.left(), y, inner.width(), h));
            }
            x += widths[i];
        }
        if (st.gridWidth <= 0.0)
            return;
        // Every row draws its full frame, so that a row starting a page is closed on top.
        const QColor grid = st.gridColor;
        canvas.add(LineItem{rect.topLeft(), rect.topRight(), grid, st.gridWidth});
        canvas.add(LineItem{rect.bottomLeft(), rect.bottomRight(), grid, st.gridWidth});
        x = rect.left();
        canvas.add(LineItem{QPointF(x, rect.top()), QPointF(x, rect.bottom()), grid, st.gridWidth});
        for (double w : widths) {
            x += w;
            canvas.add(LineItem{QPointF(x, rect.top()), QPointF(x, rect.bottom()), grid, st.gridWidth});
        }
    }

private:
    // Refers back to the owning table, which must therefore stay at its address as long as the row
    // exists.
    const TableBlock& table_;
    std::vector<BlockPtr> cells_;
    QColor background_;
};

TableBlock::TableBlock(std::vector<double> columnWeights, Style style)
    : weights_(std::move(columnWeights))
    , style_(style)
{
}

// Defined here, where RowPart is complete, because unique_ptr needs the whole type to delete it.
TableBlock::~TableBlock() = default;

TableBlock& TableBlock::addRow(std::vector<BlockPtr> cells, const QColor& background)
{
    QColor bg = background;
    // The header colour applies only to the first row added, and a valid colour passed by the
    // caller takes precedence.
    if (!bg.isValid() && rows_.empty() && style_.headerBackground.isValid())
        bg = style_.headerBackground;
    rows_.push_back(std::make_unique<RowPart>(*this, std::move(cells), bg));
    return *this;
}

// Weights need not add up to 1, since each is divided by their total; a total of zero gives zero
// widths instead of a division by zero.
std::vector<double> TableBlock::columnWidths(double width) const
{
    const double total = std::accumulate(weights_.begin(), weights_.end(), 0.0);
    std::vector<double> widths;
    for (double w : weights_)
        widths.push_back(total > 0.0 ? width * w / total : 0.0);
    return widths;
}

double TableBlock::height(TextMeasurer& measurer, double width)
{
    double total = 0.0;
    for (const auto& r : rows_)
        total += r->height(measurer, width);
    return total;
}

void TableBlock::paint(Canvas& canvas, const QRectF& rect)
{
    double y = rect.top();
    for (const auto& r : rows_) {
        const double h = r->height(canvas.measurer(), rect.width());
        r->paint(canvas, QRectF(rect.left(), y, rect.width(), h));
        y += h;
    }
}

void TableBlock::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    for (const auto& r : rows_)
        r->flatten(measurer, x, width, out);
}

// Offers only the bottoms of rows, never a place inside one: heights 20 and 30 give 20 and 50.
std::vector<double> TableBlock::cutPositions(TextMeasurer& measurer, double width)
{
    std::vector<double> cuts;
    double y = 0.0;
    for (const auto& r : rows_) {
        y += r->height(measurer, width);
        cuts.push_back(y);
    }
    return cuts;
}

} // namespace dovalek
