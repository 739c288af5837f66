/*
 * Exercises the Excel export and import of the standard lists, in which an entry is identified by
 * its category and value and carries a display name. Tests put rows in the table directly, pass a
 * workbook through the service and compare the three counts and the table itself. Imported
 * workbooks are built from text notation, except in the round trip, which reads back what the
 * export wrote. Database and folders are new for every test and every data row, so the triggers
 * that force failures vanish with them.
 */
#include "app/db/database_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/utils/app_exception.h"
#include "app/workbooks/standards_export_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace standards_export_service_test_unit {

using namespace dovalek;

} // namespace standards_export_service_test_unit
Q_DECLARE_METATYPE(standards_export_service_test_unit::StandardsImportResult)
namespace standards_export_service_test_unit {

class StandardsExportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Comes after dirs_ so that the database closes before its folder is destroyed.
    std::unique_ptr<DatabaseService> db_;

    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }
    // Clears the rows a new database may start with; otherwise the counts and stored() would
    // include entries the test did not make.
    void freshDatabase(const QString& name)
    {
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + u'/' + name);
        sql().execute(QStringLiteral("DELETE FROM standards"));
    }
    void add(const QString& category, const QString& value, const QString& name)
    {
        sql().insert(QStringLiteral("standards"), Row{{QStringLiteral("category"), category},
                                                      {QStringLiteral("value"), value},
                                                      {QStringLiteral("display_name"), name}});
    }
    // "category:value=name" per row by id.
    QString stored()
    {
        QStringList out;
        for (const Row& r :
             sql().rawQuery(QStringLiteral("SELECT category, value, display_name FROM standards ORDER BY id")))
            out << std::get<QString>(r.value(u"category")) + u':' + std::get<QString>(r.value(u"value")) + u'='
                       + std::get<QString>(r.value(u"display_name"));
        return out.join(u',');
    }
    QString workbook(const QString& notation)
    {
        const QString path = dirs_->documents() + QStringLiteral("/standaarden.xlsx");
        // The second sheet holds a valid row for TT in category Stelsel. If it were read, "Oud"
        // would become "TT" or the counts would rise, so every rule case also checks that the
        // import stops at the first sheet.
        test::writeWorkbook(
            path, {{QStringLiteral("Eerste"), notation},
                   {QStringLiteral("Tweede"), QStringLiteral("Categorie|Weergavenaam|Waarde\nStelsel|TT|TT")}});
        return path;
    }
    // Selects every category for the export, by its English label.
    static QStringList englishLabels()
    {
        QStringList labels;
        for (const auto& c : StandardsExportService::categories())
            labels << c.english;
        return labels;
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

    void exportWritesOneSheetAndImportsIntoAFreshDatabase()
    {
        // Added first but expected last in the sheet: rows are grouped per category and do not
        // follow the ids. The table filled by the import takes over the sheet's order.
        add(QStringLiteral("location_a"), QStringLiteral("12"), QStringLiteral("Kelder"));
        add(QStringLiteral("system"), QStringLiteral("TN-S"), QStringLiteral("TN-S net"));
        add(QStringLiteral("system"), QStringLiteral("TT"), QStringLiteral("TT"));
        const QString before = stored();
        const QString path = StandardsExportService(*db_).generateExcel(englishLabels());
        QVERIFY(QRegularExpression(QStringLiteral("/exports/standaarden_\\d+\\.xlsx$")).match(path).hasMatch());

        const XlsxWorkbook book = XlsxReader::readFile(path);
        QCOMPARE(book.sheets.size(), std::size_t(1));
        QCOMPARE(book.sheets.front().name, QStringLiteral("Standaarden"));
        // The sheet carries English labels such as "Location A", while the table holds keys such
        // as location_a. The import has to translate them back for the comparison further down to
        // hold.
        QCOMPARE(
            test::notationOf(book.sheets.front().rows),
            QStringLiteral("Categorie|Weergavenaam|Waarde\nSystem|TN-S net|TN-S\nSystem|TT|TT\nLocation A|Kelder|12"));
        // "12" must be written as text although it looks like a number. This is the fourth row,
        // third column.
        QCOMPARE(book.sheets.front().rows[3][2].kind(), XlsxCell::Kind::Text);

        freshDatabase(QStringLiteral("b.db"));
        // The counts are added, updated and skipped. Importing the same file again finds all three
        // entries and adds none.
        QCOMPARE(StandardsExportService(*db_).importExcel(path), (StandardsImportResult{3, 0, 0}));
        QCOMPARE(StandardsExportService(*db_).importExcel(path), (StandardsImportResult{0, 3, 0}));
        QCOMPARE(stored(), QStringLiteral("system:TN-S=TN-S net,system:TT=TT,location_a:12=Kelder"));
        Q_UNUSED(before);
    }

    void importRules_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<StandardsImportResult>("result");
        QTest::addColumn<QString>("expected");
        // Ends in a comma so that cases can append new rows to it; those that expect no change cut
        // it off with chopped(1).
        const QString existing = QStringLiteral("system:TT=Oud,");
        // The three rows name their category by key, by a Dutch label in capitals with blanks
        // around it, and by an English label.
        QTest::newRow("keys, labels of both languages, any case")
            << "Categorie|Weergavenaam|Waarde\nlocation_a|A|1\n LOCATIE B |B|2\nCable type|C|3"
            << StandardsImportResult{3, 0, 0} << existing + "location_a:1=A,location_b:2=B,cable_type:3=C";
        // TT is updated. The row with a blank value is passed over without being counted,
        // "Onbekend" is counted as skipped, and IT is added with its value as name because the
        // name cell is empty.
        QTest::newRow("columns in any order, extra columns, blank and unknown rows")
            << "X|Waarde|Categorie| Weergavenaam \n|TT|Stelsel|Nieuw\n|   |Stelsel|leeg\n|5|Onbekend|x\n\n|IT|system|"
            << StandardsImportResult{1, 1, 1} << "system:TT=Nieuw,system:IT=IT";
        QTest::newRow("same value twice: added, then updated")
            << "Categorie|Weergavenaam|Waarde\nAarding|Eerst|E\nAarding|Daarna|E" << StandardsImportResult{1, 1, 0}
            << existing + "aarding:E=Daarna";
        // Neither the category nor the value column is found. Without a value the row is not even
        // counted as skipped, unlike in the next case, where values are present but the category
        // is missing.
        QTest::newRow("header in other case is not a header")
            << "categorie|Weergavenaam|waarde\nStelsel|x|y" << StandardsImportResult{0, 0, 0} << existing.chopped(1);
        QTest::newRow("no category column: every valued row skipped")
            << "Weergavenaam|Waarde\nx|1\ny|2" << StandardsImportResult{0, 0, 2} << existing.chopped(1);
        // TT keeps "Oud", whereas the new IT has no earlier name to keep and is stored as "IT=IT".
        QTest::newRow("no display name column keeps the stored name, new ones take the value")
            << "Categorie|Waarde\nStelsel|TT\nStelsel|IT" << StandardsImportResult{1, 1, 0}
            << existing + "system:IT=IT";
        QTest::newRow("values are trimmed before they are matched")
            << "Categorie|Weergavenaam|Waarde\nStelsel|x| TT " << StandardsImportResult{0, 1, 0} << "system:TT=x";
        QTest::newRow("empty first sheet, data in the second")
            << "" << StandardsImportResult{0, 0, 0} << existing.chopped(1);
    }
    void importRules()
    {
        QFETCH(QString, sheet);
        QFETCH(StandardsImportResult, result);
        QFETCH(QString, expected);
        add(QStringLiteral("system"), QStringLiteral("TT"), QStringLiteral("Oud"));
        QCOMPARE(StandardsExportService(*db_).importExcel(workbook(sheet)), result);
        QCOMPARE(stored(), expected);
    }

    void refusedFilesAndFailuresStoreNothing()
    {
        add(QStringLiteral("system"), QStringLiteral("TT"), QStringLiteral("Oud"));
        // The first row would rename TT, and the second trips the trigger. "Oud" can therefore
        // come back only if that update is rolled back.
        const QString path = workbook(
            QStringLiteral("Categorie|Weergavenaam|Waarde\nStelsel|Nieuw|TT\nStelsel|x|FAIL\nStelsel|y|Z"));
        sql().execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON standards WHEN NEW.value = 'FAIL' "
                                     "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY_THROWS_EXCEPTION(SqlException, StandardsExportService(*db_).importExcel(path));
        QCOMPARE(stored(), QStringLiteral("system:TT=Oud"));

        const QString renamed = dirs_->documents() + QStringLiteral("/standaarden.xls");
        // The copy has the same bytes as the workbook above, which leaves the extension as the
        // difference.
        QFile::copy(path, renamed);
        QVERIFY_THROWS_EXCEPTION(AppException, StandardsExportService(*db_).importExcel(renamed));
        // Here the name is acceptable and the content is not, so the refusal has to come from
        // reading the file. It is closed first so that the text is on disk when the import opens
        // it.
        QFile garbage(dirs_->documents() + QStringLiteral("/kapot.XLSX"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("a letter saved under a workbook's name");
        garbage.close();
        try {
            StandardsExportService(*db_).importExcel(garbage.fileName());
            // Without this line an import that accepted the file would pass unnoticed, because the
            // check sits in the catch block.
            QFAIL("no failure");
        } catch (const AppException& e) {
            QCOMPARE(e.message(), XlsxReader::notAWorkbookMessage());
        }
        QCOMPARE(stored(), QStringLiteral("system:TT=Oud"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(StandardsExportServiceTest)

} // namespace standards_export_service_test_unit
#include "standards_export_service_test.moc"
