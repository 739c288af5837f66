// Company-wide reference data: option lists, the findings library and the
// report templates, with the upserts that the workbook imports use.
#include "app/db/record_ops.h"

namespace dovalek {

using S = DatabaseService;
using R = RecordOps;

// The null second field names no schema method: the creation sequence makes this table and fills
// it with the default option lists.
const R::Table R::standards{"standards", nullptr, false};
const R::Table R::rapportConstateringen{"rapport_constateringen", &S::ensureRapportConstateringenSchema_, false};
// Creation makes this table, but neither the numbered steps nor the open-time repair does, so
// those two cannot stand in for the schema method named here.
const R::Table R::reportTemplates{"report_templates", &S::ensureReportTemplatesSchema_, false};

namespace {

// Reads by the natural key, updates the first match with `updateOf(matchedId)`
// or inserts the record's map; true when inserted. One transaction, so two
// upserts of one key never make two rows.
template <class T>
bool upsert(DatabaseService& s, const R::Table& t, const T& record, const QString& where, const SqlArgs& key,
            const std::function<Row(std::int64_t)>& updateOf)
{
    // Declared outside the transaction because the lambda works on the reference taken from it; it
    // must live until the transaction has ended.
    R::Use use(s, t);
    SqlDatabase& db = use.db();
    bool inserted = false;
    db.transaction([&] {
        // The look-up has to sit inside the transaction with the write that follows. Where several
        // rows already share the key, no order is asked for, so SQLite decides which one comes
        // first.
        const auto rows = db.query(R::name(t), {.where = where, .whereArgs = key, .columns = {QStringLiteral("id")}});
        if (rows.empty()) {
            db.insert(R::name(t), record.toMap());
            inserted = true;
            return;
        }
        // std::get throws if the id is not an integer, which ends the transaction with an
        // exception instead of updating a wrong row.
        const std::int64_t id = std::get<std::int64_t>(rows.front().value(u"id"));
        // The row is addressed by id and not by the key, so older duplicates of the same key stay
        // as they are.
        db.update(R::name(t), updateOf(id), QStringLiteral("id = ?"), {id});
    });
    return inserted;
}

// Used where a match replaces the whole record. A record that matches row 12 is copied and the
// copy gets id 12 before it is mapped, so the id it came with cannot reach the row and the
// caller's record is unchanged.
template <class T>
Row fullRowWithId(const T& record, std::int64_t id)
{
    T copy = record;
    copy.id = id;
    return copy.toMap();
}

} // namespace

std::vector<Standard> S::getStandards(const QString& category)
{
    return R::list<Standard>(*this, R::standards, QStringLiteral("category = ?"), {category});
}
std::int64_t S::insertStandard(const Standard& r)
{
    return R::insert(*this, R::standards, r);
}
void S::updateStandard(const Standard& r)
{
    R::update(*this, R::standards, r);
}
void S::deleteStandard(std::int64_t id)
{
    R::deleteById(*this, R::standards, id);
}
void S::deleteAllStandards(const QString& category)
{
    R::Use use(*this, R::standards);
    use.db().deleteRows(QStringLiteral("standards"), QStringLiteral("category = ?"), {category});
}
// Empties the lists of all categories. The next open refills only the four that the open-time
// repair seeds: location, location_a, location_b and karakteristiek.
void S::deleteAllStandardsEverywhere()
{
    R::Use use(*this, R::standards);
    use.db().deleteRows(QStringLiteral("standards"));
}
std::int64_t S::getStandardsCount()
{
    R::Use use(*this, R::standards);
    const auto rows = use.db().rawQuery(QStringLiteral("SELECT COUNT(*) AS c FROM standards"));
    if (rows.empty())
        return 0;
    const auto* n = std::get_if<std::int64_t>(&rows.front().value(u"c"));
    // A result that is not an integer counts as 0, as an empty result does.
    return n ? *n : 0;
}
bool S::upsertStandard(const Standard& record)
{
    // A matching value keeps its category and value: only the label changes.
    return upsert(*this, R::standards, record, QStringLiteral("category = ? AND value = ?"),
                  {record.category, record.value}, [&](std::int64_t) {
                      return Row{{QStringLiteral("display_name"), record.displayName}};
                  });
}

std::vector<RapportConstatering> S::getRapportConstateringen()
{
    return R::list<RapportConstatering>(*this, R::rapportConstateringen, {}, {},
                                        QStringLiteral("groep ASC, beschrijving ASC"));
}
std::int64_t S::insertRapportConstatering(const RapportConstatering& r)
{
    return R::insert(*this, R::rapportConstateringen, r);
}
void S::updateRapportConstatering(const RapportConstatering& r)
{
    R::update(*this, R::rapportConstateringen, r);
}
void S::deleteRapportConstatering(std::int64_t id)
{
    R::deleteById(*this, R::rapportConstateringen, id);
}
void S::deleteAllRapportConstateringen()
{
    R::Use use(*this, R::rapportConstateringen);
    use.db().deleteRows(QStringLiteral("rapport_constateringen"));
}
// The description is part of the key, so a finding whose text was edited no longer matches and
// comes in as a second row.
bool S::upsertRapportConstatering(const RapportConstatering& record)
{
    return upsert(*this, R::rapportConstateringen, record, QStringLiteral("groep = ? AND beschrijving = ?"),
                  {record.groep, record.beschrijving}, [&](std::int64_t id) { return fullRowWithId(record, id); });
}

std::vector<ReportTemplate> S::getReportTemplates()
{
    return R::list<ReportTemplate>(*this, R::reportTemplates, {}, {}, QStringLiteral("rapporttitel ASC"));
}
std::int64_t S::insertReportTemplate(const ReportTemplate& r)
{
    return R::insert(*this, R::reportTemplates, r);
}
void S::updateReportTemplate(const ReportTemplate& r)
{
    R::update(*this, R::reportTemplates, r);
}
void S::deleteReportTemplate(std::int64_t id)
{
    R::deleteById(*this, R::reportTemplates, id);
}
void S::deleteAllReportTemplates()
{
    R::Use use(*this, R::reportTemplates);
    use.db().deleteRows(QStringLiteral("report_templates"));
}
// The report type alone is the key: a record with a known type overwrites that template, title
// included, even when the titles differ.
bool S::upsertReportTemplateByType(const ReportTemplate& record)
{
    return upsert(*this, R::reportTemplates, record, QStringLiteral("type_rapport = ?"), {record.typeRapport},
                  [&](std::int64_t id) { return fullRowWithId(record, id); });
}

} // namespace dovalek
