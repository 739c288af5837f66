#pragma once

#include "app/pdf/block.h"

#include <vector>

namespace dovalek {

// Children one below the other, each as wide as the stack; in a flowing page
// it may move to the next page between any two of them.
class StackBlock : public Block {
public:
    StackBlock() = default;
    explicit StackBlock(std::vector<BlockPtr> children);

    StackBlock& add(BlockPtr child);
    const std::vector<BlockPtr>& children() const { return children_; }

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

private:
    std::vector<BlockPtr> children_;
};

} // namespace dovalek
