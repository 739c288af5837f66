#pragma once

#include "app/pdf/display_list.h"

#include <QImage>
#include <QSize>

namespace dovalek {

// Reads images for print: the size from the header only, and the pixels
// decoded straight at the size they are printed at, upright as the camera
// meant (EXIF orientation). Thread-safe: many photos can decode in parallel.
class ImageDecoder {
public:
    // Pixels per point at which photos are decoded: about twice their print size.
    static constexpr double kPixelsPerPoint = 2.0;

    // The upright size in pixels. Throws AppException when the data are no image.
    static QSize probe(const ImageSource& source);
    // Decoded at most at wanted (upright pixels), keeping the aspect ratio;
    // never enlarged. Throws AppException when decoding fails.
    static QImage decode(const ImageSource& source, const QSize& wanted);
    static ImageSource fromBytes(const QByteArray& bytes);
    static ImageSource fromFile(const QString& path);
};

} // namespace dovalek
