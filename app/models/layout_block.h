#pragma once

#include "app/models/title_page.h"

#include <QString>

#include <utility>
#include <vector>

namespace dovalek {

// The eight blocks of a title page, in the order the preview draws them
// (the certification logo last, on top).
enum class TitleBlock { Title, Subtitle, Date, Code, Project, Photo, AddressName, Logo };

// One block of a title page: its centre (x, y) and size (w, h) as fractions of
// the page from its top-left corner. The preview's gestures and the position
// rows work on these values; the functions below are all their arithmetic.
struct LayoutBlock {
    double x = 0.5;
    double y = 0.5;
    double w = 0.5;
    double h = 0.5;

    bool operator==(const LayoutBlock&) const = default;

    // What a gesture may make of a size.
    static constexpr double minGestureWidth = 0.1;
    static constexpr double maxGestureWidth = 0.98;
    static constexpr double minGestureHeight = 0.04;
    static constexpr double maxGestureHeight = 0.98;
    // What a typed size may be.
    static constexpr double minTypedSize = 0.02;
    static constexpr double maxTypedSize = 1.0;

    static LayoutBlock of(const TitlePage& page, TitleBlock block);
    void storeIn(TitlePage& page, TitleBlock block) const;

    // A centre kept so that a block of `size` lies wholly on the page; a block
    // larger than the page has no such place and is centred.
    static double keptCentre(double centre, double size);
    // Moved by a fraction of the page; it stops where its edge meets the page's.
    LayoutBlock moved(double dx, double dy) const;
    // Grown by a fraction of the page around a fixed centre, within the
    // gesture's sizes; a centre the new size would push off the page comes inwards.
    LayoutBlock resized(double dw, double dh) const;
    // From a typed left edge, top edge, width and height in percent of the page:
    // the edges stay put and the centre follows the size, kept on the page.
    static LayoutBlock fromEdges(double leftPercent, double topPercent, double widthPercent, double heightPercent);
    double leftPercent() const { return (x - w / 2) * 100; }
    double topPercent() const { return (y - h / 2) * 100; }
};

// `page` with its 32 layout values taken from a stored default layout (column
// name and value); every other field as it was.
TitlePage withLayout(const TitlePage& page, const std::vector<std::pair<QString, double>>& layout);

} // namespace dovalek
