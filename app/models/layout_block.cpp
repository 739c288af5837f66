/*
 * Places the blocks of the title page, working with a centre and a size expressed as fractions of
 * the page. A block is copied out of a TitlePage by of, changed through moved or resized, which
 * return new blocks, and put back by storeIn. fromEdges builds a block from typed percentages, and
 * withLayout applies a stored set of columns to a page.
 */
#include "app/models/layout_block.h"

#include <algorithm>

namespace dovalek {

namespace {

// Pointers to members, so that of and storeIn use the same mapping and cannot disagree on which
// fields belong to a block.
struct Members {
    double TitlePage::*x;
    double TitlePage::*y;
    double TitlePage::*w;
    double TitlePage::*h;
};

Members membersOf(TitleBlock block)
{
    using P = TitlePage;
    switch (block) {
    case TitleBlock::Title: return {&P::titleX, &P::titleY, &P::titleW, &P::titleH};
    case TitleBlock::Subtitle: return {&P::subtitleX, &P::subtitleY, &P::subtitleW, &P::subtitleH};
    case TitleBlock::Date: return {&P::dateX, &P::dateY, &P::dateW, &P::dateH};
    case TitleBlock::Code: return {&P::codeX, &P::codeY, &P::codeW, &P::codeH};
    case TitleBlock::Project: return {&P::projectX, &P::projectY, &P::projectW, &P::projectH};
    case TitleBlock::Photo: return {&P::photoX, &P::photoY, &P::photoW, &P::photoH};
    case TitleBlock::AddressName: return {&P::addressNameX, &P::addressNameY, &P::addressNameW, &P::addressNameH};
    case TitleBlock::Logo: return {&P::logoX, &P::logoY, &P::logoW, &P::logoH};
    }
    // Reached when the value matches no case; it then acts on the title's fields. A new block
    // needs its own case above and a place in the list in withLayout.
    return {&P::titleX, &P::titleY, &P::titleW, &P::titleH};
}

} // namespace

LayoutBlock LayoutBlock::of(const TitlePage& page, TitleBlock block)
{
    const Members m = membersOf(block);
    return {page.*m.x, page.*m.y, page.*m.w, page.*m.h};
}

void LayoutBlock::storeIn(TitlePage& page, TitleBlock block) const
{
    const Members m = membersOf(block);
    page.*m.x = x;
    page.*m.y = y;
    page.*m.w = w;
    page.*m.h = h;
}

// Keeps the whole block on the page: size 0.4 allows centres from 0.2 to 0.8, so 0.9 becomes 0.8.
// With size 1.2 the bounds cross (0.6 and 0.4), which std::clamp does not permit, so the block is
// centred at 0.5.
double LayoutBlock::keptCentre(double centre, double size)
{
    const double low = size / 2;
    const double high = 1 - size / 2;
    if (low > high)
        return 0.5;
    return std::clamp(centre, low, high);
}

LayoutBlock LayoutBlock::moved(double dx, double dy) const
{
    return {keptCentre(x + dx, w), keptCentre(y + dy, h), w, h};
}

LayoutBlock LayoutBlock::resized(double dw, double dh) const
{
    // The size is limited first, because the allowed centre depends on the final size. The block
    // grows to both sides of its centre and shifts when an edge would leave the page: a width of
    // 0.3 moves a centre of 0.9 to 0.85.
    const double nw = std::clamp(w + dw, minGestureWidth, maxGestureWidth);
    const double nh = std::clamp(h + dh, minGestureHeight, maxGestureHeight);
    return {keptCentre(x, nw), keptCentre(y, nh), nw, nh};
}

LayoutBlock LayoutBlock::fromEdges(double leftPercent, double topPercent, double widthPercent, double heightPercent)
{
    // Left 10 and width 40 give w 0.4 and centre 0.1 + 0.2 = 0.3, if the size limits leave 0.4
    // alone. Here the centre itself is held between 0 and 1, not the edges, so a typed block may
    // extend past the page, unlike one moved by keptCentre.
    const double w = std::clamp(widthPercent / 100, minTypedSize, maxTypedSize);
    const double h = std::clamp(heightPercent / 100, minTypedSize, maxTypedSize);
    return {std::clamp(leftPercent / 100 + w / 2, 0.0, 1.0), std::clamp(topPercent / 100 + h / 2, 0.0, 1.0), w, h};
}

TitlePage withLayout(const TitlePage& page, const std::vector<std::pair<QString, double>>& layout)
{
    // Read through a carrier record, so that only the 32 layout members of
    // `page` are touched.
    Row row = TitlePage{}.toMap();
    // Names that are not columns of the carrier are skipped. The carrier starts from a default
    // TitlePage, so a layout column absent from the list ends up at its default in the result, not
    // at the value in page.
    for (const auto& [column, value] : layout)
        if (row.contains(column))
            row.set(column, value);
    const TitlePage carrier = TitlePage::fromMap(row);
    TitlePage out = page;
    for (const TitleBlock block : {TitleBlock::Title, TitleBlock::Subtitle, TitleBlock::Date, TitleBlock::Code,
                                   TitleBlock::Project, TitleBlock::Photo, TitleBlock::AddressName, TitleBlock::Logo})
        LayoutBlock::of(carrier, block).storeIn(out, block);
    return out;
}

} // namespace dovalek
