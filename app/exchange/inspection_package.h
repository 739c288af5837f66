#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace dovalek {

// The ZIP package of one inspection: the report PDF and the inspection XML,
// in that order, each under its file's base name.
class InspectionPackage {
public:
    // Longest package name before ".zip", in bytes of UTF-8: with the id and
    // a counter that availableFileName may add it stays far below the 255
    // bytes that file systems allow.
    static constexpr int maxBaseNameBytes = 120;

    // The package's file name from the title page's title: characters that no
    // file system takes (/ \ : * ? " < > | and control characters) become "_",
    // a long title is cut (between characters), trailing dots and blanks go;
    // an empty result falls back to "inspectie_" + id, and a name Windows
    // keeps for a device ("CON", "nul.txt") gets a "_" after that part.
    // Always ends in ".zip".
    static QString fileName(const QString& title, std::int64_t inspectionId);
    // The name under which the inspection's package goes into `folder`:
    // fileName(), unless a file of that name is there that is not this
    // inspection's package (another inspection with the same title, or any
    // other file); then the id is added, and a counter while still taken. So a
    // package never replaces another inspection's package, and exporting the
    // same inspection again replaces its own.
    static QString availableFileName(const QString& folder, const QString& title, std::int64_t inspectionId);
    // Whether the file at `path` is a package of this inspection (its XML entry
    // is named after the inspection's id).
    static bool isPackageOf(const QString& path, std::int64_t inspectionId);

    // Packs the two files and writes the package as `folder`/`fileName`,
    // replacing a file of that name only once the new one is complete. Returns
    // the package's path. Throws AppException when a file cannot be read, the
    // archive cannot be made or the package cannot be written.
    static QString write(const QString& pdfPath, const QString& xmlPath, const QString& folder, const QString& fileName,
                         const QDateTime& packedAt = QDateTime::currentDateTime());
};

} // namespace dovalek
