#pragma once

#include "app/platform/image_layout.h"

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace dovalek {

// Reads any PNG straight at a reduced size: rows are decoded one at a time
// and averaged into the smaller image as they come (an interlaced image pass
// by pass, each pass's pixels averaged into what the earlier ones left), so
// that a grey, palette, 16-bit or interlaced scan larger than Qt decodes at
// once still shows, and a thumbnail of it costs a few rows. Safe on any thread.
class PngBandDecoder {
public:
    // What decoding to `out` holds at most, in bytes.
    static qint64 workingBytes(const ImageLayout& layout, QSize out);
    // Decodes the PNG at the device's position to `out` (at most the stored
    // size). A file cut short gives what was read, the rest white; a null
    // image and the reason in `error` when not a row could be read.
    static QImage read(QIODevice* device, QSize out, QString* error = nullptr);
};

} // namespace dovalek
