#pragma once

#include <QSize>
#include <QtGlobal>

class QIODevice;

namespace dovalek {

// What the headers of a JPEG or PNG say about how its pixels are stored,
// read without decoding: enough to tell what decoding them will hold in
// memory and which decoder can scale them while decoding.
struct ImageLayout {
    enum class Format { Other, Jpeg, Png };
    Format format = Format::Other;
    // The stored size by the header; invalid when the header does not say.
    QSize stored;

    // PNG: bits per sample, colour type (0 grey, 2 RGB, 3 palette, 4 grey
    // and alpha, 6 RGBA) and Adam7 interlacing.
    int bitDepth = 0;
    int colorType = -1;
    bool interlaced = false;

    // JPEG: progressive decoding holds the coefficients of the whole image
    // until its last scan; these are their bytes (0 for a baseline JPEG).
    bool progressive = false;
    int components = 0;
    qint64 coefficientBytes = 0;

    // Reads the headers at the device's position and puts it back there.
    static ImageLayout of(QIODevice* device);

    // Samples a pixel holds once decoded to 8 bits (PNG).
    int pngChannels() const;
    // Whether Qt's PNG reader scales this layout row by row while decoding:
    // only 8-bit RGB and RGBA without interlacing.
    bool qtScalesPng() const;
};

} // namespace dovalek
