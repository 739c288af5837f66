#pragma once

#include "app/exchange/inspection_xml_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace dovalek {

class DatabaseService;

// Turns a ZIP package holding an inspection XML document (as XmlExportService
// writes it) into a new inspection and returns its id. It never merges into or
// replaces an existing inspection. The XML entry is inflated, decoded, checked
// and parsed piece by piece first, and the inspection with its sections is
// then written in one transaction: a failure at any point leaves no new
// inspection behind.
// Synchronous: callers run it off the UI thread.
class XmlImportService {
public:
    // The XML entry is never inflated beyond this size.
    static constexpr qint64 maxXmlSize = 32LL * 1024 * 1024;

    explicit XmlImportService(DatabaseService& database);
    // With the process-wide database service.
    XmlImportService();

    // Reads the first file entry, in archive order, whose name ends in ".xml"
    // in any letter case; fails with "Geen XML-bestand gevonden in ZIP" when
    // there is none. Entry names are only compared, never used as paths.
    std::int64_t importFromZip(const QByteArray& zipBytes) const;

private:
    // Writes what was read as a new inspection, in one transaction.
    std::int64_t store_(InspectionXmlReader::Content content) const;

    static constexpr qsizetype kPieceSize = 1 << 20;

    DatabaseService& database_;
};

} // namespace dovalek
