/*
 * Turns the gathered repair data of an inspection into a PDF in the exports folder and then sets
 * the inspection's status.
 */
#include "app/reports/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/reports/report_herstel.h"

#include <algorithm>

namespace dovalek {

GeneratedReport PdfExportService::generateHerstelPdf(std::int64_t inspectionId) const
{
    DatabaseService& db = database();
    db.requireInspection(inspectionId);
    const HerstelData data = ReportHerstel::gather(db, inspectionId);
    // An empty document would only look like a report; the inspector is told instead.
    const auto& defects = data.report.defects;
    // none_of is also true for an empty list, so having no defects and having only defects without
    // an id both end here, before anything is written.
    if (std::none_of(defects.begin(), defects.end(), [](const Defect& d) { return d.id.has_value(); }))
        throw NothingToReport::noDefects();
    QStringList omitted;
    const PdfDocument document = ReportHerstel::build(data, omitted);
    GeneratedReport result = writeExport(document, QStringLiteral("%1_herstel_").arg(inspectionId), std::move(omitted));
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

} // namespace dovalek
