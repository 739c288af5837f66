/*
 * Checks DatabaseService on lookups by key, on the next free position in a list and on the
 * rollback of a failed import. Each test gets a new database in its own temporary folders, set up
 * by init() and removed by cleanup(), so no rows carry over between tests. The helpers group() and
 * switchboard() insert the parent rows that the numbering tests need and return their ids.
 */
#include "app/db/database_service.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace workbook_operations_test_unit {

using namespace dovalek;

class WorkbookOperationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_, so it is also destroyed first if cleanup() did not run: the database
    // file lies inside the folders that dirs_ owns.
    std::unique_ptr<DatabaseService> s_;

    // Without a switchboard id the group belongs to the inspection itself, and the two kinds are
    // numbered apart.
    std::int64_t group(std::int64_t inspectionId, std::int64_t volgorde, std::optional<std::int64_t> switchboardId = {})
    {
        MeasurementGroup g;
        g.inspectionId = inspectionId;
        g.switchboardId = switchboardId;
        g.volgorde = volgorde;
        return s_->insertMeasurementGroup(g);
    }

    // Each call adds another switchboard, so an inline call yields one different from those made
    // before.
    std::int64_t switchboard(std::int64_t inspectionId)
    {
        Switchboard b;
        b.inspectionId = inspectionId;
        return s_->insertSwitchboard(b);
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        s_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }
    void cleanup()
    {
        // The service has to go before the folders, or its database file would be removed while
        // still in use.
        s_.reset();
        dirs_.reset();
    }

    // A key stored twice always finds the same (oldest) row; keys compare exactly.
    void findsTheOldestRowWithTheExactKey()
    {
        // Any row already stored with one of these keys would be older than those added below and
        // would be found in their place.
        s_->deleteAllStandardsEverywhere();
        s_->deleteAllRapportConstateringen();
        s_->deleteAllReportTemplates();
        const std::int64_t standard = s_->insertStandard(
            {std::nullopt, QStringLiteral("system"), QStringLiteral("TT"), QStringLiteral("a")});
        // Same key with another text: only the id tells which of the two rows a lookup returned.
        s_->insertStandard({std::nullopt, QStringLiteral("system"), QStringLiteral("TT"), QStringLiteral("b")});
        RapportConstatering entry;
        entry.groep = QStringLiteral("G");
        entry.beschrijving = QStringLiteral("Lamp");
        const std::int64_t constatering = s_->insertRapportConstatering(entry);
        s_->insertRapportConstatering(entry);
        ReportTemplate report;
        report.typeRapport = QStringLiteral("NEN");
        const std::int64_t templateId = s_->insertReportTemplate(report);
        s_->insertReportTemplate(report);

        QCOMPARE(s_->findStandard(QStringLiteral("system"), QStringLiteral("TT"))->id, standard);
        QCOMPARE(s_->findRapportConstatering(QStringLiteral("G"), QStringLiteral("Lamp"))->id, constatering);
        QCOMPARE(s_->findReportTemplateByType(QStringLiteral("NEN"))->id, templateId);

        // Case matters, and both parts of a two-part key have to match.
        QVERIFY(!s_->findStandard(QStringLiteral("system"), QStringLiteral("tt")));
        QVERIFY(!s_->findStandard(QStringLiteral("cable"), QStringLiteral("TT")));
        QVERIFY(!s_->findRapportConstatering(QString(), QStringLiteral("Lamp")));
        QVERIFY(!s_->findReportTemplateByType(QStringLiteral("nen")));
    }

    void nextGroupPositionCountsOnlyTheInspectionsOwnGroups()
    {
        const std::int64_t inspection = s_->createInspection();
        const std::int64_t other = s_->createInspection();
        QCOMPARE(s_->nextMeasurementGroupVolgorde(inspection), std::int64_t(0));
        group(inspection, 0);
        group(inspection, 4);
        group(inspection, 9, switchboard(inspection)); // a switchboard's group has its own numbering
        group(other, 7);
        // The next position is the highest own one plus 1, not the number of groups: 0 and 4 give
        // 5, where counting would give 2. The 9 on a switchboard and the 7 of the other inspection
        // play no part.
        QCOMPARE(s_->nextMeasurementGroupVolgorde(inspection), std::int64_t(5));
    }

    void nextPositionsOfASwitchboardsGroupsAndAGroupsReadings()
    {
        const std::int64_t inspection = s_->createInspection();
        const std::int64_t board = switchboard(inspection);
        QCOMPARE(s_->nextSwitchboardMeasurementGroupVolgorde(board), std::int64_t(0));
        group(inspection, 3, board);
        group(inspection, 6, switchboard(inspection));
        const std::int64_t own = group(inspection, 8);
        // Only the 3 on this board counts, giving 4. The 6 is on another board and the 8 on none.
        QCOMPARE(s_->nextSwitchboardMeasurementGroupVolgorde(board), std::int64_t(4));
        QCOMPARE(s_->nextMeasurementReadingVolgorde(own), std::int64_t(0));
        // Readings start at 2, so the highest plus 1 (4) differs from the count (2).
        for (std::int64_t volgorde : {2, 3}) {
            MeasurementReading r;
            r.groupId = own;
            r.volgorde = volgorde;
            s_->insertMeasurementReading(r);
        }
        // A higher position in another group must not push this group's next one to 21.
        MeasurementReading elsewhere;
        elsewhere.groupId = group(inspection, 9);
        elsewhere.volgorde = 20;
        s_->insertMeasurementReading(elsewhere);
        QCOMPARE(s_->nextMeasurementReadingVolgorde(own), std::int64_t(4));
    }

    void anImportThatFailsStoresNothing()
    {
        ReportTemplate report;
        report.typeRapport = QStringLiteral("EIGEN");
        report.rapporttitel = QStringLiteral("Oud");
        s_->insertReportTemplate(report);
        // Compared with a count taken here, not a fixed number, so templates that were already in
        // the database do not matter.
        const auto countBefore = s_->getReportTemplates().size();
        // The import changes one row and adds another before it throws, and the exception has to
        // come through to the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s_->runWorkbookImport([&] {
            const ReportTemplate stored = *s_->findReportTemplateByType(QStringLiteral("EIGEN"));
            ReportTemplate renamed = stored;
            renamed.rapporttitel = QStringLiteral("Nieuw");
            s_->saveChanges(stored, renamed);
            s_->insertReportTemplate(ReportTemplate{});
            throw std::runtime_error("midway");
        }));
        // The count shows that the insert was undone, the old title that the update was.
        QCOMPARE(s_->getReportTemplates().size(), countBefore);
        QCOMPARE(s_->findReportTemplateByType(QStringLiteral("EIGEN"))->rapporttitel, QStringLiteral("Oud"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(WorkbookOperationsTest)

} // namespace workbook_operations_test_unit
#include "workbook_operations_test.moc"
