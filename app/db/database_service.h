#pragma once

#include "app/db/schema_tables.h"
#include "app/db/sql_database.h"
#include "app/models/inspection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dovalek {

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

    // Inspections.
    std::int64_t createInspection();
    std::vector<Inspection> getInspections();
    std::optional<Inspection> getInspection(std::int64_t id);
    void updateInspectionStatus(std::int64_t id, const QString& status);
    // Removes the inspection and every row that belongs to it, in one
    // transaction, then its photo, drawing and attachment files that no other
    // row refers to.
    void deleteInspection(std::int64_t id);

private:
    friend class DatabaseServiceTestAccess;
    friend struct DatabaseServiceInternals;
    friend class WorkbookStore;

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

    // Stamps the inspection's updated_at after a write of one of its sections.
    void updateInspectionTimestamp_(std::int64_t inspectionId);

    QString path_;
    std::recursive_mutex mutex_;
    std::unique_ptr<SqlDatabase> db_;
    std::array<bool, GuardCount> guardDone_{};
    // Guards finished inside the running outermost guard, marked done with it.
    std::vector<Guard> pendingGuards_;
    int guardDepth_ = 0;
};

// Adds each listed column that `existing` lacks, in order, with ALTER TABLE.
// Returns the names it added. Shared by the version steps, repair and guards.
std::vector<QString> addMissingColumns(SqlDatabase& db, const QString& table, const std::vector<QString>& existing,
                                       const std::vector<ColumnDef>& columns);

} // namespace dovalek
