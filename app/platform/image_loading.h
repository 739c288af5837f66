#pragma once

#include "app/platform/image_layout.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <functional>

class QImageReader;

namespace dovalek {

// The one rule by which every photo and drawing is decoded for the screen or
// the report: upright as the camera meant it (EXIF orientation), straight at
// the size it is shown at, never enlarged, and within a bound on the working
// memory the decode holds (not only its result: a progressive JPEG holds the
// coefficients of the whole image, a PNG its rows). JPEG decodes at eighths
// of its size; PNG layouts that Qt's reader cannot scale are read in bands
// (PngBandDecoder). Every decode draws on the one DecodeBudget of the
// process, so that decodes on many threads at once stay bounded together.
// Safe on any thread; blocks while the budget is taken, so never call it on
// the window's thread.
class ImageLoading {
public:
    // The most one decode may hold, counted as the plan counts it.
    static constexpr qint64 kMaxWorkingBytes = 192LL * 1024 * 1024;
    // Files up to this size may be read into memory whole before they are
    // decoded (readFile; the report does, for speed); the plan counts them then.
    static constexpr qint64 kWholeFileBytes = 16LL * 1024 * 1024;

    // The most pixels one image that Qt decodes may hold, at four bytes a pixel.
    static qint64 pixelBudget();
    // Whether the format's decoders read straight at a reduced size.
    static bool scalesWhileDecoding(const QByteArray& format);
    // The most pixels a stored image of `format` may have to be decodable.
    static qint64 maxStoredPixels(const QByteArray& format, qint64 admitted);

    // How an image is decoded into a box.
    struct Plan {
        QSize output; // upright
        qint64 workingBytes = 0;
        bool banded = false; // read by PngBandDecoder
        bool fits = true; // within kMaxWorkingBytes
    };
    // `stored` as the reader tells it (or the layout's), `heldBytes` what the
    // caller holds for the decode (the file read into memory).
    static Plan plan(const ImageLayout& layout, QSize stored, QImageIOHandler::Transformations transformation,
                     QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio, qint64 heldBytes = 0);
    // The plan of the smallest decode that shows the file at all (a list
    // thumbnail, the file held whole when it may be): whether it can be
    // shown, and what that holds.
    static Plan smallestPlan(const QString& path);

    // The size at which an image of upright size `upright`, of no known
    // layout, is decoded to fit `box` by `mode` (an invalid box: as large
    // as allowed); an image beyond the budget is read at the largest eighth
    // of its size that fits.
    static QSize decodeSize(QSize upright, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

    // Decodes as far as the data go (Qt's reader shows a file cut short with
    // the rest grey): only for asking whether anything of an image shows at
    // all, never for showing or printing it.
    static QImage read(QImageReader& reader, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                       QString* error = nullptr);
    // Decodes the file by the rule, as readFile does (the screen's way to a
    // photo or a drawing); a null image, with the reason in English in
    // `error`, when it is no image, does not fit, or is not whole.
    static QImage read(const QString& path, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                       QString* error = nullptr);
    // Why readFile gave no image: in Dutch and in English, and what the
    // decoder or the system said, which only the log shows.
    struct Failure {
        QString text;
        QString inEnglish;
        QString detail;
    };
    // Decodes by the rule, as fast as it can be (the report's photos): a
    // JPEG streams through JpegStreamDecoder, any other file up to
    // kWholeFileBytes is read into memory whole first. What the file
    // costs counts in the decode's lease, which is taken before it is read.
    // The image is the file as one read saw it: a file written over while it
    // was read, or cut short, or damaged part way, gives no image at all;
    // whether it is whole is the decoder's word. A change of the file's
    // times alone (a touch, a chmod) is no change.
    static QImage readFile(const QString& path, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                           Failure* failure = nullptr);
    // As readFile, for an image held in memory (a logo, a drawing's picture):
    // one cut short is refused, as readFile refuses a file.
    static QImage readBytes(const QByteArray& bytes, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                            Failure* failure = nullptr);
    // Called on the decoding thread once readFile has read a file's bytes,
    // before it checks them against the file; tests write the file over
    // there. Empty: none.
    using ReadHook = std::function<void(const QString& path)>;
    static void setReadHook(ReadHook hook);
};

} // namespace dovalek
