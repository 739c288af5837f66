#include "app/pdf/pdf_document.h"

#include "app/pdf/canvas.h"

#include <algorithm>
#include <optional>

namespace dovalek {

namespace {

// Tolerance for heights summed from many measured parts.
constexpr double kEpsilon = 0.01;

class Paginator {
public:
    Paginator(DisplayList& out, TextMeasurer& measurer, const PdfDocument::Run& run)
        : out_(out), measurer_(measurer), run_(run)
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
        for (const FlowAtom& a : atoms)
            place(a);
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
        case FlowAtom::Kind::Content:
            break;
        }
        if (a.height <= remaining() + kEpsilon) {
            paintAt(a, y_);
            return;
        }
        const double pageSpace = bottom_ - top_;
        if (a.height <= pageSpace + kEpsilon && !empty_) {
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
            double cut = nextCut(offset, space);
            if (cut < 0.0)
                cut = std::min(a.height, offset + space);
            const double shown = cut - offset;
            canvas_->pushClip(QRectF(0.0, y_, kPageWidth, shown));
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
};

} // namespace

void PdfDocument::addSection(std::vector<BlockPtr> blocks, BlockPtr header, const QColor& background)
{
    runs_.push_back(Run{std::move(blocks), std::move(header), QMarginsF(kMargin, kMargin, kMargin, kMargin), background});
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
