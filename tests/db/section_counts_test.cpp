/*
 * Checks the section counts against the sizes of the lists that the getters return for the same
 * inspection. inspectionWith fills an inspection to given sizes, countedByGets turns the lists
 * into the expected InspectionCounts, and compareCounts holds two sets together field by field.
 * The combined count and the single counts must both meet that one expectation. The other tests
 * cover the exact match of a classification and a count on a file that lacks the table.
 */
#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace section_counts_test_unit {

using namespace dovalek;

namespace {

struct Sizes {
    int switchboards, solar, noodverlichting;
    QStringList classifications; // one defect each
};

} // namespace

class SectionCountsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<DatabaseService> s_;

    std::int64_t inspectionWith(const Sizes& sizes)
    {
        const std::int64_t id = s_->createInspection();
        for (int i = 0; i < sizes.switchboards; ++i) {
            Switchboard r;
            r.inspectionId = id;
            s_->insertSwitchboard(r);
        }
        for (int i = 0; i < sizes.solar; ++i) {
            SolarInstallation r;
            r.inspectionId = id;
            s_->insertSolarInstallation(r);
        }
        for (int i = 0; i < sizes.noodverlichting; ++i) {
            NoodverlichtingInstallation r;
            r.inspectionId = id;
            s_->insertNoodverlichtingInstallation(r);
        }
        for (const QString& classification : sizes.classifications) {
            Defect r;
            r.inspectionId = id;
            r.classification = classification;
            s_->insertDefect(r);
        }
        return id;
    }

    // The counts as the gets see them.
    InspectionCounts countedByGets(std::int64_t id)
    {
        InspectionCounts c;
        c.switchboards = std::int64_t(s_->getSwitchboards(id).size());
        c.solar = std::int64_t(s_->getSolarInstallations(id).size());
        c.noodverlichting = std::int64_t(s_->getNoodverlichtingInstallations(id).size());
        const std::vector<Defect> defects = s_->getDefects(id);
        c.defects = std::int64_t(defects.size());
        c.redDefects = std::count_if(defects.begin(), defects.end(),
                                     [](const Defect& d) { return d.classification == QLatin1String("Rd"); });
        return c;
    }

    // A failing QCOMPARE returns from this function alone: the failure is recorded, but the
    // calling test goes on to its next comparison.
    static void compareCounts(const InspectionCounts& actual, const InspectionCounts& expected)
    {
        QCOMPARE(actual.switchboards, expected.switchboards);
        QCOMPARE(actual.solar, expected.solar);
        QCOMPARE(actual.noodverlichting, expected.noodverlichting);
        QCOMPARE(actual.defects, expected.defects);
        QCOMPARE(actual.redDefects, expected.redDefects);
    }

private Q_SLOTS:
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

    void countsMatchTheGetsPerInspection()
    {
        // Two filled inspections of different sizes make a missing filter visible: a count over
        // the whole table would give 3 switchboards, where a has 2 and b has 1.
        const std::int64_t a = inspectionWith({2, 3, 1, {"Rd", "Or", "Rd", "Ge"}});
        const std::int64_t b = inspectionWith({1, 0, 2, {"Rd"}});
        const std::int64_t empty = s_->createInspection();

        for (const std::int64_t id : {a, b, empty}) {
            const InspectionCounts expected = countedByGets(id);
            compareCounts(s_->countInspectionSections(id), expected);
            InspectionCounts single;
            single.switchboards = s_->countSwitchboards(id);
            single.solar = s_->countSolarInstallations(id);
            single.noodverlichting = s_->countNoodverlichtingInstallations(id);
            single.defects = s_->countDefects(id);
            single.redDefects = s_->countDefectsWithClassification(id, QStringLiteral("Rd"));
            compareCounts(single, expected);
        }
        // Fixed numbers, in case getters and counts are wrong in the same way: 2 switchboards, 3
        // solar installations, 1 fitting and 4 defects, of which 2 are Rd.
        compareCounts(s_->countInspectionSections(a), {2, 3, 1, 4, 2});
        compareCounts(s_->countInspectionSections(empty), {});
        // empty was created last, so empty + 1 belongs to no inspection; that must give zeros and
        // not an exception.
        compareCounts(s_->countInspectionSections(empty + 1), {});
    }

    void classificationMatchesExactly()
    {
        // Four defects but one match for Rd: neither the lower-case rd nor the Rd with a trailing
        // space may count. Bl occurs nowhere and gives 0.
        const std::int64_t id = inspectionWith({0, 0, 0, {"Rd", "rd", "Rd ", "Or"}});
        QCOMPARE(s_->countDefectsWithClassification(id, QStringLiteral("Rd")), std::int64_t(1));
        QCOMPARE(s_->countDefectsWithClassification(id, QStringLiteral("Or")), std::int64_t(1));
        QCOMPARE(s_->countDefectsWithClassification(id, QStringLiteral("Bl")), std::int64_t(0));
    }

    // The emergency-lighting table comes from its guard (a new file does not
    // have it); a count that skipped the guard would fail where the get succeeds.
    void countsRunTheGuardOfTheirGet()
    {
        // Makes sure the table is absent, whatever the constructor did.
        DatabaseServiceTestAccess::database(*s_).execute(
            QStringLiteral("DROP TABLE IF EXISTS noodverlichting_installations"));
        const std::int64_t id = s_->createInspection();
        // Starts at -1, so the 0 expected below has to come from the call.
        std::int64_t fittings = -1;
        QVERIFY_THROWS_NO_EXCEPTION(fittings = s_->countNoodverlichtingInstallations(id));
        QCOMPARE(fittings, std::int64_t(0));
        QCOMPARE(s_->countInspectionSections(id).noodverlichting, std::int64_t(0));
    }
};

DOVALEK_TEST_GUILESS_MAIN(SectionCountsTest)

} // namespace section_counts_test_unit
#include "section_counts_test.moc"
