/*
 * Wraps the work of an import in one transaction and stamps an inspection's time of change on the
 * connection it is given.
 */
#include "app/services/workbook_store.h"

namespace dovalek {

void WorkbookStore::transaction(DatabaseService& service, const std::function<void(SqlDatabase&)>& work)
{
    // All guards run before the transaction starts and for every import, whichever tables its
    // `work` uses.
    service.ensureCompanySchema_();
    service.ensureCompanyInspectorsSchema_();
    service.ensureMeasurementInstrumentsSchema_();
    service.ensureReportTemplatesSchema_();
    service.ensureRapportConstateringenSchema_();
    service.ensureNoodverlichtingSchema_();
    service.transaction_(work);
}

void WorkbookStore::stampInspection(SqlDatabase& db, std::int64_t inspectionId)
{
    db.update(QStringLiteral("inspections"), Row{{QStringLiteral("updated_at"), DatabaseService::currentTimestamp()}},
              QStringLiteral("id = ?"), {inspectionId});
}

} // namespace dovalek
