/*
 * Collects primitives into a page's item list, dropping those that the clip in force hides wholly
 * above or below. Clips form a stack whose top already holds the intersection with those beneath,
 * so adding an item looks only at the top entry. Each push needs its own pop, or later items stay
 * cut by the old clip.
 */
#include "app/pdf/canvas.h"

#include <algorithm>
#include <utility>

namespace dovalek {

namespace {

// Vertical extent of a primitive, enough to drop what a clip hides wholly
// (the slices of a block taller than a page repeat the whole block).
struct VerticalExtent {
    // Estimated from the font size, not measured: size 10 on a baseline at 100 spans 88 to 104.
    std::pair<double, double> operator()(const TextItem& t) const
    {
        return {t.baseline.y() - t.style.size * 1.2, t.baseline.y() + t.style.size * 0.4};
    }
    std::pair<double, double> operator()(const LineItem& l) const
    {
        return {std::min(l.from.y(), l.to.y()) - l.width, std::max(l.from.y(), l.to.y()) + l.width};
    }
    std::pair<double, double> operator()(const RectItem& r) const
    {
        return {r.rect.top() - r.penWidth, r.rect.bottom() + r.penWidth};
    }
    std::pair<double, double> operator()(const EllipseItem& e) const
    {
        return {e.rect.top() - e.penWidth, e.rect.bottom() + e.penWidth};
    }
    std::pair<double, double> operator()(const PathItem& p) const
    {
        const QRectF b = p.path ? p.path->boundingRect() : QRectF();
        return {b.top() - p.penWidth, b.bottom() + p.penWidth};
    }
    std::pair<double, double> operator()(const ImageItem& i) const { return {i.target.top(), i.target.bottom()}; }
    std::pair<double, double> operator()(const QrItem& q) const { return {q.rect.top(), q.rect.bottom()}; }
};

} // namespace

Canvas::Canvas(DisplayPage& page, TextMeasurer& measurer)
    : page_(page)
    , measurer_(measurer)
{
}

void Canvas::add(DisplayPrimitive primitive)
{
    DisplayItem item{std::move(primitive), std::nullopt};
    if (!clips_.empty()) {
        const QRectF& clip = clips_.back().rect;
        const auto [top, bottom] = std::visit(VerticalExtent{}, item.primitive);
        // Nested clips that do not overlap leave an empty rectangle, which drops everything. Only
        // the height is tested; an item beside the clip is still stored.
        if (bottom < clip.top() || top > clip.bottom() || clip.isEmpty())
            return;
        if (const auto& slice = clips_.back().slice) {
            // Half-open, so a baseline on a cut belongs to one slice only.
            if (const auto* text = std::get_if<TextItem>(&item.primitive);
                text && (text->baseline.y() <= slice->top() || text->baseline.y() > slice->bottom()))
                return;
        }
        item.clip = clip;
    }
    page_.items.push_back(std::move(item));
}

void Canvas::pushClip(const QRectF& clip)
{
    // A nested clip inherits the slice, so text inside a clipped box is still sorted by its
    // baseline.
    if (clips_.empty())
        clips_.push_back(Clip{clip, std::nullopt});
    else
        clips_.push_back(Clip{clip.intersected(clips_.back().rect), clips_.back().slice});
}

void Canvas::pushSlice(const QRectF& slice)
{
    pushClip(slice);
    // Set after the push, which copies the outer slice; this one replaces it, uncut by the clips
    // around it.
    clips_.back().slice = slice;
}

void Canvas::popClip()
{
    if (!clips_.empty())
        clips_.pop_back();
}

} // namespace dovalek
