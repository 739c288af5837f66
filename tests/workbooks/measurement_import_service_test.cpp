/*
 * Checks the import of measurement files at two levels: parseSheet on rows in memory, and
 * importFile on real .xlsx and .xls files written to a temporary directory and stored in a
 * database. Parsed and stored groups are both rendered by describe() into one line of text, so one
 * expected string can serve both formats. The helpers at the top build the workbooks, from an
 * ordinary instrument sheet to ones that pass the reader's limits. Tests of refused files end by
 * counting the stored groups, since a refusal or failure must leave no part of an import behind.
 */
#include "app/db/database_service.h"
#include "app/formats/xls/xls_format_exception.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"
#include "app/utils/text_characters.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/measurement_import_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/python_workbook.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"
#include "tests/support/xls_fixture_writer.h"
#include "tests/support/zip_size_claim.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QTest>

namespace measurement_import_service_test_unit {

using namespace dovalek;

namespace {

using Service = MeasurementImportService;

// Turns the sheet notation into the cells parseSheet takes, so that the parsing rules can be
// tested without a file.
Service::Rows importRows(const QString& notation)
{
    Service::Rows rows;
    for (const auto& sourceRow : test::sheetFromNotation(notation)) {
        std::vector<Service::Cell> row;
        for (const XlsxCell& cell : sourceRow) {
            // A cell that is no number, boolean or text stays as constructed but is still added;
            // leaving it out would shift the cells after it to the wrong columns.
            Service::Cell c;
            if (cell.isNumeric()) {
                c.kind = Service::Cell::Kind::Number;
                c.number = cell.numberValue();
            } else if (cell.kind() == XlsxCell::Kind::Boolean) {
                c.kind = Service::Cell::Kind::Boolean;
                c.boolean = cell.booleanValue();
            } else if (cell.kind() == XlsxCell::Kind::Text) {
                c.kind = Service::Cell::Kind::Text;
                c.text = cell.textValue();
            }
            row.push_back(c);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// "label;groep;punt;omschrijving[punt;type;l=v u,...]..." per group, groups joined by " / ".
QString describe(const QString& label, const QString& groep, const QString& punt, const QString& omschrijving,
                 const std::vector<std::tuple<QString, QString, std::vector<MeasurementValue>>>& readings)
{
    // For example "Blad;1;2;Groep[1;Zi;Zs=0.5 Ω]". Value and unit are joined by a space even when
    // both are empty, so a lone label L1 shows as "L1= ".
    QString text = label + u';' + groep + u';' + punt + u';' + omschrijving;
    for (const auto& [point, type, values] : readings) {
        QStringList parts;
        for (const MeasurementValue& v : values)
            parts << v.label + u'=' + v.value + u' ' + v.unit;
        text += u'[' + point + u';' + type + u';' + parts.join(u',') + u']';
    }
    return text;
}

// Renders parsed groups in the same form as stored() does for the database.
QString describeParsed(const std::vector<Service::ParsedGroup>& groups)
{
    QStringList out;
    for (const auto& g : groups) {
        std::vector<std::tuple<QString, QString, std::vector<MeasurementValue>>> readings;
        for (const auto& r : g.readings)
            readings.emplace_back(r.puntNummer, r.metingType, r.values);
        out << describe(g.label, g.groepNummer, g.puntNummer, g.omschrijving, readings);
    }
    return out.join(QStringLiteral(" / "));
}

// The instrument sheet used for the file tests: a label row, the header, two
// groups with readings, a reading before any group, a comment row and the
// legacy ohm sign.
const QString kInstrumentSheet = QStringLiteral("|#9|Riso|voor de kop|#1|V\n"
                                                "Verdeler 1\n"
                                                "L|P\n"
                                                "|#7|Riso|L1|#1|ê\n"
                                                "#1|#3|Verlichting keuken\n"
                                                "|#1|Riso 500 V|L1-N|#250|Mê|L1-PE|#0.03125|kê\n"
                                                "|#2|Metingen\n"
                                                "#2|#1.23456|Wandcontactdozen\n"
                                                "|0,5|RCD|t|#23.5|ms\n"
                                                "opmerking|#1|iets");

// A workbook of our writer whose sheet holds a value in the last column of
// each of 200 rows: a few kilobytes that would be 200 rows of 16,384 cells,
// past what the reader keeps.
QByteArray gridBomb()
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Blad1"));
    // The row serves only to have the writer produce a complete workbook; its sheet part is
    // replaced below.
    writer.appendRow({XlsxCell::text(QStringLiteral("L"))});
    // Opening the writer's own output keeps the other parts as they are, so the sheet is the one
    // thing out of the ordinary.
    const ZipArchive source = ZipArchive::fromBytes(writer.encode());
    std::vector<ZipArchive::NewEntry> entries;
    for (const ZipArchive::Entry& entry : source.entries()) {
        QByteArray data = source.read(entry);
        if (entry.name.startsWith(QStringLiteral("xl/worksheets/"))) {
            data = "<worksheet><sheetData>";
            // XFD is column 16,384, so a reader that fills out each row would hold 200 × 16,384 =
            // 3,276,800 cells.
            for (int r = 1; r <= 200; ++r)
                data += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r)
                        + "\"><v>1</v></c></row>";
            data += "</sheetData></worksheet>";
        }
        entries.push_back({entry.name, data});
    }
    return ZipArchive::encode(entries);
}

// A remark as the LibreOffice fixtures' source holds it (convert.sh beside
// them): the seed repeated to `length` characters.
QString remark(int length, const QString& seed)
{
    // The last repeat is cut off where the length is reached, which may be in mid-word or after a
    // space. The seed must not be empty, or the loop would not end.
    QString text;
    while (text.size() < length)
        text += seed;
    return text.left(length);
}

// One character outside the basic plane: QString::size() gives 2 for it, while characterCount()
// gives 1. It shows which of the two a limit counts.
const QString kPlug = QStringLiteral("\U0001F50C");

// The instrument file with one more cell in the last row and column the
// format allows (IV65536, XFD1048576): a blank or one that holds a value.
QByteArray withFarCell(const QString& extension, bool holdsValue)
{
    const auto rows = test::sheetFromNotation(kInstrumentSheet);
    // The record's row and column count from 0, so 65535 and 255 are cell IV65536.
    if (extension == QStringLiteral("xls"))
        return test::xlsFromRows(QStringLiteral("Blad1"), rows,
                                 holdsValue ? test::biff::number(65535, 255, 1) : test::biff::blank(65535, 255));
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Blad1"));
    for (const auto& row : rows)
        writer.appendRow(row);
    const ZipArchive source = ZipArchive::fromBytes(writer.encode());
    std::vector<ZipArchive::NewEntry> entries;
    for (const ZipArchive::Entry& entry : source.entries()) {
        QByteArray data = source.read(entry);
        if (entry.name.startsWith(QStringLiteral("xl/worksheets/"))) {
            // The blank variant has a style but no value, as a cell has that was only formatted.
            const QByteArray far = holdsValue ? R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)"
                                              : R"(<row r="1048576"><c r="XFD1048576" s="0"/></row>)";
            // Rows stand in ascending order in a sheet, so the far row goes in right before the
            // closing tag, after the rows of the instrument sheet.
            const qsizetype end = data.indexOf("</sheetData>");
            if (end < 0)
                qFatal("no sheetData in the written sheet");
            data.insert(end, far);
        }
        entries.push_back({entry.name, data});
    }
    return ZipArchive::encode(entries);
}

// A workbook of our writer whose sheet inflates to one byte past the part cap,
// with headers that tell the truth or claim 4 kB.
QByteArray inflatingSheet(bool claimsLittle)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Blad1"));
    writer.appendRow({XlsxCell::text(QStringLiteral("L"))});
    const ZipArchive source = ZipArchive::fromBytes(writer.encode());
    std::vector<ZipArchive::NewEntry> entries;
    QString sheet;
    for (const ZipArchive::Entry& entry : source.entries()) {
        QByteArray data = source.read(entry);
        if (entry.name.startsWith(QStringLiteral("xl/worksheets/"))) {
            // The name is kept because the false size has to be written into the headers of this
            // very entry.
            sheet = entry.name;
            // Spaces compress well, so the file stays small while the part inflates to one byte
            // more than the reader allows.
            data = QByteArray(static_cast<qsizetype>(XlsxReaderLimits().maxPartSize + 1), ' ');
        }
        entries.push_back({entry.name, data});
    }
    const QByteArray bytes = ZipArchive::encode(entries);
    // With 4096 in the headers a check of the stated size passes, so the reader has to count the
    // bytes as it inflates them.
    return claimsLittle ? test::withClaimedSize(bytes, sheet, 4096) : bytes;
}

} // namespace

// Each test works on a database with one inspection, made in init(), and passes its id to the
// import.
class MeasurementImportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Comes after dirs_ so that it is destroyed before the directories that hold its file.
    std::unique_ptr<DatabaseService> db_;
    std::int64_t inspection_ = 0;

    // Gives direct access to the tables, for reading back what was stored and for setting triggers
    // that make a write fail.
    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(*db_); }

    // A short write counts as a failure too, since a truncated fixture would be refused for the
    // wrong reason.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dirs_->documents() + u'/' + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
        return path;
    }

    // Writes the same rows in either format, which is why the tests can expect the same groups
    // from both.
    QString writeInstrumentFile(const QString& extension)
    {
        const auto rows = test::sheetFromNotation(kInstrumentSheet);
        if (extension == QStringLiteral("xls"))
            return writeFile(QStringLiteral("meting.xls"), test::xlsFromRows(QStringLiteral("Blad1"), rows));
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Blad1"));
        for (const auto& row : rows)
            writer.appendRow(row);
        // A second sheet with nothing but a text must add no group; the .xlsx file has it and
        // still gives the same three groups as the .xls file.
        writer.addSheet(QStringLiteral("Leeg"));
        writer.appendRow({XlsxCell::text(QStringLiteral("niets"))});
        // The capitals check that the extension is recognised in any case.
        return writeFile(QStringLiteral("meting.XLSX"), writer.encode());
    }

    // The stored groups of the inspection as describe() renders them, by volgorde.
    QString stored()
    {
        // Reads the tables without a filter on the inspection, so a group stored under a wrong
        // inspection would show up as well. The id settles the order of groups with an equal
        // volgorde.
        QStringList out;
        for (const Row& g :
             sql().query(QStringLiteral("measurement_groups"), {.orderBy = QStringLiteral("volgorde, id")})) {
            const MeasurementGroup group = MeasurementGroup::fromMap(g);
            std::vector<std::tuple<QString, QString, std::vector<MeasurementValue>>> readings;
            for (const Row& r :
                 sql().query(QStringLiteral("measurement_readings"), {.where = QStringLiteral("group_id = ?"),
                                                                     .whereArgs = {*group.id},
                                                                     .orderBy = QStringLiteral("volgorde")})) {
                const MeasurementReading reading = MeasurementReading::fromMap(r);
                readings.emplace_back(reading.puntNummer, reading.metingType, reading.waarden);
            }
            out << describe(group.label, group.groepNummer, group.puntNummer, group.omschrijving, readings);
        }
        return out.join(QStringLiteral(" / "));
    }

    // Both counters cover the whole table, so they also notice records left over from an import
    // that failed halfway.
    int groupCount() { return static_cast<int>(sql().query(QStringLiteral("measurement_groups")).size()); }
    int readingCount() { return static_cast<int>(sql().query(QStringLiteral("measurement_readings")).size()); }

private Q_SLOTS:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        // An import needs an inspection to attach its groups to.
        inspection_ = db_->createInspection();
    }
    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    // Without a header row that gives a label, groups carry the name passed to parseSheet, "Blad".
    // A group row has numbers in its first two cells and a description in the third; a reading row
    // leaves the first cell empty.
    void parsesSheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("expected");
        // The only text above the L|P header becomes the label, and the "Mê" that stands for a
        // damaged ohm sign comes out as MΩ.
        QTest::newRow("label above header, unit repaired")
            << "Verdeler 1\nL|P\n#1|#3|Verlichting keuken\n|#1|Riso 500 V|L1-N|#250|Mê"
            << "Verdeler 1;1;3;Verlichting keuken[1;Riso 500 V;L1-N=250 MΩ]";
        QTest::newRow("no header: sheet name, scanned from the first row") << "#1|#2|Groep\n|#1|Zi|Zs|#0.5|ê"
                                                                           << "Blad;1;2;Groep[1;Zi;Zs=0.5 Ω]";
        // With no row above the header there is nothing to take a label from, so the sheet name is
        // used.
        QTest::newRow("header in the first row") << "L|P\n#1|#2|Groep"
                                                 << "Blad;1;2;Groep";
        // A remark heading above the header is no label, whatever its case; the sheet name stands
        // in, as it does for a row of spaces below.
        QTest::newRow("opmerking above header") << "OPMERKING\nL|P\n#1|#2|Groep"
                                                << "Blad;1;2;Groep";
        QTest::newRow("blank above header") << " \nL|P\n#1|#2|Groep"
                                            << "Blad;1;2;Groep";
        // "l|P" is not a header because of its lower case, so it counts as an ordinary row. The
        // padded " L | P " is one, and the label comes from the row straight above it, Bord.
        QTest::newRow("header is trimmed, case counts") << "x\nl|P\nBord\n L | P \n#1|#2|Groep"
                                                        << "Bord;1;2;Groep";
        // Numbers are rounded to four decimals: 1.23456 gives 1.2346, 0.03125 gives 0.0313 and
        // -0.00001 gives -0. A large number is written out without an exponent, while the text
        // "0,5" keeps its comma.
        QTest::newRow("comma text is numeric and kept as written; number formatting")
            << "#12|#1.23456|A\n|0,5|RCD|t|#0.03125|ms|x|#-0.00001|\n#1e15|#2.1|B"
            << "Blad;12;1.2346;A[0,5;RCD;t=0.0313 ms,x=-0 ] / Blad;1000000000000000;2.1;B";
        // Each row after the group fails on one point: the type Metingen, a text in the first
        // cell, a point that is no number, and an empty type.
        QTest::newRow("metingen row and text in A ignored")
            << "#1|#1|G\n|#1|Metingen|a|#1|V\nx|#2|Riso|a|#1|V\n|abc|Riso|a|#1|V\n|#3||a|#1|V"
            << "Blad;1;1;G";
        // The first reading has no group yet, so one named (onbekend) is made for it with empty
        // numbers. Reading 3 shows that a reading needs no values.
        QTest::newRow("readings before a group land in an unknown group, which comes first")
            << "|#1|Riso|a|#1|V\n#4|#4|G\n|#2|RCD|b|#2|A\n|#3|RCD"
            << "Blad;;;(onbekend)[1;Riso;a=1 V] / Blad;4;4;G[2;RCD;b=2 A][3;RCD;]";
        // From the fourth column on, cells are read in threes: label, value, unit. In reading 1
        // the 5 V has no label and is dropped, but the next three still start at L1.
        QTest::newRow("empty label skips its triple; a label alone gives empty value and unit")
            << "#1|#1|G\n|#1|Riso||#5|V|L1\n|#2|Riso|L2|#5|V|||"
            << "Blad;1;1;G[1;Riso;L1= ][2;Riso;L2=5 V]";
        // The first row has both numbers but an empty description, so it starts no group. The
        // boolean serves as the text "true".
        QTest::newRow("group needs a description; booleans are text") << "#1|#1|\n#2|#2|?true"
                                                                      << "Blad;2;2;true";
        // The texts are kept as written and not reformatted: "+2.5e1" stays so and does not become
        // 25. The row with "1x" is dropped whole.
        QTest::newRow("signed, exponent and words parse as numbers; other text does not")
            << "-1|+2.5e1|A\nNaN|Infinity|B\n1x|2|C\n.5|1.|D"
            << "Blad;-1;+2.5e1;A / Blad;NaN;Infinity;B / Blad;.5;1.;D";
        QTest::newRow("nothing to find") << "a|b|c\n\n|x"
                                         << "";
    }
    void parsesSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, expected);
        QCOMPARE(describeParsed(Service::parseSheet(QStringLiteral("Blad"), importRows(sheet))), expected);
    }

    // Also supplies the rows for the size bound and LibreOffice tests.
    void importsBothFormatsAlike_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
    }
    void importsBothFormatsAlike()
    {
        QFETCH(QString, extension);
        const QString path = writeInstrumentFile(extension);
        Service service(*db_);
        // The returned number counts groups, the (onbekend) one included, and not the four
        // readings.
        QCOMPARE(service.importFile(path, inspection_), 3);
        // Reading 9 stands above the header and is not imported; reading 7 comes after the header
        // but before a group, so it lands under (onbekend).
        QCOMPARE(stored(),
                 QStringLiteral("Verdeler 1;;;(onbekend)[7;Riso;L1=1 Ω] / "
                                "Verdeler 1;1;3;Verlichting keuken[1;Riso 500 V;L1-N=250 MΩ,L1-PE=0.0313 kΩ] / "
                                "Verdeler 1;2;1.2346;Wandcontactdozen[0,5;RCD;t=23.5 ms]"));

        // Read in order of id, so volgorde must run 0, 1, 2 in the order in which the groups were
        // stored. The source is kept as a bare file name, without its directory.
        const auto groups = sql().query(QStringLiteral("measurement_groups"), {.orderBy = QStringLiteral("id")});
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const MeasurementGroup g = MeasurementGroup::fromMap(groups[i]);
            QCOMPARE(g.inspectionId, inspection_);
            QVERIFY(!g.switchboardId);
            QCOMPARE(g.bronBestand, QFileInfo(path).fileName());
            QCOMPARE(g.volgorde, std::int64_t(i));
        }
    }

    // A real instrument file may carry one stray cell far out, formatted or
    // holding a value: it costs the rows up to it, not a grid, in both formats.
    void farCellImportsAsUsual_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("holdsValue");
        QTest::newRow("xlsx, blank") << "xlsx" << false;
        QTest::newRow("xlsx, value") << "xlsx" << true;
        QTest::newRow("xls, blank") << "xls" << false;
        QTest::newRow("xls, value") << "xls" << true;
    }
    // The expected groups are those of the plain instrument file, so the far cell must add
    // nothing, not even when it holds a number.
    void farCellImportsAsUsual()
    {
        QFETCH(QString, extension);
        QFETCH(bool, holdsValue);
        const QString path = writeFile(QStringLiteral("verre_cel.") + extension, withFarCell(extension, holdsValue));
        QCOMPARE(Service(*db_).importFile(path, inspection_), 3);
        QCOMPARE(stored(),
                 QStringLiteral("Verdeler 1;;;(onbekend)[7;Riso;L1=1 Ω] / "
                                "Verdeler 1;1;3;Verlichting keuken[1;Riso 500 V;L1-N=250 MΩ,L1-PE=0.0313 kΩ] / "
                                "Verdeler 1;2;1.2346;Wandcontactdozen[0,5;RCD;t=23.5 ms]"));
    }

    // Importing the same file again adds its groups once more and replaces nothing; the second
    // three go on at 3, where the first three ended at 2.
    void secondImportIsNumberedAfterTheFirst()
    {
        const QString path = writeInstrumentFile(QStringLiteral("xlsx"));
        Service service(*db_);
        service.importFile(path, inspection_);
        service.importFile(path, inspection_);
        std::vector<std::int64_t> volgorde;
        for (const Row& g : sql().query(QStringLiteral("measurement_groups"), {.orderBy = QStringLiteral("id")}))
            volgorde.push_back(MeasurementGroup::fromMap(g).volgorde);
        QCOMPARE(volgorde, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
    }

    // The message is compared as a beginning, so an empty one accepts any refusal as long as it
    // has a text. A null QByteArray() means that no file is written at all.
    void refusedFilesStoreNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("other extension") << "meting.csv" << QByteArray("L;P")
                                         << "Alleen .xlsx en .xls bestanden worden ondersteund";
        QTest::newRow("no extension") << "meting" << QByteArray("L;P")
                                      << "Alleen .xlsx en .xls bestanden worden ondersteund";
        QTest::newRow("xlsx that is no workbook") << "meting.xlsx" << QByteArray("not a zip") << "";
        // The 600 bytes are more than the 512 of a compound file's header, so the file is not
        // simply too short to hold one.
        QTest::newRow("xls that is no compound file") << "meting.xls" << QByteArray(600, 'x') << "";
        QTest::newRow("xlsx whose grid is a bomb") << "meting.xlsx" << gridBomb() << "Het Excel-bestand is te groot";
        // The two rows differ only in the size their headers state; both must end in the same
        // refusal.
        QTest::newRow("xlsx whose sheet is past the part cap")
            << "meting.xlsx" << inflatingSheet(false) << "ZIP-bestand beschadigd";
        QTest::newRow("xlsx whose sheet inflates past the part cap, claiming 4 kB")
            << "meting.xlsx" << inflatingSheet(true) << "ZIP-bestand beschadigd";
        QTest::newRow("missing file") << "weg.xlsx" << QByteArray() << "Bestand kan niet worden gelezen";
        QTest::newRow("missing xls file") << "weg.xls" << QByteArray() << "Bestand kan niet worden gelezen";
    }
    void refusedFilesStoreNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Null bytes stand for a file that is not there.
        const QString path = bytes.isNull() ? dirs_->documents() + u'/' + name : writeFile(name, bytes);
        QString thrown;
        // Refusals come as one of two exception types, depending on where the file fails. An
        // exception of another type is not caught here and fails the test.
        try {
            Service(*db_).importFile(path, inspection_);
        } catch (const AppException& e) {
            thrown = e.message();
        } catch (const XlsFormatException& e) {
            thrown = e.message();
        }
        QVERIFY(!thrown.isEmpty());
        // The text that was thrown is passed along so that a mismatch shows it in the test output.
        QVERIFY2(thrown.startsWith(message), qPrintable(thrown));
        QCOMPARE(groupCount(), 0);
    }

    // The import's size bound holds for both formats, checked before any byte
    // is read (the file is sparse).
    void refusesFilesAboveTheSizeBound_data() { importsBothFormatsAlike_data(); }
    void refusesFilesAboveTheSizeBound()
    {
        QFETCH(QString, extension);
        const QString path = writeFile(QStringLiteral("groot.") + extension, QByteArray("x"));
        {
            // The block closes the file before the import opens it.
            QFile file(path);
            // One byte past 512 MiB, that is 536,870,913 bytes. Growing a file this way writes no
            // content.
            QVERIFY(file.resize(512LL * 1024 * 1024 + 1));
        }
        QString thrown;
        try {
            Service(*db_).importFile(path, inspection_);
        } catch (const AppException& e) {
            thrown = e.message();
        }
        // The content is no workbook in either format, so this message can only come from a size
        // check that runs before the file is parsed.
        QCOMPARE(thrown, QStringLiteral("Het bestand is te groot om te importeren: ") + path);
        QCOMPARE(groupCount(), 0);
    }

    // Workbooks as LibreOffice saves them (tests/fixtures/libreoffice): emoji
    // in the sheet names and texts, remarks of 300 to 9,000 characters and a
    // value alone in the last cell an .xls sheet has. Both import whole.
    void importsWorkbooksLibreOfficeWrote_data() { importsBothFormatsAlike_data(); }
    void importsWorkbooksLibreOfficeWrote()
    {
        QFETCH(QString, extension);
        const QString path = QStringLiteral(DOVALEK_TEST_FIXTURES "/libreoffice/meetgegevens.") + extension;
        const QString label = QStringLiteral("Verdeler ") + kPlug + QStringLiteral(" kelder");
        // The expected texts below are trimmed because a cut at this length may leave a space at
        // the end, which the import does not keep.
        const QString r300 = remark(300,
                                    QStringLiteral("Isolatieweerstand te laag na vochtige nacht; opnieuw meten. "));
        const QString r9000 = remark(
            9000, QStringLiteral("Kabel beschadigd bij de doorvoer naar de kelder, mantel open over 4 cm. "));
        const QString r2000 = remark(
            2000, QStringLiteral("Aardlekschakelaar schakelt traag bij 30 mA, vervangen aanbevolen. "));
        // Four groups come from two labels; the value in the far cell adds none.
        QCOMPARE(Service(*db_).importFile(path, inspection_), 4);
        // The remark of 2,000 characters is the value of a triple without a unit, hence the space
        // before the closing bracket.
        const QStringList groups{
            label + QStringLiteral(";1;1;") + r300.trimmed() + QStringLiteral("[1;Riso 500 V;L1-N=250 MΩ]"),
            label + QStringLiteral(";2;1;") + r9000.trimmed() + QStringLiteral("[1;Zs;L1-PE=0.31 Ω,Opmerking=")
                + r2000.trimmed() + QStringLiteral(" ]"),
            label + QStringLiteral(";3;1;") + kPlug.repeated(300) + QStringLiteral("[1;RCD;t=23.5 ms]"),
            QStringLiteral("Verdeler 2;1;2;Wandcontactdozen ") + kPlug + QStringLiteral("[1;Riso 500 V;L1-N=500 MΩ]"),
        };
        QCOMPARE(stored(), groups.join(QStringLiteral(" / ")));
    }

    // Any text of a group or reading (the sheet's label, a description, a
    // value's label or unit) may hold what a spreadsheet cell holds, 32,767
    // characters counted as the user counts them: emoji, two UTF-16 units
    // each, count one. One character more is refused naming the row, and
    // nothing is stored.
    void textsAreBoundedPerCell_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        // Two formats, four columns and two lengths give 16 rows, each named after its own
        // combination.
        for (const QString& extension : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
            for (int column : {0, 2, 3, 5}) {
                const QByteArray tag = extension.toLatin1() + ", column " + QByteArray::number(column);
                QTest::newRow((tag + ", 32767").constData()) << extension << column << 32767;
                QTest::newRow((tag + ", 32768").constData()) << extension << column << 32768;
            }
        }
    }
    void textsAreBoundedPerCell()
    {
        QFETCH(QString, extension);
        QFETCH(int, column);
        QFETCH(int, length);
        // Column 0 of the first row is the label; 2 the description of the group
        // row (row 3); 3 and 5 a reading's value label and unit (row 4).
        const QString text = kPlug.repeated(length - 1) + u'y';
        // Guards the fixture itself: 32,766 emoji and a "y" are 32,767 characters but 65,533
        // UTF-16 units. An import that counted units would refuse the text that is just allowed.
        QCOMPARE(characterCount(text), qsizetype(length));
        std::vector<std::vector<XlsxCell>> rows{
            {XlsxCell::text(QStringLiteral("Verdeler 1"))},
            {XlsxCell::text(QStringLiteral("L")), XlsxCell::text(QStringLiteral("P"))},
            {XlsxCell::integer(1), XlsxCell::integer(3), XlsxCell::text(QStringLiteral("Keuken"))},
            {XlsxCell(), XlsxCell::integer(1), XlsxCell::text(QStringLiteral("Riso")),
             XlsxCell::text(QStringLiteral("L1")), XlsxCell::integer(250), XlsxCell::text(QStringLiteral("V"))},
        };
        // Finds the row that belongs to the column: the label in row 0, the description in row 2,
        // and a value's label or unit in row 3.
        const std::size_t row = column == 0 ? 0 : column == 2 ? 2 : 3;
        // Replaces one ordinary text of a sheet that is otherwise valid, so a refusal can only be
        // due to that text.
        rows[row][std::size_t(column)] = XlsxCell::text(text);
        const QByteArray bytes = extension == QStringLiteral("xls")
                                     ? test::xlsFromRows(QStringLiteral("Blad1"), rows)
                                     : test::pythonWorkbook(QStringLiteral("Blad1"), rows);
        const QString path = writeFile(QStringLiteral("lang.") + extension, bytes);
        // At the limit the text must be stored whole, not cut short; one past it the import must
        // throw.
        if (length == Service::maxTextLength) {
            QCOMPARE(Service(*db_).importFile(path, inspection_), 1);
            QVERIFY(stored().contains(text));
            return;
        }
        QString thrown;
        try {
            Service(*db_).importFile(path, inspection_);
        } catch (const AppException& e) {
            thrown = e.message();
        }
        // Rows in the message count from 1 as in a spreadsheet: a long label is reported in row 1,
        // a description in row 3, a reading's label or unit in row 4.
        QCOMPARE(thrown, QStringLiteral("Rij %1 van werkblad \"Blad1\" bevat een tekst van meer dan 32767 tekens; "
                                        "zo'n bestand wordt niet ingelezen")
                             .arg(row + 1));
        QCOMPARE(groupCount(), 0);
    }

    // Texts add up, however often the file stores them: one shared string of
    // 32,767 characters in many group rows, each text counting 8 more, comes
    // to the import's total; one character more is refused before any write.
    // The last text is of emoji, counted one each.
    void textIsBoundedPerImport_data()
    {
        QTest::addColumn<int>("over");
        QTest::newRow("at the total") << 0;
        QTest::newRow("one character over") << 1;
    }
    void textIsBoundedPerImport()
    {
        QFETCH(int, over);
        // The limits are taken from the service, so the fixture follows them; the message compared
        // at the end has the number written out.
        const qint64 cost = Service::textOverhead;
        const qint64 longest = Service::maxTextLength;
        // The sheet's name is the label, taken once; then per group its
        // number, its point "1" and its description.
        qint64 total = QStringLiteral("Blad1").size() + cost;
        std::vector<std::vector<XlsxCell>> rows{
            {XlsxCell::text(QStringLiteral("L")), XlsxCell::text(QStringLiteral("P"))}};
        const XlsxCell description = XlsxCell::text(QString(longest, u'o'));
        // Adds groups with a description of full length until the remainder no longer holds one;
        // the last description then fills the total exactly.
        for (int g = 1;; ++g) {
            // The digits of the group number, one for the point, and the overhead of three texts.
            // For group 1 that is 1 + 1 + 24 = 26, so with its description it costs 32,793.
            const qint64 fixed = QString::number(g).size() + 1 + 3 * cost;
            const qint64 left = Service::maxImportText - total - fixed;
            // With a total of 16,000,000 this happens at group 488: 487 groups and the label take
            // 15,971,070, the group's own fixed part 28, and 28,902 characters are left. As the
            // remainder is below the limit of one cell, the extra character can't break that limit
            // instead.
            if (left < longest) {
                rows.push_back(
                    {XlsxCell::integer(g), XlsxCell::integer(1), XlsxCell::text(kPlug.repeated(left + over))});
                break;
            }
            rows.push_back({XlsxCell::integer(g), XlsxCell::integer(1), description});
            total += fixed + longest;
        }
        const QString path = writeFile(QStringLiteral("veel.xlsx"),
                                       test::pythonWorkbook(QStringLiteral("Blad1"), rows));
        if (!over) {
            // One less than the rows, because the header is no group.
            QCOMPARE(Service(*db_).importFile(path, inspection_), int(rows.size() - 1));
            return;
        }
        QString thrown;
        try {
            Service(*db_).importFile(path, inspection_);
        } catch (const AppException& e) {
            thrown = e.message();
        }
        QCOMPARE(thrown,
                 QStringLiteral("Het bestand bevat meer tekst dan één import overneemt (meer dan 16000000 tekens)"));
        QCOMPARE(groupCount(), 0);
    }

    // One group and 200,000 readings are one record too many.
    void recordsAreBoundedPerImport()
    {
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Blad1"));
        // There is no header, so the sheet is scanned from this first row and takes its own name
        // as label.
        writer.appendRow({XlsxCell::integer(1), XlsxCell::integer(1), XlsxCell::text(QStringLiteral("G"))});
        // Point and type are kept short: with at most 23 characters a reading, overhead included,
        // the texts stay near 4.6 million and the limit on text is not met first.
        const XlsxCell type = XlsxCell::text(QStringLiteral("R"));
        // The loop alone makes the full number of records allowed; the group above is the one too
        // many. The readings have no values and count all the same.
        for (int r = 1; r <= Service::maxImportRecords; ++r)
            writer.appendRow({XlsxCell(), XlsxCell::integer(r), type});
        const QString path = writeFile(QStringLiteral("veel.xlsx"), writer.encode());
        QString thrown;
        try {
            Service(*db_).importFile(path, inspection_);
        } catch (const AppException& e) {
            thrown = e.message();
        }
        QCOMPARE(
            thrown,
            QStringLiteral("Het bestand bevat meer dan 200000 groepen en metingen; zo'n bestand wordt niet ingelezen"));
        QCOMPARE(groupCount(), 0);
    }

    void failureMidwayStoresNothing()
    {
        // The trigger fires on the reading of the last group, when there are other records to
        // write before it. RAISE(ABORT) undoes just its own statement in SQLite, so those records
        // disappear only if the import rolls back as a whole.
        sql().execute(QStringLiteral("CREATE TRIGGER fail_reading BEFORE INSERT ON measurement_readings "
                                     "WHEN NEW.punt_nummer = '0,5' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        QVERIFY_THROWS_EXCEPTION(SqlException,
                                 Service(*db_).importFile(writeInstrumentFile(QStringLiteral("xls")), inspection_));
        QCOMPARE(groupCount(), 0);
        // Readings are counted separately, since they could stay behind in their own table without
        // a group.
        QCOMPARE(readingCount(), 0);
    }

    void secondImportWhileOneRunsIsRefused()
    {
        const QString path = writeInstrumentFile(QStringLiteral("xlsx"));
        {
            // Stands in for an import that is still running; it lasts until the end of the block.
            ImportLock running;
            QVERIFY_THROWS_EXCEPTION(AppException, Service(*db_).importFile(path, inspection_));
        }
        QCOMPARE(groupCount(), 0);
        // The same file goes through once the lock is gone, so the refused attempt must not leave
        // anything locked behind it.
        QCOMPARE(Service(*db_).importFile(path, inspection_), 3);
    }
};

DOVALEK_TEST_GUILESS_MAIN(MeasurementImportServiceTest)

} // namespace measurement_import_service_test_unit
#include "measurement_import_service_test.moc"
