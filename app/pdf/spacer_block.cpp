/*
 * On a flowing page the spacer becomes a Gap atom that carries its height but no block.
 */
#include "app/pdf/spacer_block.h"

namespace dovalek {

SpacerBlock::SpacerBlock(double height, double width)
    : height_(height)
    , width_(width)
{
}

void SpacerBlock::flatten(TextMeasurer&, double x, double width, std::vector<FlowAtom>& out)
{
    out.push_back(FlowAtom{FlowAtom::Kind::Gap, nullptr, x, width, height_});
}

} // namespace dovalek
