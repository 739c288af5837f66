/*
 * Produces the inspection report in one pass from database to file, and settles which database the
 * service works on.
 */
#include "app/reports/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/reports/report_data.h"
#include "app/reports/report_gatherer.h"

namespace dovalek {

DatabaseService& PdfExportService::database() const
{
    // A database given to the constructor wins; the shared instance is looked up only when there
    // is none.
    return db_ ? *db_ : DatabaseService::instance();
}

GeneratedReport PdfExportService::generatePdf(std::int64_t inspectionId) const
{
    DatabaseService& db = database();
    db.requireInspection(inspectionId);
    const ReportData data = ReportGatherer::gather(db, inspectionId);
    // The data is const, so a copy of the gathering notices goes on to the layout.
    QStringList omitted = data.omitted;
    const PdfDocument document = buildReport(data, omitted);
    GeneratedReport result = writeExport(document, QStringLiteral("rapport_%1_").arg(inspectionId), std::move(omitted));
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

} // namespace dovalek
