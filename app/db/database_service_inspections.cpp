// Operations on the inspections table.
#include "app/db/database_service.h"

namespace dovalek {

namespace {

// Tables whose rows belong to an inspection directly, and the child tables
// below them: parent table, the child's reference column, the child table.
struct ChildTable {
    const char* table;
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

std::int64_t DatabaseService::createInspection()
{
    std::lock_guard lock(mutex_);
    const QString now = currentTimestamp();
    return database_().insert(QStringLiteral("inspections"), Row{{QStringLiteral("created_at"), now},
                                                                 {QStringLiteral("updated_at"), now},
                                                                 {QStringLiteral("status"), QStringLiteral("draft")},
                                                                 {QStringLiteral("sync_status"), QStringLiteral("pending")}});
}

std::vector<Inspection> DatabaseService::getInspections()
{
    std::lock_guard lock(mutex_);
    std::vector<Inspection> list;
    for (const Row& row : database_().query(QStringLiteral("inspections"), {.orderBy = QStringLiteral("created_at DESC")}))
        list.push_back(Inspection::fromMap(row));
    return list;
}

std::optional<Inspection> DatabaseService::getInspection(std::int64_t id)
{
    std::lock_guard lock(mutex_);
    const auto rows = database_().query(QStringLiteral("inspections"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (rows.empty())
        return std::nullopt;
    return Inspection::fromMap(rows.front());
}

void DatabaseService::updateInspectionStatus(std::int64_t id, const QString& status)
{
    std::lock_guard lock(mutex_);
    database_().update(QStringLiteral("inspections"),
                       Row{{QStringLiteral("status"), status}, {QStringLiteral("updated_at"), currentTimestamp()}},
                       QStringLiteral("id = ?"), {id});
}

void DatabaseService::deleteInspection(std::int64_t id)
{
    std::lock_guard lock(mutex_);
    std::vector<QString> files;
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
                deleteRows(db, table, column + QStringLiteral(" = ?"), {id});
                continue;
            }
            const QString parent = QString::fromLatin1(t.parent);
            if (!db.tableExists(parent))
                continue;
            // Children of a child (string measurements below inverters) go
            // through the inverters of the inspection's installations.
            QString parentIds = QStringLiteral("SELECT id FROM %1 WHERE inspection_id = ?").arg(parent);
            if (parent == QLatin1String("solar_inverters")) {
                parentIds = QStringLiteral("SELECT id FROM solar_inverters WHERE solar_installation_id IN "
                                           "(SELECT id FROM solar_installations WHERE inspection_id = ?)");
            }
            deleteRows(db, table, QStringLiteral("%1 IN (%2)").arg(column, parentIds), {id});
        }
        db.deleteRows(QStringLiteral("inspections"), QStringLiteral("id = ?"), {id});
    });
    deleteUnreferencedFiles_(files);
}

} // namespace dovalek
