/*
 * Deletes a parent record, then writes a child that still names it, and expects a RecordGone with
 * the right kind of parent and an unchanged row count. The first test is driven by a table: a row
 * pairs a Step that deletes one parent with a Step that writes the child, and both take their ids
 * from makeParents. The second test plants an orphan by raw SQL and tries to save it through the
 * service. Both work on a database in a temporary directory that init sets up anew.
 */
#include "app/db/database_service.h"
#include "app/utils/record_gone.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace parent_gone_writes_test_unit {

using namespace dovalek;

namespace {

// The parents a child write may name: made before the write, one of them
// deleted in between.
struct Parents {
    std::int64_t inspection = 0;
    std::int64_t defect = 0;
    std::int64_t drawing = 0;
    std::int64_t switchboard = 0;
    std::int64_t group = 0;
    std::int64_t installation = 0;
    std::int64_t inverter = 0;
};

using Step = std::function<void(DatabaseService&, const Parents&)>;

// Inserts one record of each kind in Parents and returns the ids. The inspection must come first
// because the rest hang on it, the inverter through its installation, which therefore precedes it.
// The group names no switchboard, so it does not depend on the one made here.
Parents makeParents(DatabaseService& s)
{
    Parents p;
    p.inspection = s.createInspection();
    Defect d;
    d.inspectionId = p.inspection;
    p.defect = s.insertDefect(d);
    Tekening t;
    t.inspectionId = p.inspection;
    t.naam = QStringLiteral("Begane grond");
    p.drawing = s.insertTekening(t);
    Switchboard b;
    b.inspectionId = p.inspection;
    b.name = QStringLiteral("HVK");
    p.switchboard = s.insertSwitchboard(b);
    MeasurementGroup g;
    g.inspectionId = p.inspection;
    p.group = s.insertMeasurementGroup(g);
    SolarInstallation i;
    i.inspectionId = p.inspection;
    p.installation = s.insertSolarInstallation(i);
    SolarInverter v;
    v.solarInstallationId = p.installation;
    p.inverter = s.insertSolarInverter(v);
    return p;
}

// Leaves T at its defaults except for inspectionId, so the inspection is the one parent the record
// is given. T needs a member of that name.
template <class T>
T ofInspection(const Parents& p)
{
    T r;
    r.inspectionId = p.inspection;
    return r;
}

} // namespace

} // namespace parent_gone_writes_test_unit
// addColumn and QFETCH need a metatype for Step and GoneRecord. The macro specialises a Qt
// template and has to stand at global scope, which is why the namespace is closed before it and
// opened again after it.
Q_DECLARE_METATYPE(parent_gone_writes_test_unit::Step)
Q_DECLARE_METATYPE(dovalek::GoneRecord)
namespace parent_gone_writes_test_unit {

// A write of a record whose parent was deleted meanwhile is refused by the
// name of what went, and stores no row that points at nothing.
class ParentGoneWritesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_, so the service is destroyed before the directory that holds its
    // database, even if cleanup did not run.
    std::unique_ptr<DatabaseService> s_;

    // Counts by raw SQL, without the service's getters. A table name cannot be bound as an SQL
    // argument, so it is put into the text; the names come from the literals in the test table.
    // std::get throws if the scalar is not a 64-bit integer.
    std::int64_t rowsOf(const QString& table)
    {
        return std::get<std::int64_t>(
            DatabaseServiceTestAccess::database(*s_).scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        s_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        // rowsOf reads a table before the write under test has touched it, so a table that comes
        // from a guard must exist by now.
        DatabaseServiceTestAccess::runAllGuards(*s_);
    }
    void cleanup()
    {
        s_.reset();
        dirs_.reset();
    }

    // Qt calls this before init, so there is no service yet and no ids are known. The steps
    // therefore capture nothing and get both as arguments when the test body runs them. The table
    // column names where a wrongly stored child would land, and gone is the parent that the
    // exception must report.
    void aChildOfADeletedParentIsRefusedByName_data()
    {
        QTest::addColumn<Step>("removeParent");
        QTest::addColumn<Step>("write");
        QTest::addColumn<QString>("table");
        QTest::addColumn<GoneRecord>("gone");

        const Step inspection = [](DatabaseService& s, const Parents& p) { s.deleteInspection(p.inspection); };
        const Step defect = [](DatabaseService& s, const Parents& p) { s.deleteDefect(p.defect); };
        const Step drawing = [](DatabaseService& s, const Parents& p) { s.deleteTekening(p.drawing); };
        const Step switchboard = [](DatabaseService& s, const Parents& p) { s.deleteSwitchboard(p.switchboard); };
        const Step group = [](DatabaseService& s, const Parents& p) { s.deleteMeasurementGroup(p.group); };
        const Step installation = [](DatabaseService& s, const Parents& p) {
            s.deleteSolarInstallation(p.installation);
        };
        const Step inverter = [](DatabaseService& s, const Parents& p) { s.deleteSolarInverter(p.inverter); };

        // The lambda is wrapped in Step because a test table takes a value by its exact type, and
        // a bare lambda is not a Step. The table name may stay a plain literal: Qt stores it as a
        // QString.
        QTest::newRow("pin after its drawing") << drawing << Step([](DatabaseService& s, const Parents& p) {
            TekeningPin pin;
            pin.tekeningId = p.drawing;
            s.insertTekeningPin(pin);
        }) << "tekening_pins" << GoneRecord::Drawing;
        QTest::newRow("annotation after its defect") << defect << Step([](DatabaseService& s, const Parents& p) {
            DefectAnnotation a;
            a.defectId = p.defect;
            a.photoNumber = 1;
            a.label = QStringLiteral("Lasdoos");
            s.insertAnnotation(a);
        }) << "defect_annotations" << GoneRecord::Defect;
        QTest::newRow("repair record after its defect")
            << defect << Step([](DatabaseService& s, const Parents& p) { s.ensureHerstelToken(p.defect); }) << "herstel"
            << GoneRecord::Defect;
        QTest::newRow("checklist after its inspection") << inspection << Step([](DatabaseService& s, const Parents& p) {
            s.insertChecklist(ofInspection<Checklist>(p));
        }) << "checklists" << GoneRecord::Inspection;
        QTest::newRow("measurement group after its inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) {
                   s.insertMeasurementGroup(ofInspection<MeasurementGroup>(p));
               })
            << "measurement_groups" << GoneRecord::Inspection;
        // This group has two parents. The inspection is still there and the switchboard is gone,
        // so a check of inspectionId alone would let the write through, and the refusal has to
        // name the switchboard.
        QTest::newRow("measurement group after its switchboard")
            << switchboard << Step([](DatabaseService& s, const Parents& p) {
                   MeasurementGroup g = ofInspection<MeasurementGroup>(p);
                   g.switchboardId = p.switchboard;
                   s.insertMeasurementGroup(g);
               })
            << "measurement_groups" << GoneRecord::Switchboard;
        QTest::newRow("reading after its group") << group << Step([](DatabaseService& s, const Parents& p) {
            MeasurementReading r;
            r.groupId = p.group;
            s.insertMeasurementReading(r);
        }) << "measurement_readings" << GoneRecord::MeasurementGroup;
        QTest::newRow("defect after its inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) { s.insertDefect(ofInspection<Defect>(p)); })
            << "defects" << GoneRecord::Inspection;
        QTest::newRow("imported defect after its inspection")
            << inspection
            << Step([](DatabaseService& s, const Parents& p) { s.insertDefectAt(ofInspection<Defect>(p), 0); })
            << "defects" << GoneRecord::Inspection;
        QTest::newRow("switchboard after its inspection")
            << inspection
            << Step([](DatabaseService& s, const Parents& p) { s.insertSwitchboard(ofInspection<Switchboard>(p)); })
            << "switchboards" << GoneRecord::Inspection;
        QTest::newRow("solar installation after its inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) {
                   s.insertSolarInstallation(ofInspection<SolarInstallation>(p));
               })
            << "solar_installations" << GoneRecord::Inspection;
        // The inspection still exists here; the refusal must name the direct parent. The string
        // and bonding rows below work the same way.
        QTest::newRow("inverter after its installation")
            << installation << Step([](DatabaseService& s, const Parents& p) {
                   SolarInverter v;
                   v.solarInstallationId = p.installation;
                   s.insertSolarInverter(v);
               })
            << "solar_inverters" << GoneRecord::SolarInstallation;
        QTest::newRow("string after its inverter") << inverter << Step([](DatabaseService& s, const Parents& p) {
            SolarStringMeasurement m;
            m.solarInverterId = p.inverter;
            s.insertSolarStringMeasurement(m);
        }) << "solar_string_measurements" << GoneRecord::Inverter;
        QTest::newRow("bonding row after its installation")
            << installation << Step([](DatabaseService& s, const Parents& p) {
                   SolarVereffening v;
                   v.solarInstallationId = p.installation;
                   s.insertSolarVereffening(v);
               })
            << "solar_vereffeningsrijen" << GoneRecord::SolarInstallation;
        QTest::newRow("fitting after its inspection") << inspection << Step([](DatabaseService& s, const Parents& p) {
            s.insertNoodverlichtingInstallation(ofInspection<NoodverlichtingInstallation>(p));
        }) << "noodverlichting_installations" << GoneRecord::Inspection;
        QTest::newRow("drawing after its inspection") << inspection << Step([](DatabaseService& s, const Parents& p) {
            s.insertTekening(ofInspection<Tekening>(p));
        }) << "tekeningen" << GoneRecord::Inspection;
        QTest::newRow("attachment after its inspection")
            << inspection
            << Step([](DatabaseService& s, const Parents& p) { s.insertBijlage(ofInspection<Bijlage>(p)); })
            << "bijlagen" << GoneRecord::Inspection;
        QTest::newRow("sampling line after its inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) {
                   s.insertSteekproefItem(ofInspection<SteekproefItem>(p));
               })
            << "steekproef_items" << GoneRecord::Inspection;
        QTest::newRow("title page after its inspection")
            << inspection
            << Step([](DatabaseService& s, const Parents& p) { s.insertTitlePage(ofInspection<TitlePage>(p)); })
            << "title_pages" << GoneRecord::Inspection;
        QTest::newRow("general data after its inspection")
            << inspection
            << Step([](DatabaseService& s, const Parents& p) { s.insertGeneralData(ofInspection<GeneralData>(p)); })
            << "general_data" << GoneRecord::Inspection;
        QTest::newRow("details after their inspection") << inspection << Step([](DatabaseService& s, const Parents& p) {
            s.insertInspectionDetail(ofInspection<InspectionDetail>(p));
        }) << "inspection_details" << GoneRecord::Inspection;
        QTest::newRow("final assessment after its inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) {
                   s.insertFinalAssessment(ofInspection<FinalAssessment>(p));
               })
            << "final_assessment" << GoneRecord::Inspection;
        // The copy dialog writes into an inspection that may have gone meanwhile.
        QTest::newRow("copied switchboard after the target inspection")
            << inspection << Step([](DatabaseService& s, const Parents& p) {
                   // The board to copy is built in memory, so there is something to write although
                   // the inspection it names is gone.
                   Switchboard source = ofInspection<Switchboard>(p);
                   source.id = 1;
                   s.copySwitchboardsToInspection({source}, p.inspection, {}, {});
               })
            << "switchboards" << GoneRecord::Inspection;
    }
    void aChildOfADeletedParentIsRefusedByName()
    {
        QFETCH(Step, removeParent);
        QFETCH(Step, write);
        QFETCH(QString, table);
        QFETCH(GoneRecord, gone);
        const Parents parents = makeParents(*s_);
        removeParent(*s_, parents);
        // Counted after the removal, because deleting a parent may take rows of this very table
        // with it. The number need not be zero: when the switchboard goes, the group from
        // makeParents names no switchboard and has no reason to go with it. That is why the test
        // compares with before and not with 0.
        const std::int64_t before = rowsOf(table);
        try {
            write(*s_, parents);
            // Reached only if the write returned normally. Another kind of exception is not caught
            // here, so it fails the test too and cannot pass for a refusal.
            QFAIL("the write of a child whose parent went passed");
        } catch (const RecordGone& e) {
            QCOMPARE(e.gone(), gone);
        }
        // The exception alone is not enough: a row stored before the refusal and left behind would
        // make this before + 1.
        QCOMPARE(rowsOf(table), before);
    }

    // A file may hold a row whose parent went long ago (no foreign key ever
    // held it): saving it is refused by name, and rows beside it save as ever.
    void anOrphanOfAnOlderFileIsRefusedAndItsNeighboursSave_data()
    {
        // An existing record can be saved in two ways, and both must refuse an orphan: false takes
        // saveChanges, which gets the old and the new version, and true takes updateChecklist,
        // which gets the new one alone.
        QTest::addColumn<bool>("wholeRecord");
        QTest::newRow("a save of changes") << false;
        QTest::newRow("a full update") << true;
    }
    void anOrphanOfAnOlderFileIsRefusedAndItsNeighboursSave()
    {
        QFETCH(bool, wholeRecord);
        const std::int64_t kept = s_->createInspection();
        Checklist own = ofInspection<Checklist>(Parents{.inspection = kept});
        own.id = s_->insertChecklist(own);
        SqlDatabase& db = DatabaseServiceTestAccess::database(*s_);
        // The service refuses to insert a checklist without its inspection, so the row goes in
        // through the raw database. The file holds one inspection at this point, kept, and 9999 is
        // not its id.
        const std::int64_t orphanId = db.insert(QStringLiteral("checklists"),
                                                Row{{QStringLiteral("inspection_id"), std::int64_t{9999}},
                                                    {QStringLiteral("name"), QStringLiteral("Oud")}});
        // Reads the stored row back so that orphan carries its id and present values; the name is
        // then the one difference between orphan and changed.
        Checklist orphan = Checklist::fromMap(
            db.query(QStringLiteral("checklists"), {.where = QStringLiteral("id = ?"), .whereArgs = {orphanId}})
                .front());
        Checklist changed = orphan;
        changed.name = QStringLiteral("Nieuw");
        try {
            if (wholeRecord)
                s_->updateChecklist(changed);
            else
                s_->saveChanges(orphan, changed);
            QFAIL("the orphan was saved");
        } catch (const RecordGone& e) {
            QCOMPARE(e.gone(), GoneRecord::Inspection);
        }
        QCOMPARE(std::get<QString>(db.scalar(QStringLiteral("SELECT name FROM checklists WHERE id = ?"), {orphanId})),
                 QStringLiteral("Oud"));

        // Coming after the refusal, this also shows that the failed save leaves the service able
        // to write. The parent of own still exists, so the same call that was refused above has to
        // succeed.
        Checklist renamed = own;
        renamed.name = QStringLiteral("Verdeler");
        if (wholeRecord)
            s_->updateChecklist(renamed);
        else
            s_->saveChanges(own, renamed);
        // front() is enough, because kept has one checklist and the orphan belongs to another
        // inspection id.
        QCOMPARE(s_->getChecklists(kept).front().name, QStringLiteral("Verdeler"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(ParentGoneWritesTest)

} // namespace parent_gone_writes_test_unit
#include "parent_gone_writes_test.moc"
