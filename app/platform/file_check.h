#pragma once

#include <QSize>
#include <QString>

namespace dovalek {

// The check of a file the user adds as a photo, a drawing or an attachment,
// made before anything is copied: the file must read as what its list holds,
// within the limits below, so that it never fails later in a slot or a report
// under the copy's name. Reads headers only (image sizes without decoding);
// a damaged image is decoded at a small size to see whether it still shows.
class FileCheck {
public:
    enum class Kind {
        Photo,      // JPEG, PNG, GIF, BMP, WebP
        Drawing,    // JPEG or PNG, or PDF when the name ends in ".pdf"
        Attachment, // PDF
    };
    enum class Problem {
        None,
        Missing,
        Unreadable,
        Empty,
        TooLarge,      // more bytes than maxBytes(kind)
        WrongKind,     // not a file of the kinds the list holds
        TooManyPixels, // width × height above maxPixels
        DamagedImage,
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
        // With TooLarge: the limit that was passed, in bytes.
        qint64 limit = 0;

        bool accepted() const { return problem == Problem::None; }
    };

    // 50 megapixels: beyond any site camera, and under what Qt decodes at all.
    static constexpr qint64 maxPixels = 50'000'000;
    static constexpr qint64 maxImageBytes = 60LL * 1024 * 1024;
    static constexpr qint64 maxPdfBytes = 300LL * 1024 * 1024;

    // Safe on any thread.
    static Outcome check(const QString& path, Kind kind);
};

} // namespace dovalek
