#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace dovalek {

// The ZIP package of one inspection: the report PDF and the inspection XML,
// in that order, each under its file's base name.
class InspectionPackage {
public:
    // Longest package name before ".zip", in characters.
    static constexpr int maxBaseNameLength = 120;

    // The package's file name from the title page's title: characters that no
    // file system takes (/ \ : * ? " < > | and control characters) become "_",
    // trailing dots and blanks go, and a long title is cut; an empty result
    // falls back to "inspectie_" + id. Always ends in ".zip".
    static QString fileName(const QString& title, std::int64_t inspectionId);

    // Packs the two files and writes the package as `folder`/`fileName`,
    // replacing a file of that name only once the new one is complete. Returns
    // the package's path. Throws AppException when a file cannot be read, the
    // archive cannot be made or the package cannot be written.
    static QString write(const QString& pdfPath, const QString& xmlPath, const QString& folder,
                         const QString& fileName, const QDateTime& packedAt = QDateTime::currentDateTime());
};

} // namespace dovalek
