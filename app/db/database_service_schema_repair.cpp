// The open-time repair: runs on every open, after the version transaction, and
// completes whatever neither creation nor the version steps made.
#include "app/db/database_service.h"

namespace dovalek {

namespace {

using Columns = std::vector<ColumnDef>;

// Adds the columns only to a table that exists (its pragma returns rows).
void addColumnsIfTableExists(SqlDatabase& db, const char* table, const Columns& columns)
{
    const QString name = QString::fromLatin1(table);
    // One read serves twice: as the test that the table exists and as the list of columns it
    // already has. A table in SQLite has at least one column, so an empty list means there is no
    // table.
    const auto existing = db.columnNames(name);
    if (!existing.empty())
        addMissingColumns(db, name, existing, columns);
}

// CREATE TABLE IF NOT EXISTS leaves an existing table in the shape it has. A column that is new to
// a table of an earlier release therefore needs a column step of its own after this call.
void repairCreateIfMissing(SqlDatabase& db, const char* table)
{
    db.execute(SchemaTables::createStatement(QString::fromLatin1(table), true));
}

} // namespace

void DatabaseService::onOpen_(SqlDatabase& db)
{
    // One transaction: a complete file costs no commit at all, a new or older
    // one a single commit, and a failed repair leaves nothing half done.
    db.transaction([&] { repairSchema_(db); });
}

// Every step must hold on any file and on any repeat, since a complete file passes through here
// too. Tables come before the columns added to them, and the indexes come last because they name
// columns that may only just have been added.
void DatabaseService::repairSchema_(SqlDatabase& db)
{
    // 1-8: annotations and the defect columns (one column read serves all).
    repairCreateIfMissing(db, "defect_annotations");
    // This list is not refreshed after the first addition below. The two calls that use it must
    // therefore never name the same column: the second would not see it and would try to add it
    // again, which SQLite refuses.
    const auto defectColumns = db.columnNames(QStringLiteral("defects"));
    addMissingColumns(db, QStringLiteral("defects"), defectColumns,
                      {{"has_annotations", "INTEGER NOT NULL DEFAULT 0"}});
    // The table was made at the top if it was absent, so the column read finds it. Annotations
    // saved before shapes existed become 'rect'.
    addMissingColumns(db, QStringLiteral("defect_annotations"), db.columnNames(QStringLiteral("defect_annotations")),
                      {{"shape", "TEXT NOT NULL DEFAULT 'rect'"}});
    // Overlaps with steps 11, 18 and 27 on purpose of order: columns they have added are found in
    // the list and skipped. The locations, toelichting, sort_order, defect_number and
    // is_gemarkeerd have no numbered step and come only from here. Older rows get sort_order 0 and
    // a NULL defect_number.
    addMissingColumns(db, QStringLiteral("defects"), defectColumns,
                      {{"scope8", "INTEGER NOT NULL DEFAULT 0"},
                       {"scope10", "INTEGER NOT NULL DEFAULT 0"},
                       {"scope12", "INTEGER NOT NULL DEFAULT 0"},
                       {"scope_eos", "INTEGER NOT NULL DEFAULT 0"},
                       {"location_a", "TEXT NOT NULL DEFAULT ''"},
                       {"location_b", "TEXT NOT NULL DEFAULT ''"},
                       {"toelichting", "TEXT NOT NULL DEFAULT ''"},
                       {"installation_component", "TEXT NOT NULL DEFAULT ''"},
                       {"naam_code", "TEXT NOT NULL DEFAULT ''"},
                       {"melding_naam_klant", "TEXT NOT NULL DEFAULT ''"},
                       {"melding_handtekening_klant", "TEXT NOT NULL DEFAULT ''"},
                       {"sort_order", "INTEGER NOT NULL DEFAULT 0"},
                       {"defect_number", "INTEGER"},
                       {"is_gemarkeerd", "INTEGER NOT NULL DEFAULT 0"}});

    // 9-10: the defaults table in its older form, then its newer columns.
    db.execute(SchemaTables::createStatement(SchemaTables::table(QStringLiteral("title_page_defaults")), true, {},
                                             {QStringLiteral("address_name_x"), QStringLiteral("address_name_y"),
                                              QStringLiteral("address_name_w"), QStringLiteral("address_name_h")}));
    // The statement above leaves out the four address-name columns, so a table made just now and
    // one from an older release both get them here, by the same path.
    addColumnsIfTableExists(db, "title_page_defaults", SchemaTables::addressNameColumns());

    // 11: the title-page columns of later releases.
    Columns titleColumns = {
        {"logo_titelpagina_path", "TEXT"},
        {"inspection_date_end", "TEXT NOT NULL DEFAULT ''"},
        {"subtitle_x", "REAL NOT NULL DEFAULT 0.5"},
        {"subtitle_y", "REAL NOT NULL DEFAULT 0.26"},
        {"subtitle_w", "REAL NOT NULL DEFAULT 0.70"},
        {"subtitle_h", "REAL NOT NULL DEFAULT 0.07"},
        {"logo_x", "REAL NOT NULL DEFAULT 0.82"},
        {"logo_y", "REAL NOT NULL DEFAULT 0.07"},
        {"logo_w", "REAL NOT NULL DEFAULT 0.30"},
        {"logo_h", "REAL NOT NULL DEFAULT 0.12"},
    };
    // Both calls must return the same container: a begin and an end taken from two separate copies
    // would not form a range.
    titleColumns.insert(titleColumns.end(), SchemaTables::addressNameColumns().begin(),
                        SchemaTables::addressNameColumns().end());
    titleColumns.push_back({"layout_locked", "INTEGER NOT NULL DEFAULT 1"});
    addColumnsIfTableExists(db, "title_pages", titleColumns);

    // 12: option lists that must never be empty.
    for (const char* category : {"location", "location_a", "location_b", "karakteristiek"})
        seedOptionListIfEmpty_(db, QString::fromLatin1(category));

    // 13-17: tables of later releases.
    for (const char* table :
         {"steekproef_items", "rapport_constateringen", "tekeningen", "tekening_pins", "bijlagen", "herstel"})
        repairCreateIfMissing(db, table);
    // Older rows read NULL here, as the column has no default.
    addMissingColumns(db, QStringLiteral("herstel"), db.columnNames(QStringLiteral("herstel")),
                      {{"herstel_token", "TEXT"}});
    // The creation sequence makes neither this table nor herstel, so a brand-new file gets both
    // from this repair.
    repairCreateIfMissing(db, "solar_vereffeningsrijen");
    repairCreateIfMissing(db, "measurement_groups");
    // Groups from before this column get NULL, which is exactly what the queries for groups
    // directly under an inspection look for, so they go on showing there.
    addColumnsIfTableExists(db, "measurement_groups", {{"switchboard_id", "INTEGER"}});
    repairCreateIfMissing(db, "measurement_readings");

    // 18: the company table exists only once its guard has run.
    addColumnsIfTableExists(db, "company_details", {{"logo_titelpagina_path", "TEXT"}});

    // 19-20.
    Columns detailColumns = SchemaTables::reportTextColumns();
    // detailColumns is a copy. Step 8 uses the shared report-text list both to add columns and to
    // judge whether it has run, so that list must not grow with these.
    detailColumns.insert(detailColumns.end(), {{"herstel_verklaring", "TEXT DEFAULT ''"},
                                               {"aardingsstelsel", "TEXT DEFAULT ''"},
                                               {"netaansluiting", "TEXT DEFAULT ''"},
                                               {"hoofdaansluiting", "TEXT DEFAULT ''"},
                                               {"gebouwfunctie", "TEXT DEFAULT ''"},
                                               {"bijzondere_installatie", "TEXT DEFAULT ''"},
                                               {"bouwjaar", "TEXT DEFAULT ''"},
                                               {"oppervlakte", "TEXT DEFAULT ''"},
                                               {"gebouwhoogte", "TEXT DEFAULT ''"}});
    // There is no existence test here, unlike for the switchboards below: inspection_details has
    // to be in the file already.
    addMissingColumns(db, QStringLiteral("inspection_details"), db.columnNames(QStringLiteral("inspection_details")),
                      detailColumns);
    // Steps 15, 16 and 28 add three of these as well; the others come only from here. Older
    // switchboards all get sort_order 0, so their list falls back on its second key, the id.
    addColumnsIfTableExists(db, "switchboards",
                            {{"electrical_measurements_json", "TEXT DEFAULT ''"},
                             {"cable_type", "TEXT"},
                             {"location_a", "TEXT NOT NULL DEFAULT ''"},
                             {"location_b", "TEXT NOT NULL DEFAULT ''"},
                             {"installation_component", "TEXT NOT NULL DEFAULT ''"},
                             {"hoofdschakelaars_json", "TEXT DEFAULT ''"},
                             {"beschermingsklasse", "TEXT NOT NULL DEFAULT ''"},
                             {"opmerking", "TEXT DEFAULT ''"},
                             {"include_checklist_in_pdf", "INTEGER NOT NULL DEFAULT 1"},
                             {"sort_order", "INTEGER NOT NULL DEFAULT 0"},
                             {"is_gemarkeerd", "INTEGER NOT NULL DEFAULT 0"}});

    // 21: the look-up indexes, also on tables this repair has just made.
    createLookupIndexes_(db);
}

} // namespace dovalek
