/*
 * Tests copying sections (switchboards, solar installations and defects) from one inspection to
 * another in a real temporary database. The flow under test is findDuplicates, then an action
 * chosen for each entry, then execute, which returns what it has dealt with and an error if it
 * stopped. That returned list can be passed to a later execute so that a failed run is continued
 * instead of repeated. Further tests cover the counts, the closing message and the labels shown
 * for records. The small add helpers fill only the fields that matter for matching, and init gives
 * each test or data row an empty database.
 */
#include "app/services/section_copy_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace section_copy_service_test_unit {

using namespace dovalek;

using Service = SectionCopyService;
using Section = Service::Section;
using Entry = Service::DuplicateEntry;
using A = DuplicateCopyAction;

} // namespace section_copy_service_test_unit
// Q_DECLARE_METATYPE must stand in the global namespace, so the test's namespace is closed around
// it and opened again. QTest needs the declaration to carry this type in a data column.
Q_DECLARE_METATYPE(section_copy_service_test_unit::Service::Sections)
namespace section_copy_service_test_unit {
} // namespace section_copy_service_test_unit
Q_DECLARE_METATYPE(section_copy_service_test_unit::DuplicateCopyAction)
namespace section_copy_service_test_unit {

class SectionCopyServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_ so that it is destroyed first, because its file lies inside those
    // directories.
    std::unique_ptr<DatabaseService> db_;

    std::int64_t addSwitchboard(std::int64_t inspection, const QString& name, const QString& location)
    {
        Switchboard s;
        s.inspectionId = inspection;
        s.name = name;
        s.location = location;
        return db_->insertSwitchboard(s);
    }
    std::int64_t addSolar(std::int64_t inspection, const QString& location, const QString& sublocation)
    {
        SolarInstallation s;
        s.inspectionId = inspection;
        s.location = location;
        s.panelSublocation = sublocation;
        return db_->insertSolarInstallation(s);
    }
    // The location is the same for each defect, so tests tell defects apart by code and
    // description only.
    std::int64_t addDefect(std::int64_t inspection, const QString& code, const QString& description)
    {
        Defect d;
        d.inspectionId = inspection;
        d.naamCode = code;
        d.location = QStringLiteral("Kelder");
        d.description = description;
        return db_->insertDefect(d);
    }
    // Makes SQLite abort the insert of a defect with exactly this description and report "kapot".
    // The text goes straight into the SQL, so it must not contain a single quote. The trigger
    // stays active until it is dropped.
    void failInsertsOf(const QString& description)
    {
        DatabaseServiceTestAccess::database(*db_).execute(
            QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON defects WHEN NEW.description = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'kapot'); END")
                .arg(description));
    }
    // Lists the descriptions with " *" behind marked defects. Sorting makes the result independent
    // of the order in which rows were inserted.
    QStringList defectsOf(std::int64_t inspection)
    {
        QStringList list;
        for (const Defect& d : db_->getDefects(inspection))
            list << d.description + (d.isGemarkeerd ? QStringLiteral(" *") : QString());
        list.sort();
        return list;
    }
    // Turns each entry into one line of kind, source label and target label, so that a whole
    // result can be compared at once. The order of the entries is kept, as it is part of what is
    // tested.
    static QStringList described(const std::vector<Entry>& entries)
    {
        QStringList list;
        for (const Entry& e : entries)
            list << Service::sectionKind(e.section) + QStringLiteral(": ") + e.sourceLabel + QStringLiteral(" = ")
                        + e.targetLabel;
        return list;
    }

private Q_SLOTS:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }
    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    void duplicatesPerChosenSection_data()
    {
        QTest::addColumn<Service::Sections>("sections");
        QTest::addColumn<QStringList>("found");
        const QStringList boards{"Verdeler: HV1 (Kelder) = HV1 (Kelder)", "Verdeler: hv1 (KELDER) = HV1 (Kelder)"};
        const QStringList solar{"Zonnestroom-installatie: Dak - Zuid = dak - zuid "};
        const QStringList defects{"Constatering: C1 (Kelder) = c1 (Kelder)"};
        // The sections are named here in reverse, yet the result must list switchboards, then
        // solar, then defects.
        QTest::newRow("all, in section order")
            << Service::Sections{Section::Defects, Section::Solar, Section::Switchboards} << boards + solar + defects;
        QTest::newRow("switchboards") << Service::Sections{Section::Switchboards} << boards;
        QTest::newRow("solar and defects") << Service::Sections{Section::Solar, Section::Defects} << solar + defects;
        QTest::newRow("none") << Service::Sections{} << QStringList{};
    }
    void duplicatesPerChosenSection()
    {
        QFETCH(Service::Sections, sections);
        QFETCH(QStringList, found);
        const std::int64_t source = db_->createInspection();
        const std::int64_t target = db_->createInspection();
        const std::int64_t other = db_->createInspection();
        // Both source boards match the first target board only: each takes its first match.
        const std::int64_t a = addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        const std::int64_t b = addSwitchboard(source, QStringLiteral("hv1"), QStringLiteral("KELDER"));
        addSwitchboard(source, QStringLiteral("OV2"), QStringLiteral("Zolder"));
        const std::int64_t first = addSwitchboard(target, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        // This board matches as well, since case and surrounding blanks are ignored. It is here to
        // show that both source boards point to the earlier match and not to this one.
        addSwitchboard(target, QStringLiteral("hv1 "), QStringLiteral("kelder"));
        addSolar(source, QStringLiteral("Dak"), QStringLiteral("Zuid"));
        // Shares its location with the target installation but not the sublocation, so it must not
        // be reported.
        addSolar(source, QStringLiteral("Dak"), QStringLiteral("Noord"));
        addSolar(target, QStringLiteral("dak"), QStringLiteral("zuid "));
        addDefect(source, QStringLiteral("C1"), QStringLiteral("Geen aarding"));
        addDefect(target, QStringLiteral("c1"), QStringLiteral("geen aarding "));
        // Code and location equal those of the target defect but the description differs, so this
        // is no duplicate.
        addDefect(source, QStringLiteral("C1"), QStringLiteral("Andere omschrijving"));
        // Records of a third inspection never count.
        addSwitchboard(other, QStringLiteral("OV2"), QStringLiteral("Zolder"));

        Service service(*db_);
        const std::vector<Entry> entries = service.findDuplicates(source, target, sections);
        QCOMPARE(described(entries), found);
        for (const Entry& e : entries)
            QCOMPARE(e.action, A::skip);
        // Switchboard entries come first when that section is chosen. Without it, entries[0] would
        // belong to another section or not exist.
        if (sections.count(Section::Switchboards)) {
            QCOMPARE(entries[0].sourceId, a);
            QCOMPARE(entries[0].targetId, first);
            QCOMPARE(entries[1].sourceId, b);
            QCOMPARE(entries[1].targetId, first);
        }
    }

    void countsPerSection()
    {
        const std::int64_t id = db_->createInspection();
        addSwitchboard(id, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        addSwitchboard(id, QStringLiteral("HV2"), QStringLiteral("Kelder"));
        addDefect(id, QStringLiteral("C1"), QStringLiteral("Los"));
        Service service(*db_);
        const Service::Counts counts = service.counts(id);
        QCOMPARE(counts.of(Section::Switchboards), std::int64_t(2));
        QCOMPARE(counts.of(Section::Solar), std::int64_t(0));
        QCOMPARE(counts.of(Section::Defects), std::int64_t(1));
        QCOMPARE(service.counts(db_->createInspection()).of(Section::Defects), std::int64_t(0));
    }

    // Each row gives an action, the defects expected in the target afterwards and whether the old
    // target defect survives.
    void executeFollowsTheActionOfEachDuplicate_data()
    {
        QTest::addColumn<DuplicateCopyAction>("action");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<bool>("oldKept");
        // "bestaand" is in the target already; "nieuw" has no duplicate and is always copied unmarked.
        QTest::newRow("skip") << A::skip << QStringList{"bestaand", "nieuw"} << true;
        QTest::newRow("copy marked") << A::copyMarked << QStringList{"bestaand", "bestaand *", "nieuw"} << true;
        QTest::newRow("copy unmarked") << A::copyUnmarked << QStringList{"bestaand", "bestaand", "nieuw"} << true;
        // The descriptions look the same as after skip. Only oldKept tells them apart: the old row
        // is gone and a copy stands in its place.
        QTest::newRow("replace") << A::replace << QStringList{"bestaand", "nieuw"} << false;
    }
    void executeFollowsTheActionOfEachDuplicate()
    {
        QFETCH(DuplicateCopyAction, action);
        QFETCH(QStringList, target);
        QFETCH(bool, oldKept);
        const std::int64_t source = db_->createInspection();
        const std::int64_t targetId = db_->createInspection();
        const std::int64_t old = addDefect(targetId, QStringLiteral("C1"), QStringLiteral("bestaand"));
        const std::int64_t duplicate = addDefect(source, QStringLiteral("C1"), QStringLiteral("bestaand"));
        const std::int64_t fresh = addDefect(source, QStringLiteral("C2"), QStringLiteral("nieuw"));
        // A switchboard in a section that is not chosen; the last check expects none in the
        // target.
        addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        // Numbers are frozen in the source before copying, so the loop below can check that copies
        // arrive without a defectNumber.
        db_->freezeDefectNumbers(source);

        Service service(*db_);
        std::vector<Entry> entries = service.findDuplicates(source, targetId, {Section::Defects});
        QCOMPARE(entries.size(), std::size_t(1));
        entries[0].action = action;
        const Service::Outcome outcome = service.execute(source, targetId, {Section::Defects}, entries);

        QCOMPARE(outcome.error, std::nullopt);
        // The duplicate is listed for skip too, although nothing was inserted for it. The list
        // thus holds the source records that have been dealt with, not just those written.
        QCOMPARE(outcome.copied, (Service::Copied{{Section::Defects, duplicate}, {Section::Defects, fresh}}));
        QCOMPARE(defectsOf(targetId), target);
        QCOMPARE(db_->getDefect(old).has_value(), oldKept);
        for (const Defect& d : db_->getDefects(targetId))
            QVERIFY(d.id == old || !d.defectNumber);
        // A section that was not chosen stays out.
        QCOMPARE(db_->countSwitchboards(targetId), std::int64_t(0));
    }

    // Copying is not all or nothing: records written before a failure stay, and the returned list
    // is what keeps the next run from writing them again.
    void aSecondRunAfterAFailureCopiesOnlyTheRest()
    {
        const std::int64_t source = db_->createInspection();
        const std::int64_t target = db_->createInspection();
        const std::int64_t board = addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        std::vector<std::int64_t> defects;
        for (const char* d : {"d1", "d2", "d3", "d4"})
            defects.push_back(addDefect(source, QStringLiteral("C1"), QString::fromLatin1(d)));
        // With the third of four defects refused, the board, d1 and d2 are copied, while d3 and d4
        // remain.
        failInsertsOf(QStringLiteral("d3"));

        Service service(*db_);
        const Service::Sections all{Section::Switchboards, Section::Defects};
        const Service::Outcome failed = service.execute(source, target, all, {});
        QVERIFY(failed.error);
        // The database's own message must reach the caller inside the error text.
        QVERIFY2(failed.error->contains(QLatin1String("kapot")), qPrintable(*failed.error));
        QCOMPARE(failed.copied,
                 (Service::Copied{
                     {Section::Switchboards, board}, {Section::Defects, defects[0]}, {Section::Defects, defects[1]}}));
        QCOMPARE(defectsOf(target), (QStringList{"d1", "d2"}));

        DatabaseServiceTestAccess::database(*db_).execute(QStringLiteral("DROP TRIGGER fail"));
        // Passing failed.copied is essential here. No duplicate entries are given, so without it
        // nothing would tell the service that the board, d1 and d2 are already in the target.
        const Service::Outcome done = service.execute(source, target, all, {}, failed.copied);
        QCOMPARE(done.error, std::nullopt);
        // The new list includes the earlier records: three from the first run and two from this
        // one. It can therefore replace the old list instead of being added to it.
        QCOMPARE(done.copied.size(), std::size_t(5));
        QCOMPARE(defectsOf(target), (QStringList{"d1", "d2", "d3", "d4"}));
        QCOMPARE(db_->countSwitchboards(target), std::int64_t(1));
    }

    void summary_data()
    {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QString>("summary");
        // The actions travel through the data table as integers, since the column is a QList<int>,
        // and are cast back when the entries are built.
        const int skip = int(A::skip), marked = int(A::copyMarked), unmarked = int(A::copyUnmarked),
                  replace = int(A::replace);
        QTest::newRow("no duplicates") << QList<int>{} << "Onderdelen overgenomen";
        QTest::newRow("three skipped") << QList<int>{skip, skip, skip} << "Onderdelen overgenomen (3 overgeslagen)";
        QTest::newRow("unmarked is not counted") << QList<int>{unmarked, unmarked} << "Onderdelen overgenomen";
        // Of the five actions two are marked, one is replace and one is skip; the unmarked copy is
        // left out. The message has its own fixed order, whatever the order of the entries.
        QTest::newRow("all kinds in order") << QList<int>{skip, replace, marked, unmarked, marked}
                                            << "Onderdelen overgenomen (2 gemarkeerd, 1 vervangen, 1 overgeslagen)";
    }
    void summary()
    {
        QFETCH(QList<int>, actions);
        QFETCH(QString, summary);
        std::vector<Entry> entries;
        // Only the action of each entry varies; the ids 1 and 2 and the empty labels are filler.
        for (int a : actions)
            entries.push_back({Section::Defects, 1, 2, {}, {}, DuplicateCopyAction(a)});
        QCOMPARE(Service::summaryMessage(entries), summary);
    }

    // Each label is first checked with fields missing and then with them filled in, so separators
    // and brackets must appear only when there is something to separate.
    void labels()
    {
        Switchboard s;
        s.location = QStringLiteral("Kelder");
        s.locationA = QStringLiteral("Ruimte 2");
        // Without a name the location stands alone, without brackets. Once the name is set, the
        // location moves into brackets behind it.
        QCOMPARE(Service::switchboardLabel(s), QStringLiteral("Kelder Ruimte 2"));
        s.name = QStringLiteral("HV1");
        QCOMPARE(Service::switchboardLabel(s), QStringLiteral("HV1 (Kelder Ruimte 2)"));
        SolarInstallation p;
        p.location = QStringLiteral("Dak");
        QCOMPARE(Service::solarLabel(p), QStringLiteral("Dak"));
        p.panelSublocation = QStringLiteral("Zuid");
        QCOMPARE(Service::solarLabel(p), QStringLiteral("Dak - Zuid"));
        Defect d;
        d.location = QStringLiteral("Kelder");
        QCOMPARE(Service::defectLabel(d), QStringLiteral("Kelder"));
        d.naamCode = QStringLiteral("C1");
        QCOMPARE(Service::defectLabel(d), QStringLiteral("C1 (Kelder)"));
        Service::CopySource source;
        source.id = 9;
        // The id serves as the label while no descriptive field is filled, and it drops out once
        // there are any.
        QCOMPARE(Service::sourceLabel(source), QStringLiteral("Inspectie #9"));
        source.projectNumber = QStringLiteral("P1");
        source.addressName = QStringLiteral("Stadhuis");
        source.title = QStringLiteral("Keuring");
        QCOMPARE(Service::sourceLabel(source), QStringLiteral("P1 · Stadhuis · Keuring"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(SectionCopyServiceTest)

} // namespace section_copy_service_test_unit
#include "section_copy_service_test.moc"
