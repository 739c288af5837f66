#pragma once

#include "app/pdf/block.h"

#include <optional>
#include <vector>

namespace dovalek {

// Children one below the other, each in an equal share of the height: a given
// height, or on a page whatever space is left there. Each child fills its slot.
class SlotsBlock : public Block {
public:
    explicit SlotsBlock(std::vector<BlockPtr> children, double spacing = 0.0,
                        std::optional<double> height = std::nullopt);

    double height(TextMeasurer& measurer, double width) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;

private:
    std::vector<BlockPtr> children_;
    double spacing_;
    std::optional<double> height_;
};

} // namespace dovalek
