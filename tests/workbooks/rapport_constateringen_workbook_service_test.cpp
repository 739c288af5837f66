/*
 * Drives the Excel export and import of report findings against a real database in temporary app
 * folders. A test fills the table through direct SQL or an import, runs the service, then compares
 * the returned counts, the sheet content and the stored rows with literal text. Small sheets are
 * written in a text notation where a bar parts cells and a newline parts rows. The tests share the
 * open database and its folders, which are rebuilt before a test and torn down after it, so rows
 * and triggers do not carry over.
 */
#include "app/db/database_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"
#include "app/workbooks/rapport_constateringen_workbook_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace rapport_constateringen_workbook_service_test_unit {

using namespace dovalek;

// The cells of the package's first sheet, each as its reference and whether
// its style is the text format ("@", number format 49), read from the parts.
QMap<QString, bool> textFormattedCells(const QString& path)
{
    // A cell does not name its number format; it holds an index into the cellXfs list of the
    // styles part. The first loop therefore builds that list in document order, and the second
    // looks each cell up in it.
    const ZipArchive zip = ZipArchive::fromFile(path);
    QList<bool> styleIsText;
    QXmlStreamReader styles(zip.read(QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        const QXmlStreamReader::TokenType token = styles.readNext();
        // The flag goes up at the start tag of cellXfs and down at its end tag. Without it the xf
        // elements of cellStyleXfs, which share the name, would be counted too and shift the
        // indexes.
        if (styles.name() == u"cellXfs")
            inCellXfs = token == QXmlStreamReader::StartElement;
        else if (inCellXfs && token == QXmlStreamReader::StartElement && styles.name() == u"xf")
            styleIsText << (styles.attributes().value(QStringLiteral("numFmtId")) == u"49");
    }
    QMap<QString, bool> cells;
    QXmlStreamReader sheet(zip.read(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        if (sheet.readNext() == QXmlStreamReader::StartElement && sheet.name() == u"c") {
            // A cell without the s attribute yields 0 here, which is also the index the format
            // prescribes as the default.
            const int style = sheet.attributes().value(QStringLiteral("s")).toInt();
            // An index past the end of the list counts as not text instead of reading outside it.
            cells.insert(sheet.attributes().value(QStringLiteral("r")).toString(),
                         style < styleIsText.size() && styleIsText[style]);
        }
    }
    return cells;
}

} // namespace rapport_constateringen_workbook_service_test_unit
// The macro specialises a Qt template and has to stand at global scope, so the namespace is closed
// and reopened around it. The data-driven test needs it to carry the import result as a column.
Q_DECLARE_METATYPE(rapport_constateringen_workbook_service_test_unit::RapportConstateringenImportResult)
namespace rapport_constateringen_workbook_service_test_unit {

class RapportConstateringenWorkbookServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_ so that it is destroyed first: the database file lives in that folder.
    std::unique_ptr<DatabaseService> db_;

    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }
    // The new service is opened before the assignment destroys the old one, so within one test a
    // different name gives a separate, empty file.
    void freshDatabase(const QString& name)
    {
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + u'/' + name);
        // Runs the table's schema guard.
        RapportConstateringenWorkbookService(*db_).importExcel(emptyWorkbook());
    }
    // One sheet without any cells: enough for a valid import that adds no rows.
    QString emptyWorkbook()
    {
        const QString path = dirs_->documents() + QStringLiteral("/leeg.xlsx");
        test::writeWorkbook(path, {{QStringLiteral("Leeg"), QString()}});
        return path;
    }
    // Norm and toelichting are fixed to N and T, which is why untouched rows end in ",N,T" in the
    // expected texts.
    void add(const QString& groep, const QString& beschrijving, const QString& tekst, const QString& kwalificatie)
    {
        sql().insert(QStringLiteral("rapport_constateringen"),
                     Row{{QStringLiteral("groep"), groep},
                         {QStringLiteral("beschrijving"), beschrijving},
                         {QStringLiteral("tekst"), tekst},
                         {QStringLiteral("kwalificatie"), kwalificatie},
                         {QStringLiteral("norm"), QStringLiteral("N")},
                         {QStringLiteral("toelichting"), QStringLiteral("T")}});
    }
    // "groep/beschrijving:tekst,kwalificatie,norm,toelichting" per row by id.
    QString stored()
    {
        // In SQLite, joining with NULL gives NULL, and std::get would then throw. A row is thus
        // readable here only when its six columns hold text, possibly empty.
        QStringList out;
        for (
            const Row& r : sql().rawQuery(QStringLiteral(
                "SELECT groep || '/' || beschrijving || ':' || tekst || ',' || kwalificatie || ',' || norm || ',' || toelichting "
                "AS t FROM rapport_constateringen ORDER BY id")))
            out << std::get<QString>(r.value(u"t"));
        return out.join(u' ');
    }
    // The upper-case extension is deliberate input: the imports that use this file also prove that
    // the extension is accepted in any case.
    QString workbook(const QString& notation)
    {
        const QString path = dirs_->documents() + QStringLiteral("/bib.XLSX");
        test::writeWorkbook(path, {{QStringLiteral("Blad"), notation}});
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so a rule case never
    // sees the rows of the previous one.
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        freshDatabase(QStringLiteral("a.db"));
    }
    void cleanup()
    {
        // The database is closed before the folder that holds its file goes away.
        db_.reset();
        dirs_.reset();
    }

    void roundTripIntoAFreshDatabase()
    {
        // Inserted as B, then A, while the sheet is expected as A, then B. This shows that the
        // export sorts instead of following the ids.
        add(QStringLiteral("B"), QStringLiteral("Kabel"), QStringLiteral("Regel 1\nRegel 2"), QStringLiteral("Er"));
        add(QStringLiteral("A"), QStringLiteral("Lamp"), QString(), QStringLiteral("Ge"));
        const QString path = RapportConstateringenWorkbookService(*db_).generateExcel();
        QVERIFY(
            QRegularExpression(QStringLiteral("/exports/rapport_constateringen_\\d+\\.xlsx$")).match(path).hasMatch());
        const XlsxWorkbook book = XlsxReader::readFile(path);
        QCOMPARE(book.sheets.size(), std::size_t(1));
        QCOMPARE(book.sheets.front().name, QStringLiteral("Constateringen"));
        // The line break inside Kabel's text looks the same as a row break in this notation, so
        // three rows appear as four lines.
        QCOMPARE(
            test::notationOf(book.sheets.front().rows),
            QStringLiteral(
                "Groep|Beschrijving|Tekst|Kwalificatie|Norm|Toelichting\nA|Lamp||Ge|N|T\nB|Kabel|Regel 1\nRegel 2|Er|N|T"));

        // Every cell is there as a text cell, the empty "Tekst" of Lamp too.
        const QMap<QString, bool> cells = textFormattedCells(path);
        for (const QString& row : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            for (const char column : {'A', 'B', 'C', 'D', 'E', 'F'}) {
                const QString ref = QLatin1Char(column) + row;
                // The default of false makes a cell that is absent from the sheet fail in the same
                // way as one with another format. Three rows of six columns give 18 checks, A1 to
                // F3.
                QVERIFY2(cells.value(ref, false), qPrintable(ref));
            }
        }

        freshDatabase(QStringLiteral("b.db"));
        // The result reads as added, then updated. The first import finds an empty table and gives
        // 2 and 0; the repeat matches both rows and gives 0 and 2.
        QCOMPARE(RapportConstateringenWorkbookService(*db_).importExcel(path),
                 (RapportConstateringenImportResult{2, 0}));
        QCOMPARE(RapportConstateringenWorkbookService(*db_).importExcel(path),
                 (RapportConstateringenImportResult{0, 2}));
        QCOMPARE(stored(), QStringLiteral("A/Lamp:,Ge,N,T B/Kabel:Regel 1\nRegel 2,Er,N,T"));
    }

    // A library as LibreOffice saves it (tests/fixtures/libreoffice): texts
    // of thousands of characters, emoji, and one value alone in the sheet's
    // last cell, XFD1048576. It imports whole.
    void importsAWorkbookLibreOfficeWrote()
    {
        // One copy more than the whole division makes the text long enough before the cut. The
        // first seed has 72 characters: 9000 / 72 = 125, so 126 copies make 9072, cut to 9000.
        // That cut ends on the seed's closing space, hence the trimming below.
        const auto repeated = [](int length, const QString& seed) {
            return seed.repeated(length / seed.size() + 1).left(length);
        };
        // This character lies outside the basic plane and takes two QChar units, so the 300 copies
        // below form a text of 600 units.
        const QString plug = QStringLiteral("\U0001F50C");
        QCOMPARE(RapportConstateringenWorkbookService(*db_).importExcel(
                     QStringLiteral(DOVALEK_TEST_FIXTURES "/libreoffice/constateringen.xlsx")),
                 (RapportConstateringenImportResult{2, 0}));
        QCOMPARE(
            stored(),
            QStringLiteral("Verdelers/Kabel beschadigd:")
                + repeated(9000,
                           QStringLiteral("Kabel beschadigd bij de doorvoer naar de kelder, mantel open over 4 cm. "))
                      .trimmed()
                + QStringLiteral(",Or,NEN 1010,")
                + repeated(2000, QStringLiteral("Aardlekschakelaar schakelt traag bij 30 mA, vervangen aanbevolen. "))
                      .trimmed()
                + QStringLiteral(" Verdelers ") + plug + QStringLiteral("/Stopcontact ") + plug
                + QStringLiteral(" los:") + plug.repeated(300) + QStringLiteral(",Ge,NEN 3140,"));
    }

    void importRules_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<RapportConstateringenImportResult>("result");
        QTest::addColumn<QString>("expected");
        // Must describe the row that importRules() inserts before importing, since cases without a
        // match expect it back unchanged.
        const QString existing = QStringLiteral("G/Lamp:oud,Or,N,T");
        QTest::newRow("match by group and description, empty qualification is Ge, others kept")
            << "Groep|Beschrijving|Tekst|Kwalificatie|Norm|Toelichting\nG|Lamp|nieuw||n|t\nH|Lamp|x|Ernstig|n|t"
            << RapportConstateringenImportResult{1, 1} << "G/Lamp:nieuw,Ge,n,t H/Lamp:x,Ernstig,n,t";
        // Lamp is updated and keeps "Or", because the sheet has no qualification column; left(7)
        // is "G/Lamp:". The new row has an empty group and gets "Ge". The row without a
        // description counts as neither added nor updated.
        QTest::newRow("columns by header in any order, trimmed header, empty description skipped")
            << "Extra| Beschrijving |Groep|Tekst\n|Lamp|G|anders\n||G|geen\n\n|Nieuw||t"
            << RapportConstateringenImportResult{1, 1} << existing.left(7) + "anders,Or,N,T /Nieuw:t,Ge,,";
        // The description column is not found, so the row has no description and is passed over.
        QTest::newRow("header in lower case is not recognised")
            << "Groep|beschrijving\nG|Lamp" << RapportConstateringenImportResult{0, 0} << existing;
        QTest::newRow("empty first sheet") << "" << RapportConstateringenImportResult{0, 0} << existing;
    }
    void importRules()
    {
        QFETCH(QString, sheet);
        QFETCH(RapportConstateringenImportResult, result);
        QFETCH(QString, expected);
        add(QStringLiteral("G"), QStringLiteral("Lamp"), QStringLiteral("oud"), QStringLiteral("Or"));
        QCOMPARE(RapportConstateringenWorkbookService(*db_).importExcel(workbook(sheet)), result);
        QCOMPARE(stored(), expected);
    }

    void refusedFilesAndFailuresStoreNothing()
    {
        add(QStringLiteral("G"), QStringLiteral("Lamp"), QStringLiteral("oud"), QStringLiteral("Or"));
        // The first row would update Lamp and the second hits the trigger below, so the failure
        // comes after a change has been made.
        const QString path = workbook(QStringLiteral("Groep|Beschrijving|Tekst\nG|Lamp|nieuw\nG|FAIL|x"));
        sql().execute(
            QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON rapport_constateringen WHEN NEW.beschrijving = 'FAIL' "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY_THROWS_EXCEPTION(SqlException, RapportConstateringenWorkbookService(*db_).importExcel(path));
        QString message;
        // No bib.xls is written here, yet the message concerns the file type: the name is judged
        // before the file is opened. If nothing is thrown, message stays empty and the comparison
        // fails.
        try {
            RapportConstateringenWorkbookService(*db_).importExcel(dirs_->documents() + QStringLiteral("/bib.xls"));
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Selecteer een .xlsx-bestand."));
        // Lamp still reads "oud", so the update made before the failing insert was rolled back
        // with it.
        QCOMPARE(stored(), QStringLiteral("G/Lamp:oud,Or,N,T"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(RapportConstateringenWorkbookServiceTest)

} // namespace rapport_constateringen_workbook_service_test_unit
#include "rapport_constateringen_workbook_service_test.moc"
