/*
 * Builds small workbooks in memory, reads them with XlsxReader and checks the cells, or the
 * message of the AppException when the workbook must be refused. The helpers wrap row XML in a
 * worksheet part and pack it with a workbook part and its relationships into a ZIP. Most limit
 * tests compute the exact size or budget first, then read once at that value and once with one
 * unit too little or too much, so both sides of the boundary are fixed. Messages are compared in
 * part, as users read them in Dutch.
 */
#include "app/platform/xlsx_reader.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>
#include <limits>

// Lets a whole XlsxCell be a column in a test's data table. The macro has to stand outside any
// namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(dovalek::XlsxCell)

namespace xlsx_reader_test_unit {

using namespace dovalek;

namespace {

// Wraps rows in a complete worksheet part. The text goes in as it is, so callers escape it
// themselves, or leave it damaged on purpose.
QByteArray part(const QString& sheetXml)
{
    return QByteArray(
               R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)")
           + sheetXml.toUtf8() + "</sheetData></worksheet>";
}

// A minimal workbook of one sheet, packed by our own ZIP writer.
QByteArray workbookWith(const QByteArray& sheetXml,
                        const QByteArray& sheets = R"(<sheet name="Blad1" sheetId="1" r:id="rId1"/>)")
{
    // The relationships hold the single id rId1, so each sheet that a caller lists must name rId1.
    // Listing two sheets with it gives two sheets on one part.
    return ZipArchive::encode({
        {QStringLiteral("xl/workbook.xml"),
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
             + sheets + "</sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
    });
}

// The same with more parts, and the workbook's relationship to its shared strings.
QByteArray workbookWithParts(const QByteArray& sheetXml, const std::vector<ZipArchive::NewEntry>& parts)
{
    // rId2 points at xl/sharedStrings.xml, which is not among these three entries: the caller has
    // to supply it in parts.
    std::vector<ZipArchive::NewEntry> entries{
        {QStringLiteral("xl/workbook.xml"),
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Blad1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
    };
    entries.insert(entries.end(), parts.begin(), parts.end());
    return ZipArchive::encode(entries);
}

// A workbook of one sheet whose cell names shared string `index` of three,
// its workbook part as given.
QByteArray workbookWithParts(const QByteArray& workbookXml, int index)
{
    // The strings are a, b and c, so index 0 to 2 is valid and 3 is the first past the end. The
    // integer as second argument is what tells this overload from the one that takes extra parts.
    return ZipArchive::encode({
        {QStringLiteral("xl/workbook.xml"), workbookXml},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         part(QStringLiteral(R"(<row><c t="s"><v>%1</v></c></row>)").arg(index))},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>a</t></si><si><t>b</t></si><si><t>c</t></si></sst>"},
    });
}

// The workbook part listing `sheets`, followed by `padding` blanks.
QByteArray workbookPartWith(const QByteArray& sheets, int padding)
{
    // Blanks after the root element are allowed in XML, so the padding makes the part larger
    // without changing what it says.
    return R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
           + sheets + "</sheets></workbook>" + QByteArray(padding, ' ');
}

// Gives the row as far as it is stored, without filling it up to the sheet's width. The row must
// exist, since the index is not checked here, in contrast to the sheet's cell method, which
// answers a place outside the grid with an empty cell.
QStringList rowTexts(const XlsxWorkbook::Sheet& sheet, int row)
{
    QStringList texts;
    for (const XlsxCell& cell : sheet.rows[static_cast<std::size_t>(row)])
        texts << cell.toText();
    return texts;
}

} // namespace

// Where a refusal is expected, the read stands in a try block followed by QFAIL, so a workbook
// that reads after all fails the test. Catching the exception by hand gives access to its message,
// which tells the intended refusal from another one.
class XlsxReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsAWorkbookWrittenByAnotherProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vreemd.xlsx"));
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral(DOVALEK_TEST_FIXTURES "/xlsx/foreign_workbook.py"), path});
        // False after 30 seconds, but also when python3 could not be started, so a machine without
        // it fails here and not in the reader.
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

        const XlsxWorkbook workbook = XlsxReader::readFile(path);
        QCOMPARE(workbook.sheets.size(), std::size_t(2));
        QCOMPARE(workbook.sheets[0].name, QStringLiteral("Metingen"));
        QCOMPARE(workbook.sheets[1].name, QStringLiteral("Leeg blad"));
        QCOMPARE(workbook.sheets[1].rowCount(), 0);
        // The lookup by name gives the address of the sheet inside the workbook, not a copy, so
        // the pointer is good only as long as the workbook is.
        QVERIFY(workbook.sheet(QStringLiteral("Leeg blad")) == &workbook.sheets[1]);

        const XlsxWorkbook::Sheet& sheet = workbook.sheets[0];
        QCOMPARE(sheet.rowCount(), 4);
        QCOMPARE(sheet.columnCount(), 11); // the longest row; styled blanks do not count
        // Each row ends at its last value.
        std::vector<std::size_t> lengths;
        for (const auto& row : sheet.rows)
            lengths.push_back(row.size());
        // The second row has no values, yet keeps its place with length 0; dropping it would shift
        // the rows below. The longest row, 11, is also the column count checked above.
        QCOMPARE(lengths, (std::vector<std::size_t>{6, 0, 11, 2}));

        // The text of a cell without a value that lies before the last value of its row, as the
        // first two cells of the third row do.
        const QString e;
        QCOMPARE(rowTexts(sheet, 0),
                 (QStringList{QStringLiteral("Verdeler 1"), QStringLiteral("Riso 500 V"),
                              QStringLiteral("2024-03-05T00:00:00.000Z"), QStringLiteral("2024-03-05T18:00:00.000Z"),
                              QStringLiteral("12:00:00"), QStringLiteral("inline tekst")}));
        QCOMPARE(rowTexts(sheet, 1), QStringList());
        QCOMPARE(rowTexts(sheet, 2),
                 (QStringList{e, e, QStringLiteral("42"), QStringLiteral("3.5"), QStringLiteral("12.0"), e,
                              QStringLiteral("true"), QStringLiteral("#N/A"), QStringLiteral("7"),
                              QStringLiteral("45.5"), QStringLiteral("tekst uit formule")}));
        QCOMPARE(sheet.cell(3, 0).textValue(), QStringLiteral("regel 1\r\nregel 2"));
        QCOMPARE(sheet.cell(3, 1).textValue(), QStringLiteral("_x0041_ blijft één mm²"));

        // A date and a date with a time have the same text form, down to the milliseconds, so the
        // kind has to be checked to tell them apart.
        QCOMPARE(sheet.cell(0, 2).kind(), XlsxCell::Kind::Date);
        QCOMPARE(sheet.cell(0, 2).dateValue(), QDate(2024, 3, 5));
        QCOMPARE(sheet.cell(0, 3).kind(), XlsxCell::Kind::DateTime);
        QCOMPARE(sheet.cell(0, 4).kind(), XlsxCell::Kind::Time);
        QCOMPARE(sheet.cell(2, 2).kind(), XlsxCell::Kind::Integer);
        QCOMPARE(sheet.cell(2, 2).integerValue(), 42);
        QCOMPARE(sheet.cell(2, 3).kind(), XlsxCell::Kind::Number);
        QCOMPARE(sheet.cell(2, 6).kind(), XlsxCell::Kind::Boolean);
        QCOMPARE(sheet.cell(2, 8).kind(), XlsxCell::Kind::Integer); // a number format, not a date
        // The third row stores 11 cells, index 0 to 10, so this asks for the place just behind its
        // end. The place at 99, 99 lies outside the sheet altogether, and both must give an empty
        // cell.
        QVERIFY(sheet.cell(2, 11).isEmpty()); // formula without a cached value
        QVERIFY(sheet.cell(99, 99).isEmpty());
    }

    void textForms_data()
    {
        QTest::addColumn<XlsxCell>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << XlsxCell::integer(-12) << QStringLiteral("-12");
        // A number that happens to be whole keeps its ".0", which tells it from the integer 12 in
        // text.
        QTest::newRow("whole double") << XlsxCell::number(12.0) << QStringLiteral("12.0");
        QTest::newRow("tenth") << XlsxCell::number(0.1) << QStringLiteral("0.1");
        // Sixteen digits are enough to read back the same double, so no more are written; likewise
        // 0.1 stays "0.1" and does not show its binary remainder.
        QTest::newRow("shortest") << XlsxCell::number(1.0 / 3.0) << QStringLiteral("0.3333333333333333");
        QTest::newRow("negative half") << XlsxCell::number(-2.5) << QStringLiteral("-2.5");
        // The switch to an exponent lies between this row and the next: 1e20 is still written out
        // in full with ".0", 1e21 is not. Exponents have a sign and at least two digits, as
        // 1.5e-07 shows.
        QTest::newRow("large") << XlsxCell::number(1e20) << QStringLiteral("100000000000000000000.0");
        QTest::newRow("huge") << XlsxCell::number(1e21) << QStringLiteral("1e+21");
        QTest::newRow("tiny") << XlsxCell::number(1.5e-7) << QStringLiteral("1.5e-07");
        QTest::newRow("nan") << XlsxCell::number(std::nan("")) << QStringLiteral("NaN");
        QTest::newRow("true") << XlsxCell::boolean(true) << QStringLiteral("true");
        QTest::newRow("false") << XlsxCell::boolean(false) << QStringLiteral("false");
        // A date without a time is written as midnight, with milliseconds and a Z.
        QTest::newRow("date") << XlsxCell::date(QDate(2024, 2, 29)) << QStringLiteral("2024-02-29T00:00:00.000Z");
        QTest::newRow("time") << XlsxCell::time(QTime(7, 5, 9)) << QStringLiteral("07:05:09");
        QTest::newRow("empty") << XlsxCell() << QString();
    }
    void textForms()
    {
        QFETCH(XlsxCell, cell);
        QFETCH(QString, text);
        QCOMPARE(cell.toText(), text);
    }

    void serialDatesFollowTheCalendarOfTheWorkbook_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        // The 1900 calendar counts a 29 February 1900 that never was, as day 60. Up to 59 a serial
        // is the number of days after 31 December 1899, so 59 is 28 February; from 61 on it is
        // counted from 30 December 1899, so 61 is 1 March. The 1904 calendar starts at 0 and has
        // no such jump.
        QTest::newRow("first day") << QByteArray("1") << false << QStringLiteral("1900-01-01T00:00:00.000Z");
        QTest::newRow("before the leap bug") << QByteArray("59") << false << QStringLiteral("1900-02-28T00:00:00.000Z");
        QTest::newRow("after the leap bug") << QByteArray("61") << false << QStringLiteral("1900-03-01T00:00:00.000Z");
        QTest::newRow("1904 calendar") << QByteArray("0") << true << QStringLiteral("1904-01-01T00:00:00.000Z");
    }
    void serialDatesFollowTheCalendarOfTheWorkbook()
    {
        QFETCH(QByteArray, serial);
        QFETCH(bool, date1904);
        QFETCH(QString, text);
        // The cell's s="1" picks the second format in cellXfs, number format 14, which is a
        // built-in date format; with the first one the serial would be a plain number. The
        // relationship types are shortened to x/worksheet and x/styles, and the reader has to
        // recognise them in that form as well.
        const QByteArray bytes = ZipArchive::encode({
            {QStringLiteral("xl/workbook.xml"),
             QByteArray("<workbook xmlns:r=\"urn:r\"><workbookPr date1904=\"") + (date1904 ? "1" : "0")
                 + "\"/><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="s.xml"/><Relationship Id="rId2" Type="x/styles" Target="st.xml"/></Relationships>)"},
            {QStringLiteral("xl/st.xml"),
             R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
            {QStringLiteral("xl/s.xml"),
             part(QStringLiteral(R"(<row><c s="1"><v>%1</v></c></row>)").arg(QString::fromLatin1(serial)))},
        });
        QCOMPARE(XlsxReader::read(bytes).sheets[0].cell(0, 0).toText(), text);
    }

    void sheetXmlInItsDifferentSpellings_data()
    {
        QTest::addColumn<QByteArray>("sheetXml");
        QTest::addColumn<QString>("text");
        // The named entities are the five that XML defines itself. The references come in both
        // notations: decimal 233 is é and hexadecimal 20AC is €.
        QTest::newRow("entities and character references") << QByteArray(
            R"(<worksheet><sheetData><row><c t="inlineStr"><is><t>a &amp; b &lt;&gt; &#233;&#x20AC; &quot;&apos;</t></is></c></row></sheetData></worksheet>)")
                                                           << QStringLiteral("a & b <> é€ \"'");
        // Markup inside the CDATA section is plain text, and the comment vanishes without leaving
        // a gap: "<c>&", " en " and "meer" join into one value.
        QTest::newRow("cdata and comments") << QByteArray(
            R"(<?xml version="1.0"?><!-- x --><worksheet><sheetData><row><c t="inlineStr"><is><t><![CDATA[<c>&]]> en <!-- niet -->meer</t></is></c></row></sheetData></worksheet>)")
                                            << QStringLiteral("<c>& en meer");
        // Elements are to be recognised by their local name whatever the prefix, and attributes
        // may stand in single quotes. The value comes from v, not from the formula in f.
        QTest::newRow("namespace prefixes") << QByteArray(
            R"(<x:worksheet xmlns:x="urn:x"><x:sheetData><x:row r='1'><x:c r='A1' t='str'><x:f>1</x:f><x:v>prefix</x:v></x:c></x:row></x:sheetData></x:worksheet>)")
                                            << QStringLiteral("prefix");
        // XML has a reader turn a carriage return with a line feed, and a carriage return alone,
        // into one line feed. From a, CR LF, b, CR, c remain three lines parted by a line feed.
        QTest::newRow("line ends") << QByteArray(
            "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row></sheetData></worksheet>")
                                   << QStringLiteral("a\nb\nc");
    }
    void sheetXmlInItsDifferentSpellings()
    {
        QFETCH(QByteArray, sheetXml);
        QFETCH(QString, text);
        QCOMPARE(XlsxReader::read(workbookWith(sheetXml)).sheets[0].cell(0, 0).toText(), text);
    }

    void damagedWorkbooksFailClearly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Two messages are kept apart: one for a file that is no workbook at all, such as plain
        // text or a ZIP of something else, and one for a file that starts as a ZIP but cannot be
        // read as such.
        const QString notAWorkbook = XlsxReader::notAWorkbookMessage();
        const QString damaged = QStringLiteral("Het Excel-bestand is beschadigd");
        QTest::newRow("not a zip") << QByteArray("a text saved as .xlsx") << notAWorkbook;
        // These four bytes open a ZIP entry, so the file presents itself as an archive and counts
        // as damaged, not as something else.
        QTest::newRow("a zip's header and nothing more") << QByteArray("PK\x03\x04 but nothing more") << damaged;
        QTest::newRow("zip without workbook")
            << ZipArchive::encode({{QStringLiteral("word/document.xml"), "<w/>"}}) << notAWorkbook;
        // A ZIP keeps its directory at the end, so the first 60 bytes hold the start of an entry
        // and no directory.
        QTest::newRow("truncated") << workbookWith(part({})).left(60) << damaged;
        QTest::newRow("no sheets") << workbookWith(part({}), {}) << QStringLiteral("geen werkbladen");
        // The last row the format allows is 1048576. The number still fits a 32-bit integer, so it
        // has to be refused by the sheet's bounds and not by an overflow.
        QTest::newRow("reference past the last row")
            << workbookWith(part(QStringLiteral(R"(<row><c r="A1000000000"><v>1</v></c></row>)")))
            << QStringLiteral("ongeldige celverwijzing");
        // The workbook has no shared strings part, so index 5 has nothing to point at. The reader
        // must report that and not leave the cell empty.
        QTest::newRow("unknown shared string")
            << workbookWith(part(QStringLiteral(R"(<row><c t="s"><v>5</v></c></row>)")))
            << QStringLiteral("tekstverwijzing");
        // The digits at the front must not be accepted on their own: the whole content has to be a
        // number.
        QTest::newRow("bad number") << workbookWith(part(QStringLiteral(R"(<row><c><v>12abc</v></c></row>)")))
                                    << QStringLiteral("ongeldig getal");
        QTest::newRow("malformed xml") << workbookWith("<worksheet><sheetData><row>") << QStringLiteral("XML-fout");
        QTest::newRow("crossed tags") << workbookWith("<worksheet><sheetData><row></sheetData></row></worksheet>")
                                      << QStringLiteral("past niet");
        // This entity is known from HTML; XML does not define it, and nothing in the part declares
        // it.
        QTest::newRow("unknown entity") << workbookWith(
            part(QStringLiteral("<row><c t=\"str\"><v>&nbsp;</v></c></row>")))
                                        << QStringLiteral("entiteit");
        // The refusal has to name the DTD, not the entity: the part is turned down for having a
        // declaration at all, even though the entity used further on is declared properly.
        QTest::newRow("dtd") << workbookWith(
            R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaa">]><worksheet><sheetData><row><c t="inlineStr"><is><t>&a;</t></is></c></row></sheetData></worksheet>)")
                             << QStringLiteral("DTD");
        // The workbook lists a sheet under rId1, but the archive has neither the relationships nor
        // the sheet part.
        QTest::newRow("missing sheet part") << ZipArchive::encode(
            {{QStringLiteral("xl/workbook.xml"),
              R"(<workbook xmlns:r="urn:r"><sheets><sheet name="A" r:id="rId1"/></sheets></workbook>)"}})
                                            << QStringLiteral("ontbreekt");
    }
    void damagedWorkbooksFailClearly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            XlsxReader::read(bytes);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void limitsBoundPartsCellsAndTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QString many;
        // Each row takes 40 bytes and the digits of its number, so 200 rows come to 8490 bytes,
        // well over the part cap of 5000 set in the test.
        for (int i = 0; i < 200; ++i)
            many += QStringLiteral("<row><c><v>%1</v></c><c><v>1</v></c></row>").arg(i);
        QTest::newRow("part past its cap")
            << workbookWith(part(many).repeated(1)) << QStringLiteral("groter dan toegestaan");
        // With 3000 letters the part stays below the cap of 5000 bytes but passes the 2000
        // characters allowed for one text, so the limit on texts is the one that answers.
        QTest::newRow("long text") << workbookWith(
            part(QStringLiteral(R"(<row><c t="inlineStr"><is><t>%1</t></is></c></row>)").arg(QString(3000, u'x'))))
                                   << QStringLiteral("tekst langer");
    }
    void limitsBoundPartsCellsAndTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        XlsxReader::Limits limits;
        limits.maxPartSize = 5000;
        limits.maxStringLength = 2000;
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // A stray formatted cell far out must not cost memory: only cells that
    // hold a value widen the grid.
    void farCellsWithoutAValueLeaveTheGridAlone_data()
    {
        QTest::addColumn<QString>("farOut");
        // XFD1048576 is the last cell a sheet can have. A reader that made room for it would need
        // over a million rows here, for a cell that holds only a format.
        QTest::newRow("styled blank") << QStringLiteral(R"(<row r="1048576"><c r="XFD1048576" s="1"/></row>)");
        QTest::newRow("formatted empty row") << QStringLiteral(R"(<row r="1048576" s="1" customFormat="1"/>)");
        QTest::newRow("formula without cached value")
            << QStringLiteral(R"(<row r="1048576"><c r="XFD1048576"><f>A1</f></c></row>)");
    }
    void farCellsWithoutAValueLeaveTheGridAlone()
    {
        QFETCH(QString, farOut);
        // The ordinary row holds two values and the odd one is put behind it, so the sheet must
        // read as if the addition were not there: one row of two cells.
        const XlsxWorkbook workbook = XlsxReader::read(workbookWith(
            part(QStringLiteral(R"(<row r="1"><c r="A1"><v>7</v></c><c r="B1"><v>8</v></c></row>)") + farOut)));
        const XlsxWorkbook::Sheet& sheet = workbook.sheets[0];
        QCOMPARE(sheet.rowCount(), 1);
        QCOMPARE(sheet.columnCount(), 2);
        QCOMPARE(rowTexts(sheet, 0), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    }

    // A well-formed sheet with one value far out reads, as stored: the rows
    // up to it, each ending at its last value, never a padded grid.
    void farCellWithAValueReadsAsStored_data()
    {
        QTest::addColumn<QString>("farCell");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Column letters count in base 26 with A as 1. S is 19 and R is 18, so SR is 19 * 26 + 18
        // = 512; XFD is 24 * 676 + 6 * 26 + 4 = 16384. Rows and columns in this table start at 1,
        // as in the reference.
        QTest::newRow("SR512") << QStringLiteral("SR512") << 512 << 512;
        QTest::newRow("E52429") << QStringLiteral("E52429") << 52429 << 5;
        QTest::newRow("Z900000") << QStringLiteral("Z900000") << 900000 << 26;
        QTest::newRow("XFD1048576, the last cell") << QStringLiteral("XFD1048576") << 1048576 << 16384;
    }
    void farCellWithAValueReadsAsStored()
    {
        QFETCH(QString, farCell);
        QFETCH(int, row);
        QFETCH(int, column);
        // Both cells stand in one row element without a number. The place of a cell follows from
        // its own reference, so the second lands in its far row and not next to A1.
        const XlsxWorkbook workbook = XlsxReader::read(workbookWith(
            part(QStringLiteral(R"(<row><c r="A1"><v>1</v></c><c r="%1"><v>2</v></c></row>)").arg(farCell))));
        const XlsxWorkbook::Sheet& sheet = workbook.sheets[0];
        QCOMPARE(sheet.rowCount(), row);
        QCOMPARE(sheet.columnCount(), column);
        QCOMPARE(sheet.cell(0, 0).toText(), QStringLiteral("1"));
        // The cell method counts from 0, hence the minus one on both.
        QCOMPARE(sheet.cell(row - 1, column - 1).toText(), QStringLiteral("2"));
        QCOMPARE(sheet.rows[0].size(), std::size_t(1));
        // A row about halfway lies between the two that hold a value. It is there, because the row
        // count runs up to the last value, but it stores no cells.
        QVERIFY(sheet.rows[std::size_t(row) / 2].empty());
    }

    // What such a sheet keeps is charged as stored: a budget of exactly that
    // reads it, one byte less refuses it as too large (it is not damaged),
    // naming the sheet as the file spells it.
    void farCellIsChargedAsStored_data()
    {
        QTest::addColumn<qint64>("slack");
        QTest::newRow("at the budget") << qint64(0);
        QTest::newRow("one byte short") << qint64(-1);
    }
    void farCellIsChargedAsStored()
    {
        QFETCH(qint64, slack);
        // The name contains %1%2, which is how Qt's string templates mark their arguments. It has
        // to appear literally in the message, so filling in further arguments after the name must
        // not replace them.
        const QByteArray bytes = workbookWith(
            part(QStringLiteral(R"(<row><c r="A1"><v>1</v></c><c r="XFD1048576"><v>2</v></c></row>)")),
            R"(<sheet name="Blad %1%2" sheetId="1" r:id="rId1"/>)");
        XlsxReader::Limits limits;
        // "Blad %1%2" is 9 characters. Each of the 1048576 rows costs its bare row, also the empty
        // ones, and the cells kept are 1 for A1 and 16384 for the last row, which is stored from
        // its first column on. The two values are numbers and add no text.
        limits.maxHeldBytes = XlsxReaderLimits::heldTextBytes(9) // the name
                              + 1048576 * XlsxReaderLimits::heldRowBytes(0) // every row
                              + (1 + 16384) * qint64(sizeof(XlsxCell)) // row 1's cell, then the last row's
                              + slack;
        if (slack == 0) {
            QCOMPARE(XlsxReader::read(bytes, limits).sheets[0].cell(1048575, 16383).toText(), QStringLiteral("2"));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral(
                         "Het Excel-bestand is te groot: met werkblad \"Blad %1%2\" bevat het meer dan")),
                     qPrintable(e.message()));
        }
    }

    // Many values far out are as many long rows: a small file past the
    // budget is refused as too large before the rows are allocated.
    void manyFarCellsAreRefusedAsTooLarge()
    {
        // Each row has one value, in the last column, and so takes 16384 cells: 200 rows need
        // 3,276,800 of them from a few kilobytes of XML. No limits are passed, so it is the
        // reader's default budget that refuses.
        QString rows;
        for (int r = 1; r <= 200; ++r)
            rows += QStringLiteral(R"(<row r="%1"><c r="XFD%1"><v>1</v></c></row>)").arg(r);
        try {
            XlsxReader::read(workbookWith(part(rows)));
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Het Excel-bestand is te groot: met werkblad \"Blad1\"")),
                     qPrintable(e.message()));
        }
    }

    // The counterpart of the refusals: a large but ordinary sheet of 180,000 filled cells must
    // pass the default limits. Checking the last row shows that nothing was dropped or shifted
    // along the way.
    void sixtyThousandRealRowsRead()
    {
        QString rows;
        rows.reserve(60000 * 80);
        for (int r = 1; r <= 60000; ++r)
            rows +=
                QStringLiteral(
                    R"(<row r="%1"><c r="A%1"><v>%1</v></c><c r="B%1" t="inlineStr"><is><t>g%1</t></is></c><c r="C%1"><v>0.5</v></c></row>)")
                    .arg(r);
        const XlsxWorkbook workbook = XlsxReader::read(workbookWith(part(rows)));
        const XlsxWorkbook::Sheet& sheet = workbook.sheets[0];
        QCOMPARE(sheet.rowCount(), 60000);
        QCOMPARE(sheet.columnCount(), 3);
        QCOMPARE(rowTexts(sheet, 59999),
                 (QStringList{QStringLiteral("60000"), QStringLiteral("g60000"), QStringLiteral("0.5")}));
    }

    // What the workbook holds is counted in bytes: each row and its cells,
    // each shared string and sheet name. At the budget the workbook reads;
    // one row or one string more is refused.
    void heldBytesAreBounded_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("strings");
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("slack");
        QTest::addColumn<bool>("fits");
        // In the rows of width 10 the number of rows is on trial and there is one string; in those
        // of width 1 it is the number of strings, with a single row. A slack of -1 lowers the
        // budget by a byte and leaves the workbook as it is.
        QTest::newRow("ten rows of ten cells") << 10 << 1 << 10 << qint64(0) << true;
        QTest::newRow("ten rows, a byte short") << 10 << 1 << 10 << qint64(-1) << false;
        QTest::newRow("an eleventh row") << 11 << 1 << 10 << qint64(0) << false;
        QTest::newRow("ten strings") << 1 << 10 << 1 << qint64(0) << true;
        QTest::newRow("ten strings, a byte short") << 1 << 10 << 1 << qint64(-1) << false;
        QTest::newRow("an eleventh string") << 1 << 11 << 1 << qint64(0) << false;
    }
    void heldBytesAreBounded()
    {
        QFETCH(int, rows);
        QFETCH(int, strings);
        QFETCH(int, width);
        QFETCH(qint64, slack);
        QFETCH(bool, fits);
        // The budget is what the ten rows of ten or the ten strings take.
        XlsxReader::Limits limits;
        // The strings s00, s01 and so on are 3 characters each, so they all cost the same. The
        // width tells which case runs: ten rows of ten cells with one string, or one row of one
        // cell with ten strings. The budget does not grow with the row's own counts, so an
        // eleventh row or string goes over it.
        limits.maxHeldBytes = slack + XlsxReaderLimits::heldTextBytes(5) // the sheet's name, "Blad1"
                              + (width == 10
                                     ? 10 * XlsxReaderLimits::heldRowBytes(10) + XlsxReaderLimits::heldTextBytes(3)
                                     : XlsxReaderLimits::heldRowBytes(1) + 10 * XlsxReaderLimits::heldTextBytes(3));
        QString sheet;
        // Each row gets one cell, in its last column: width 10 gives J, width 1 gives A. That is
        // enough to have the row charged for ten cells, as it is stored up to its last value.
        for (int r = 1; r <= rows; ++r)
            sheet += QStringLiteral(R"(<row><c r="%1%2" t="s"><v>0</v></c></row>)").arg(QChar(u'A' + width - 1)).arg(r);
        QByteArray sst =
            R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>s00</t></si>)";
        // Starts at 1 because s00 is already in the opening text. Padding to two digits keeps
        // every string at 3 characters, also the eleventh, s10.
        for (int i = 1; i < strings; ++i)
            sst += "<si><t>s" + QByteArray::number(i).rightJustified(2, '0') + "</t></si>";
        sst += "</sst>";
        const QByteArray bytes = workbookWithParts(part(sheet), {{QStringLiteral("xl/sharedStrings.xml"), sst}});
        if (fits) {
            const XlsxWorkbook workbook = XlsxReader::read(bytes, limits);
            QCOMPARE(workbook.sheets[0].rowCount(), rows);
            QCOMPARE(workbook.sheets[0].cell(rows - 1, width - 1).toText(), QStringLiteral("s00"));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("te groot")), qPrintable(e.message()));
        }
    }

    // Every part inflated counts towards one total, however often a part is
    // named: two sheets on one part inflate it twice.
    void inflationIsBoundedAcrossTheWorkbook_data()
    {
        QTest::addColumn<qint64>("slack");
        QTest::newRow("at the total") << qint64(0);
        QTest::newRow("one byte short") << qint64(-1);
    }
    void inflationIsBoundedAcrossTheWorkbook()
    {
        QFETCH(qint64, slack);
        const QByteArray sheet = part(QStringLiteral("<row><c><v>1</v></c></row>"));
        // Both sheets name rId1 and therefore the same part.
        const QByteArray bytes = workbookWith(
            sheet, R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId1"/>)");
        // Adds up the sizes of the entries, with the sheet part counted twice. Reading at exactly
        // this total also shows that the other parts are charged no more than once.
        qint64 total = 0;
        const ZipArchive zip = ZipArchive::fromBytes(bytes);
        for (const ZipArchive::Entry& entry : zip.entries())
            total += entry.size * (entry.name.endsWith(QStringLiteral("sheet1.xml")) ? 2 : 1);
        XlsxReader::Limits limits;
        limits.maxTotalInflated = total + slack;
        if (slack == 0) {
            QCOMPARE(XlsxReader::read(bytes, limits).sheets[1].cell(0, 0).toText(), QStringLiteral("1"));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(
                e.message().startsWith(QStringLiteral("Het Excel-bestand is te groot: de onderdelen pakken samen uit")),
                qPrintable(e.message()));
        }
    }

    // A sheet and the shared strings may each inflate to the part cap; one
    // byte more is refused.
    void sheetAndStringPartsHaveTheirCap_data()
    {
        QTest::addColumn<QString>("capped");
        QTest::addColumn<qint64>("slack");
        // Gives four rows, two for each part. With slack -1 the part does not grow: the cap is set
        // a byte below its size, which comes to the same.
        for (const char* capped : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
            QTest::newRow(QByteArray(capped).append(", at the cap").constData()) << capped << qint64(0);
            QTest::newRow(QByteArray(capped).append(", one byte over").constData()) << capped << qint64(-1);
        }
    }
    void sheetAndStringPartsHaveTheirCap()
    {
        QFETCH(QString, capped);
        QFETCH(qint64, slack);
        // Forty rows, each naming the string with its own number, so both parts grow together and
        // the last cell must read "tekst 39".
        QString rows;
        QByteArray sst = "<sst>";
        for (int i = 0; i < 40; ++i) {
            rows += QStringLiteral(R"(<row><c t="s"><v>%1</v></c></row>)").arg(i);
            sst += "<si><t>tekst " + QByteArray::number(i) + "</t></si>";
        }
        sst += "</sst>";
        // The other part is kept the smaller, so that only the capped one meets the cap.
        const QByteArray sheet = part(rows);
        // Without padding the sheet is the larger part: a row takes 31 bytes besides its number, a
        // string 22. When the strings are to meet the cap, adding as many blanks as the sheet has
        // bytes makes them the larger.
        const QByteArray strings = capped.endsWith(QStringLiteral("sharedStrings.xml"))
                                       ? sst + QByteArray(sheet.size(), ' ')
                                       : sst;
        const QByteArray bytes = workbookWithParts(sheet, {{QStringLiteral("xl/sharedStrings.xml"), strings}});
        qint64 size = 0;
        const ZipArchive zip = ZipArchive::fromBytes(bytes);
        for (const ZipArchive::Entry& entry : zip.entries()) {
            if (entry.name == capped)
                size = entry.size;
        }
        // Guards the test itself: the size stays 0 if no entry has the capped name, and the cap
        // computed from it would then mean nothing.
        QVERIFY(size > sheet.size() / 2);
        XlsxReader::Limits limits;
        limits.maxPartSize = size + slack;
        if (slack == 0) {
            QCOMPARE(XlsxReader::read(bytes, limits).sheets[0].cell(39, 0).toText(), QStringLiteral("tekst 39"));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("groter dan toegestaan")), qPrintable(e.message()));
        }
    }

    // The shared strings at the reader's own cap, 64 MiB, with no limit of the
    // test's making: at the cap they read, one byte past it the workbook is
    // refused before the strings are scanned.
    void sharedStringsAtTheirOwnCap_data()
    {
        QTest::addColumn<qint64>("over");
        QTest::newRow("at the cap") << qint64(0);
        QTest::newRow("one byte over") << qint64(1);
    }
    void sharedStringsAtTheirOwnCap()
    {
        QFETCH(qint64, over);
        const qint64 cap = 64LL * 1024 * 1024;
        const QByteArray head = "<sst><si><t>tekst</t></si>";
        const QByteArray tail = "</sst>";
        QByteArray strings = head;
        // Fills the space between the one string and the closing tag with blanks, so that the part
        // is exactly cap + over bytes and still well formed. The comparison below confirms the
        // sum.
        strings.append(QByteArray(cap + over - head.size() - tail.size(), ' '));
        strings.append(tail);
        QCOMPARE(strings.size(), cap + over);
        const QByteArray bytes = workbookWithParts(part(QStringLiteral(R"(<row><c t="s"><v>0</v></c></row>)")),
                                                   {{QStringLiteral("xl/sharedStrings.xml"), strings}});
        // Gives back the 64 MiB before the reader runs; the packed workbook no longer needs them.
        strings.clear();
        if (!over) {
            QCOMPARE(XlsxReader::read(bytes).sheets[0].cell(0, 0).toText(), QStringLiteral("tekst"));
            return;
        }
        try {
            XlsxReader::read(bytes);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("groter dan toegestaan")), qPrintable(e.message()));
            // The message must name the part, so that the refusal is known to concern the strings
            // and not the sheet.
            QVERIFY2(e.message().contains(QStringLiteral("sharedStrings.xml")), qPrintable(e.message()));
        }
    }

    // The workbook part and what it and the shared strings list, at their
    // bound and at the first value past it.
    void workbookAndSharedStringBoundsHoldAtTheirLimit_data()
    {
        QTest::addColumn<QString>("bound");
        QTest::addColumn<int>("over");
        QTest::addColumn<QString>("refusal");
        // The refusal text is filled in for the rows at the limit as well, where the test does not
        // look at it.
        for (int over : {0, 1}) {
            const char* suffix = over ? ", one over" : ", at the limit";
            QTest::newRow(QByteArray("shared string index").append(suffix).constData())
                << QStringLiteral("strings") << over << QStringLiteral("tekstverwijzing");
            QTest::newRow(QByteArray("sheets").append(suffix).constData())
                << QStringLiteral("sheets") << over << QStringLiteral("te veel werkbladen");
            QTest::newRow(QByteArray("workbook.xml size").append(suffix).constData())
                << QStringLiteral("workbook") << over << QStringLiteral("groter dan toegestaan");
        }
    }
    void workbookAndSharedStringBoundsHoldAtTheirLimit()
    {
        QFETCH(QString, bound);
        QFETCH(int, over);
        QFETCH(QString, refusal);
        const int kLimit = 3;
        XlsxReader::Limits limits;
        QByteArray sheets;
        // Three sheets at the limit, four past it, and one when another bound is on trial. All of
        // them share rId1, so more sheets need no more parts.
        const int sheetCount = bound == QLatin1String("sheets") ? kLimit + over : 1;
        for (int i = 1; i <= sheetCount; ++i)
            sheets += "<sheet name=\"Blad" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i)
                      + "\" r:id=\"rId1\"/>";
        if (bound == QLatin1String("sheets"))
            limits.maxSheets = kLimit;
        // Three strings; a cell names the last one, or the first index past it.
        const int index = bound == QLatin1String("strings") ? kLimit - 1 + over : 0;
        // Padded past every other part that only lists things, so that it alone meets the cap.
        const QByteArray workbookXml = workbookPartWith(sheets, bound == QLatin1String("workbook") ? 1024 : 0);
        // Just one limit is narrowed in each row; the bound on the string index is not a setting
        // but the number of strings, three.
        const QByteArray bytes = workbookWithParts(workbookXml, index);
        // One over is reached by lowering the cap, not by a larger part: the padded part keeps its
        // size and the cap drops one byte below it.
        if (bound == QLatin1String("workbook"))
            limits.maxListPartSize = workbookXml.size() - over;
        if (!over) {
            const XlsxWorkbook workbook = XlsxReader::read(bytes, limits);
            QCOMPARE(int(workbook.sheets.size()), sheetCount);
            // The strings are a, b and c, so index 2 must read "c" and index 0, used by the other
            // two bounds, "a".
            QCOMPARE(workbook.sheets[0].cell(0, 0).toText(), QString(QChar(u'a' + index)));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        }
    }

    // The parts that only list things have a cap of their own, far below a sheet's.
    void listPartsHaveASmallCap_data()
    {
        QTest::addColumn<qint64>("slack");
        QTest::newRow("at the cap") << qint64(0);
        QTest::newRow("one byte over") << qint64(-1);
    }
    void listPartsHaveASmallCap()
    {
        QFETCH(qint64, slack);
        const QByteArray bytes = workbookWith(part({}));
        qint64 largest = 0;
        const ZipArchive zip = ZipArchive::fromBytes(bytes);
        // Finds the larger of the workbook part and its relationships. With the cap at that size
        // both pass, and one byte less refuses that larger one. The worksheet is left out because
        // it falls under another cap.
        for (const ZipArchive::Entry& entry : zip.entries()) {
            if (!entry.name.contains(QStringLiteral("worksheets")))
                largest = std::max(largest, entry.size);
        }
        XlsxReader::Limits limits;
        limits.maxListPartSize = largest + slack;
        if (slack == 0) {
            QCOMPARE(XlsxReader::read(bytes, limits).sheets.size(), std::size_t(1));
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("groter dan toegestaan")), qPrintable(e.message()));
        }
    }

    // The format allows 31 characters in a sheet name; a longer one is cut
    // there, between two characters: an emoji is one and is never split.
    void longSheetNamesAreCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        // One character that takes two UTF-16 units, so counting units and counting characters
        // give different answers.
        const QString plug = QStringLiteral("\U0001F50C");
        // The closing e differs from the rest, so a cut one character too early would show.
        QTest::newRow("31 characters") << QString(30, u'n') + u'e' << QString(30, u'n') + u'e';
        QTest::newRow("32 characters") << QString(31, u'n') + u'e' << QString(31, u'n');
        QTest::newRow("a million characters") << QString(1'000'000, u'n') << QString(31, u'n');
        // The 31 characters kept are 32 units here. A cut after 31 units would leave half of the
        // emoji.
        QTest::newRow("an emoji as the 31st character") << QString(30, u'n') + plug + u'e' << QString(30, u'n') + plug;
        QTest::newRow("an emoji as the 32nd character") << QString(31, u'n') + plug << QString(31, u'n');
        // 31 emoji are 62 units and must stay whole, so the limit cannot be a count of units.
        QTest::newRow("31 emoji") << plug.repeated(31) << plug.repeated(31);
        QTest::newRow("32 emoji") << plug.repeated(32) << plug.repeated(31);
    }
    void longSheetNamesAreCut()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const XlsxWorkbook workbook = XlsxReader::read(
            workbookWith(part({}), R"(<sheet name=")" + name.toUtf8() + R"(" sheetId="1" r:id="rId1"/>)"));
        QCOMPARE(workbook.sheets[0].name, kept);
    }

    // One text may hold the limit's characters, counted as code points in
    // each form a text takes (shared, inline, an inline cell's value, a
    // formula's result, a date cell that holds no date); one more is refused.
    // A plug takes four bytes and two UTF-16 units, "é" two bytes and one
    // unit: 2001 of them pass the pre-check on the UTF-8 (four bytes a
    // character at most), so only the count of characters refuses them.
    void textsAreBoundedInCharacters_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("length");
        // Five forms, two characters and two lengths make twenty rows. In bytes, 2001 times é is
        // 4002, far below the 8000 that 2000 characters may take, while 2001 plugs are 8004.
        for (const char* form : {"shared", "inline", "inline value", "formula", "date"}) {
            for (const char* character : {"\U0001F50C", "é"}) {
                const QByteArray name = QByteArray(form) + ", " + character;
                QTest::newRow((name + ", at the limit").constData()) << form << QString::fromUtf8(character) << 2000;
                QTest::newRow((name + ", one over").constData()) << form << QString::fromUtf8(character) << 2001;
            }
        }
    }
    void textsAreBoundedInCharacters()
    {
        QFETCH(QString, form);
        QFETCH(QString, character);
        QFETCH(int, length);
        const QString text = character.repeated(length);
        QByteArray bytes;
        // The last branch, without a test of its own, serves "formula": the text is the stored
        // result beside the formula.
        if (form == QLatin1String("shared"))
            bytes = workbookWithParts(
                part(QStringLiteral(R"(<row><c t="s"><v>0</v></c></row>)")),
                {{QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>" + text.toUtf8() + "</t></si></sst>"}});
        else if (form == QLatin1String("inline"))
            bytes = workbookWith(
                part(QStringLiteral(R"(<row><c t="inlineStr"><is><t>%1</t></is></c></row>)").arg(text)));
        else if (form == QLatin1String("inline value"))
            bytes = workbookWith(part(QStringLiteral(R"(<row><c t="inlineStr"><v>%1</v></c></row>)").arg(text)));
        else if (form == QLatin1String("date"))
            bytes = workbookWith(part(QStringLiteral(R"(<row><c t="d"><v>%1</v></c></row>)").arg(text)));
        else
            bytes = workbookWith(part(QStringLiteral(R"(<row><c t="str"><f>A2</f><v>%1</v></c></row>)").arg(text)));
        XlsxReader::Limits limits;
        limits.maxStringLength = 2000;
        if (length == 2000) {
            // Reads the text value and not the text form, which also covers the date cell: content
            // that is no date must be kept as text, unchanged.
            QCOMPARE(XlsxReader::read(bytes, limits).sheets[0].cell(0, 0).textValue(), text);
            return;
        }
        try {
            XlsxReader::read(bytes, limits);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("tekst langer dan 2000 tekens")), qPrintable(e.message()));
        }
    }

    // An element may have 256 attributes, in a sheet and in the parts
    // QXmlStreamReader reads; one more is refused before that reader sees it.
    void attributesPerElementAreBounded_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fits");
        // "sheet" puts the attributes on a cell in the worksheet part, "workbook" on the sheet
        // element in the workbook part. Both must give the same limit and the same message.
        QTest::newRow("sheet at the limit") << "sheet" << 256 << true;
        QTest::newRow("sheet one over") << "sheet" << 257 << false;
        QTest::newRow("workbook at the limit") << "workbook" << 256 << true;
        QTest::newRow("workbook one over") << "workbook" << 257 << false;
    }
    void attributesPerElementAreBounded()
    {
        QFETCH(QString, where);
        QFETCH(int, count);
        QFETCH(bool, fits);
        QByteArray attributes;
        // The sheet element has three already (name, sheetId, r:id), the cell one (r).
        const int own = where == QLatin1String("sheet") ? 1 : 3;
        // Starting at the number already present makes the total come out at count: for the cell,
        // a1 to a255 and r are 256. The numbering keeps the names distinct, as XML forbids an
        // attribute to appear twice in one element.
        for (int i = own; i < count; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        const QByteArray bytes =
            where == QLatin1String("sheet")
                ? workbookWith(part(QStringLiteral(R"(<row><c r="A1")") + QString::fromLatin1(attributes)
                                    + QStringLiteral("><v>7</v></c></row>")))
                : workbookWith(part(QStringLiteral("<row><c><v>7</v></c></row>")),
                               R"(<sheet name="Blad1" sheetId="1" r:id="rId1")" + attributes + "/>");
        if (fits) {
            // The surplus attributes mean nothing to the reader, so at the limit the cell still
            // has to give its value.
            QCOMPARE(XlsxReader::read(bytes).sheets[0].cell(0, 0).toText(), QStringLiteral("7"));
            return;
        }
        try {
            XlsxReader::read(bytes);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("een element met meer dan 256 attributen")),
                     qPrintable(e.message()));
        }
    }
};

DOVALEK_TEST_GUILESS_MAIN(XlsxReaderTest)

} // namespace xlsx_reader_test_unit
#include "xlsx_reader_test.moc"
