#pragma once

#include "app/platform/image_layout.h"

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace dovalek {

// Decodes a JPEG straight from its device, 64 kB at a time, at the eighth of
// its size that covers the size asked for, then scales it there smoothly, as
// Qt's reader does (CMYK turned into RGB as Qt turns Adobe's inverted form).
// Qt's reader is as fast only when it is given the whole file in memory,
// which on every decoding thread of a report holds a photo's bytes each;
// this holds a chunk. It judges a file that ends early by what libjpeg read:
// whole when every scan arrived, cut short when one did not. Safe on any thread.
class JpegStreamDecoder {
public:
    static constexpr qint64 kChunkBytes = 64 * 1024;

    // Why no image came of a read.
    enum class Problem {
        None,
        Damaged, // libjpeg could not read the data
        CutShort, // the data end before the image does
        Different, // the headers no longer tell the size they told before
        NoMemory,
    };

    // Whether the layout is one this decoder reads: every JPEG.
    static bool takes(const ImageLayout& layout);
    // Decodes the JPEG at the device's position to `out` as stored (never
    // turned), at most its stored size: RGB32, or Grayscale8 for a grey file.
    // `stored` is what the headers gave before: a file whose size differs now
    // is refused. A file cut short is refused too, never shown half grey; one
    // that lacks only its end marker, with every scan there, is whole. A
    // null image when none was read, with the problem, and libjpeg's words
    // for the log in `detail`.
    static QImage read(QIODevice* device, QSize stored, QSize out, Problem* problem = nullptr,
                       QString* detail = nullptr);
};

} // namespace dovalek
