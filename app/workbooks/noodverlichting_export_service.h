#pragma once

#include <QString>

#include <cstdint>

namespace dovalek {

class DatabaseService;

// Exchanges an inspection's emergency-lighting register as a workbook, sheet
// "Noodverlichting", one row per fitting without photos, ids or order. The
// import appends every row with a name or name code as a new fitting.
class NoodverlichtingExportService {
public:
    explicit NoodverlichtingExportService(DatabaseService& database);

    // Writes the inspection's fittings, in register order, into a workbook in
    // the exports folder; returns its path.
    QString generateExcel(std::int64_t inspectionId);

    // Appends the rows of the first sheet of the .xlsx workbook at path to the
    // inspection's register in one transaction; returns the number added.
    // Throws AppException or a database failure; nothing is stored then.
    int importExcel(const QString& path, std::int64_t inspectionId);

    // "R" for rood or r, "O" for oranje or o, "G" for anything else.
    static QString statusCode(const QString& text);

private:
    DatabaseService& database_;
};

} // namespace dovalek
