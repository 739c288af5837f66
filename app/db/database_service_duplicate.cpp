// The copy of a whole inspection, row by row, in one transaction.
#include "app/db/database_service.h"

#include <unordered_map>

namespace dovalek {

namespace {

using IdMap = std::unordered_map<std::int64_t, std::int64_t>;
using Mutate = std::function<void(Row&)>;
using OnCopied = std::function<void(std::int64_t sourceId, std::int64_t copyId)>;

// Copies the rows of `table` whose `parentColumn` is `sourceParent` under
// `newParent`: every column but the id, in the table's stored order.
void copyRows(SqlDatabase& db, const QString& table, const QString& parentColumn, std::int64_t sourceParent,
              std::int64_t newParent, const Mutate& mutate = {}, const OnCopied& onCopied = {})
{
    // The column name becomes part of the SQL text while the parent id is bound, so callers must
    // pass a fixed column name.
    const auto rows = db.query(table, {.where = parentColumn + QStringLiteral(" = ?"), .whereArgs = {sourceParent}});
    for (Row row : rows) {
        // Taken as a copy before the id column is removed, because onCopied needs it after the
        // insert.
        const SqlValue sourceId = row.value(u"id");
        // Without its old id the row is inserted as a new one, and insert returns the id it got.
        row.remove(u"id");
        row.set(parentColumn, newParent);
        // Runs with the new parent already set and the id already gone, just before the row is
        // written, so a mutate can still change any column of the copy.
        if (mutate)
            mutate(row);
        const std::int64_t copyId = db.insert(table, row);
        // Called only after the insert, when the copy's id exists, so the callback can copy child
        // rows under it straight away. An id that is not an integer makes std::get throw.
        if (onCopied)
            onCopied(std::get<std::int64_t>(sourceId), copyId);
    }
}

// Copies, in one read, the children of every parent in `parents` (source id
// to copy id) that `parentColumn` names, each under its parent's copy.
void copyChildrenOf(SqlDatabase& db, const QString& table, const QString& parentColumn, const QString& parentIds,
                    const SqlArgs& args, const IdMap& parents, const Mutate& mutate = {})
{
    // An empty map means that no row could find a parent below, so the query is skipped.
    if (parents.empty())
        return;
    // `parentIds` is a subquery and `args` fills its placeholders, for example defect_id IN
    // (SELECT id FROM defects WHERE inspection_id = ?). Reading by id inserts the copies in the
    // order of their sources, also across different parents.
    const auto rows = db.query(table, {.where = QStringLiteral("%1 IN (%2)").arg(parentColumn, parentIds),
                                       .whereArgs = args,
                                       .orderBy = QStringLiteral("id ASC")});
    for (Row row : rows) {
        // With parents {5: 12}, a row that refers to 5 is inserted with 12.
        const auto parent = parents.find(std::get<std::int64_t>(row.value(parentColumn)));
        // A row without a copied parent is left out, since inserting it unchanged would attach it
        // to the source's parent.
        if (parent == parents.end())
            continue;
        row.remove(u"id");
        row.set(parentColumn, parent->second);
        if (mutate)
            mutate(row);
        db.insert(table, row);
    }
}

// The copy's id for a source id, or NULL when the source is not in the map.
void remap(Row& row, QStringView column, const IdMap& map)
{
    const auto* id = std::get_if<std::int64_t>(&row.value(column));
    // A reference that holds no integer, such as NULL, stays as it is.
    if (!id)
        return;
    const auto it = map.find(*id);
    // Clearing an unknown reference keeps the copy from pointing at a record of the source. With
    // map {3: 9}, 3 becomes 9 and 4 becomes NULL.
    row.set(column.toString(), it == map.end() ? SqlValue{} : SqlValue{it->second});
}

} // namespace

// Works from the top down: first the new inspection row, then the tables that name it, and child
// rows once their parent's new id is known. References across branches, from pins to defects and
// from measurement groups to switchboards, go through id maps that must be filled first. File
// paths are copied as text, so source and copy share the files.
std::int64_t DatabaseService::duplicateInspection(std::int64_t inspectionId, const QString& titleSuffix)
{
    // The guards come first because the copying below queries these tables without checking that
    // they exist.
    ensureSolarInverterSchema_();
    ensureSolarStringMeasurementSchema_();
    ensureSolarVereffeningSchema_();
    ensureFinalAssessmentSchema_();

    std::int64_t copy = 0;
    transaction_([&](SqlDatabase& db) {
        const QString now = currentTimestamp();
        // This row is built anew instead of copied, so the copy starts as a draft with its own
        // timestamps, whatever the status of the source.
        copy = db.insert(QStringLiteral("inspections"),
                         Row{{QStringLiteral("created_at"), now},
                             {QStringLiteral("updated_at"), now},
                             {QStringLiteral("status"), QStringLiteral("draft")},
                             {QStringLiteral("sync_status"), QStringLiteral("pending")}});
        const QString byInspection = QStringLiteral("inspection_id");
        // Captures `copy` by reference, so it may be called only after the insert above has set
        // it.
        auto copyOfInspection = [&](const char* table, const Mutate& mutate = {}, const OnCopied& onCopied = {}) {
            copyRows(db, QString::fromLatin1(table), byInspection, inspectionId, copy, mutate, onCopied);
        };

        copyOfInspection("title_pages", [&](Row& row) {
            if (titleSuffix.isEmpty())
                return;
            // A title that is not text counts as empty, and the suffix then becomes the whole
            // title.
            const auto* title = std::get_if<QString>(&row.value(u"title"));
            row.set(QStringLiteral("title"), (title ? *title : QString()) + titleSuffix);
        });
        copyOfInspection("general_data");
        copyOfInspection("inspection_details");
        copyOfInspection("final_assessment");

        // Filled here and used at the end to point the measurement groups at the copied
        // switchboards.
        IdMap switchboards;
        copyOfInspection("switchboards", {}, [&](std::int64_t from, std::int64_t to) { switchboards[from] = to; });
        copyOfInspection("steekproef_items");

        // The nested callbacks follow three levels. If installation 4 becomes 10 and its inverter
        // 7 becomes 21, the inverter's copy refers to 10 and the copies of its string measurements
        // refer to 21.
        copyOfInspection("solar_installations", {}, [&](std::int64_t from, std::int64_t to) {
            copyRows(db, QStringLiteral("solar_inverters"), QStringLiteral("solar_installation_id"), from, to, {},
                     [&](std::int64_t inverter, std::int64_t inverterCopy) {
                         copyRows(db, QStringLiteral("solar_string_measurements"), QStringLiteral("solar_inverter_id"),
                                  inverter, inverterCopy);
                     });
            copyRows(db, QStringLiteral("solar_vereffeningsrijen"), QStringLiteral("solar_installation_id"), from, to);
        });

        // Repair records get no token: the copy's defects are new findings to
        // the repair exchange and get their own token when one is needed.
        IdMap defects;
        // Must come before the annotations, the repair records and the drawing pins, which all
        // look up their defect in this map.
        copyOfInspection("defects", {}, [&](std::int64_t from, std::int64_t to) { defects[from] = to; });
        const QString defectIds = QStringLiteral("SELECT id FROM defects WHERE inspection_id = ?");
        // No guard for this table has been called above, so it may not exist yet.
        if (db.tableExists(QStringLiteral("defect_annotations")))
            copyChildrenOf(db, QStringLiteral("defect_annotations"), QStringLiteral("defect_id"), defectIds,
                           {inspectionId}, defects);
        copyChildrenOf(db, QStringLiteral("herstel"), QStringLiteral("defect_id"), defectIds, {inspectionId}, defects,
                       [](Row& row) { row.set(QStringLiteral("herstel_token"), SqlValue{}); });

        copyOfInspection("tekeningen", {}, [&](std::int64_t from, std::int64_t to) {
            // A pin keeps its link to a defect only through the map. If its defect was not copied,
            // the pin is still copied but refers to none.
            copyRows(db, QStringLiteral("tekening_pins"), QStringLiteral("tekening_id"), from, to,
                     [&](Row& row) { remap(row, u"defect_id", defects); });
        });
        copyOfInspection("bijlagen");
        copyOfInspection("checklists");
        // The switchboard reference is changed before the group is inserted, and the readings
        // follow once the group has its new id.
        copyOfInspection(
            "measurement_groups", [&](Row& row) { remap(row, u"switchboard_id", switchboards); },
            [&](std::int64_t from, std::int64_t to) {
                copyRows(db, QStringLiteral("measurement_readings"), QStringLiteral("group_id"), from, to);
            });
    });
    return copy;
}

} // namespace dovalek
