#pragma once

#include <QRectF>

#include <memory>
#include <vector>

namespace dovalek {

class Block;
class Canvas;
class TextMeasurer;

// One unit of a flowing page: content that moves to the next page whole, a
// gap, or a break. Produced by Block::flatten.
struct FlowAtom {
    enum class Kind { Content, Gap, PageBreak, ConditionalBreak, Fill };
    Kind kind = Kind::Content;
    Block* block = nullptr; // Content and Fill
    double x = 0.0; // offset from the left edge of the text area
    double width = 0.0;
    double height = 0.0; // Gap: its height; ConditionalBreak: the space that must remain
    // A heading: it goes to the next page unless the first line of what
    // follows fits below it.
    bool keepWithNext = false;
    // Long text: at a page foot it is cut between its lines instead of
    // moving to the next page whole.
    bool splitAtFoot = false;
};

// A node of the layout tree. Sizes are points; a block is laid out at a given
// width and reports its height for it. Blocks keep no page state: the same
// tree can be laid out again.
class Block {
public:
    virtual ~Block() = default;

    virtual double height(TextMeasurer& measurer, double width) = 0;
    // The width the block would take without wrapping; 0 when it has none of its own.
    virtual double naturalWidth(TextMeasurer&) { return 0.0; }
    virtual void paint(Canvas& canvas, const QRectF& rect) = 0;

    // How the block flows down a page: by default it is one unbreakable unit;
    // stacks and tables hand out their parts.
    virtual void flatten(TextMeasurer& measurer, double x, double width, std::vector<FlowAtom>& out);
    // Offsets from the block's top where a cut does no harm (between lines or
    // rows), used only when the block is taller than a whole page.
    virtual std::vector<double> cutPositions(TextMeasurer&, double) { return {}; }
};

using BlockPtr = std::shared_ptr<Block>;

} // namespace dovalek
