/*
 * Lets a block flow as one atom, measured at the width it gets.
 */
#include "app/pdf/block.h"

namespace dovalek {

void Block::flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out)
{
    out.push_back(FlowAtom{FlowAtom::Kind::Content, this, x, width, height(measurer, width)});
}

} // namespace dovalek
