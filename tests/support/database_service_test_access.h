/*
 * Gives tests static forwards to members the service keeps to itself: its connection, its schema
 * guards, its transactions and its inspection timestamp. The class has no state, so what a call
 * changes stays in the service it was given.
 */
#pragma once

#include "app/db/database_service.h"

namespace dovalek {

// Reaches the service's schema guards and its connection from tests, before
// the operations that use them exist or to check what they did.
class DatabaseServiceTestAccess {
public:
    static SqlDatabase& database(DatabaseService& s)
    {
        // The lock covers only the database_() call and ends on return, so the statements a test
        // then runs on the connection are not under it.
        std::lock_guard lock(s.mutex_);
        return s.database_();
    }

    // Runs the guards one after another; one that throws keeps those after it from running. A new
    // guard runs here only once it is added to this list.
    static void runAllGuards(DatabaseService& s)
    {
        s.ensureAnnotationSchema_();
        s.ensureCompanySchema_();
        s.ensureCompanyInspectorsSchema_();
        s.ensureMeasurementInstrumentsSchema_();
        s.ensureReportTemplatesSchema_();
        s.ensureInspectionDetailMethodeSchema_();
        s.ensureFinalAssessmentSchema_();
        s.ensureRapportConstateringenSchema_();
        s.ensureSolarInstallationSchema_();
        s.ensureSolarInverterSchema_();
        s.ensureSolarStringMeasurementSchema_();
        s.ensureSolarVereffeningSchema_();
        s.ensureNoodverlichtingSchema_();
    }

    static void ensureCompanyInspectorsSchema(DatabaseService& s) { s.ensureCompanyInspectorsSchema_(); }
    static void ensureCompanySchema(DatabaseService& s) { s.ensureCompanySchema_(); }
    static void ensureReportTemplatesSchema(DatabaseService& s) { s.ensureReportTemplatesSchema_(); }
    static void ensureFinalAssessmentSchema(DatabaseService& s) { s.ensureFinalAssessmentSchema_(); }
    static void ensureSolarInstallationSchema(DatabaseService& s) { s.ensureSolarInstallationSchema_(); }
    static void transaction(DatabaseService& s, const std::function<void(SqlDatabase&)>& work) { s.transaction_(work); }
    static void stampInspection(DatabaseService& s, std::int64_t id) { s.updateInspectionTimestamp_(id); }
};

} // namespace dovalek
