#include "app/reports/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/reports/report_noodverlichting.h"

namespace dovalek {

namespace {

// Both emergency-lighting reports: gathered, laid out by the variant's block
// and group size, written as "<id>_<file word>_<ms>.pdf", then "exported".
GeneratedReport buildNoodverlichtingPdf(DatabaseService& db, std::int64_t inspectionId,
                                        const ReportNoodverlichting::Variant& variant)
{
    db.requireInspection(inspectionId);
    const NoodverlichtingData data = ReportNoodverlichting::gather(db, inspectionId);
    // Without fittings the report would be a cover and an introduction only.
    if (data.fittings.empty())
        throw NothingToReport::noFittings();
    QStringList omitted;
    const PdfDocument document = ReportNoodverlichting::build(data, variant, omitted);
    GeneratedReport result = PdfExportService::writeExport(
        document, QStringLiteral("%1_%2_").arg(QString::number(inspectionId), variant.fileWord), std::move(omitted));
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

} // namespace

GeneratedReport PdfExportService::generateNoodverlichtingPdf(std::int64_t inspectionId) const
{
    return buildNoodverlichtingPdf(database(), inspectionId, ReportNoodverlichting::external());
}

GeneratedReport PdfExportService::generateNoodverlichtingInternPdf(std::int64_t inspectionId) const
{
    return buildNoodverlichtingPdf(database(), inspectionId, ReportNoodverlichting::internal());
}

} // namespace dovalek
