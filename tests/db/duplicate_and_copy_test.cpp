/*
 * Checks the two ways records move between inspections: duplicating a whole inspection, and
 * copying chosen records into another one with an action per record. A duplicate gets new rows
 * whose parent ids point at the new parents, but it shares the photo files with its source. A
 * copied defect gets a photo file of its own under the target, and a replace deletes the target's
 * old record as part of the copy. Temporary triggers make a chosen insert fail, to show that a
 * duplicate is undone as a whole while a copy keeps the records finished before the failure.
 */
#include "app/db/database_service.h"
#include "app/platform/photo_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/documents_files.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QFileInfo>
#include <QTest>

namespace duplicate_and_copy_test_unit {

using namespace dovalek;

using A = DuplicateCopyAction;

namespace {

// Works for record types that can be default-constructed and have an inspectionId; the other
// fields keep their defaults.
template <class T>
T ofInspection(std::int64_t id)
{
    T record;
    record.inspectionId = id;
    return record;
}

} // namespace
} // namespace duplicate_and_copy_test_unit
// The macro specialises a Qt template and so must stand in the global namespace, which is why the
// surrounding namespace is closed and reopened around it. The enum is found through the using
// directive inside that namespace.
Q_DECLARE_METATYPE(duplicate_and_copy_test_unit::DuplicateCopyAction)
namespace duplicate_and_copy_test_unit {

class DuplicateAndCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_ so that it is destroyed before the folder holding its database.
    std::unique_ptr<DatabaseService> s_;

    SqlDatabase& db() { return DatabaseServiceTestAccess::database(*s_); }
    std::int64_t count(const QString& sql, const SqlArgs& args = {})
    {
        // Fits only queries that yield an integer, such as COUNT; std::get throws for another
        // type.
        return std::get<std::int64_t>(db().scalar(sql, args));
    }
    // Writes a new file for the inspection and returns its path. The bytes are not a real image,
    // which does not matter here, as the tests look at paths and existence only.
    QString photo(std::int64_t inspection) { return PhotoService::instance().saveBytesAsPhoto("jpeg", inspection); }

    struct Fixture {
        std::int64_t inspection, board, defect, otherDefect;
    };

    // An inspection with a record in every table that a duplicate copies.
    Fixture fixture()
    {
        const auto i = s_->createInspection();
        TitlePage tp = s_->getOrCreateTitlePage(i);
        tp.title = QStringLiteral("Kantoor");
        tp.photoPath = photo(i);
        // The title page row already exists after the read above, so it is updated and not
        // inserted.
        s_->updateTitlePage(tp);
        s_->insertGeneralData(ofInspection<GeneralData>(i));
        s_->insertInspectionDetail(ofInspection<InspectionDetail>(i));
        s_->insertFinalAssessment(ofInspection<FinalAssessment>(i));
        Switchboard b;
        b.inspectionId = i;
        const auto board = s_->insertSwitchboard(b);
        SteekproefItem st;
        st.inspectionId = i;
        s_->insertSteekproefItem(st);
        SolarInstallation si;
        si.inspectionId = i;
        // Children name their parent by id, so the inserts run from the top down: installation,
        // inverter, string measurement.
        const auto inst = s_->insertSolarInstallation(si);
        SolarInverter inv;
        inv.solarInstallationId = inst;
        const auto inverter = s_->insertSolarInverter(inv);
        SolarStringMeasurement sm;
        sm.solarInverterId = inverter;
        s_->insertSolarStringMeasurement(sm);
        SolarVereffening v;
        v.solarInstallationId = inst;
        s_->insertSolarVereffening(v);
        Defect d;
        d.inspectionId = i;
        d.photo1Path = photo(i);
        const auto defect = s_->insertDefect(d);
        DefectAnnotation a;
        a.defectId = defect;
        a.photoNumber = 1;
        s_->insertAnnotation(a);
        // Also makes the repair record, as the defect has none yet. The duplicate test needs both
        // the record and its token.
        s_->ensureHerstelToken(defect);
        Tekening t;
        t.inspectionId = i;
        const auto drawing = s_->insertTekening(t);
        TekeningPin pin;
        pin.tekeningId = drawing;
        pin.defectId = defect;
        s_->insertTekeningPin(pin);
        // A pin may name a defect that the copy cannot map to a new id; the duplicate has to clear
        // the link then.
        pin.defectId = 99999; // a defect of no inspection
        s_->insertTekeningPin(pin);
        Bijlage bl;
        bl.inspectionId = i;
        s_->insertBijlage(bl);
        Checklist c;
        c.inspectionId = i;
        s_->insertChecklist(c);
        MeasurementGroup g;
        g.inspectionId = i;
        g.switchboardId = board;
        const auto group = s_->insertMeasurementGroup(g);
        MeasurementReading r;
        r.groupId = group;
        s_->insertMeasurementReading(r);
        // The same group again, now without a board, so that the copy has to handle both kinds.
        g.switchboardId.reset();
        s_->insertMeasurementGroup(g);
        NoodverlichtingInstallation n;
        n.inspectionId = i;
        // This one is the exception: the duplicate is expected to leave it out.
        s_->insertNoodverlichtingInstallation(n);
        return {i, board, defect, 0};
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        s_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }
    void cleanup()
    {
        s_.reset();
        dirs_.reset();
    }

    void duplicateCopiesEveryTableWithRemappedParents()
    {
        const Fixture f = fixture();
        const auto copy = s_->duplicateInspection(f.inspection, QStringLiteral(" (kopie)"));
        QCOMPARE(s_->getTitlePage(copy)->title, QStringLiteral("Kantoor (kopie)"));
        // Equal paths mean that the duplicate points at the same file and makes no copy. Deletes
        // must therefore check for other users before removing a photo.
        QCOMPARE(s_->getTitlePage(copy)->photoPath, s_->getTitlePage(f.inspection)->photoPath);
        QVERIFY(s_->getGeneralData(copy) && s_->getInspectionDetail(copy) && s_->getFinalAssessment(copy));
        QCOMPARE(s_->getSteekproefItems(copy).size(), 1u);
        QCOMPARE(s_->getBijlagen(copy).size(), 1u);
        QCOMPARE(s_->getChecklists(copy).size(), 1u);
        QVERIFY(s_->getNoodverlichtingInstallations(copy).empty());

        const auto boards = s_->getSwitchboards(copy);
        QCOMPARE(boards.size(), 1u);
        // Searching by the new board's id tests the remapping: a copied group that still named the
        // source's board would not be found here.
        const auto groups = s_->getMeasurementGroupsForSwitchboard(*boards.front().id);
        QCOMPARE(groups.size(), 1u);
        QCOMPARE(s_->getMeasurementReadings(*groups.front().id).size(), 1u);
        // The fixture made two groups. The one with a board was found above, and this read returns
        // only the one without.
        QCOMPARE(s_->getMeasurementGroups(copy).size(), 1u);

        const auto inst = s_->getSolarInstallations(copy);
        QCOMPARE(inst.size(), 1u);
        const auto inverters = s_->getSolarInverters(*inst.front().id);
        QCOMPARE(inverters.size(), 1u);
        QCOMPARE(s_->getSolarStringMeasurements(*inverters.front().id).size(), 1u);
        QCOMPARE(s_->getSolarVereffeningsrijen(*inst.front().id).size(), 1u);

        const auto defects = s_->getDefects(copy);
        QCOMPARE(defects.size(), 1u);
        const auto defectCopy = *defects.front().id;
        QVERIFY(defects.front().hasAnnotations);
        QCOMPARE(s_->getAllAnnotationsForDefect(defectCopy).size(), 1u);
        QVERIFY(s_->getHerstel(defectCopy));
        // The repair record is copied but its token is not, since a token has to stay unique to
        // one defect.
        QVERIFY(!s_->getHerstel(defectCopy)->herstelToken);
        QVERIFY(s_->ensureHerstelToken(defectCopy) != s_->ensureHerstelToken(f.defect));

        const auto pins = s_->getTekeningPins(*s_->getTekeningen(copy).front().id);
        QCOMPARE(pins.size(), 2u);
        // The first pin follows its defect to the copy. The second named 99999, which has no copy,
        // so its link is empty.
        QCOMPARE(pins[0].defectId, defectCopy);
        QCOMPARE(pins[1].defectId, std::nullopt);
    }

    void aFailedDuplicateLeavesNoInspection()
    {
        const Fixture f = fixture();
        const auto before = count(QStringLiteral("SELECT COUNT(*) FROM inspections"));
        // A temporary trigger exists only on the connection that made it, so it has to be created
        // through the service's own database to affect the duplicate.
        db().execute(QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON checklists "
                                    "BEGIN SELECT RAISE(ABORT, 'kapot'); END"));
        QVERIFY_THROWS_EXCEPTION(SqlException, s_->duplicateInspection(f.inspection, {}));
        // Both the new inspection and any rows already copied for it must be gone: the defects and
        // switchboards are back to the fixture's one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM inspections")), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM defects")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM switchboards")), 1);
    }

    void copyFollowsTheAction_data()
    {
        // An empty value stands for a record that is missing from the action map, not for an
        // action of its own.
        QTest::addColumn<std::optional<A>>("action");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("targetKept");
        // Without an action the record is still copied, unmarked, just as with copyUnmarked.
        QTest::newRow("no action") << std::optional<A>() << 1 << false << true;
        QTest::newRow("skip") << std::optional(A::skip) << 0 << false << true;
        QTest::newRow("copyMarked") << std::optional(A::copyMarked) << 1 << true << true;
        QTest::newRow("copyUnmarked") << std::optional(A::copyUnmarked) << 1 << false << true;
        QTest::newRow("replace") << std::optional(A::replace) << 1 << false << false;
    }
    void copyFollowsTheAction()
    {
        QFETCH(std::optional<A>, action);
        QFETCH(int, copies);
        QFETCH(bool, marked);
        QFETCH(bool, targetKept);
        const auto source = s_->createInspection();
        const auto target = s_->createInspection();
        Defect d;
        d.inspectionId = source;
        d.isGemarkeerd = true;
        d.defectNumber = 4;
        d.photo1Path = photo(source);
        // No file is made at this path, so the copy meets a photo that cannot be copied.
        d.photo2Path = dirs_->documents() + QStringLiteral("/missing.jpg");
        const auto id = s_->insertDefect(d);
        // From here on d describes the target's existing defect. The file check further down
        // relies on that: d.photo1Path is then the target's photo, not the source's.
        d.inspectionId = target;
        d.photo1Path = photo(target);
        const auto existing = s_->insertDefect(d);
        Switchboard b;
        b.inspectionId = source;
        b.isGemarkeerd = true;
        const auto board = s_->insertSwitchboard(b);

        DatabaseService::CopyActions actions;
        if (action)
            actions[id] = *action;
        // The pair to replace is passed in all rows but may take effect only with the replace
        // action; in the others the existing defect has to survive.
        s_->copyDefectsToInspection(source, target, actions, {{id, existing}});
        s_->copySwitchboardsToInspection(source, target, {}, {});

        const auto list = s_->getDefects(target);
        // Skip gives 0 + 1, replace gives 1 + 0, and the three plain copies give 1 + 1.
        QCOMPARE(int(list.size()), copies + (targetKept ? 1 : 0));
        QCOMPARE(bool(s_->getDefect(existing)), targetKept);
        QCOMPARE(QFileInfo::exists(*d.photo1Path), targetKept);
        QCOMPARE(s_->getSwitchboards(target).size(), 1u);
        // No action was given for the board, so its copy loses the mark while the source keeps it.
        QVERIFY(!s_->getSwitchboards(target).front().isGemarkeerd);
        QCOMPARE(s_->getSwitchboard(board)->isGemarkeerd, true);
        if (!copies)
            return;
        // A copy is added at the end, after the existing defect; with replace it is the only one
        // left.
        const Defect copy = list.back();
        QCOMPARE(copy.isGemarkeerd, marked);
        // The number 4 belongs to the source inspection, so the copy starts without one.
        QCOMPARE(copy.defectNumber, std::nullopt);
        QVERIFY(copy.photo1Path != s_->getDefect(id)->photo1Path);
        QVERIFY(copy.photo1Path->startsWith(PhotoService::instance().photosDir(target)));
        QVERIFY(QFileInfo::exists(*copy.photo1Path));
        // With no file to copy, the path is taken over as it stands instead of failing or being
        // cleared.
        QCOMPARE(copy.photo2Path, s_->getDefect(id)->photo2Path);
    }

    void aReplacedSolarInstallationLeavesNoChildRowsAndNoFiles()
    {
        const auto source = s_->createInspection();
        const auto target = s_->createInspection();
        // Builds the same tree for both sides: an installation with one inverter, two photos, one
        // string measurement and one bonding row.
        auto installation = [&](std::int64_t inspection) {
            SolarInstallation si;
            si.inspectionId = inspection;
            si.location = QStringLiteral("Dak");
            const auto id = s_->insertSolarInstallation(si);
            SolarInverter inv;
            inv.solarInstallationId = id;
            inv.photoPath = photo(inspection);
            inv.typePlaatjePath = photo(inspection);
            SolarStringMeasurement string;
            string.solarInverterId = s_->insertSolarInverter(inv);
            s_->insertSolarStringMeasurement(string);
            SolarVereffening bond;
            bond.solarInstallationId = id;
            s_->insertSolarVereffening(bond);
            return id;
        };
        const auto from = installation(source);
        const auto replaced = installation(target);
        // Read before the copy, because the photo paths can no longer be looked up once the
        // inverter is deleted.
        const SolarInverter replacedInverter = s_->getSolarInverters(replaced).front();
        s_->copySolarInstallationsToInspection(source, target, {{from, A::replace}}, {{from, replaced}});

        // The replaced inverter's photos went with it; the copy shares the
        // source's type plate, which stays.
        QVERIFY(!QFileInfo::exists(*replacedInverter.photoPath));
        QVERIFY(!QFileInfo::exists(*replacedInverter.typePlaatjePath));
        QVERIFY(QFileInfo::exists(*s_->getSolarInverters(from).front().typePlaatjePath));
        QCOMPARE(test::unreferencedFiles(*s_, dirs_->documents()), QStringList());

        QVERIFY(!s_->getSolarInstallation(replaced));
        QCOMPARE(s_->getSolarInstallations(target).size(), 1u);
        // The source's rows and the copy's, nothing of the replaced one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM solar_inverters")), 2);
        // The id of the replaced inverter is not used here; looking for measurements whose
        // inverter no longer exists finds leftovers of any inverter.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM solar_string_measurements WHERE solar_inverter_id NOT IN "
                                      "(SELECT id FROM solar_inverters)")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM solar_vereffeningsrijen WHERE solar_installation_id = ?"),
                       {replaced}),
                 0);
    }

    void replaceWithinADuplicateKeepsTheSourcePhotos()
    {
        const Fixture f = fixture();
        const auto copy = s_->duplicateInspection(f.inspection, {});
        const auto copiedDefect = *s_->getDefects(copy).front().id;
        const QString shared = *s_->getDefect(f.defect)->photo1Path;
        // Establishes the risky starting point: the record about to be replaced and the source use
        // one and the same file.
        QCOMPARE(*s_->getDefect(copiedDefect)->photo1Path, shared);

        s_->copyDefectsToInspection(f.inspection, copy, {{f.defect, A::replace}}, {{f.defect, copiedDefect}});
        QVERIFY(!s_->getDefect(copiedDefect));
        // Deleting the replaced defect must spare the file, as the source defect still names it.
        QVERIFY(QFileInfo::exists(shared));
        const auto list = s_->getDefects(copy);
        QCOMPARE(list.size(), 1u);
        QVERIFY(QFileInfo::exists(*list.front().photo1Path));
        QCOMPARE(s_->getAllAnnotationsForDefect(*list.front().id).size(), 1u);
        // Copying a defect takes its annotation along but not its repair record, unlike
        // duplicating the inspection.
        QVERIFY(!s_->getHerstel(*list.front().id));
    }

    void aFailureMidwayKeepsTheFinishedCopiesAndTheReplacedRecord()
    {
        const auto source = s_->createInspection();
        const auto target = s_->createInspection();
        Defect d;
        d.inspectionId = target;
        d.description = QStringLiteral("doel");
        const auto existing = s_->insertDefect(d);
        d.inspectionId = source;
        DatabaseService::CopyActions actions;
        DatabaseService::ReplaceTargets replace;
        for (int i = 1; i <= 5; ++i) {
            d.description = QStringLiteral("d%1").arg(i);
            d.photo1Path = photo(source);
            const auto id = s_->insertDefect(d);
            // Only the third of five is a replace, so the failure comes after two finished copies
            // and before two that are still to come.
            if (i == 3) {
                actions[id] = A::replace;
                replace[id] = existing;
            }
        }
        // The condition lets d1 and d2 through and stops d3. It is created after the source rows,
        // whose own d3 could not be inserted otherwise.
        db().execute(QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON defects WHEN NEW.description = 'd3' "
                                    "BEGIN SELECT RAISE(ABORT, 'kapot'); END"));
        // Taken before the copy, so that the check at the end measures only what the copy added.
        const auto filesBefore = QDir(PhotoService::instance().photosDir(target)).entryList(QDir::Files).size();
        QVERIFY_THROWS_EXCEPTION(SqlException, s_->copyDefectsToInspection(source, target, actions, replace));
        QStringList names;
        for (const auto& x : s_->getDefects(target))
            names << x.description;
        // The first two copies stay, so the records are not all in one transaction. The replaced
        // one is still there, so its delete was undone with the failed insert, and d4 and d5 were
        // not reached.
        QCOMPARE(names, (QStringList{"doel", "d1", "d2"}));
        // One photo each for d1 and d2. A file left over from the failed d3 would make it three.
        QCOMPARE(QDir(PhotoService::instance().photosDir(target)).entryList(QDir::Files).size(), filesBefore + 2);
    }
};

DOVALEK_TEST_GUILESS_MAIN(DuplicateAndCopyTest)

} // namespace duplicate_and_copy_test_unit
#include "duplicate_and_copy_test.moc"
