#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace dovalek {

// The one rule by which every photo and drawing is decoded for the screen or
// the report: upright as the camera meant it (EXIF orientation), straight at
// the size it is shown at, never enlarged, and never above what Qt's image
// allocation limit lets one image hold. Formats whose decoder scales while it
// decodes (JPEG, PNG) read any image the add-time check admits; the others
// hold every stored pixel at once, so the budget bounds their stored size.
// Safe on any thread.
class ImageLoading {
public:
    // The most pixels one decoded image may hold, at four bytes a pixel.
    static qint64 pixelBudget();
    // Whether the format's decoder reads straight at a reduced size.
    static bool scalesWhileDecoding(const QByteArray& format);
    // The most pixels a stored image of `format` may have to be decodable.
    static qint64 maxStoredPixels(const QByteArray& format, qint64 admitted);

    // The size at which an image of upright size `upright` is decoded to fit
    // `box` by `mode` (an invalid box: as large as allowed); an image beyond
    // the budget is read at the largest eighth of its size that fits.
    static QSize decodeSize(QSize upright, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

    // Decodes by the rule; a null image, with the reason in `error`, when the
    // data are no image.
    static QImage read(QImageReader& reader, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                       QString* error = nullptr);
    static QImage read(const QString& path, QSize box, Qt::AspectRatioMode mode = Qt::KeepAspectRatio,
                       QString* error = nullptr);
};

} // namespace dovalek
