#pragma once

#include "app/pdf/block.h"

namespace dovalek {

// A forced page break, or with minRemaining > 0 a conditional one: a new page
// only when less than that much space is left on the current page.
class PageBreakBlock : public Block {
public:
    explicit PageBreakBlock(double minRemaining = 0.0);

    double height(TextMeasurer&, double) override { return 0.0; }
    void paint(Canvas&, const QRectF&) override {}
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;

private:
    double minRemaining_;
};

} // namespace dovalek
