#pragma once

#include "app/pdf/display_list.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

namespace dovalek {

// Reads images for print: the size from the header only, and the pixels
// decoded straight at the size they are printed at, upright as the camera
// meant (EXIF orientation). Thread-safe: many photos can decode in parallel.
class ImageDecoder {
public:
    // Pixels per point at which photos are decoded: about twice their print
    // size (130 dpi), which keeps 200 phone photos well under 60 MB since the
    // PDF engine stores every image as a quality-94 JPEG.
    static constexpr double kPixelsPerPoint = 1.8;

    // The upright size in pixels. Throws AppException when the data are no image.
    static QSize probe(const ImageSource& source);
    // Decoded at most at wanted (upright pixels), keeping the aspect ratio;
    // never enlarged; a file is read by ImageLoading::readFile (a JPEG
    // streamed, another file up to kWholeFileBytes held whole). Every decode
    // draws on the DecodeBudget, what its file costs counted.
    // Throws AppException when decoding fails.
    static QImage decode(const ImageSource& source, const QSize& wanted);
    // Called at the start of every decode (of packed pages too), on the
    // decoding thread; tests count decodes with it. Empty: none.
    using DecodeHook = std::function<void(const ImageSource& source, const QSize& wanted)>;
    static void setDecodeHook(DecodeHook hook);
    static ImageSource fromBytes(const QByteArray& bytes);
    static ImageSource fromFile(const QString& path);

    // Rendered pages (drawings and attachments that are PDFs) wait between
    // gathering and writing in this lossless form: their pixels deflated at
    // the fastest level, several times cheaper to make and to read than PNG
    // and as small for pages that are mostly white. The bytes work as any
    // other image source.
    static QByteArray pack(const QImage& image);
    static bool isPacked(const QByteArray& bytes);

    // Whether decoding may hold all the stored pixels at once, whatever size
    // is wanted: true for packed pages and for formats other than JPEG (which
    // decodes straight at a fraction of its size; a PNG counts here, as an
    // interlaced one is held whole). Told from the first bytes of data held
    // in memory and from the name of a file.
    static bool decodesWhole(const ImageSource& source);
};

} // namespace dovalek
