#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace dovalek {

// The check of a file the user adds as a photo, a drawing or an attachment,
// made before anything is copied: the file must read as what its list holds,
// within the limits below, so that it never fails later in a slot or a report
// under the copy's name. Reads headers only (image sizes without decoding);
// a damaged image is decoded at a small size to see whether it still shows.
class FileCheck {
public:
    enum class Kind {
        Photo, // the image formats this Qt reads of JPEG, PNG, GIF, BMP, WebP, HEIC, HEIF, TIFF
        Drawing, // JPEG or PNG (as far as this Qt reads them), or PDF when the name ends in ".pdf"
        Attachment, // PDF
    };
    enum class Problem {
        None,
        Missing,
        Unreadable,
        Empty,
        TooLarge, // more bytes than maxBytes(kind)
        WrongKind, // not a file of the kinds the list holds
        TooManyPixels, // width × height above the limit for its format
        TooMuchMemory, // stored so that decoding it at any size holds more than the bound
        DamagedImage,
        NoImageData, // the headers of an image, and no pixels after them
        PdfPassword,
        PdfDamaged,
        PdfNoPages,
    };
    struct Outcome {
        Problem problem = Problem::None;
        // Accepted, but the image is truncated or damaged and shows only in part.
        bool damaged = false;
        bool isPdf = false;
        QSize pixels;
        // With TooLarge and TooMuchMemory: the limit that was passed, in
        // bytes; with TooManyPixels: the limit in pixels.
        qint64 limit = 0;
        // The extension, without the dot, of the format the content was
        // found to be ("jpg" for a JPEG named ".exe"): the copy is named so.
        QString extension;

        bool accepted() const { return problem == Problem::None; }
    };

    // 50 megapixels: beyond any site camera and any scanned A1 sheet. JPEG
    // and PNG decode at a reduced size (ImageLoading), so any image up to
    // this shows unless its storage makes even a thumbnail hold more than
    // ImageLoading::kMaxWorkingBytes (TooMuchMemory); the other formats hold
    // every pixel when decoded and are bounded by ImageLoading::pixelBudget()
    // as well (maxPixelsOf).
    static constexpr qint64 maxPixels = 50'000'000;
    static constexpr qint64 maxImageBytes = 60LL * 1024 * 1024;
    static constexpr qint64 maxPdfBytes = 300LL * 1024 * 1024;

    // The pixel limit for an image of `format` ("jpeg", "bmp", ...).
    static qint64 maxPixelsOf(const QByteArray& format);

    // The image formats of the kind that this Qt reads, by their Qt names,
    // in the order they are named to the user; their names for the user
    // ("JPEG", "PNG", ...); and the patterns of the open-file dialogs, both
    // cases, PDF included where the kind takes it.
    static QList<QByteArray> readableFormats(Kind kind);
    static QStringList formatNames(Kind kind);
    static QString filterPatterns(Kind kind);

    // Safe on any thread.
    static Outcome check(const QString& path, Kind kind);
};

} // namespace dovalek
