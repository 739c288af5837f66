#pragma once

#include "app/models/company_details.h"
#include "app/models/company_inspector.h"
#include "app/models/measurement_instrument.h"
#include "app/models/title_page.h"

#include <QString>

#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

struct CompanyDetailsImportResult {
    bool companyUpdated = false;
    int inspectorsAdded = 0;
    int inspectorsUpdated = 0;
    int instrumentsAdded = 0;
    int instrumentsUpdated = 0;
    bool layoutUpdated = false;

    bool operator==(const CompanyDetailsImportResult&) const = default;
};

// Exchanges the company's settings as one workbook: the sheets
// "Bedrijfsgegevens", "Inspecteurs", "Meetinstrumenten" and, with a layout,
// "Titelpagina layout". The import matches inspectors by name and
// instruments by serial number, adds or updates, and never deletes.
class CompanyDetailsExportService {
public:
    explicit CompanyDetailsExportService(DatabaseService& database);

    // Writes the workbook into the exports folder; returns its path. Reads
    // nothing from the database.
    static QString generateExcel(const CompanyDetails& company, const std::vector<CompanyInspector>& inspectors,
                                 const std::vector<MeasurementInstrument>& instruments,
                                 const std::optional<TitlePage>& layout);

    // Reads the .xlsx workbook at path and writes it in one transaction. A
    // column missing from a sheet leaves that field of a matched record as it
    // was. Throws AppException or a database failure; nothing is stored then.
    CompanyDetailsImportResult importExcel(const QString& path);

private:
    DatabaseService& database_;
};

} // namespace dovalek
