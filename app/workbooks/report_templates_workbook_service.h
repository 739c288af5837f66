#pragma once

#include "app/models/report_template.h"

#include <QString>

#include <vector>

namespace dovalek {

class DatabaseService;

struct ReportTemplatesImportResult {
    int added = 0;
    int updated = 0;

    bool operator==(const ReportTemplatesImportResult&) const = default;
};

// Exchanges the report templates as one workbook, sheet "Rapport teksten",
// one row per template and one column per text; the import matches
// templates by their exact type code and adds or updates, never deletes.
class ReportTemplatesWorkbookService {
public:
    explicit ReportTemplatesWorkbookService(DatabaseService& database);

    // Writes the templates, in the given order, into a workbook in the
    // exports folder; returns its path.
    static QString generateExcel(const std::vector<ReportTemplate>& templates);

    // Reads the first sheet of the .xlsx workbook at path and writes its rows
    // in one transaction. A column missing from the sheet leaves that text of
    // an updated template as it was. Throws AppException or a database
    // failure; nothing is stored then.
    ReportTemplatesImportResult importExcel(const QString& path);

private:
    DatabaseService& database_;
};

} // namespace dovalek
