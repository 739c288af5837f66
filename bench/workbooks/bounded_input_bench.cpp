// Time and peak memory of the imports on hostile files built to sit at the
// readers' bounds, and on honest inputs of growing size (defects of an
// inspection package, rows of an instrument workbook) to show linear growth.
// Every case runs in a child process of its own, so that its peak is its own;
// the peak is printed above the child's footprint before the import.
//
//   bench_bounded_input [case-prefix] [divisor]
//
// The divisor shrinks the cases' counts, for a quick look at a slow build.
#include "app/db/database_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/models/defect.h"
#include "app/platform/xlsx_writer.h"
#include "app/platform/zip_archive.h"
#include "app/services/section_copy_service.h"
#include "app/utils/app_exception.h"
#include "app/workbooks/measurement_import_service.h"
#include "tests/support/temp_app_dirs.h"
#include "tests/support/xls_fixture_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <vector>

using namespace dovalek;
using namespace dovalek::test;

namespace {

// Works as parent and child in one program. The parent goes through the cases in order, builds the
// file of each one that matches the prefix, and starts itself again with that file; the child
// imports it into a fresh database and prints time, peak memory, database size and outcome. Cases
// run one after another, so they do not compete for memory or processor. This divisor is set in
// the parent before a file is built, and the builders read it through scaled().
long divisor = 1;

// Never gives less than 1, so a large divisor still leaves a usable file: 3000 / 10 is 300, while
// 487 / 1000 would be 0 and becomes 1. Case names keep the full counts, and sizes written without
// this call do not shrink.
long scaled(long n)
{
    return std::max(1L, n / divisor);
}

// Puts the workbook and its relationships first and the given parts after them, in their order.
// The XML goes in as it is, so a case can pack a workbook that an ordinary writer would not
// produce.
QByteArray xlsxOf(const QByteArray& workbookXml, const QByteArray& relsXml,
                  const std::vector<std::pair<QString, QByteArray>>& parts)
{
    std::vector<ZipArchive::NewEntry> entries{{QStringLiteral("xl/workbook.xml"), workbookXml},
                                              {QStringLiteral("xl/_rels/workbook.xml.rels"), relsXml}};
    for (const auto& [name, data] : parts)
        entries.push_back({name, data});
    return ZipArchive::encode(entries);
}

// Ends inside an open sheets element: whoever uses it must add the sheet elements and close both
// sheets and workbook.
const QByteArray kWorkbookOpen =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";

// Every sheet id leads to the same sheet1.xml, so a workbook can list a thousand sheets while the
// archive stores one part. The shared strings have an id outside the rId1, rId2 series, so it
// can't clash with a sheet's.
QByteArray relsXml(int sheets, bool sharedStrings)
{
    QByteArray xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= sheets; ++i)
        xml += "<Relationship Id=\"rId" + QByteArray::number(i)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                 "Target=\"worksheets/sheet1.xml\"/>";
    if (sharedStrings)
        xml += "<Relationship Id=\"rSst\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

// The name is not escaped, so it must hold no quote, ampersand or angle bracket. Its one sheet
// uses rId1, which relsXml(1, ...) supplies.
QByteArray oneSheetWorkbook(const QByteArray& name = "Metingen")
{
    return kWorkbookOpen + "<sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

QByteArray sheetXml(const QByteArray& rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
           + "</sheetData></worksheet>";
}

// A string's place in the list is its index: a cell with t="s" and the value 0 shows the first
// one. The texts are not escaped.
QByteArray sharedStringsXml(const std::vector<QByteArray>& strings)
{
    QByteArray xml = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QByteArray& s : strings)
        xml += "<si><t>" + s + "</t></si>";
    return xml + "</sst>";
}

// One number at IV65536 and `padding` bytes of records no reader knows.
QByteArray xlsFarCell(qsizetype padding, int listings)
{
    // Rows and columns count from zero here, so 65535 and 255 are the last row and column an .xls
    // sheet can have.
    QByteArray sheet = biff::number(65535, 255, 1.0);
    const QByteArray unknown = biff::record(0x0899, QByteArray(8000, 'x'));
    // Adds whole records, so the sheet passes the wanted size by less than one record. The opening
    // and closing records come on top of that.
    while (sheet.size() < padding)
        sheet += unknown;
    sheet = biff::bof() + sheet + biff::eof();
    auto globals = [&](std::uint32_t position) {
        QByteArray g = biff::bof(0x0005);
        for (int i = 0; i < listings; ++i)
            g += biff::boundSheet(position, QStringLiteral("Blad%1").arg(i + 1));
        return g + biff::eof();
    };
    // The sheet starts where the globals end, but the globals must themselves state that position.
    // A first build with position 0 gives the length; the position field has a fixed width, so the
    // second build is just as long. Every listing gets the same position, so four listed sheets
    // share one stored sheet.
    const QByteArray head = globals(0);
    return xlsFile(globals(std::uint32_t(head.size())) + sheet);
}

// An instrument sheet: a header, then per group a group row and nine reading
// rows of three values each.
std::vector<std::vector<XlsxCell>> instrumentRows(long groups, const QString& description = {})
{
    // Two header rows and ten rows per group: 100 groups make 1,002 rows.
    std::vector<std::vector<XlsxCell>> rows;
    rows.push_back({XlsxCell::text(QStringLiteral("Verdeler 1"))});
    rows.push_back({XlsxCell::text(QStringLiteral("L")), XlsxCell::text(QStringLiteral("P"))});
    for (long g = 0; g < groups; ++g) {
        // Only a group row fills the first column. Reading rows start with an empty cell, which
        // keeps their other values in the right columns.
        rows.push_back({XlsxCell::integer(g + 1), XlsxCell::integer(1),
                        XlsxCell::text(description.isEmpty() ? QStringLiteral("Groep %1").arg(g + 1) : description)});
        for (int i = 1; i < 10; ++i)
            rows.push_back({XlsxCell(), XlsxCell::integer(i), XlsxCell::text(QStringLiteral("Riso 500 V")),
                            XlsxCell::text(QStringLiteral("L1-N")), XlsxCell::number(250.5 + i),
                            XlsxCell::text(QStringLiteral("Mê")), XlsxCell::text(QStringLiteral("L1-PE")),
                            XlsxCell::number(0.03125 * i), XlsxCell::text(QStringLiteral("Mê")),
                            XlsxCell::text(QStringLiteral("N-PE")), XlsxCell::number(i),
                            XlsxCell::text(QStringLiteral("kê"))});
    }
    return rows;
}

QByteArray xlsxOfRows(const std::vector<std::vector<XlsxCell>>& rows)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Metingen"));
    for (const auto& row : rows)
        writer.appendRow(row);
    return writer.encode();
}

// Each cell carries its own row and column, so empty cells can be left out without moving their
// neighbours. Numbers are stored in the record itself; a text goes into the shared table first,
// because its record holds only the index.
QByteArray xlsOfRows(const std::vector<std::vector<XlsxCell>>& rows)
{
    BiffWorkbookWriter writer;
    QByteArray records;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const XlsxCell& cell = rows[r][c];
            if (cell.isNumeric())
                records += biff::number(int(r), int(c), cell.numberValue());
            else if (cell.kind() == XlsxCell::Kind::Text)
                records += biff::labelSst(int(r), int(c), writer.addSharedString(cell.textValue()));
        }
    }
    writer.addSheet(QStringLiteral("Metingen"), records);
    return xlsFile(writer.build());
}

QByteArray packageOf(const QByteArray& xml)
{
    return ZipArchive::encode({{QStringLiteral("inspectie.xml"), xml}});
}

// The number makes each name unique, as XML allows no attribute twice on one element. The longest
// of 200,000, a199999, takes 11 bytes with its space, equals sign and quotes, so the 12 reserved
// per attribute are enough.
QByteArray manyAttributes(long count)
{
    QByteArray attributes;
    attributes.reserve(count * 12);
    for (long i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(qlonglong(i)) + "=\"\"";
    return attributes;
}

// All defects are alike, so the size of the XML grows evenly with the count and the timings of
// different counts can be compared.
QByteArray defectsPackage(long count)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><inspection><defects>";
    for (long i = 0; i < count; ++i)
        xml += "<defect><location>L</location><classification>Ge</classification><description>d</description>"
               "</defect>";
    return packageOf(xml + "</defects></inspection>");
}

// The builder is a function so that only the chosen cases spend time and memory on a file. It runs
// in the parent; the child gets just the name and the path, and runCase picks the import from
// those.
struct Case {
    const char* name;
    const char* extension; // of the file the import reads; empty for the section copy
    std::function<QByteArray()> make;
};

// The parent selects by the start of the name, so a short name also takes in longer ones:
// "rows-xlsx-1000" runs the cases of 1000, 10000 and 100000 rows.
std::vector<Case> cases()
{
    return {
        {"xls-far-cell-2mb-unknown-records", ".xls", [] { return xlsFarCell(2 << 20, 1); }},
        {"xls-far-cell-9mb-listed-four-times", ".xls", [] { return xlsFarCell(9 << 20, 4); }},
        {"xlsx-padded-grid-bl-125000-rows", ".xlsx",
         [] {
             // BL is column 64, so the first row makes the sheet 64 wide while the later rows hold
             // one cell each. Padded to that width, 125,000 rows would come to 8,000,000 cells.
             QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"BL1\" t=\"s\"><v>0</v></c></row>";
             for (long r = 2; r <= scaled(125'000); ++r)
                 rows += "<row r=\"" + QByteArray::number(qlonglong(r)) + "\"><c t=\"s\"><v>0</v></c></row>";
             return xlsxOf(oneSheetWorkbook(), relsXml(1, true),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
                            {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml({"x"})}});
         }},
        {"xlsx-7m-one-character-shared-strings", ".xlsx",
         [] {
             // Each entry takes 17 bytes of XML, so 7 million make about 119 MB, though the sheet
             // uses only the first string.
             return xlsxOf(
                 oneSheetWorkbook(), relsXml(1, true),
                 {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml("<row><c t=\"s\"><v>0</v></c></row>")},
                  {QStringLiteral("xl/sharedStrings.xml"),
                   sharedStringsXml(std::vector<QByteArray>(std::size_t(scaled(7'000'000)), "a"))}});
         }},
        {"xlsx-sheet-name-100m-characters", ".xlsx",
         [] {
             // The length is all in the workbook part; the sheet has no rows.
             return xlsxOf(oneSheetWorkbook(QByteArray(scaled(100'000'000), 'n')), relsXml(1, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml({})}});
         }},
        {"xlsx-1000-sheets-one-127mb-part", ".xlsx",
         [] {
             // The 127 MiB of spaces compress to very little and are stored once. Unpacked anew
             // for each of the 1000 sheets, they would come to about 124 GiB.
             const int sheets = int(scaled(1000));
             QByteArray workbook = kWorkbookOpen;
             for (int i = 1; i <= sheets; ++i)
                 workbook += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i)
                             + "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
             workbook += "</sheets></workbook>";
             return xlsxOf(workbook, relsXml(sheets, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(QByteArray(127 << 20, ' '))}});
         }},
        {"xlsx-workbook-element-200000-attributes", ".xlsx",
         [] {
             // The extra attributes sit on the sheet element, next to the ones a reader needs from
             // it.
             return xlsxOf(kWorkbookOpen + "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\""
                               + manyAttributes(scaled(200'000)) + "/></sheets></workbook>",
                           relsXml(1, false), {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml({})}});
         }},
        {"xml-element-200000-attributes", ".zip",
         [] { return packageOf("<inspection" + manyAttributes(scaled(200'000)) + "><defects/></inspection>"); }},
        {"xlsx-1m-character-description-3000-groups", ".xlsx",
         [] {
             // The header takes strings 1 and 2, "L" and "P"; each group points to string 0, the
             // long description. Stored once, it would be 3 billion characters if all 3000 groups
             // held a copy.
             QByteArray rows = "<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>";
             for (long g = 0; g < scaled(3000); ++g)
                 rows += "<row><c><v>" + QByteArray::number(qlonglong(g + 1))
                         + "</v></c><c><v>1</v></c><c t=\"s\"><v>0</v></c></row>";
             return xlsxOf(
                 oneSheetWorkbook(), relsXml(1, true),
                 {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
                  {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml({QByteArray(1'000'000, 'o'), "L", "P"})}});
         }},
        {"xls-65535-character-label-16000-groups", ".xls",
         [] {
             BiffWorkbookWriter writer;
             // Added once and used by index in each group row. 16,000 separate copies would be
             // 1,048,560,000 characters.
             const std::uint32_t text = writer.addSharedString(QString(65535, u'o'));
             QByteArray records = biff::labelSst(0, 0, writer.addSharedString(QStringLiteral("L")))
                                  + biff::labelSst(0, 1, writer.addSharedString(QStringLiteral("P")));
             // Row 0 holds the header, so group g goes in row g + 1, which is also its number.
             for (long g = 0; g < scaled(16'000); ++g)
                 records += biff::number(int(g + 1), 0, double(g + 1)) + biff::number(int(g + 1), 1, 1)
                            + biff::labelSst(int(g + 1), 2, text);
             writer.addSheet(QStringLiteral("Metingen"), records);
             return xlsFile(writer.build());
         }},
        // The same shapes at the readers' own limits.
        {"xlsx-padded-grid-bl-30000-rows", ".xlsx",
         [] {
             // The same 64 columns as in the larger case, now 1,920,000 cells when padded.
             QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"BL1\" t=\"s\"><v>0</v></c></row>";
             for (long r = 2; r <= scaled(30'000); ++r)
                 rows += "<row r=\"" + QByteArray::number(qlonglong(r)) + "\"><c t=\"s\"><v>0</v></c></row>";
             return xlsxOf(oneSheetWorkbook(), relsXml(1, true),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
                            {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml({"x"})}});
         }},
        {"xlsx-3900000-shared-strings-at-part-cap", ".xlsx",
         [] {
             // At 17 bytes each these strings take about 66.3 MB, just under 64 MiB.
             return xlsxOf(
                 oneSheetWorkbook(), relsXml(1, true),
                 {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml("<row><c t=\"s\"><v>0</v></c></row>")},
                  {QStringLiteral("xl/sharedStrings.xml"),
                   sharedStringsXml(std::vector<QByteArray>(std::size_t(scaled(3'900'000)), "a"))}});
         }},
        {"xlsx-sheet-name-4m-characters-at-list-cap", ".xlsx",
         [] {
             return xlsxOf(oneSheetWorkbook(QByteArray(scaled(4'000'000), 'n')), relsXml(1, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml({})}});
         }},
        {"xlsx-1000-sheets-one-63mb-part", ".xlsx",
         [] {
             // Read again for every sheet, the 63 MiB part would come to about 61.5 GiB.
             const int sheets = int(scaled(1000));
             QByteArray workbook = kWorkbookOpen;
             for (int i = 1; i <= sheets; ++i)
                 workbook += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i)
                             + "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
             workbook += "</sheets></workbook>";
             return xlsxOf(workbook, relsXml(sheets, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(QByteArray(63 << 20, ' '))}});
         }},
        {"xlsx-400-character-description-40001-groups", ".xlsx",
         [] {
             // The descriptions add up to 40,001 x 400 = 16,000,400 characters, from a short text
             // in many groups.
             QByteArray rows = "<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>";
             for (long g = 0; g < scaled(40'001); ++g)
                 rows += "<row><c><v>" + QByteArray::number(qlonglong(g + 1))
                         + "</v></c><c><v>1</v></c><c t=\"s\"><v>0</v></c></row>";
             return xlsxOf(
                 oneSheetWorkbook(), relsXml(1, true),
                 {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
                  {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml({QByteArray(400, 'o'), "L", "P"})}});
         }},
        {"xlsx-32767-character-description-487-groups", ".xlsx",
         [] {
             // Close to the same total from the other side, with a long text in few groups: 487 x
             // 32,767 = 15,957,529 characters.
             QByteArray rows = "<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>";
             for (long g = 0; g < scaled(487); ++g)
                 rows += "<row><c><v>" + QByteArray::number(qlonglong(g + 1))
                         + "</v></c><c><v>1</v></c><c t=\"s\"><v>0</v></c></row>";
             return xlsxOf(
                 oneSheetWorkbook(), relsXml(1, true),
                 {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)},
                  {QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml({QByteArray(32767, 'o'), "L", "P"})}});
         }},
        // One value alone in the last cell costs the rows up to it; values in
        // the last column of many rows reach the reader's budget.
        {"xlsx-one-value-in-xfd1048576", ".xlsx",
         [] {
             // A full grid up to this cell would have 16,384 x 1,048,576 cells, over 17 billion,
             // for a single value.
             return xlsxOf(oneSheetWorkbook(), relsXml(1, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"),
                             sheetXml("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>")}});
         }},
        {"xlsx-values-in-column-xfd-of-200-rows", ".xlsx",
         [] {
             // Filled out to column XFD, 200 rows make 3,276,800 cells that hold 200 values.
             QByteArray rows;
             for (long r = 1; r <= scaled(200); ++r)
                 rows += "<row r=\"" + QByteArray::number(qlonglong(r)) + "\"><c r=\"XFD"
                         + QByteArray::number(qlonglong(r)) + "\"><v>1</v></c></row>";
             return xlsxOf(oneSheetWorkbook(), relsXml(1, false),
                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(rows)}});
         }},
        {"xls-84-values-per-row-30000-rows", ".xls",
         [] {
             BiffWorkbookWriter writer;
             const std::uint32_t v = writer.addSharedString(QStringLiteral("v"));
             QByteArray records = biff::number(0, 0, 1) + biff::number(0, 1, 1) + biff::labelSst(0, 2, v);
             // The first column stays empty, so only row 0 has the shape of a group row. Columns 3
             // to 254 are 252 cells, or 84 sets of three, the same layout as the values in
             // instrumentRows.
             for (long r = 1; r < scaled(30'000); ++r) {
                 records += biff::number(int(r), 1, double(r)) + biff::labelSst(int(r), 2, v);
                 for (int c = 3; c < 255; ++c)
                     records += biff::labelSst(int(r), c, v);
             }
             writer.addSheet(QStringLiteral("Metingen"), records);
             return xlsFile(writer.build());
         }},
        {"xlsx-200001-groups-and-readings", ".xlsx",
         [] {
             // One group row, with every later row a reading under it: 200,001 rows in all when
             // nothing is scaled down.
             std::vector<std::vector<XlsxCell>> rows{
                 {XlsxCell::integer(1), XlsxCell::integer(1), XlsxCell::text(QStringLiteral("G"))}};
             for (long r = 1; r <= scaled(200'000); ++r)
                 rows.push_back({XlsxCell(), XlsxCell::integer(r), XlsxCell::text(QStringLiteral("R"))});
             return xlsxOfRows(rows);
         }},
        {"defects-1000", ".zip", [] { return defectsPackage(scaled(1000)); }},
        {"defects-10000", ".zip", [] { return defectsPackage(scaled(10'000)); }},
        {"defects-50000", ".zip", [] { return defectsPackage(scaled(50'000)); }},
        {"rows-xlsx-1000", ".xlsx", [] { return xlsxOfRows(instrumentRows(scaled(100))); }},
        {"rows-xlsx-10000", ".xlsx", [] { return xlsxOfRows(instrumentRows(scaled(1000))); }},
        {"rows-xlsx-100000", ".xlsx", [] { return xlsxOfRows(instrumentRows(scaled(10'000))); }},
        {"rows-xls-1000", ".xls", [] { return xlsOfRows(instrumentRows(scaled(100))); }},
        {"rows-xls-10000", ".xls", [] { return xlsOfRows(instrumentRows(scaled(1000))); }},
        {"rows-xls-100000", ".xls", [] { return xlsOfRows(instrumentRows(scaled(10'000))); }},
        {"section-copy-1000-defects", "", [] { return QByteArray::number(qlonglong(scaled(1000))); }},
    };
}

// The high-water mark of this process image. getrusage's ru_maxrss would
// carry the parent's peak over to the child it starts.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        // Without /proc the resource usage has to do, with the drawback described above.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   12345 kB": the label is six characters, and the first word
        // after trimming is the number. If no line matches, the result is 0.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The child: imports the file into a fresh database and reports how it ended.
int runCase(const QString& name, const QString& path)
{
    // Declared before the database, so it is destroyed after it and the folder still exists when
    // the database closes.
    TempAppDirs dirs;
    DatabaseService db(dirs.appData() + QStringLiteral("/bench.db"));
    const std::int64_t inspection = db.createInspection();
    QString outcome;
    std::function<void()> work;
    // Tested by name because this case's file has no extension; the other imports are told apart
    // by theirs.
    if (name.startsWith(QLatin1String("section-copy"))) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The file holds only the number of defects as text, already divided by the parent.
        const long count = file.readAll().toLong();
        // One transaction for all inserts saves a commit per defect. This preparation runs before
        // the clock starts.
        db.runInTransaction([&] {
            for (long i = 0; i < count; ++i) {
                Defect d;
                d.inspectionId = inspection;
                d.location = QStringLiteral("Ruimte %1").arg(i);
                d.description = QStringLiteral("Gebrek %1").arg(i);
                db.insertDefect(d);
            }
        });
        const std::int64_t target = db.createInspection();
        work = [&] {
            SectionCopyService copy(db);
            const auto result = copy.execute(inspection, target, {SectionCopyService::Section::Defects}, {});
            outcome = result.error ? *result.error : QStringLiteral("%1 copied").arg(db.countDefects(target));
        };
    } else if (path.endsWith(QLatin1String(".zip"))) {
        work = [&] {
            // The file is read inside the timed work, so its bytes count in both the time and the
            // peak.
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const std::int64_t id = XmlImportService(db).importFromZip(file.readAll());
            outcome = QStringLiteral("%1 defects imported").arg(db.countDefects(id));
        };
    } else {
        work = [&] {
            const int groups = MeasurementImportService(db).importFile(path, inspection);
            outcome = QStringLiteral("%1 groups imported").arg(groups);
        };
    }
    // Taken after the database is set up. The mark never falls, so the difference is what the
    // import added: from 40,960 to 143,360 kB prints as +100 MB. An import that stays below the
    // earlier peak shows 0.
    const long before = peakKb();
    QElapsedTimer timer;
    timer.start();
    try {
        work();
    } catch (const AppException& e) {
        // A refusal is a normal result for these files and is printed with its time and peak like
        // a success. Other exception types are not caught here.
        outcome = QStringLiteral("refused: ") + e.message();
    }
    std::printf("%-44s %7lld ms  peak +%5ld MB  db %6lld kB  %s\n", qPrintable(name),
                static_cast<long long>(timer.elapsed()), (peakKb() - before) / 1024,
                static_cast<long long>(QFile(dirs.appData() + QStringLiteral("/bench.db")).size() / 1024),
                qPrintable(outcome.left(100)));
    std::fflush(stdout);
    return 0;
}

} // namespace

// The child call is tested first, or "--child" would be taken for a case prefix.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runCase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Text that is not a number converts to 0 and is raised to 1, which also keeps scaled() from
    // dividing by zero. The child needs no divisor, because its file is already built to size.
    if (argc > 2)
        divisor = std::max(1L, QByteArray(argv[2]).toLong());
    QTemporaryDir dir;
    for (const Case& c : cases()) {
        const QString name = QString::fromLatin1(c.name);
        // Without a prefix argument the string is empty, and every name starts with it.
        if (!name.startsWith(prefix))
            continue;
        const QString path = dir.filePath(name + QString::fromLatin1(c.extension));
        {
            // The scope closes the file, so the size printed below is complete and the child can
            // read all of it.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(c.make());
        }
        std::printf("%-44s file %lld kB\n", c.name, static_cast<long long>(QFile(path).size() / 1024));
        // The child writes to the same output, so this line must leave the buffer first to appear
        // above the child's result.
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), name, path});
        // Waits without a limit, since a slow case is a result too. A child that dies leaves only
        // its file line in the output.
        child.waitForFinished(-1);
        // Removed at once, so the disk holds one case's file at a time.
        QFile::remove(path);
    }
    return 0;
}
