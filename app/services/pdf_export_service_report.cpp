/*
 * Runs the report export from gathering to the status change. The list of omissions grows along
 * the way: gathering starts it, then layout and writing add to it.
 */
#include "app/services/pdf_export_service.h"

#include "app/db/database_service.h"
#include "app/services/photo_service.h"
#include "app/services/report_data.h"
#include "app/services/report_gatherer.h"

#include <QDateTime>
#include <QDir>

namespace dovalek {

GeneratedReport PdfExportService::generatePdf(std::int64_t inspectionId) const
{
    // The shared instance is looked up only when no service was passed in.
    DatabaseService& db = db_ ? *db_ : DatabaseService::instance();
    const ReportData data = ReportGatherer::gather(db, inspectionId);
    GeneratedReport result;
    result.omitted = data.omitted;
    const PdfDocument document = buildReport(data, result.omitted);

    const QString dir = PhotoService::instance().getExportsDir();
    result.path = QDir(dir).filePath(
        QStringLiteral("rapport_%1_%2.pdf").arg(inspectionId).arg(QDateTime::currentMSecsSinceEpoch()));
    result.omitted += writeDocumentNoting(document, result.path);
    // A text noted by more than one step is shown once.
    result.omitted.removeDuplicates();
    db.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    return result;
}

} // namespace dovalek
