#include "app/pdf/pdf_document.h"

#include "app/pdf/canvas.h"

#include <algorithm>
#include <optional>
#include <set>

namespace dovalek {

namespace {

// Tolerance for heights summed from many measured parts.
constexpr double kEpsilon = 0.01;

class Paginator {
public:
    Paginator(DisplayList& out, TextMeasurer& measurer, const PdfDocument::Run& run)
        : out_(out)
        , measurer_(measurer)
        , run_(run)
    {
        left_ = run.margins.left();
        width_ = kPageWidth - run.margins.left() - run.margins.right();
        bottom_ = kPageHeight - run.margins.bottom();
    }

    void lay()
    {
        std::vector<FlowAtom> atoms;
        for (const BlockPtr& b : run_.blocks) {
            if (b)
                b->flatten(measurer_, 0.0, width_, atoms);
        }
        newPage(false);
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (atoms[i].keepWithNext)
                keepWithNext(atoms, i);
            if (!skipped_.count(i))
                place(atoms[i]);
        }
    }

private:
    void newPage(bool overflow)
    {
        out_.pages.push_back(DisplayPage{run_.background, {}});
        canvas_.emplace(out_.pages.back(), measurer_);
        y_ = run_.margins.top();
        if (run_.header) {
            const double h = run_.header->height(measurer_, width_);
            run_.header->paint(*canvas_, QRectF(left_, y_, width_, h));
            y_ += h;
        }
        top_ = y_;
        empty_ = true;
        overflowed_ = overflow;
    }

    double remaining() const { return bottom_ - y_; }

    // The height of an atom's first piece: where it may be cut at a page
    // foot, its first line; otherwise all of it.
    double firstPiece(const FlowAtom& a)
    {
        if (a.splitAtFoot || a.height > bottom_ - top_ + kEpsilon) {
            const std::vector<double> cuts = a.block->cutPositions(measurer_, a.width);
            if (!cuts.empty())
                return std::min(a.height, *std::min_element(cuts.begin(), cuts.end()));
        }
        return a.height;
    }

    // A heading (or a run of them) goes to a new page when the first line of
    // what follows would not fit below it. A forced break right after it is
    // taken before it, so a heading never closes a page alone.
    void keepWithNext(const std::vector<FlowAtom>& atoms, size_t at)
    {
        if (at > 0 && atoms[at - 1].keepWithNext)
            return; // decided with the heading above it
        double needed = 0.0;
        bool moveNow = false;
        for (size_t j = at; j < atoms.size(); ++j) {
            const FlowAtom& a = atoms[j];
            if (a.kind == FlowAtom::Kind::Gap) {
                needed += a.height;
                continue;
            }
            if (a.kind == FlowAtom::Kind::Content && a.keepWithNext) {
                needed += a.height;
                continue;
            }
            if (a.kind == FlowAtom::Kind::PageBreak) {
                skipped_.insert(j);
                moveNow = true;
                break;
            }
            if (a.kind == FlowAtom::Kind::ConditionalBreak) {
                // The break after the headings would open a page: take it before them.
                if (remaining() + kEpsilon < needed + a.height) {
                    skipped_.insert(j);
                    moveNow = true;
                    break;
                }
                continue;
            }
            if (a.kind == FlowAtom::Kind::Content)
                needed += firstPiece(a);
            break;
        }
        if (breakPending_ || empty_)
            return;
        if (moveNow || needed > remaining() + kEpsilon)
            breakPending_ = true;
    }

    void place(const FlowAtom& a)
    {
        // A break opens its page only when something follows, so a break at
        // the end of a run leaves no blank page.
        if (breakPending_ && a.kind != FlowAtom::Kind::PageBreak && a.kind != FlowAtom::Kind::ConditionalBreak) {
            breakPending_ = false;
            newPage(false);
        }
        switch (a.kind) {
        case FlowAtom::Kind::Gap:
            // A gap that would open a continued page is dropped with the break.
            if (empty_ && overflowed_)
                return;
            if (a.height > remaining() + kEpsilon) {
                newPage(true);
                return;
            }
            y_ += a.height;
            return;
        case FlowAtom::Kind::PageBreak:
            if (!empty_)
                breakPending_ = true;
            return;
        case FlowAtom::Kind::ConditionalBreak:
            if (!empty_ && remaining() + kEpsilon < a.height)
                breakPending_ = true;
            return;
        case FlowAtom::Kind::Fill: {
            const double h = std::max(0.0, remaining());
            a.block->paint(*canvas_, QRectF(left_ + a.x, y_, a.width, h));
            y_ = bottom_;
            empty_ = false;
            return;
        }
        case FlowAtom::Kind::Content: break;
        }
        if (a.height <= remaining() + kEpsilon) {
            paintAt(a, y_);
            return;
        }
        const double pageSpace = bottom_ - top_;
        if (a.height <= pageSpace + kEpsilon && !empty_ && !a.splitAtFoot) {
            newPage(true);
            paintAt(a, y_);
            return;
        }
        slice(a);
    }

    void paintAt(const FlowAtom& a, double y)
    {
        a.block->paint(*canvas_, QRectF(left_ + a.x, y, a.width, a.height));
        y_ = y + a.height;
        empty_ = false;
    }

    // A unit taller than a page: shown in slices, cut between its lines or
    // rows where it can be and straight through where it cannot.
    void slice(const FlowAtom& a)
    {
        const std::vector<double> cuts = a.block->cutPositions(measurer_, a.width);
        auto nextCut = [&](double offset, double space) {
            double best = -1.0;
            for (double c : cuts) {
                if (c > offset + kEpsilon && c <= offset + space + kEpsilon)
                    best = std::max(best, c);
            }
            return best;
        };
        if (!empty_ && nextCut(0.0, remaining()) < 0.0)
            newPage(true);
        double offset = 0.0;
        while (offset < a.height - kEpsilon) {
            const double space = remaining();
            // What is left goes whole when it fits, whether its end is a cut or not.
            double cut = a.height - offset <= space + kEpsilon ? a.height : nextCut(offset, space);
            if (cut < 0.0)
                cut = std::min(a.height, offset + space);
            const double shown = cut - offset;
            canvas_->pushSlice(QRectF(0.0, y_, kPageWidth, shown));
            a.block->paint(*canvas_, QRectF(left_ + a.x, y_ - offset, a.width, a.height));
            canvas_->popClip();
            y_ += shown;
            empty_ = false;
            offset = cut;
            if (offset < a.height - kEpsilon)
                newPage(true);
        }
    }

    DisplayList& out_;
    TextMeasurer& measurer_;
    const PdfDocument::Run& run_;
    std::optional<Canvas> canvas_;
    double left_ = 0.0;
    double width_ = 0.0;
    double bottom_ = 0.0;
    double top_ = 0.0;
    double y_ = 0.0;
    bool empty_ = true;
    bool overflowed_ = false;
    bool breakPending_ = false;
    std::set<size_t> skipped_; // breaks already taken before a heading
};

} // namespace

void PdfDocument::addSection(std::vector<BlockPtr> blocks, BlockPtr header, const QColor& background)
{
    runs_.push_back(
        Run{std::move(blocks), std::move(header), QMarginsF(kMargin, kMargin, kMargin, kMargin), background});
}

void PdfDocument::addSinglePage(std::vector<BlockPtr> blocks, const QColor& background)
{
    runs_.push_back(Run{std::move(blocks), nullptr, QMarginsF(kMargin, kMargin, kMargin, kMargin), background});
}

void PdfDocument::addFullBleedPage(BlockPtr content, const QColor& background)
{
    runs_.push_back(Run{{std::move(content)}, nullptr, QMarginsF(), background});
}

void PdfDocument::addRun(Run run)
{
    runs_.push_back(std::move(run));
}

DisplayList PdfDocument::layout(TextMeasurer& measurer) const
{
    DisplayList list;
    for (const Run& run : runs_)
        Paginator(list, measurer, run).lay();
    return list;
}

} // namespace dovalek
