/*
 * Exercises the service's operations on the sections of an inspection: list order, the stamp on
 * the inspection, updates, cascading deletes and saving the changes between two versions of a
 * record. Each test starts with a new database and one inspection, insp_, that its records hang
 * on. Writes go mostly through the service, while results are often read by raw SQL through db(),
 * count() and updatedAt(), so a getter cannot hide what was stored. Raw SQL also sets up states
 * such as an old stamp.
 */
#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace section_operations_test_unit {

using namespace dovalek;

namespace {

using Write = std::function<void(DatabaseService&, std::int64_t inspection)>;

// A marker for updated_at that lies well before the stamp of a write made now. A test sets it
// first; if it is still there afterwards, nothing stamped the inspection.
const QString kOld = QStringLiteral("2000-01-01T00:00:00.000");

} // namespace

} // namespace section_operations_test_unit
Q_DECLARE_METATYPE(section_operations_test_unit::Write)
namespace section_operations_test_unit {

class SectionOperationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<DatabaseService> s_;
    std::int64_t insp_ = 0;

    SqlDatabase& db() { return DatabaseServiceTestAccess::database(*s_); }
    std::int64_t count(const QString& sql, const SqlArgs& args = {})
    {
        return std::get<std::int64_t>(db().scalar(sql, args));
    }
    QString updatedAt()
    {
        return std::get<QString>(
            db().scalar(QStringLiteral("SELECT updated_at FROM inspections WHERE id = ?"), {insp_}));
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        s_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        insp_ = s_->createInspection();
    }
    void cleanup()
    {
        s_.reset();
        dirs_.reset();
    }

    void listsFollowTheirOrder()
    {
        Switchboard b;
        b.inspectionId = insp_;
        std::vector<std::int64_t> ids;
        // Inserted as 2, 0, 1, 0, the boards must come back as ids[1], ids[3], ids[2], ids[0]. The
        // names cannot tell the two zeros apart, hence the separate check of the id.
        for (const int order : {2, 0, 1, 0}) {
            b.sortOrder = order;
            b.name = QString::number(order);
            ids.push_back(s_->insertSwitchboard(b));
        }
        QStringList names;
        for (const auto& x : s_->getSwitchboards(insp_))
            names << x.name;
        QCOMPARE(names, (QStringList{"0", "0", "1", "2"}));
        QCOMPARE(s_->getSwitchboards(insp_)[0].id, ids[1]); // equal orders by id
        // What does not exist is no error for a read: an unknown inspection gives an empty list,
        // an unknown board an empty optional.
        QVERIFY(s_->getSwitchboards(insp_ + 1).empty());
        QVERIFY(!s_->getSwitchboard(9999));

        Tekening t;
        t.inspectionId = insp_;
        // Drawings sort by plain character order: B comes before the lower-case names, and a10
        // before a2 because 1 is less than 2.
        for (const char* n : {"a2", "B", "a10"}) {
            t.naam = QString::fromLatin1(n);
            s_->insertTekening(t);
        }
        names.clear();
        for (const auto& x : s_->getTekeningen(insp_))
            names << x.naam;
        QCOMPARE(names, (QStringList{"B", "a10", "a2"}));
    }

    void newItemsGoLastAndReorderMovesThem()
    {
        Checklist c;
        c.inspectionId = insp_;
        std::vector<std::int64_t> ids;
        for (const char* n : {"a", "b", "c"}) {
            c.name = QString::fromLatin1(n);
            ids.push_back(s_->insertChecklist(c));
        }
        // Deleting c leaves a and b, so d must come after b. The new order then names d and a
        // alone; b is left out of that call and has to follow them, which gives d, a, b.
        s_->deleteChecklist(ids[2]);
        c.name = QStringLiteral("d");
        const auto d = s_->insertChecklist(c); // after b, even though its own sort_order is 0
        s_->updateChecklistOrder({d, ids[0]});
        QStringList names;
        for (const auto& x : s_->getChecklists(insp_))
            names << x.name;
        QCOMPARE(names, (QStringList{"d", "a", "b"}));
    }

    // stamps tells whether the write may change updated_at of the inspection. Where a step both
    // inserts and updates and stamps is false, as for the final assessment, neither call may touch
    // it.
    void writesStampOnlyWhereTheyShould_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<bool>("stamps");
        QTest::newRow("general data") << Write([](DatabaseService& s, std::int64_t i) {
            GeneralData g;
            g.inspectionId = i;
            g.id = s.insertGeneralData(g);
            s.updateGeneralData(g);
        }) << true;
        QTest::newRow("switchboard") << Write([](DatabaseService& s, std::int64_t i) {
            Switchboard b;
            b.inspectionId = i;
            s.insertSwitchboard(b);
        }) << true;
        QTest::newRow("fitting") << Write([](DatabaseService& s, std::int64_t i) {
            NoodverlichtingInstallation n;
            n.inspectionId = i;
            s.insertNoodverlichtingInstallation(n);
        }) << true;
        QTest::newRow("final assessment") << Write([](DatabaseService& s, std::int64_t i) {
            FinalAssessment f;
            f.inspectionId = i;
            f.id = s.insertFinalAssessment(f);
            s.updateFinalAssessment(f);
        }) << false;
        QTest::newRow("checklist") << Write([](DatabaseService& s, std::int64_t i) {
            Checklist c;
            c.inspectionId = i;
            s.insertChecklist(c);
        }) << false;
        QTest::newRow("drawing") << Write([](DatabaseService& s, std::int64_t i) {
            Tekening t;
            t.inspectionId = i;
            s.insertTekening(t);
        }) << false;
    }
    void writesStampOnlyWhereTheyShould()
    {
        QFETCH(Write, write);
        QFETCH(bool, stamps);
        // Replaces the stamp that createInspection left. Without this, a write within the same
        // moment could store an equal time and look as if it had not stamped.
        db().execute(QStringLiteral("UPDATE inspections SET updated_at = ?"), {kOld});
        write(*s_, insp_);
        QCOMPARE(updatedAt() != kOld, stamps);
    }

    // A default-made record has no id, so there is no row to update; the service must throw and
    // not return quietly. The inspection id goes unused and is there to fit the Write signature.
    void updateWithoutIdThrows_data()
    {
        QTest::addColumn<Write>("update");
        QTest::newRow("general data") << Write([](DatabaseService& s, std::int64_t) { s.updateGeneralData({}); });
        QTest::newRow("switchboard") << Write([](DatabaseService& s, std::int64_t) { s.updateSwitchboard({}); });
        QTest::newRow("reading") << Write([](DatabaseService& s, std::int64_t) { s.updateMeasurementReading({}); });
        QTest::newRow("pin") << Write([](DatabaseService& s, std::int64_t) { s.updateTekeningPin({}); });
        QTest::newRow("defect") << Write([](DatabaseService& s, std::int64_t) { s.updateDefect({}); });
        QTest::newRow("standard") << Write([](DatabaseService& s, std::int64_t) { s.updateStandard({}); });
    }
    void updateWithoutIdThrows()
    {
        QFETCH(Write, update);
        QVERIFY_THROWS_EXCEPTION(AppException, update(*s_, insp_));
    }

    void anEmptiedOptionalWritesNull()
    {
        Switchboard b;
        b.inspectionId = insp_;
        b.photo1Path = QStringLiteral("/x.jpg");
        b.shortCircuitCurrent = 6;
        b.id = s_->insertSwitchboard(b);
        // An optional without a value must be written as NULL. An update that skipped empty fields
        // would keep the old path and the old current, and the comparison with b would fail.
        b.photo1Path.reset();
        b.shortCircuitCurrent.reset();
        s_->updateSwitchboard(b);
        QCOMPARE(s_->getSwitchboard(*b.id), b);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM switchboards WHERE photo1_path IS NULL")), 1);
    }

    void deletesTakeExactlyTheirChildren()
    {
        Switchboard b;
        b.inspectionId = insp_;
        const auto board = s_->insertSwitchboard(b);
        const auto other = s_->insertSwitchboard(b);
        // Makes a group with three readings, on a switchboard or, with nullopt, on the inspection
        // alone. The four calls below give 4 groups and 12 readings; deleting board takes 2 groups
        // and 6 readings, so 2 and 6 remain.
        auto group = [&](std::optional<std::int64_t> sb) {
            MeasurementGroup g;
            g.inspectionId = insp_;
            g.switchboardId = sb;
            const auto id = s_->insertMeasurementGroup(g);
            MeasurementReading r;
            r.groupId = id;
            for (int i = 0; i < 3; ++i)
                s_->insertMeasurementReading(r);
            return id;
        };
        group(board);
        group(board);
        group(other);
        group(std::nullopt);
        s_->deleteSwitchboard(board);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM measurement_groups")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM measurement_readings")), 6);
        QCOMPARE(s_->getSwitchboards(insp_).size(), 1u);

        // Takes just the groups without a switchboard: the group of other stays with its 3
        // readings, although it carries the same inspectionId. getMeasurementGroups leaves such a
        // group out too, so it is empty here.
        s_->deleteMeasurementGroupsForInspection(insp_);
        QCOMPARE(s_->getMeasurementGroupsForSwitchboard(other).size(), 1u);
        QVERIFY(s_->getMeasurementGroups(insp_).empty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM measurement_readings")), 3);

        NoodverlichtingInstallation n;
        n.inspectionId = insp_;
        const auto fitting = s_->insertNoodverlichtingInstallation(n);
        db().execute(
            QStringLiteral("INSERT INTO noodverlichting_defecten (noodverlichting_installation_id) VALUES (?)"),
            {fitting});
        s_->deleteAllNoodverlichtingInstallations(insp_);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM noodverlichting_defecten")), 0);
        QVERIFY(s_->getNoodverlichtingInstallations(insp_).empty());

        SolarInstallation si;
        si.inspectionId = insp_;
        const auto inst = s_->insertSolarInstallation(si);
        const auto kept = s_->insertSolarInstallation(si);
        // Two installations with an inverter, a string and a bonding row each:
        // deleting one takes its own rows and leaves the other's.
        std::vector<std::int64_t> inverters;
        // inverters[0] belongs to inst and inverters[1] to kept. The same string record is
        // inserted twice, so an inverter has 2 strings.
        for (const auto owner : {inst, kept}) {
            SolarInverter inv;
            inv.solarInstallationId = owner;
            inverters.push_back(s_->insertSolarInverter(inv));
            SolarStringMeasurement string;
            string.solarInverterId = inverters.back();
            s_->insertSolarStringMeasurement(string);
            s_->insertSolarStringMeasurement(string);
            SolarVereffening bond;
            bond.solarInstallationId = owner;
            s_->insertSolarVereffening(bond);
        }
        s_->deleteSolarInstallation(inst);
        QVERIFY(s_->getSolarInverters(inst).empty());
        QVERIFY(s_->getSolarVereffeningsrijen(inst).empty());
        QVERIFY(s_->getSolarStringMeasurements(inverters[0]).empty());
        QCOMPARE(s_->getSolarInverters(kept).size(), 1u);
        QCOMPARE(s_->getSolarVereffeningsrijen(kept).size(), 1u);
        QCOMPARE(s_->getSolarStringMeasurements(inverters[1]).size(), 2u);

        // The strings of inst went with its installation, so removing the 2 of this inverter
        // empties the table. The bonding row hangs on the installation, not on the inverter, and
        // stays.
        s_->deleteSolarInverter(inverters[1]);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM solar_string_measurements")), 0);
        QVERIFY(s_->getSolarInverters(kept).empty());
        QCOMPARE(s_->getSolarVereffeningsrijen(kept).size(), 1u);
    }

    void saveChangesKeepsWhatAnotherPageChanged()
    {
        Defect d;
        d.inspectionId = insp_;
        d.description = QStringLiteral("oud");
        d.id = s_->insertDefect(d);
        const Defect loaded = *s_->getDefect(*d.id);

        Defect other = loaded; // another page changes the description meanwhile
        other.description = QStringLiteral("nieuw");
        s_->updateDefect(other);
        s_->updateDefectOrder({*d.id});
        // Gives two more fields values that loaded does not have. Writing the whole of edited
        // would put back the old description, order and number; saveChanges may write just the
        // location, where loaded and edited differ.
        db().execute(QStringLiteral("UPDATE defects SET sort_order = 7, defect_number = 3"));

        Defect edited = loaded;
        edited.location = QStringLiteral("Kelder");
        // The earlier writes may have stamped the inspection, so the marker is set again to catch
        // the stamp of saveChanges itself.
        db().execute(QStringLiteral("UPDATE inspections SET updated_at = ?"), {kOld});
        s_->saveChanges(loaded, edited);
        const Defect now = *s_->getDefect(*d.id);
        QCOMPARE(now.location, QStringLiteral("Kelder"));
        QCOMPARE(now.description, QStringLiteral("nieuw"));
        QCOMPARE(now.sortOrder, 7);
        QCOMPARE(now.defectNumber, 3);
        QVERIFY(updatedAt() != kOld);

        db().execute(QStringLiteral("UPDATE inspections SET updated_at = ?"), {kOld});
        s_->saveChanges(now, now); // nothing changed: nothing written
        QCOMPARE(updatedAt(), kOld);
        // Both versions must carry the same id; otherwise it is unclear which row the changes
        // belong to, and the call throws.
        Defect stranger = edited;
        stranger.id = *d.id + 1;
        QVERIFY_THROWS_EXCEPTION(AppException, s_->saveChanges(loaded, stranger));
    }

    // Changes whose record carries the id of another stored row: that row
    // keeps what it held, and the failure says whose changes they were.
    void saveChangesNeverWritesIntoAnotherRow()
    {
        Defect d;
        d.inspectionId = insp_;
        d.description = QStringLiteral("eerste");
        const std::int64_t first = s_->insertDefect(d);
        d.description = QStringLiteral("tweede");
        const std::int64_t second = s_->insertDefect(d);
        const Defect loaded = *s_->getDefect(first);
        // Unlike the stranger in the test above, this id belongs to a stored row, so an update by
        // the new record's id would really overwrite the second defect.
        Defect elsewhere = loaded;
        elsewhere.id = second;
        elsewhere.description = QStringLiteral("verkeerd");

        // Stays empty if nothing is thrown, so a save that goes through fails the comparison of
        // the message.
        QString refusal;
        try {
            s_->saveChanges(loaded, elsewhere);
        } catch (const AppException& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, QStringLiteral("De wijzigingen horen bij een ander record (defects)."));
        QCOMPARE(s_->getDefect(second)->description, QStringLiteral("tweede"));
        QCOMPARE(s_->getDefect(first)->description, QStringLiteral("eerste"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(SectionOperationsTest)

} // namespace section_operations_test_unit
#include "section_operations_test.moc"
