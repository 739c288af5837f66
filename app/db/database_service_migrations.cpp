// The version transaction's two paths: the creation sequence of a new file and
// the numbered steps that bring an older file forward.
#include "app/db/database_service.h"
#include "app/db/seed_data.h"
#include "app/db/sql_batch.h"

#include <algorithm>
#include <functional>

namespace dovalek {

// Lets the step table below reach the service's private seeding methods.
struct DatabaseServiceInternals {
    static void seedList(SqlDatabase& db, const QString& category)
    {
        DatabaseService::seedOptionListIfEmpty_(db, category);
    }
    static void createNen(SqlDatabase& db) { DatabaseService::createNen2767Tables_(db); }
    static void seedNen(SqlDatabase& db) { DatabaseService::insertNen2767SeedData_(db); }
};

namespace {

using Columns = std::vector<ColumnDef>;

// One column read per table and step, then the missing columns in order.
void addColumns(SqlDatabase& db, const char* table, const Columns& columns)
{
    const QString name = QString::fromLatin1(table);
    addMissingColumns(db, name, db.columnNames(name), columns);
}

bool hasColumns(SqlDatabase& db, const char* table, const Columns& columns)
{
    const auto existing = db.columnNames(QString::fromLatin1(table));
    return std::all_of(columns.begin(), columns.end(), [&](const ColumnDef& c) {
        return std::find(existing.begin(), existing.end(), QString::fromUtf8(c.name)) != existing.end();
    });
}

bool hasTable(SqlDatabase& db, const char* table)
{
    return db.tableExists(QString::fromLatin1(table));
}

const char* const kNenTables[] = {
    "nen_elementcodes", "nen_gebrekenlijst", "nen_objectgegevens", "nen_bouwdelen",
    "nen_gebreken",     "nen_gebrek_fotos",  "nen2767_seed_meta",
};

bool nenTablesExist(SqlDatabase& db)
{
    return std::all_of(std::begin(kNenTables), std::end(kNenTables),
                       [&](const char* table) { return hasTable(db, table); });
}

struct Step {
    int number;
    std::function<void(SqlDatabase&)> run;
    // Whether the file already holds the step's work, read from its tables and
    // columns: decides the version of a file whose own version was lost. Empty
    // for a step whose work leaves no mark on the schema.
    std::function<bool(SqlDatabase&)> done;
};

Step columnStep(int number, const char* table, Columns columns)
{
    return {number, [=](SqlDatabase& db) { addColumns(db, table, columns); },
            [=](SqlDatabase& db) { return hasColumns(db, table, columns); }};
}

// What a list holds says nothing of the step: the program never seeds
// "aarding" into a new file, and the user may empty any list.
Step seedStep(int number, const char* category)
{
    return {
        number, [=](SqlDatabase& db) { DatabaseServiceInternals::seedList(db, QString::fromLatin1(category)); }, {}};
}

const std::vector<Step>& steps()
{
    static const std::vector<Step> list = {
        // Step 2 alone checks nothing: run twice it fails, so any part of its
        // work counts as done.
        {2,
         [](SqlDatabase& db) {
             db.execute(QStringLiteral("ALTER TABLE defects ADD COLUMN has_annotations INTEGER NOT NULL DEFAULT 0"));
             db.execute(SchemaTables::createStatement(QStringLiteral("defect_annotations"), false));
         },
         [](SqlDatabase& db) {
             return hasTable(db, "defect_annotations") || hasColumns(db, "defects", {{"has_annotations", ""}});
         }},
        columnStep(3, "title_pages",
                   {{"title_x", "REAL NOT NULL DEFAULT 0.5"},
                    {"title_y", "REAL NOT NULL DEFAULT 0.15"},
                    {"photo_x", "REAL NOT NULL DEFAULT 0.5"},
                    {"photo_y", "REAL NOT NULL DEFAULT 0.5"}}),
        columnStep(4, "title_pages",
                   {{"date_x", "REAL NOT NULL DEFAULT 0.5"},
                    {"date_y", "REAL NOT NULL DEFAULT 0.78"},
                    {"code_x", "REAL NOT NULL DEFAULT 0.5"},
                    {"code_y", "REAL NOT NULL DEFAULT 0.86"},
                    {"project_x", "REAL NOT NULL DEFAULT 0.5"},
                    {"project_y", "REAL NOT NULL DEFAULT 0.93"}}),
        columnStep(5, "title_pages",
                   {{"title_w", "REAL NOT NULL DEFAULT 0.8"},
                    {"title_h", "REAL NOT NULL DEFAULT 0.1"},
                    {"photo_w", "REAL NOT NULL DEFAULT 0.6"},
                    {"photo_h", "REAL NOT NULL DEFAULT 0.35"},
                    {"date_w", "REAL NOT NULL DEFAULT 0.7"},
                    {"date_h", "REAL NOT NULL DEFAULT 0.065"},
                    {"code_w", "REAL NOT NULL DEFAULT 0.7"},
                    {"code_h", "REAL NOT NULL DEFAULT 0.065"},
                    {"project_w", "REAL NOT NULL DEFAULT 0.7"},
                    {"project_h", "REAL NOT NULL DEFAULT 0.065"}}),
        // Step 7 came before step 6 in the releases that wrote these files.
        columnStep(7, "title_pages", {{"subtitle", "TEXT DEFAULT ''"}}),
        {6,
         [](SqlDatabase& db) {
             addColumns(db, "general_data", {{"measurement_instruments", "TEXT DEFAULT ''"}});
             db.execute(SchemaTables::createStatement(QStringLiteral("measurement_instruments"), true));
         },
         [](SqlDatabase& db) {
             return hasColumns(db, "general_data", {{"measurement_instruments", ""}})
                    && hasTable(db, "measurement_instruments");
         }},
        columnStep(8, "inspection_details", SchemaTables::reportTextColumns()),
        {9,
         [](SqlDatabase& db) {
             addColumns(db, "title_pages", SchemaTables::addressNameColumns());
             // A file without the defaults table gets it, complete, from the
             // open-time repair; failing the whole upgrade here would lock the
             // user out of the file.
             const auto existing = db.columnNames(QStringLiteral("title_page_defaults"));
             if (!existing.empty())
                 addMissingColumns(db, QStringLiteral("title_page_defaults"), existing,
                                   SchemaTables::addressNameColumns());
         },
         // The defaults table is the open-time repair's, which made it in
         // older forms too: only the title pages tell that the step ran.
         [](SqlDatabase& db) { return hasColumns(db, "title_pages", SchemaTables::addressNameColumns()); }},
        seedStep(10, "cable_type"),
        columnStep(11, "defects",
                   {{"scope8", "INTEGER NOT NULL DEFAULT 0"},
                    {"scope10", "INTEGER NOT NULL DEFAULT 0"},
                    {"scope12", "INTEGER NOT NULL DEFAULT 0"},
                    {"scope_eos", "INTEGER NOT NULL DEFAULT 0"}}),
        seedStep(12, "aarding"),
        columnStep(13, "title_pages", {{"inspection_date_end", "TEXT NOT NULL DEFAULT ''"}}),
        seedStep(14, "inspection_reason"),
        columnStep(15, "switchboards", {{"hoofdschakelaars_json", "TEXT DEFAULT ''"}}),
        columnStep(16, "switchboards", {{"beschermingsklasse", "TEXT NOT NULL DEFAULT ''"}}),
        columnStep(17, "title_pages", {{"show_scios_logo", "INTEGER NOT NULL DEFAULT 1"}}),
        columnStep(18, "defects",
                   {{"installation_component", "TEXT NOT NULL DEFAULT ''"}, {"naam_code", "TEXT NOT NULL DEFAULT ''"}}),
        columnStep(19, "defect_annotations", {{"shape", "TEXT NOT NULL DEFAULT 'rect'"}}),
        columnStep(20, "title_pages",
                   {{"date_color_white", "INTEGER NOT NULL DEFAULT 0"},
                    {"code_color_white", "INTEGER NOT NULL DEFAULT 0"},
                    {"project_color_white", "INTEGER NOT NULL DEFAULT 0"}}),
        columnStep(21, "general_data", {{"client_phone", "TEXT DEFAULT ''"}}),
        columnStep(22, "general_data", {{"inspection_address_phone", "TEXT DEFAULT ''"}}),
        columnStep(23, "general_data",
                   {{"installation_responsible_name", "TEXT DEFAULT ''"},
                    {"installation_responsible_phone", "TEXT DEFAULT ''"}}),
        // The seed replaces only reference lists older than its own, so
        // running it again on a file that holds them changes nothing.
        {24,
         [](SqlDatabase& db) {
             DatabaseServiceInternals::createNen(db);
             DatabaseServiceInternals::seedNen(db);
         },
         [](SqlDatabase& db) { return nenTablesExist(db); }},
        {25,
         [](SqlDatabase& db) {
             DatabaseServiceInternals::createNen(db);
             addColumns(db, "nen_gebreken", {{"elementcode_id", "INTEGER"}});
         },
         [](SqlDatabase& db) {
             return nenTablesExist(db) && hasColumns(db, "nen_gebreken", {{"elementcode_id", ""}});
         }},
        columnStep(26, "general_data",
                   {{"client_email", "TEXT DEFAULT ''"}, {"inspection_address_email", "TEXT DEFAULT ''"}}),
        columnStep(27, "defects",
                   {{"melding_naam_klant", "TEXT NOT NULL DEFAULT ''"},
                    {"melding_handtekening_klant", "TEXT NOT NULL DEFAULT ''"}}),
        columnStep(28, "switchboards", {{"include_checklist_in_pdf", "INTEGER NOT NULL DEFAULT 1"}}),
        columnStep(29, "general_data",
                   {{"inspector_final_responsible", "TEXT DEFAULT ''"}, {"inspector_author", "TEXT DEFAULT ''"}}),
        {30, [](SqlDatabase& db) { db.execute(SchemaTables::createStatement(QStringLiteral("checklists"), true)); },
         [](SqlDatabase& db) { return hasTable(db, "checklists"); }},
    };
    return list;
}

// The tables of the creation sequence; a file at version 0 that holds any of
// them was not made new.
const char* const kCreated[] = {
    "inspections",
    "title_pages",
    "title_page_defaults",
    "general_data",
    "inspection_details",
    "switchboards",
    "solar_installations",
    "defects",
    "defect_annotations",
    "standards",
    "measurement_instruments",
    "report_templates",
    "steekproef_items",
    "rapport_constateringen",
    "tekeningen",
    "tekening_pins",
    "bijlagen",
    "checklists",
    "measurement_groups",
    "measurement_readings",
};

struct LookupIndex {
    const char* name;
    const char* table;
    const char* columns;
};

// Without them every new defect, checklist, annotation or reading reads
// its parent's whole table for the highest number.
const LookupIndex kLookupIndexes[] = {
    {"defects_by_inspection", "defects", "inspection_id, sort_order"},
    {"checklists_by_inspection", "checklists", "inspection_id, sort_order"},
    {"defect_annotations_by_defect", "defect_annotations", "defect_id, order_number"},
    {"measurement_groups_by_inspection", "measurement_groups", "inspection_id, volgorde"},
    {"measurement_readings_by_group", "measurement_readings", "group_id, volgorde"},
};

// Only the open-time repair of the current schema makes them, after every step.
bool hasLookupIndex(SqlDatabase& db)
{
    return std::any_of(std::begin(kLookupIndexes), std::end(kLookupIndexes), [&](const LookupIndex& index) {
        const SqlValue n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                    "AND name = ?"),
                                     {QString::fromLatin1(index.name)});
        const auto* count = std::get_if<std::int64_t>(&n);
        return count && *count > 0;
    });
}

// The version whose shape a file has, read from its tables, columns and
// indexes alone: the highest at which every step up to it finds its work in
// the file (by number: step 7 runs before step 6). A seed step leaves no
// mark, so the file is taken as not past it when the step after it is
// missing: the seed fills only an empty list, so a file that had it keeps
// its entries. Any later step either does work that is missing or, finding it
// there, skips it; what neither path makes the open-time repair adds.
int versionOfShape(SqlDatabase& db)
{
    const std::vector<Step>& list = steps();
    if (hasLookupIndex(db))
        return list.back().number;
    int version = list.back().number;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].done || list[i].done(db))
            continue;
        std::size_t first = i;
        while (first > 0 && !list[first - 1].done)
            --first;
        version = std::min(version, list[first].number - 1);
    }
    return std::max(version, 1);
}

} // namespace

void DatabaseService::onCreate_(SqlDatabase& db, int version)
{
    // A file restored from a text dump holds every table and row but reads
    // version 0: it is brought forward from the version its shape shows.
    if (std::any_of(std::begin(kCreated), std::end(kCreated), [&](const char* table) { return hasTable(db, table); })) {
        onUpgrade_(db, versionOfShape(db), version);
        return;
    }
    for (const char* table : kCreated) {
        const QString name = QString::fromLatin1(table);
        db.execute(SchemaTables::createStatement(name, name == QLatin1String("title_page_defaults")));
    }
    insertDefaultStandards_(db);
    createNen2767Tables_(db);
    insertNen2767SeedData_(db);
}

void DatabaseService::createLookupIndexes_(SqlDatabase& db)
{
    // The open-time repair makes them after its columns; a table that still
    // lacks a column they name gets no index rather than a failed open.
    for (const LookupIndex& index : kLookupIndexes) {
        const QString table = QString::fromLatin1(index.table);
        const auto existing = db.columnNames(table);
        bool complete = !existing.empty();
        for (const QString& column : QString::fromLatin1(index.columns).split(QStringLiteral(", ")))
            complete = complete && std::find(existing.begin(), existing.end(), column) != existing.end();
        if (!complete)
            continue;
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(QLatin1String(index.name), table, QLatin1String(index.columns)));
    }
}

void DatabaseService::onUpgrade_(SqlDatabase& db, int oldVersion, int /*newVersion*/)
{
    for (const Step& step : steps()) {
        if (oldVersion < step.number)
            step.run(db);
    }
}

void DatabaseService::createNen2767Tables_(SqlDatabase& db)
{
    for (const char* table : kNenTables)
        db.execute(SchemaTables::createStatement(QString::fromLatin1(table), true));
}

void DatabaseService::insertDefaultStandards_(SqlDatabase& db)
{
    SqlBatch batch;
    for (const QString& category : SeedData::creationCategories()) {
        for (const OptionEntry& e : SeedData::optionList(category)) {
            batch.insert(QStringLiteral("standards"), Row{{QStringLiteral("category"), category},
                                                          {QStringLiteral("value"), e.value},
                                                          {QStringLiteral("display_name"), e.displayName}});
        }
    }
    db.apply(batch);
}

void DatabaseService::seedOptionListIfEmpty_(SqlDatabase& db, const QString& category)
{
    const SqlValue count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM standards WHERE category = ?"), {category});
    if (const auto* n = std::get_if<std::int64_t>(&count); n && *n > 0)
        return;
    SqlBatch batch;
    for (const OptionEntry& e : SeedData::optionList(category)) {
        batch.insert(QStringLiteral("standards"), Row{{QStringLiteral("category"), category},
                                                      {QStringLiteral("value"), e.value},
                                                      {QStringLiteral("display_name"), e.displayName}});
    }
    db.apply(batch);
}

void DatabaseService::insertNen2767SeedData_(SqlDatabase& db)
{
    const auto meta = db.query(QStringLiteral("nen2767_seed_meta"), {.where = QStringLiteral("id = 1")});
    std::int64_t dataVersion = 0;
    if (!meta.empty()) {
        if (const auto* v = std::get_if<std::int64_t>(&meta.front().value(u"data_version")))
            dataVersion = *v;
    }
    if (dataVersion >= SeedData::kNenDataVersion)
        return;

    db.transaction([&] {
        db.deleteRows(QStringLiteral("nen_elementcodes"));
        db.deleteRows(QStringLiteral("nen_gebrekenlijst"));
        SqlBatch batch;
        for (const NenElementcode& e : SeedData::nenElementcodes()) {
            batch.insert(QStringLiteral("nen_elementcodes"),
                         Row{{QStringLiteral("elementcode"), e.elementcode},
                             {QStringLiteral("hoofdgroep"), e.hoofdgroep},
                             {QStringLiteral("groep"), e.groep},
                             {QStringLiteral("subgroep"), e.subgroep},
                             {QStringLiteral("elementbenaming"), e.elementbenaming},
                             {QStringLiteral("eenheid"), e.eenheid},
                             {QStringLiteral("nen2767_lijstnr"), e.nen2767Lijstnr}});
        }
        for (const NenGebrek& g : SeedData::nenGebrekenlijst()) {
            batch.insert(QStringLiteral("nen_gebrekenlijst"),
                         Row{{QStringLiteral("nen2767_lijstnr"), g.nen2767Lijstnr},
                             {QStringLiteral("elementcode"), g.elementcode},
                             {QStringLiteral("installatiedeel"), g.installatiedeel},
                             {QStringLiteral("elementomschrijving"), g.elementomschrijving},
                             {QStringLiteral("gebrek_omschrijving"), g.gebrekOmschrijving},
                             {QStringLiteral("gebrekcode"), g.gebrekcode},
                             {QStringLiteral("ernst_default"), g.ernstDefault},
                             {QStringLiteral("suggestie_intensiteit"), g.suggestieIntensiteit},
                             {QStringLiteral("suggestie_omvang"), g.suggestieOmvang}});
        }
        batch.insert(QStringLiteral("nen2767_seed_meta"),
                     Row{{QStringLiteral("id"), std::int64_t{1}},
                         {QStringLiteral("data_version"), std::int64_t{SeedData::kNenDataVersion}}},
                     ConflictAlgorithm::Replace);
        db.apply(batch);
    });
}

} // namespace dovalek
