#include "app/pdf/image_block.h"

#include "app/pdf/canvas.h"
#include "app/pdf/image_decoder.h"
#include "app/utils/app_exception.h"

#include <algorithm>

namespace dovalek {

ImageBlock::ImageBlock(ImageSource source, ImageFit fit, std::optional<double> width, std::optional<double> height,
                       HAlign align)
    : source_(std::move(source))
    , fit_(fit)
    , width_(width)
    , height_(height)
    , align_(align)
{
}

QSize ImageBlock::naturalSize()
{
    if (!natural_.isValid()) {
        // An unreadable image takes its box but shows nothing; the painter
        // names it among what the document left out.
        try {
            natural_ = ImageDecoder::probe(source_);
        } catch (const AppException&) {
            natural_ = QSize(0, 0);
        }
    }
    return natural_;
}

double ImageBlock::boxWidth(double available)
{
    if (width_)
        return std::min(*width_, available);
    if (height_) {
        const QSize n = naturalSize();
        if (n.isEmpty())
            return available; // unreadable: the whole box, so that the painter names it
        return std::min(available, *height_ * n.width() / std::max(1, n.height()));
    }
    return available;
}

double ImageBlock::height(TextMeasurer&, double width)
{
    if (height_)
        return *height_;
    const QSize n = naturalSize();
    return boxWidth(width) * n.height() / std::max(1, n.width());
}

double ImageBlock::naturalWidth(TextMeasurer&)
{
    if (width_)
        return *width_;
    if (height_) {
        const QSize n = naturalSize();
        return *height_ * n.width() / std::max(1, n.height());
    }
    return 0.0;
}

void ImageBlock::paint(Canvas& canvas, const QRectF& rect)
{
    const double w = boxWidth(rect.width());
    double h = height(canvas.measurer(), rect.width());
    // Given less room than its own height (an equal-share slot), it fits the room.
    if (!height_ && rect.height() > 0.0 && rect.height() < h)
        h = rect.height();
    double x = rect.left();
    if (align_ == HAlign::Center)
        x += (rect.width() - w) / 2.0;
    else if (align_ == HAlign::Right)
        x += rect.width() - w;
    const QRectF target(x, rect.top(), w, h);
    canvas.pushClip(target);
    canvas.add(ImageItem{target, source_, naturalSize(), fit_});
    canvas.popClip();
}

} // namespace dovalek
