#pragma once

#include "app/pdf/block.h"
#include "app/pdf/box_block.h"
#include "app/pdf/display_list.h"

#include <optional>

namespace dovalek {

// An image in a box: a given width and/or height, otherwise the available
// width and the height that keeps the image's aspect ratio.
class ImageBlock : public Block {
public:
    ImageBlock(ImageSource source, ImageFit fit, std::optional<double> width = std::nullopt,
               std::optional<double> height = std::nullopt, HAlign align = HAlign::Left);

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;

    // The upright size in pixels; read from the header on first use. Empty
    // when the data are no image.
    QSize naturalSize();
    bool unreadable() { return naturalSize().isEmpty(); }

private:
    double boxWidth(double available);

    ImageSource source_;
    ImageFit fit_;
    std::optional<double> width_;
    std::optional<double> height_;
    HAlign align_;
    QSize natural_;
};

} // namespace dovalek
