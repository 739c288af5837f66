// What the workbook and instrument-file imports need beyond the record
// operations: one transaction around a whole import, the look-ups by each
// workbook's natural key and the column-limited saves of the records they
// match.
#include "app/db/record_ops.h"

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

namespace {

// The oldest row with the key, so that a key stored twice always updates the
// same row.
template <class T>
std::optional<T> firstByKey(S& s, const R::Table& t, const QString& where, const SqlArgs& key)
{
    R::Use use(s, t);
    const auto rows = use.db().query(R::name(t),
                                     {.where = where, .whereArgs = key, .orderBy = QStringLiteral("id"), .limit = 1});
    if (rows.empty())
        return std::nullopt;
    return T::fromMap(rows.front());
}

} // namespace

void S::runWorkbookImport(const std::function<void()>& work)
{
    // Before the transaction: a guard inside it would only count as done once
    // it committed, and so would run again at every operation of the import.
    ensureCompanySchema_();
    ensureCompanyInspectorsSchema_();
    ensureMeasurementInstrumentsSchema_();
    ensureReportTemplatesSchema_();
    ensureRapportConstateringenSchema_();
    ensureNoodverlichtingSchema_();
    runInTransaction(work);
}

std::optional<Standard> S::findStandard(const QString& category, const QString& value)
{
    return firstByKey<Standard>(*this, R::standards, QStringLiteral("category = ? AND value = ?"), {category, value});
}

std::optional<RapportConstatering> S::findRapportConstatering(const QString& groep, const QString& beschrijving)
{
    return firstByKey<RapportConstatering>(*this, R::rapportConstateringen,
                                           QStringLiteral("groep = ? AND beschrijving = ?"), {groep, beschrijving});
}

std::optional<ReportTemplate> S::findReportTemplateByType(const QString& typeRapport)
{
    return firstByKey<ReportTemplate>(*this, R::reportTemplates, QStringLiteral("type_rapport = ?"), {typeRapport});
}

namespace {

// One above the highest volgorde of the rows `query` selects, 0 when there are none.
std::int64_t nextVolgorde(S& s, const R::Table& t, const QString& query, std::int64_t key)
{
    R::Use use(s, t);
    const SqlValue highest = use.db().scalar(query, {key});
    if (const auto* whole = std::get_if<std::int64_t>(&highest))
        return *whole + 1;
    if (const auto* real = std::get_if<double>(&highest))
        return static_cast<std::int64_t>(*real) + 1;
    return 0;
}

} // namespace

std::int64_t S::nextMeasurementGroupVolgorde(std::int64_t inspectionId)
{
    return nextVolgorde(
        *this, R::measurementGroups,
        QStringLiteral(
            "SELECT MAX(volgorde) FROM measurement_groups WHERE inspection_id = ? AND switchboard_id IS NULL"),
        inspectionId);
}

std::int64_t S::nextSwitchboardMeasurementGroupVolgorde(std::int64_t switchboardId)
{
    return nextVolgorde(*this, R::measurementGroups,
                        QStringLiteral("SELECT MAX(volgorde) FROM measurement_groups WHERE switchboard_id = ?"),
                        switchboardId);
}

std::int64_t S::nextMeasurementReadingVolgorde(std::int64_t groupId)
{
    return nextVolgorde(*this, R::measurementReadings,
                        QStringLiteral("SELECT MAX(volgorde) FROM measurement_readings WHERE group_id = ?"), groupId);
}

void S::saveChanges(const Standard& b, const Standard& a)
{
    R::saveChanges(*this, R::standards, b, a);
}
void S::saveChanges(const RapportConstatering& b, const RapportConstatering& a)
{
    R::saveChanges(*this, R::rapportConstateringen, b, a);
}
void S::saveChanges(const ReportTemplate& b, const ReportTemplate& a)
{
    R::saveChanges(*this, R::reportTemplates, b, a);
}

} // namespace dovalek
