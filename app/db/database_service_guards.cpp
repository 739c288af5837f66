// The schema guards: each completes one group of tables before its first use
// in a process.
#include "app/db/database_service.h"
#include "app/db/default_report_templates.h"
#include "app/db/sql_batch.h"

#include <QRegularExpression>

namespace dovalek {

namespace {

using Columns = std::vector<ColumnDef>;

// The definition comes from SchemaTables, with `extra` for columns to be added to it at creation.
// A table that already exists keeps its old columns, which is why several guards call
// addGuardedColumns afterwards.
void createIfMissing(SqlDatabase& db, const char* table, const Columns& extra = {})
{
    db.execute(SchemaTables::createStatement(SchemaTables::table(QString::fromLatin1(table)), true, extra));
}

// Compares the table's present columns with the wanted ones, so it can run again on a table that
// is already complete. SQLite refuses to add a NOT NULL column without a non-null default, so such
// definitions must carry one.
void addGuardedColumns(SqlDatabase& db, const char* table, const Columns& columns)
{
    const QString name = QString::fromLatin1(table);
    addMissingColumns(db, name, db.columnNames(name), columns);
}

// Meant for COUNT queries: a result that is not an integer is taken as 0.
std::int64_t count(SqlDatabase& db, const QString& sql)
{
    const SqlValue v = db.scalar(sql);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

// Used both when the table is created and when an older one is completed, so both end up with
// these columns.
const Columns kReportTemplateGuardColumns = {
    {"inspectie_uitgevoerd_volgens", "TEXT DEFAULT ''"}, {"elektrisch_materieel_getoetst", "TEXT DEFAULT ''"},
    {"inleiding_toelichting", "TEXT DEFAULT ''"},        {"volgend_inspectie", "TEXT DEFAULT ''"},
    {"eindbeoordeling_oke", "TEXT DEFAULT ''"},          {"melding_gevaarlijke_situatie", "TEXT DEFAULT ''"},
    {"herstel_verklaring", "TEXT DEFAULT ''"},
};

} // namespace

// Like the other ensure methods below, this only pairs a guard with its static worker. The worker
// gets the service and the database as arguments, and changes to the tables belong there.
void DatabaseService::ensureAnnotationSchema_()
{
    runGuard_(AnnotationGuard, &doEnsureAnnotationSchema_);
}
void DatabaseService::ensureCompanySchema_()
{
    runGuard_(CompanyGuard, &doEnsureCompanySchema_);
}
void DatabaseService::ensureCompanyInspectorsSchema_()
{
    runGuard_(CompanyInspectorsGuard, &doEnsureCompanyInspectorsSchema_);
}
void DatabaseService::ensureMeasurementInstrumentsSchema_()
{
    runGuard_(MeasurementInstrumentsGuard, &doEnsureMeasurementInstrumentsSchema_);
}
void DatabaseService::ensureReportTemplatesSchema_()
{
    runGuard_(ReportTemplatesGuard, &doEnsureReportTemplatesSchema_);
}
void DatabaseService::ensureInspectionDetailMethodeSchema_()
{
    runGuard_(InspectionDetailMethodeGuard, &doEnsureInspectionDetailMethodeSchema_);
}
void DatabaseService::ensureFinalAssessmentSchema_()
{
    runGuard_(FinalAssessmentGuard, &doEnsureFinalAssessmentSchema_);
}
void DatabaseService::ensureRapportConstateringenSchema_()
{
    runGuard_(RapportConstateringenGuard, &doEnsureRapportConstateringenSchema_);
}
void DatabaseService::ensureSolarInstallationSchema_()
{
    runGuard_(SolarInstallationGuard, &doEnsureSolarInstallationSchema_);
}
void DatabaseService::ensureSolarInverterSchema_()
{
    runGuard_(SolarInverterGuard, &doEnsureSolarInverterSchema_);
}
void DatabaseService::ensureSolarStringMeasurementSchema_()
{
    runGuard_(SolarStringMeasurementGuard, &doEnsureSolarStringMeasurementSchema_);
}
void DatabaseService::ensureSolarVereffeningSchema_()
{
    runGuard_(SolarVereffeningGuard, &doEnsureSolarVereffeningSchema_);
}
void DatabaseService::ensureNoodverlichtingSchema_()
{
    runGuard_(NoodverlichtingGuard, &doEnsureNoodverlichtingSchema_);
}

// Covers two tables: the annotations themselves and a flag on defects. The defects table is not
// created here and must already exist.
void DatabaseService::doEnsureAnnotationSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "defect_annotations");
    addGuardedColumns(db, "defects", {{"has_annotations", "INTEGER NOT NULL DEFAULT 0"}});
    // The default also applies to rows that are already stored, so annotations from before this
    // column read as 'rect'.
    addGuardedColumns(db, "defect_annotations", {{"shape", "TEXT NOT NULL DEFAULT 'rect'"}});
}

// Completes the company table first and then runs the inspectors guard, which may take over names
// from this table.
void DatabaseService::doEnsureCompanySchema_(DatabaseService& service, SqlDatabase& db)
{
    createIfMissing(db, "company_details");
    addGuardedColumns(db, "company_details",
                      {{"logo_titelpagina_path", "TEXT"},
                       {"logo_scios_path", "TEXT"},
                       {"herstel_firebase_project_id", "TEXT DEFAULT ''"},
                       {"herstel_firebase_storage_bucket", "TEXT DEFAULT ''"},
                       {"herstel_web_domain", "TEXT DEFAULT ''"},
                       {"final_responsible", "TEXT DEFAULT ''"}});
    // Entered while the company guard is still at work, so runGuard_ must allow one guard to start
    // another. The inspectors worker does not call back, which keeps the two from going round in a
    // circle.
    service.ensureCompanyInspectorsSchema_();
}

// Besides completing the table, this moves the old text list of names into rows. The move happens
// only while the table has no rows, so inspectors that were already entered are neither doubled
// nor mixed with the old list.
void DatabaseService::doEnsureCompanyInspectorsSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "company_inspectors");
    addGuardedColumns(db, "company_inspectors", {{"functie", "TEXT DEFAULT ''"}, {"handtekening", "TEXT DEFAULT ''"}});

    // The legacy list of names in company_details.inspectors becomes rows once.
    if (count(db, QStringLiteral("SELECT COUNT(*) FROM company_inspectors")) > 0)
        return;
    // This guard can also run without the company guard before it. No columns means that the table
    // does not exist, and the query below would then fail.
    if (db.columnNames(QStringLiteral("company_details")).empty())
        return;
    const auto company = db.query(QStringLiteral("company_details"), {.limit = 1});
    if (company.empty())
        return;
    // A value that is not text, or only blanks, leaves nothing to move.
    const auto* legacy = std::get_if<QString>(&company.front().value(u"inspectors"));
    if (!legacy || legacy->trimmed().isEmpty())
        return;

    // A run of separators counts as one, so "A, B;;A" splits into "A", " B" and "A". After
    // trimming and skipping duplicates, A and B remain, in that order. The expression is static so
    // that it is built once.
    static const QRegularExpression separators(QStringLiteral("[,\\n;]+"));
    QStringList names;
    for (const QString& part : legacy->split(separators)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    // The list is emptied in the same transaction as the move, so inspectors
    // deleted later do not come back from it at the next start.
    db.transaction([&] {
        // A list of separators only, such as ";", gives no names. Nothing is inserted then, but
        // the list is still emptied.
        for (const QString& name : names) {
            db.insert(QStringLiteral("company_inspectors"),
                      Row{{QStringLiteral("name"), name}, {QStringLiteral("handtekening"), QString()}});
        }
        // The id limits the update to the row that was read above, as the table could hold more
        // than one.
        db.update(QStringLiteral("company_details"), Row{{QStringLiteral("inspectors"), QString()}},
                  QStringLiteral("id = ?"), {company.front().value(u"id")});
    });
}

// The instruments have their own table, while general_data gets a text column of the same name.
// Only the first is created here, so general_data must already exist.
void DatabaseService::doEnsureMeasurementInstrumentsSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "measurement_instruments");
    addGuardedColumns(db, "general_data", {{"measurement_instruments", "TEXT DEFAULT ''"}});
}

// Creates or completes the table before counting, because the count needs the table and the
// default templates may fill the guarded columns. The defaults are written whenever the table is
// found empty, so they also return in a later process if all templates have been deleted.
void DatabaseService::doEnsureReportTemplatesSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "report_templates", kReportTemplateGuardColumns);
    addGuardedColumns(db, "report_templates", kReportTemplateGuardColumns);
    if (count(db, QStringLiteral("SELECT COUNT(*) FROM report_templates")) == 0)
        seedReportTemplates_(db);
}

// Collects the default templates in one batch and hands them to the database in a single call. It
// does not look for existing templates, so the caller must make sure that the table is empty.
void DatabaseService::seedReportTemplates_(SqlDatabase& db)
{
    SqlBatch batch;
    for (const Row& entry : DefaultReportTemplates::all())
        batch.insert(QStringLiteral("report_templates"), entry);
    db.apply(batch);
}

// Only adds columns, so inspection_details must already exist. All of them are text with an empty
// default, which lets one loop build the list, and a further text field needs just its name there.
void DatabaseService::doEnsureInspectionDetailMethodeSchema_(DatabaseService&, SqlDatabase& db)
{
    Columns columns;
    for (const char* name :
         {"performed_according_to", "tested_against", "type_rapport", "inleiding", "methode_visuele_inspectie",
          "methode_metingen", "methode_aanvullend_onderzoek", "methode_criteria", "inleiding_toelichting",
          "herstel_verklaring", "aardingsstelsel", "netaansluiting", "hoofdaansluiting", "gebouwfunctie",
          "bijzondere_installatie", "bouwjaar", "oppervlakte", "gebouwhoogte"})
        columns.push_back({name, "TEXT DEFAULT ''"});
    addGuardedColumns(db, "inspection_details", columns);
}

// Creates the table without adding columns. A column that is added to the definition later would
// not reach existing databases through this guard.
void DatabaseService::doEnsureFinalAssessmentSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "final_assessment");
}

void DatabaseService::doEnsureRapportConstateringenSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "rapport_constateringen");
}

// The two location columns may not be NULL and read as empty text in older rows. The columns from
// the loop have no default, so older rows hold NULL there and readers must allow for it.
void DatabaseService::doEnsureSolarInstallationSchema_(DatabaseService&, SqlDatabase& db)
{
    Columns columns = {{"location_a", "TEXT NOT NULL DEFAULT ''"}, {"location_b", "TEXT NOT NULL DEFAULT ''"}};
    for (const char* name :
         {"building_type", "roof_type", "orientation", "tilt_angle", "frame", "cloud_cover", "temperature",
          "layout_plan", "ballast_plan", "cable_plan", "construction_declaration", "installation_data"})
        columns.push_back({name, "TEXT"});
    // Older installations get 0, which leaves them unmarked.
    columns.push_back({"is_gemarkeerd", "INTEGER NOT NULL DEFAULT 0"});
    addGuardedColumns(db, "solar_installations", columns);
}

// Both show columns default to 1, so inverters stored before these columns existed have them
// switched on. The photo path has no default and stays NULL until one is set.
void DatabaseService::doEnsureSolarInverterSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "solar_inverters");
    addGuardedColumns(db, "solar_inverters",
                      {{"location_a", "TEXT NOT NULL DEFAULT ''"},
                       {"location_b", "TEXT NOT NULL DEFAULT ''"},
                       {"inverter_name", "TEXT NOT NULL DEFAULT ''"},
                       {"type_plaatje_path", "TEXT"},
                       {"show_inverter_fields", "INTEGER NOT NULL DEFAULT 1"},
                       {"show_panel_fields", "INTEGER NOT NULL DEFAULT 1"}});
}

void DatabaseService::doEnsureSolarStringMeasurementSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "solar_string_measurements");
}

void DatabaseService::doEnsureSolarVereffeningSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "solar_vereffeningsrijen");
}

// One guard covers the installations and their defects, so code that needs either table calls the
// same guard. Older installations receive the default texts below, such as status 'G', while
// component_nr stays NULL.
void DatabaseService::doEnsureNoodverlichtingSchema_(DatabaseService&, SqlDatabase& db)
{
    createIfMissing(db, "noodverlichting_installations");
    addGuardedColumns(db, "noodverlichting_installations",
                      {{"component_nr", "INTEGER"},
                       {"name_code", "TEXT DEFAULT ''"},
                       {"type_steker", "TEXT DEFAULT ''"},
                       {"type_installatie", "TEXT DEFAULT 'Noodverlichtingsinstallatie'"},
                       {"installatie_onderdeel", "TEXT DEFAULT 'Noodverlichting'"},
                       {"component_functie", "TEXT DEFAULT 'Noodverlichting'"},
                       {"jaar_van_aanleg", "TEXT DEFAULT ''"},
                       {"inspectie_datum", "TEXT DEFAULT ''"},
                       {"inspectie_interval", "TEXT DEFAULT ''"},
                       {"status", "TEXT DEFAULT 'G'"},
                       {"opmerking_optie", "TEXT DEFAULT ''"}});
    createIfMissing(db, "noodverlichting_defecten");
}

} // namespace dovalek
