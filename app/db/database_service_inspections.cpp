// Operations on the inspections table.
#include "app/db/database_service.h"

#include "app/utils/app_exception.h"

namespace dovalek {

namespace {

// Tables whose rows belong to an inspection directly, and the child tables
// below them: parent table, the child's reference column, the child table.
struct ChildTable {
    // The table whose rows are to be deleted. It may be absent from the database, which
    // deleteInspection checks.
    const char* table;
    // Holds the id of a row in `parent`, or of the inspection itself when there is no parent.
    const char* column;
    const char* parent; // nullptr: the column holds the inspection id
};

// Children before their parents, so that every lookup still finds its parent.
const ChildTable kInspectionTables[] = {
    {"defect_annotations", "defect_id", "defects"},
    {"herstel", "defect_id", "defects"},
    {"measurement_readings", "group_id", "measurement_groups"},
    {"solar_string_measurements", "solar_inverter_id", "solar_inverters"},
    {"solar_inverters", "solar_installation_id", "solar_installations"},
    {"solar_vereffeningsrijen", "solar_installation_id", "solar_installations"},
    {"noodverlichting_defecten", "noodverlichting_installation_id", "noodverlichting_installations"},
    {"tekening_pins", "tekening_id", "tekeningen"},
    {"nen_gebrek_fotos", "gebrek_id", "nen_gebreken"},
    {"title_pages", "inspection_id", nullptr},
    {"general_data", "inspection_id", nullptr},
    {"inspection_details", "inspection_id", nullptr},
    {"final_assessment", "inspection_id", nullptr},
    {"defects", "inspection_id", nullptr},
    {"switchboards", "inspection_id", nullptr},
    {"checklists", "inspection_id", nullptr},
    {"measurement_groups", "inspection_id", nullptr},
    {"solar_installations", "inspection_id", nullptr},
    {"noodverlichting_installations", "inspection_id", nullptr},
    {"steekproef_items", "inspection_id", nullptr},
    {"tekeningen", "inspection_id", nullptr},
    {"bijlagen", "inspection_id", nullptr},
    {"nen_objectgegevens", "inspection_id", nullptr},
    {"nen_gebreken", "inspection_id", nullptr},
    {"nen_bouwdelen", "inspection_id", nullptr},
};

} // namespace

// Returns the id of the new draft. It opens no transaction of its own, so a caller such as
// createInspectionWith can wrap it together with further writes. Both timestamps come from one
// reading of the clock and are equal at the start.
std::int64_t DatabaseService::createInspection()
{
    std::lock_guard lock(mutex_);
    const QString now = currentTimestamp();
    return database_().insert(QStringLiteral("inspections"),
                              Row{{QStringLiteral("created_at"), now},
                                  {QStringLiteral("updated_at"), now},
                                  {QStringLiteral("status"), QStringLiteral("draft")},
                                  {QStringLiteral("sync_status"), QStringLiteral("pending")}});
}

std::vector<Inspection> DatabaseService::getInspections()
{
    std::lock_guard lock(mutex_);
    std::vector<Inspection> list;
    for (const Row& row :
         database_().query(QStringLiteral("inspections"), {.orderBy = QStringLiteral("created_at DESC")}))
        list.push_back(Inspection::fromMap(row));
    return list;
}

namespace {

// Turns NULL into an empty string, which is what the joins below give for an inspection without a
// title page or general data.
QString textOf(const SqlValue& value)
{
    const QString* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

} // namespace

// Each subquery reduces the title pages or general data to the lowest id per inspection, and the
// outer join then fetches that row. With title pages 4 and 9 for one inspection, only 4 is joined,
// so the inspection appears once instead of twice. The left joins keep inspections that have
// neither. Inspections with the same creation time are ordered by id, the highest first.
std::vector<InspectionSummary> DatabaseService::getInspectionSummaries()
{
    std::lock_guard lock(mutex_);
    // One query instead of two look-ups per inspection: the list of thousands of
    // inspections then reads in a few milliseconds. The grouped subqueries pick
    // the first row per inspection, the one getTitlePage and getGeneralData read.
    static const QString sql = QStringLiteral(
        "SELECT i.id, i.created_at, i.updated_at, i.status,"
        " t.project_number AS summary_project_number, t.title AS summary_title,"
        " t.inspection_date AS summary_inspection_date, g.inspection_address_name AS summary_address_name"
        " FROM inspections i"
        " LEFT JOIN (SELECT inspection_id, MIN(id) AS first_id FROM title_pages GROUP BY inspection_id) tf"
        "   ON tf.inspection_id = i.id"
        " LEFT JOIN title_pages t ON t.id = tf.first_id"
        " LEFT JOIN (SELECT inspection_id, MIN(id) AS first_id FROM general_data GROUP BY inspection_id) gf"
        "   ON gf.inspection_id = i.id"
        " LEFT JOIN general_data g ON g.id = gf.first_id"
        " ORDER BY i.created_at DESC, i.id DESC");
    std::vector<InspectionSummary> list;
    const std::vector<Row> rows = database_().rawQuery(sql);
    list.reserve(rows.size());
    for (const Row& row : rows) {
        InspectionSummary summary;
        summary.projectNumber = textOf(row.value(u"summary_project_number"));
        summary.title = textOf(row.value(u"summary_title"));
        summary.inspectionDate = textOf(row.value(u"summary_inspection_date"));
        summary.addressName = textOf(row.value(u"summary_address_name"));
        // Only the inspection's own columns are passed on, without the summary columns. The query
        // does not select sync_status, so code that needs the complete record must use
        // getInspection.
        Row own;
        for (const char* column : {"id", "created_at", "updated_at", "status"})
            own.set(QString::fromLatin1(column), row.value(QString::fromLatin1(column)));
        summary.inspection = Inspection::fromMap(own);
        list.push_back(std::move(summary));
    }
    return list;
}

// An unknown id is a normal outcome here and gives nullopt. Callers that cannot go on without the
// inspection use requireInspection.
std::optional<Inspection> DatabaseService::getInspection(std::int64_t id)
{
    std::lock_guard lock(mutex_);
    const auto rows = database_().query(QStringLiteral("inspections"),
                                        {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (rows.empty())
        return std::nullopt;
    return Inspection::fromMap(rows.front());
}

// Turns a missing inspection into an error message for the user. It takes no lock itself, because
// getInspection does so for the only database access.
Inspection DatabaseService::requireInspection(std::int64_t id)
{
    std::optional<Inspection> inspection = getInspection(id);
    if (!inspection)
        throw AppException(QStringLiteral("Deze inspectie bestaat niet meer."));
    return *inspection;
}

// Also renews updated_at, so a change of status counts as a change to the inspection. The status
// is stored as given, and an id that does not exist changes no row and raises no error here.
// completeInspection calls this while holding the lock, so mutex_ must allow the same thread to
// lock it again.
void DatabaseService::updateInspectionStatus(std::int64_t id, const QString& status)
{
    std::lock_guard lock(mutex_);
    database_().update(QStringLiteral("inspections"),
                       Row{{QStringLiteral("status"), status}, {QStringLiteral("updated_at"), currentTimestamp()}},
                       QStringLiteral("id = ?"), {id});
}

// Deletes the rows table by table in the order of kInspectionTables and collects the file paths
// they held. The inspection row goes last, and the files follow after the transaction. A new table
// with inspection data must be added to that list, or its rows stay behind.
void DatabaseService::deleteInspection(std::int64_t id)
{
    std::lock_guard lock(mutex_);
    std::vector<QString> files;
    // The paths must be read before the rows are deleted, since nothing else records which files
    // they used.
    auto deleteRows = [&files](SqlDatabase& db, const QString& table, const QString& where, const SqlArgs& args) {
        const auto paths = pathsOfRows_(db, table, where, args);
        files.insert(files.end(), paths.begin(), paths.end());
        db.deleteRows(table, where, args);
    };
    transaction_([&](SqlDatabase& db) {
        for (const ChildTable& t : kInspectionTables) {
            const QString table = QString::fromLatin1(t.table);
            // Some tables exist only once their guard has run.
            if (!db.tableExists(table))
                continue;
            const QString column = QString::fromLatin1(t.column);
            if (!t.parent) {
                // For tables such as title_pages the condition is simply inspection_id = ?.
                deleteRows(db, table, column + QStringLiteral(" = ?"), {id});
                continue;
            }
            const QString parent = QString::fromLatin1(t.parent);
            // Without the parent table the subquery below would fail and undo the whole deletion.
            if (!db.tableExists(parent))
                continue;
            // Children of a child (string measurements below inverters) go
            // through the inverters of the inspection's installations.
            QString parentIds = QStringLiteral("SELECT id FROM %1 WHERE inspection_id = ?").arg(parent);
            // This is the one parent in the list that is itself reached through another table. A
            // further parent without an inspection_id column needs a case of its own here.
            if (parent == QLatin1String("solar_inverters")) {
                parentIds = QStringLiteral("SELECT id FROM solar_inverters WHERE solar_installation_id IN "
                                           "(SELECT id FROM solar_installations WHERE inspection_id = ?)");
            }
            // For herstel this gives defect_id IN (SELECT id FROM defects WHERE inspection_id =
            // ?).
            deleteRows(db, table, QStringLiteral("%1 IN (%2)").arg(column, parentIds), {id});
        }
        db.deleteRows(QStringLiteral("inspections"), QStringLiteral("id = ?"), {id});
    });
    // By now the rows are gone, so they no longer count as references, while a file that a
    // duplicate still uses is kept. If a file cannot be removed this throws, although the
    // inspection itself has been deleted.
    deleteUnreferencedFiles_(files);
}

} // namespace dovalek
