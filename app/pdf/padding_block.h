#pragma once

#include "app/pdf/block.h"

#include <QMarginsF>

namespace dovalek {

// Empty space around a child; a flowing child keeps flowing inside it.
class PaddingBlock : public Block {
public:
    PaddingBlock(BlockPtr child, const QMarginsF& padding);

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

private:
    double innerWidth(double width) const;

    BlockPtr child_;
    QMarginsF padding_;
};

} // namespace dovalek
