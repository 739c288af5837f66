#pragma once

#include <QString>

namespace dovalek {

class DatabaseService;

struct RapportConstateringenImportResult {
    int added = 0;
    int updated = 0;

    bool operator==(const RapportConstateringenImportResult&) const = default;
};

// Exchanges the findings library as one workbook, sheet "Constateringen",
// one row per entry; the import matches entries by group and description and
// adds or updates, never deletes.
class RapportConstateringenWorkbookService {
public:
    explicit RapportConstateringenWorkbookService(DatabaseService& database);

    // Writes every entry into a workbook in the exports folder; returns its path.
    QString generateExcel();

    // Reads the first sheet of the .xlsx workbook at path and writes its rows
    // in one transaction. Throws AppException ("Selecteer een .xlsx-bestand."
    // for another name, an unreadable or damaged file, an import already
    // running) or a database failure; nothing is stored then.
    RapportConstateringenImportResult importExcel(const QString& path);

private:
    DatabaseService& database_;
};

} // namespace dovalek
