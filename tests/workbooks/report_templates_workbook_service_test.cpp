/*
 * Checks that report texts survive a trip through an Excel workbook and that an import matches
 * rows on their report type. The round trip exports the templates a new database is seeded with,
 * imports them into an emptied one and compares the records field by field. The rule cases start
 * from one known row and import a small sheet written in text notation. All of them work on a
 * database in temporary folders that is replaced for every test.
 */
#include "app/db/database_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/workbooks/report_templates_workbook_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QRegularExpression>
#include <QTest>

namespace report_templates_workbook_service_test_unit {

using namespace dovalek;

} // namespace report_templates_workbook_service_test_unit
// Stands outside the namespace because the macro specialises a Qt template at global scope; QFETCH
// needs the type registered.
Q_DECLARE_METATYPE(report_templates_workbook_service_test_unit::ReportTemplatesImportResult)
namespace report_templates_workbook_service_test_unit {

class ReportTemplatesWorkbookServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Destroyed before dirs_, in reverse order of declaration, because its file lies in that
    // folder.
    std::unique_ptr<DatabaseService> db_;

    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }
    // The schema step comes first because it creates the table that the DELETE and the tests use.
    // Built-in templates are removed by default, so that counts and stored rows come from the test
    // alone.
    void freshDatabase(const QString& name, bool keepSeeds = false)
    {
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + u'/' + name);
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(*db_);
        if (!keepSeeds)
            sql().execute(QStringLiteral("DELETE FROM report_templates"));
    }
    std::vector<ReportTemplate> templates()
    {
        std::vector<ReportTemplate> list;
        // Sorted by title because ids may differ between two databases; the id merely settles
        // equal titles. The round trip compares two of these lists by position.
        for (const Row& r :
             sql().query(QStringLiteral("report_templates"), {.orderBy = QStringLiteral("rapporttitel, id")}))
            list.push_back(ReportTemplate::fromMap(r));
        return list;
    }
    void add(const QString& type, const QString& titel, const QString& inleiding)
    {
        ReportTemplate t;
        t.typeRapport = type;
        t.rapporttitel = titel;
        t.inleiding = inleiding;
        // A fixed text that the rule cases can recognise: it stays when a sheet lacks the column
        // and disappears when the cell is there but empty.
        t.elektrischMaterieelGetoetst = QStringLiteral("NEN 1010");
        Row values = t.toMap();
        // Without an id in the row the database assigns one itself.
        values.remove(u"id");
        sql().insert(QStringLiteral("report_templates"), values);
    }
    // "type:titel:inleiding:getoetst" per row by id.
    QString stored()
    {
        QStringList out;
        for (const Row& r :
             sql().rawQuery(QStringLiteral("SELECT type_rapport || ':' || rapporttitel || ':' || inleiding || ':' "
                                           "|| elektrisch_materieel_getoetst AS t FROM report_templates ORDER BY id")))
            out << std::get<QString>(r.value(u"t"));
        return out.join(u' ');
    }
    QString workbook(const QString& notation)
    {
        const QString path = dirs_->documents() + QStringLiteral("/teksten.xlsx");
        // The sheet name differs from the exported "Rapport teksten", so these imports also show
        // that the name does not matter.
        test::writeWorkbook(path, {{QStringLiteral("Iets"), notation}});
        return path;
    }

private Q_SLOTS:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        freshDatabase(QStringLiteral("a.db"));
    }
    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    void roundTripOfTheBuiltInTemplates()
    {
        freshDatabase(QStringLiteral("seeded.db"), true);
        std::vector<ReportTemplate> before = templates();
        // Guards the comparison at the end, which would pass without checking anything if no
        // templates were seeded.
        QVERIFY(before.size() >= 2);
        const QString path = ReportTemplatesWorkbookService::generateExcel(before);
        QVERIFY(QRegularExpression(QStringLiteral("/exports/rapport_teksten_\\d+\\.xlsx$")).match(path).hasMatch());
        const XlsxWorkbook book = XlsxReader::readFile(path);
        QCOMPARE(book.sheets.size(), std::size_t(1));
        QCOMPARE(book.sheets.front().name, QStringLiteral("Rapport teksten"));
        const auto& header = book.sheets.front().rows.front();
        QCOMPARE(header.size(), std::size_t(25));
        // Indexes count from zero, so this is the 23rd of the 25 columns. The rule cases use the
        // same heading text.
        QCOMPARE(header[22].toText(), QStringLiteral("Het elektrisch materieel is getoets aan"));
        QCOMPARE(header[23].toText(), QStringLiteral("Toelichting"));

        freshDatabase(QStringLiteral("fresh.db"));
        // Every template must count as added here, which holds as long as no two built-in ones
        // share a type; a second would count as an update. The repeat then turns the same number
        // into updates.
        QCOMPARE(ReportTemplatesWorkbookService(*db_).importExcel(path),
                 (ReportTemplatesImportResult{int(before.size()), 0}));
        QCOMPARE(ReportTemplatesWorkbookService(*db_).importExcel(path),
                 (ReportTemplatesImportResult{0, int(before.size())}));
        std::vector<ReportTemplate> after = templates();
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Ids are dropped since the new database gives its own. Trimming is applied to the
            // expected side alone, so stray blanks in the imported record would still show as a
            // difference.
            Row a = after[i].toMap();
            Row b = before[i].toMap();
            a.remove(u"id");
            b.remove(u"id");
            // Cells are trimmed on reading.
            for (const auto& [column, value] : b.entries())
                if (const auto* text = std::get_if<QString>(&value))
                    b.set(column, text->trimmed());
            QCOMPARE(a, b);
        }
    }

    void importRules_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<ReportTemplatesImportResult>("result");
        QTest::addColumn<QString>("expected");
        const QString h = QStringLiteral(
            "TypeRapport|Rapporttitel|Inleiding|Het elektrisch materieel is getoets aan\n");
        // "~ZOK" updates the existing row, "~zok" differs in case and is added, and the last
        // "~ZOK" updates again: 1 added, 2 updated. The later row wins, and its empty last cell
        // clears "NEN 1010".
        QTest::newRow("type compared exactly; two rows of one type both count")
            << h + "~ZOK|Nieuw|In|E\n~zok|Klein|x|y\n~ZOK|Laatst|L|" << ReportTemplatesImportResult{1, 2}
            << "~ZOK:Laatst:L: ~zok:Klein:x:y";
        // The heading matches despite the blanks around it. "Zonder" has no type and is not
        // counted; "Anders" changes the title and leaves "oud" and "NEN 1010" alone.
        QTest::newRow("empty type skipped; missing column keeps the stored text")
            << "Rapporttitel| TypeRapport \nZonder|\nAnders|~ZOK" << ReportTemplatesImportResult{0, 1}
            << "~ZOK:Anders:oud:NEN 1010";
        QTest::newRow("no type column imports nothing")
            << "Rapporttitel\nX" << ReportTemplatesImportResult{0, 0} << "~ZOK:Titel:oud:NEN 1010";
    }
    void importRules()
    {
        QFETCH(QString, sheet);
        QFETCH(ReportTemplatesImportResult, result);
        QFETCH(QString, expected);
        // Row on which the expected texts of the data function are based; change both together.
        add(QStringLiteral("~ZOK"), QStringLiteral("Titel"), QStringLiteral("oud"));
        QCOMPARE(ReportTemplatesWorkbookService(*db_).importExcel(workbook(sheet)), result);
        QCOMPARE(stored(), expected);
    }

    void failureMidwayStoresNothing()
    {
        add(QStringLiteral("~ZOK"), QStringLiteral("Titel"), QStringLiteral("oud"));
        sql().execute(
            QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON report_templates WHEN NEW.type_rapport = 'FAIL' "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        // By the time FAIL is reached, one row has been updated and one inserted. Both must be
        // undone, so the check covers a rollback of either kind of change.
        QVERIFY_THROWS_EXCEPTION(SqlException, ReportTemplatesWorkbookService(*db_).importExcel(workbook(QStringLiteral(
                                                   "TypeRapport|Rapporttitel\n~ZOK|Nieuw\nNIEUW|x\nFAIL|y"))));
        QCOMPARE(stored(), QStringLiteral("~ZOK:Titel:oud:NEN 1010"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(ReportTemplatesWorkbookServiceTest)

} // namespace report_templates_workbook_service_test_unit
#include "report_templates_workbook_service_test.moc"
