#pragma once

#include "app/db/schema_tables.h"
#include "app/db/sql_database.h"
#include "app/models/bijlage.h"
#include "app/models/checklist.h"
#include "app/models/company_details.h"
#include "app/models/company_inspector.h"
#include "app/models/defect.h"
#include "app/models/defect_annotation.h"
#include "app/models/final_assessment.h"
#include "app/models/general_data.h"
#include "app/models/herstel.h"
#include "app/models/inspection.h"
#include "app/models/inspection_detail.h"
#include "app/models/inspection_summary.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_instrument.h"
#include "app/models/measurement_reading.h"
#include "app/models/noodverlichting_installation.h"
#include "app/models/rapport_constatering.h"
#include "app/models/report_template.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/solar_vereffening.h"
#include "app/models/standard.h"
#include "app/models/steekproef_item.h"
#include "app/models/switchboard.h"
#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"
#include "app/models/title_page.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// What a section copy does with one source record.
enum class DuplicateCopyAction { skip, copyMarked, copyUnmarked, replace };

// How many records an inspection holds per section, counted in one call.
struct InspectionCounts {
    std::int64_t switchboards = 0;
    std::int64_t solar = 0;
    std::int64_t noodverlichting = 0;
    std::int64_t defects = 0;
    // Defects classified "Rd".
    std::int64_t redDefects = 0;
};

// The 32 layout values of a title page, by column name, in block order.
using TitlePageLayout = std::vector<std::pair<QString, double>>;

// The one process-wide service through which the program reads and writes
// "inspections.db". Methods are synchronous, throw on failure and may be
// called from any thread: one connection behind one mutex, and a transaction
// holds the mutex until it ends. The file is opened at the first use; a failed
// open is not remembered, so the next use tries again.
class DatabaseService {
public:
    static constexpr int kSchemaVersion = 30;

    // The process-wide instance, on AppPaths::databasesDir() + "/inspections.db".
    static DatabaseService& instance();
    // Drops the process-wide instance (closing its file); the next instance()
    // opens afresh, on `path` when given. For tests.
    static void resetInstance(const QString& path = {});

    explicit DatabaseService(QString path);
    ~DatabaseService();
    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;

    const QString& path() const { return path_; }

    // The local time as the database stores it: ISO 8601 without a zone, with
    // milliseconds, and three more digits when the microseconds are not zero.
    static QString currentTimestamp();

    // Runs `work` as one transaction: the operations it calls join it, and a
    // failure undoes them all. For the imports that must be all or nothing.
    void runInTransaction(const std::function<void()>& work);

    // Inspections.
    std::int64_t createInspection();
    std::vector<Inspection> getInspections();
    // Every inspection, newest first, with its title page's project number,
    // title and date and its general data's address name, in one query (the
    // first title page and general data of an inspection, as getTitlePage and
    // getGeneralData read them).
    std::vector<InspectionSummary> getInspectionSummaries();
    std::optional<Inspection> getInspection(std::int64_t id);
    // The inspection, or an AppException that says it no longer exists (a
    // document asked for an inspection deleted meanwhile is never written).
    Inspection requireInspection(std::int64_t id);
    void updateInspectionStatus(std::int64_t id, const QString& status);
    // Removes the inspection and every row that belongs to it, in one
    // transaction, then its photo, drawing and attachment files that no other
    // row refers to.
    void deleteInspection(std::int64_t id);

    // Whole-inspection copy with every section in one transaction; the copy's
    // title gets `titleSuffix`. Returns the new inspection's id.
    std::int64_t duplicateInspection(std::int64_t inspectionId, const QString& titleSuffix);

    // Section copies into an existing inspection, one record at a time: a
    // record's copy, its children and the delete of the record it replaces
    // are written together or not at all.
    using CopyActions = std::map<std::int64_t, DuplicateCopyAction>;
    using ReplaceTargets = std::map<std::int64_t, std::int64_t>;
    void copySwitchboardsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                      const CopyActions& actions, const ReplaceTargets& replaceTargets);
    void copySolarInstallationsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                            const CopyActions& actions, const ReplaceTargets& replaceTargets);
    void copyDefectsToInspection(std::int64_t sourceInspectionId, std::int64_t targetInspectionId,
                                 const CopyActions& actions, const ReplaceTargets& replaceTargets);
    // The same for source records read already, so that a caller copying one
    // record per call reads its section once.
    void copySwitchboardsToInspection(const std::vector<Switchboard>& sources, std::int64_t targetInspectionId,
                                      const CopyActions& actions, const ReplaceTargets& replaceTargets);
    void copySolarInstallationsToInspection(const std::vector<SolarInstallation>& sources,
                                            std::int64_t targetInspectionId, const CopyActions& actions,
                                            const ReplaceTargets& replaceTargets);
    void copyDefectsToInspection(const std::vector<Defect>& sources, std::int64_t targetInspectionId,
                                 const CopyActions& actions, const ReplaceTargets& replaceTargets);

    // Deletes the file when no row of the database refers to it any more and
    // it lies in one of the program's own folders. Every caller that drops a
    // photo, drawing or attachment file goes through here, after its rows.
    void deleteFileIfUnreferenced(const std::optional<QString>& path);

    // Section records. Updates throw when the record has no id. A list reads
    // in the order the table gives; deletes that take children along run in
    // one transaction.
    std::optional<GeneralData> getGeneralData(std::int64_t inspectionId);
    std::int64_t insertGeneralData(const GeneralData& record);
    void updateGeneralData(const GeneralData& record);

    std::optional<InspectionDetail> getInspectionDetail(std::int64_t inspectionId);
    std::int64_t insertInspectionDetail(const InspectionDetail& record);
    void updateInspectionDetail(const InspectionDetail& record);

    std::optional<FinalAssessment> getFinalAssessment(std::int64_t inspectionId);
    std::int64_t insertFinalAssessment(const FinalAssessment& record);
    void updateFinalAssessment(const FinalAssessment& record);

    std::vector<Switchboard> getSwitchboards(std::int64_t inspectionId);
    std::optional<Switchboard> getSwitchboard(std::int64_t id);
    std::int64_t insertSwitchboard(const Switchboard& record);
    void updateSwitchboard(const Switchboard& record);
    void deleteSwitchboard(std::int64_t id);
    void deleteAllSwitchboards(std::int64_t inspectionId);
    void updateSwitchboardOrder(const std::vector<std::int64_t>& ids);

    std::vector<MeasurementGroup> getMeasurementGroups(std::int64_t inspectionId);
    std::vector<MeasurementGroup> getMeasurementGroupsForSwitchboard(std::int64_t switchboardId);
    std::int64_t insertMeasurementGroup(const MeasurementGroup& record);
    // Whether the group is (still) stored.
    bool hasMeasurementGroup(std::int64_t id);
    void updateMeasurementGroup(const MeasurementGroup& record);
    void deleteMeasurementGroup(std::int64_t id);
    void deleteMeasurementGroupsForSwitchboard(std::int64_t switchboardId);
    void deleteMeasurementGroupsForInspection(std::int64_t inspectionId);

    std::vector<MeasurementReading> getMeasurementReadings(std::int64_t groupId);
    // The readings of all groups that getMeasurementGroups (or, with a
    // switchboard, getMeasurementGroupsForSwitchboard) lists, in one query,
    // ordered by group, then as getMeasurementReadings orders them: a list of
    // thousands of groups is read in one pass instead of one scan per group.
    std::vector<MeasurementReading> getMeasurementReadingsOfGroups(std::int64_t inspectionId,
                                                                   std::optional<std::int64_t> switchboardId);
    std::int64_t insertMeasurementReading(const MeasurementReading& record);
    void updateMeasurementReading(const MeasurementReading& record);
    void deleteMeasurementReading(std::int64_t id);

    std::vector<SolarInstallation> getSolarInstallations(std::int64_t inspectionId);
    std::optional<SolarInstallation> getSolarInstallation(std::int64_t id);
    std::int64_t insertSolarInstallation(const SolarInstallation& record);
    void updateSolarInstallation(const SolarInstallation& record);
    void deleteSolarInstallation(std::int64_t id);

    std::vector<SolarInverter> getSolarInverters(std::int64_t installationId);
    std::optional<SolarInverter> getSolarInverter(std::int64_t id);
    std::int64_t insertSolarInverter(const SolarInverter& record);
    void updateSolarInverter(const SolarInverter& record);
    void deleteSolarInverter(std::int64_t id);

    std::vector<SolarStringMeasurement> getSolarStringMeasurements(std::int64_t inverterId);
    std::int64_t insertSolarStringMeasurement(const SolarStringMeasurement& record);
    void updateSolarStringMeasurement(const SolarStringMeasurement& record);
    void deleteSolarStringMeasurement(std::int64_t id);

    std::vector<SolarVereffening> getSolarVereffeningsrijen(std::int64_t installationId);
    std::int64_t insertSolarVereffening(const SolarVereffening& record);
    void updateSolarVereffening(const SolarVereffening& record);
    void deleteSolarVereffening(std::int64_t id);

    std::vector<NoodverlichtingInstallation> getNoodverlichtingInstallations(std::int64_t inspectionId);
    std::optional<NoodverlichtingInstallation> getNoodverlichtingInstallation(std::int64_t id);
    // A new fitting goes last: its sort_order is one above the inspection's highest.
    std::int64_t insertNoodverlichtingInstallation(const NoodverlichtingInstallation& record);
    void updateNoodverlichtingInstallation(const NoodverlichtingInstallation& record);
    void deleteNoodverlichtingInstallation(std::int64_t id);
    void deleteAllNoodverlichtingInstallations(std::int64_t inspectionId);
    void updateNoodverlichtingInstallationOrder(const std::vector<std::int64_t>& ids);

    std::vector<Checklist> getChecklists(std::int64_t inspectionId);
    // A new checklist goes last: its sort_order is one above the inspection's highest.
    std::int64_t insertChecklist(const Checklist& record);
    void updateChecklist(const Checklist& record);
    void deleteChecklist(std::int64_t id);
    void updateChecklistOrder(const std::vector<std::int64_t>& ids);

    std::vector<Tekening> getTekeningen(std::int64_t inspectionId);
    std::int64_t insertTekening(const Tekening& record);
    void updateTekening(const Tekening& record);
    // The drawing with its pins in one transaction, then its file when no row refers to it.
    void deleteTekening(std::int64_t id);

    std::vector<TekeningPin> getTekeningPins(std::int64_t tekeningId);
    std::int64_t insertTekeningPin(const TekeningPin& record);
    void updateTekeningPin(const TekeningPin& record);
    void deleteTekeningPin(std::int64_t id);

    std::vector<Bijlage> getBijlagen(std::int64_t inspectionId);
    std::int64_t insertBijlage(const Bijlage& record);
    void updateBijlage(const Bijlage& record);
    // The row, then its file when no row refers to it.
    void deleteBijlage(std::int64_t id);

    std::vector<SteekproefItem> getSteekproefItems(std::int64_t inspectionId);
    std::int64_t insertSteekproefItem(const SteekproefItem& record);
    void deleteSteekproefItem(std::int64_t id);

    // Title page, layout defaults, company.
    std::optional<TitlePage> getTitlePage(std::int64_t inspectionId);
    std::int64_t insertTitlePage(const TitlePage& record);
    void updateTitlePage(const TitlePage& record);
    // The inspection's title page, made from the layout defaults when it has
    // none; check and insert run in one transaction.
    TitlePage getOrCreateTitlePage(std::int64_t inspectionId);
    std::optional<TitlePageLayout> getTitlePageLayoutDefaults();
    void saveTitlePageLayoutDefaults(const TitlePage& page);
    // The 32 layout column names and their built-in values, in block order.
    static const TitlePageLayout& builtInTitlePageLayout();

    std::optional<CompanyDetails> getCompanyDetails();
    void saveCompanyDetails(const CompanyDetails& record);
    std::vector<CompanyInspector> getCompanyInspectors();
    std::int64_t insertCompanyInspector(const CompanyInspector& record);
    void updateCompanyInspector(const CompanyInspector& record);
    void deleteCompanyInspector(std::int64_t id);
    std::vector<MeasurementInstrument> getAllMeasurementInstruments();
    std::int64_t insertMeasurementInstrument(const MeasurementInstrument& record);
    void updateMeasurementInstrument(const MeasurementInstrument& record);
    void deleteMeasurementInstrument(std::int64_t id);

    // Defects, annotations, repair records.
    std::vector<Defect> getDefects(std::int64_t inspectionId);
    std::optional<Defect> getDefect(std::int64_t id);
    // A new defect goes last: its sort_order is one above the inspection's highest.
    std::int64_t insertDefect(const Defect& record);
    // The same for a record handed over: the statement takes its texts and lets
    // them go before the row is written, so a long text is not held twice.
    std::int64_t insertDefect(Defect&& record);
    // The same at the sort_order given, for an import that numbers the
    // defects of the inspection it has just made (so highest + 1 holds).
    std::int64_t insertDefectAt(Defect&& record, std::int64_t sortOrder);
    void updateDefect(const Defect& record);
    // The deletes take the defects' annotations and repair records along in
    // one transaction, then the photos that no row refers to any more (inside
    // a caller's transaction: after that one commits).
    void deleteDefect(std::int64_t id);
    void deleteDefects(const std::vector<std::int64_t>& ids);
    void deleteAllDefects(std::int64_t inspectionId);
    // Clears photo 1 or 2 of the defect and deletes that photo's annotations
    // in one transaction, then the file when no row refers to it any more.
    void removeDefectPhoto(std::int64_t defectId, int photoNumber);
    void updateDefectOrder(const std::vector<std::int64_t>& ids);
    // Numbers the unnumbered defects after the highest number, in list order.
    void freezeDefectNumbers(std::int64_t inspectionId);

    std::vector<DefectAnnotation> getAnnotations(std::int64_t defectId, std::int64_t photoNumber);
    std::vector<DefectAnnotation> getAllAnnotationsForDefect(std::int64_t defectId);
    std::int64_t getNextAnnotationNumber(std::int64_t defectId);
    std::int64_t insertAnnotation(const DefectAnnotation& record);
    void updateAnnotation(const DefectAnnotation& record);
    void deleteAnnotation(std::int64_t annotationId, std::int64_t defectId);
    void deleteAnnotationsForPhoto(std::int64_t defectId, std::int64_t photoNumber);
    void updateAnnotationsColorForDefect(std::int64_t defectId, const QString& colorCode);

    std::optional<Herstel> getHerstel(std::int64_t defectId);
    // The repair records of all defects of the inspection by defect id, in
    // one query (herstel has no index on defect_id, so a read per defect
    // grows with the square of the register).
    std::map<std::int64_t, Herstel> getHerstelForInspection(std::int64_t inspectionId);
    std::int64_t insertHerstel(const Herstel& record);
    void updateHerstel(const Herstel& record);
    // The defect's repair token, made (with its repair record) when missing;
    // read and write in one transaction.
    QString ensureHerstelToken(std::int64_t defectId);
    // 16 bytes from the operating system's secure source, Base64url without "=".
    static QString newHerstelToken();

    // Counts of an inspection's records, without reading them; each runs the
    // schema guard that the matching get runs.
    std::int64_t countSwitchboards(std::int64_t inspectionId);
    std::int64_t countSolarInstallations(std::int64_t inspectionId);
    std::int64_t countNoodverlichtingInstallations(std::int64_t inspectionId);
    std::int64_t countDefects(std::int64_t inspectionId);
    std::int64_t countDefectsWithClassification(std::int64_t inspectionId, const QString& classification);
    // All of the above under one hold of the lock, so they describe one moment.
    InspectionCounts countInspectionSections(std::int64_t inspectionId);

    // Reference data.
    std::vector<Standard> getStandards(const QString& category);
    std::int64_t insertStandard(const Standard& record);
    void updateStandard(const Standard& record);
    void deleteStandard(std::int64_t id);
    void deleteAllStandards(const QString& category);
    void deleteAllStandardsEverywhere();
    std::int64_t getStandardsCount();
    // True when inserted, false when the row with its category and value got its label.
    bool upsertStandard(const Standard& record);

    std::vector<RapportConstatering> getRapportConstateringen();
    std::int64_t insertRapportConstatering(const RapportConstatering& record);
    void updateRapportConstatering(const RapportConstatering& record);
    void deleteRapportConstatering(std::int64_t id);
    void deleteAllRapportConstateringen();
    bool upsertRapportConstatering(const RapportConstatering& record);

    std::vector<ReportTemplate> getReportTemplates();
    std::int64_t insertReportTemplate(const ReportTemplate& record);
    void updateReportTemplate(const ReportTemplate& record);
    void deleteReportTemplate(std::int64_t id);
    void deleteAllReportTemplates();
    bool upsertReportTemplateByType(const ReportTemplate& record);

    // Saves only what a page changed: the columns whose values differ between
    // the record as the page read it and as it is now, on the row of its id.
    // Columns that another page changed meanwhile keep their new values.
    // Stamps the inspection like the full update of that record does.
    // The inspection menu's writes that must be all or nothing: completion
    // freezes the defect numbers and sets "completed" together; a report type
    // writes the title page, details and final assessment together.
    void completeInspection(std::int64_t inspectionId);
    void applyReportTemplate(std::int64_t inspectionId, const ReportTemplate& chosen);
    // Empties the report type of the inspection's details; without details it
    // makes their row, every text empty.
    void clearReportType(std::int64_t inspectionId);

    void saveChanges(const GeneralData& before, const GeneralData& after);
    void saveChanges(const InspectionDetail& before, const InspectionDetail& after);
    void saveChanges(const FinalAssessment& before, const FinalAssessment& after);
    void saveChanges(const Switchboard& before, const Switchboard& after);
    void saveChanges(const MeasurementGroup& before, const MeasurementGroup& after);
    void saveChanges(const MeasurementReading& before, const MeasurementReading& after);
    void saveChanges(const SolarInstallation& before, const SolarInstallation& after);
    void saveChanges(const SolarInverter& before, const SolarInverter& after);
    void saveChanges(const SolarStringMeasurement& before, const SolarStringMeasurement& after);
    void saveChanges(const SolarVereffening& before, const SolarVereffening& after);
    void saveChanges(const NoodverlichtingInstallation& before, const NoodverlichtingInstallation& after);
    void saveChanges(const Checklist& before, const Checklist& after);
    void saveChanges(const Tekening& before, const Tekening& after);
    void saveChanges(const TekeningPin& before, const TekeningPin& after);
    void saveChanges(const Bijlage& before, const Bijlage& after);
    void saveChanges(const TitlePage& before, const TitlePage& after);
    void saveChanges(const Defect& before, const Defect& after);
    void saveChanges(const DefectAnnotation& before, const DefectAnnotation& after);
    void saveChanges(const Herstel& before, const Herstel& after);
    void saveChanges(const CompanyDetails& before, const CompanyDetails& after);
    void saveChanges(const CompanyInspector& before, const CompanyInspector& after);
    void saveChanges(const MeasurementInstrument& before, const MeasurementInstrument& after);

    // Workbook and instrument-file imports. An import decodes and checks its
    // file first, then makes its reads and writes inside runWorkbookImport,
    // so that they are one transaction: a failure part-way stores nothing.
    // Completes the schema of the tables the imports touch (each guard
    // committed on its own), then runs `work` like runInTransaction.
    void runWorkbookImport(const std::function<void()>& work);
    // The first stored record, by id, with the natural key of its import.
    std::optional<Standard> findStandard(const QString& category, const QString& value);
    std::optional<RapportConstatering> findRapportConstatering(const QString& groep, const QString& beschrijving);
    std::optional<ReportTemplate> findReportTemplateByType(const QString& typeRapport);
    // The position after the inspection's own measurement groups (not a
    // switchboard's): one above the highest volgorde, 0 when it has none.
    std::int64_t nextMeasurementGroupVolgorde(std::int64_t inspectionId);
    // The same for one switchboard's groups and for one group's readings.
    std::int64_t nextSwitchboardMeasurementGroupVolgorde(std::int64_t switchboardId);
    std::int64_t nextMeasurementReadingVolgorde(std::int64_t groupId);
    void saveChanges(const Standard& before, const Standard& after);
    void saveChanges(const RapportConstatering& before, const RapportConstatering& after);
    void saveChanges(const ReportTemplate& before, const ReportTemplate& after);

private:
    friend class DatabaseServiceTestAccess;
    friend struct DatabaseServiceInternals;
    friend struct RecordOps;
    friend struct SectionCopy;

    // Runs `work` on the open database in one transaction, holding the lock;
    // an operation that must be all or nothing wraps its statements in it.
    void transaction_(const std::function<void(SqlDatabase&)>& work);

    enum Guard {
        AnnotationGuard,
        CompanyGuard,
        CompanyInspectorsGuard,
        MeasurementInstrumentsGuard,
        ReportTemplatesGuard,
        InspectionDetailMethodeGuard,
        FinalAssessmentGuard,
        RapportConstateringenGuard,
        SolarInstallationGuard,
        SolarInverterGuard,
        SolarStringMeasurementGuard,
        SolarVereffeningGuard,
        NoodverlichtingGuard,
        GuardCount
    };

    // The open database; opens the file when needed. Call with the lock held.
    SqlDatabase& database_();
    void initDatabase_();

    // Version transaction and open-time repair.
    static void onCreate_(SqlDatabase& db, int version);
    static void onUpgrade_(SqlDatabase& db, int oldVersion, int newVersion);
    static void onOpen_(SqlDatabase& db);
    static void repairSchema_(SqlDatabase& db);
    // The indexes behind the "highest + 1" numbering and the ordered reads of
    // a parent's records, on the tables that hold every column they name.
    static void createLookupIndexes_(SqlDatabase& db);
    static void createNen2767Tables_(SqlDatabase& db);
    static void insertDefaultStandards_(SqlDatabase& db);
    static void insertNen2767SeedData_(SqlDatabase& db);
    static void seedOptionListIfEmpty_(SqlDatabase& db, const QString& category);
    static void seedReportTemplates_(SqlDatabase& db);

    // Schema guards: each completes its tables once per process, before their
    // first use; a guard that failed is run again at the next use. Every
    // operation of a guarded group calls its guard before its own statement:
    //   annotation: the annotation reads and writes;
    //   company: getCompanyDetails, saveCompanyDetails (runs the inspector guard);
    //   company inspectors: the inspector reads and writes;
    //   measurement instruments, report templates, rapport constateringen,
    //   final assessment, solar inverter, solar string measurement, solar
    //   vereffening, noodverlichting: every read and write of their tables;
    //   inspection detail methode: getInspectionDetail, insert/updateInspectionDetail;
    //   solar installation: getSolarInstallation(s) and also insert/update,
    //   which write the columns that only this guard adds;
    //   duplicateInspection: final assessment and the three solar child guards.
    void runGuard_(Guard guard, void (*worker)(DatabaseService&, SqlDatabase&));
    void ensureAnnotationSchema_();
    void ensureCompanySchema_();
    void ensureCompanyInspectorsSchema_();
    void ensureMeasurementInstrumentsSchema_();
    void ensureReportTemplatesSchema_();
    void ensureInspectionDetailMethodeSchema_();
    void ensureFinalAssessmentSchema_();
    void ensureRapportConstateringenSchema_();
    void ensureSolarInstallationSchema_();
    void ensureSolarInverterSchema_();
    void ensureSolarStringMeasurementSchema_();
    void ensureSolarVereffeningSchema_();
    void ensureNoodverlichtingSchema_();

    static void doEnsureAnnotationSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureCompanySchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureCompanyInspectorsSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureMeasurementInstrumentsSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureReportTemplatesSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureInspectionDetailMethodeSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureFinalAssessmentSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureRapportConstateringenSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureSolarInstallationSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureSolarInverterSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureSolarStringMeasurementSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureSolarVereffeningSchema_(DatabaseService& service, SqlDatabase& db);
    static void doEnsureNoodverlichtingSchema_(DatabaseService& service, SqlDatabase& db);

    // Whether a column holds the path of a file (photos, logos, drawings,
    // attachments).
    static bool isPathColumn_(const QString& column);
    // The non-empty file paths held by the matching rows of a table.
    static std::vector<QString> pathsOfRows_(SqlDatabase& db, const QString& table, const QString& where,
                                             const SqlArgs& args);
    // Removes those of the files that no row refers to any more; only files
    // below the program's own folders. Call after the rows' deletion committed.
    void deleteUnreferencedFiles_(const std::vector<QString>& paths);
    // The same once the outermost transaction has committed: at once outside
    // a transaction, else when transaction_ ends (dropped when it fails).
    void deleteUnreferencedFilesAfterCommit_(const std::vector<QString>& paths);
    // The inspection's details row, made with empty texts when it has none; inside a transaction.
    InspectionDetail inspectionDetailOrNew_(std::int64_t inspectionId);
    // Deletes the matching defects with their annotations and repair records;
    // call inside a transaction. Returns the files the rows referred to.
    static std::vector<QString> deleteDefectRows_(SqlDatabase& db, const QString& where, const SqlArgs& args);

    // Stamps the inspection's updated_at after a write of one of its sections.
    void updateInspectionTimestamp_(std::int64_t inspectionId);

    QString path_;
    std::recursive_mutex mutex_;
    std::unique_ptr<SqlDatabase> db_;
    std::array<bool, GuardCount> guardDone_{};
    // Guards finished inside the running outermost guard, marked done with it.
    std::vector<Guard> pendingGuards_;
    // Files to delete after the outermost transaction commits.
    std::vector<QString> pendingFiles_;
    int guardDepth_ = 0;
};

// Adds each listed column that `existing` lacks, in order, with ALTER TABLE.
// Returns the names it added. Shared by the version steps, repair and guards.
std::vector<QString> addMissingColumns(SqlDatabase& db, const QString& table, const std::vector<QString>& existing,
                                       const std::vector<ColumnDef>& columns);

} // namespace dovalek
