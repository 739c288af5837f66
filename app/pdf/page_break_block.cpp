/*
 * Puts a single atom without a block into the flow; a conditional break carries its threshold in
 * the atom's height, while zero or less gives a forced break.
 */
#include "app/pdf/page_break_block.h"

namespace dovalek {

PageBreakBlock::PageBreakBlock(double minRemaining)
    : minRemaining_(minRemaining)
{
}

void PageBreakBlock::flatten(TextMeasurer&, double x, double width, std::vector<FlowAtom>& out)
{
    if (minRemaining_ > 0.0)
        out.push_back(FlowAtom{FlowAtom::Kind::ConditionalBreak, nullptr, x, width, minRemaining_});
    else
        out.push_back(FlowAtom{FlowAtom::Kind::PageBreak, nullptr, x, width, 0.0});
}

} // namespace dovalek
