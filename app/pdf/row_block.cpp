/*
 * Places blocks side by side. Measuring, painting and cutting all start from the same column
 * widths, worked out anew on each call, so they agree as long as they get the same width. The row
 * is as tall as its tallest column; shorter ones keep their own height and are shifted by the
 * alignment, in the same way when painting and when looking for cuts.
 */
#include "app/pdf/row_block.h"

#include "app/pdf/canvas.h"

#include <algorithm>

namespace dovalek {

RowBlock::RowBlock(VAlign align, double spacing)
    : align_(align)
    , spacing_(spacing)
{
}

RowBlock& RowBlock::fixed(double width, BlockPtr block)
{
    columns_.push_back(Column{std::move(block), Column::Kind::Fixed, width});
    return *this;
}

RowBlock& RowBlock::natural(BlockPtr block)
{
    columns_.push_back(Column{std::move(block), Column::Kind::Natural, 0.0});
    return *this;
}

RowBlock& RowBlock::weighted(double weight, BlockPtr block)
{
    columns_.push_back(Column{std::move(block), Column::Kind::Weight, weight});
    return *this;
}

// Fixed and natural columns take their width first, from left to right, each capped at what is
// still left; weighted ones share the rest. With width 100, spacing 10 and columns fixed 30,
// natural 25, weights 1 and 2, the three gaps leave 70, then 40, then 15, so the weights get 5 and
// 10.
std::vector<double> RowBlock::columnWidths(TextMeasurer& measurer, double width)
{
    std::vector<double> widths(columns_.size(), 0.0);
    double left = width - spacing_ * std::max<int>(0, int(columns_.size()) - 1);
    double weights = 0.0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (c.kind == Column::Kind::Fixed)
            widths[i] = c.value;
        else if (c.kind == Column::Kind::Natural)
            widths[i] = c.block->naturalWidth(measurer);
        else
            weights += c.value;
        if (c.kind != Column::Kind::Weight) {
            widths[i] = std::min(widths[i], std::max(0.0, left));
            left -= widths[i];
        }
    }
    // Spacing alone can exceed the width; without this the weighted columns would get negative
    // widths.
    left = std::max(0.0, left);
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].kind == Column::Kind::Weight && weights > 0.0)
            widths[i] = left * columns_[i].value / weights;
    }
    return widths;
}

double RowBlock::height(TextMeasurer& measurer, double width)
{
    const auto widths = columnWidths(measurer, width);
    double tallest = 0.0;
    for (size_t i = 0; i < columns_.size(); ++i)
        tallest = std::max(tallest, columns_[i].block->height(measurer, widths[i]));
    return tallest;
}

// A weight is no width, so a weighted column counts here with its child's natural width.
double RowBlock::naturalWidth(TextMeasurer& measurer)
{
    double total = spacing_ * std::max<int>(0, int(columns_.size()) - 1);
    for (const Column& c : columns_)
        total += c.kind == Column::Kind::Fixed ? c.value : c.block->naturalWidth(measurer);
    return total;
}

// Gathers the cuts and the bottom of each column as candidates, then keeps those harmless to all
// columns. With columns at the top, one 40 high with cuts at 10, 20, 30 and 40, the other 30 high
// with cuts at 15 and 30, only 30 remains: 10, 15 and 20 run through a line of the other column,
// and 40 is the row's end.
std::vector<double> RowBlock::cutPositions(TextMeasurer& measurer, double width)
{
    constexpr double kTolerance = 0.01;
    const auto widths = columnWidths(measurer, width);
    const double rowHeight = height(measurer, width);
    struct Placed {
        double top = 0.0;
        double bottom = 0.0;
        std::vector<double> cuts; // in row coordinates, ascending
    };
    std::vector<Placed> placed;
    std::vector<double> candidates;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const double h = columns_[i].block->height(measurer, widths[i]);
        double top = 0.0;
        if (align_ == VAlign::Center)
            top = (rowHeight - h) / 2.0;
        else if (align_ == VAlign::Bottom)
            top = rowHeight - h;
        Placed p{top, top + h, {}};
        for (double c : columns_[i].block->cutPositions(measurer, widths[i]))
            p.cuts.push_back(top + c);
        // The binary search below needs ascending cuts.
        std::sort(p.cuts.begin(), p.cuts.end());
        candidates.insert(candidates.end(), p.cuts.begin(), p.cuts.end());
        candidates.push_back(p.bottom);
        placed.push_back(std::move(p));
    }
    std::sort(candidates.begin(), candidates.end());
    // A cut is harmless where every column is either empty at that height or
    // between two of its own lines.
    auto harmless = [&](double y) {
        for (const Placed& p : placed) {
            if (y <= p.top + kTolerance || y >= p.bottom - kTolerance)
                continue;
            // Finds the first cut not below y by more than the tolerance; it counts only if it is
            // not above y by more either.
            const auto it = std::lower_bound(p.cuts.begin(), p.cuts.end(), y - kTolerance);
            if (it == p.cuts.end() || *it > y + kTolerance)
                return false;
        }
        return true;
    };
    std::vector<double> cuts;
    for (double y : candidates) {
        // Drops the row's own edges, which would give an empty slice, and near-duplicates from
        // columns that share a cut.
        if (y <= kTolerance || y >= rowHeight - kTolerance || (!cuts.empty() && y - cuts.back() <= kTolerance))
            continue;
        if (harmless(y))
            cuts.push_back(y);
    }
    return cuts;
}

void RowBlock::paint(Canvas& canvas, const QRectF& rect)
{
    const auto widths = columnWidths(canvas.measurer(), rect.width());
    const double rowHeight = rect.height();
    double x = rect.left();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const double h = columns_[i].block->height(canvas.measurer(), widths[i]);
        double y = rect.top();
        if (align_ == VAlign::Center)
            y += (rowHeight - h) / 2.0;
        else if (align_ == VAlign::Bottom)
            y += rowHeight - h;
        columns_[i].block->paint(canvas, QRectF(x, y, widths[i], h));
        x += widths[i] + spacing_;
    }
}

} // namespace dovalek
