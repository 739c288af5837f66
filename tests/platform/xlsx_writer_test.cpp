/*
 * Checks that workbooks made by the writer come back unchanged through the project's own reader,
 * and that the writer refuses what a spreadsheet cannot hold. A case adds a sheet, appends rows to
 * the sheet added last, then encodes to bytes or saves to a path and reads the result. That order
 * matters: a row needs a sheet first, and encoding closes the workbook for further rows and
 * sheets. Refusals arrive as AppException. Both sides are the project's own code, so a mistake
 * shared by writer and reader would go unnoticed here.
 */
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <limits>

namespace xlsx_writer_test_unit {

using namespace dovalek;

// Qt Test runs the private slots as test cases; a slot whose name ends in _data supplies the rows
// for its namesake. Q_OBJECT in a .cpp file is why the .moc include closes the file.
class XlsxWriterTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripThroughOurReader()
    {
        // XML parsers normalise line ends and XML 1.0 forbids most control characters, so these
        // need escaping to survive. The escape form is _xHHHH_, which means a literal _x0041_ must
        // be escaped too, or it would come back as "A".
        const QString texts[] = {
            QStringLiteral("Noodverlichtingsinstallatie"),
            QStringLiteral("regel 1\nregel 2"),
            QStringLiteral("windows\r\nregel"),
            QStringLiteral("bel\x07 en nul\x01 teken"),
            QStringLiteral("letterlijk _x0041_ blijft"),
            QStringLiteral("geëxporteerd mm² Ω"),
            QStringLiteral("  spaties rond  "),
            QStringLiteral("0123"), // text that looks like a number stays text
        };
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Noodverlichting"));
        std::vector<XlsxCell> header;
        for (const QString& text : texts)
            header.push_back(XlsxCell::text(text));
        writer.appendRow(header);
        // Both fractions are exact in binary (0.5 and 1234 + 1/8), so the texts compared below
        // carry no rounding noise. The empty second cell checks that later values keep their
        // columns.
        writer.appendRow({XlsxCell::integer(42), XlsxCell(), XlsxCell::number(0.5), XlsxCell::number(-1234.125),
                          XlsxCell::number(std::numeric_limits<double>::infinity()), XlsxCell::text(QString())});
        writer.addSheet(QStringLiteral("Tweede blad"));
        writer.appendRow({XlsxCell::text(QStringLiteral("x"))});

        const XlsxWorkbook workbook = XlsxReader::read(writer.encode());
        QCOMPARE(workbook.sheets.size(), std::size_t(2));
        QCOMPARE(workbook.sheets[0].name, QStringLiteral("Noodverlichting"));
        QCOMPARE(workbook.sheets[1].name, QStringLiteral("Tweede blad"));
        const XlsxWorkbook::Sheet& sheet = workbook.sheets[0];
        QCOMPARE(sheet.rowCount(), 2);
        for (int c = 0; c < int(std::size(texts)); ++c) {
            QCOMPARE(sheet.cell(0, c).kind(), XlsxCell::Kind::Text);
            QCOMPARE(sheet.cell(0, c).textValue(), texts[c]);
        }
        QCOMPARE(sheet.cell(1, 0).kind(), XlsxCell::Kind::Integer);
        QCOMPARE(sheet.cell(1, 0).integerValue(), 42);
        QVERIFY(sheet.cell(1, 1).isEmpty());
        QCOMPARE(sheet.cell(1, 2).toText(), QStringLiteral("0.5"));
        QCOMPARE(sheet.cell(1, 3).toText(), QStringLiteral("-1234.125"));
        QVERIFY(sheet.cell(1, 4).isEmpty()); // not finite: no value
        QVERIFY(sheet.cell(1, 5).isEmpty());
        QCOMPARE(workbook.sheets[1].cell(0, 0).textValue(), QStringLiteral("x"));
    }

    void textUpToTheCellLimitIsKept()
    {
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("A"));
        // The limit counts UTF-16 units: "é" takes two bytes in UTF-8, so a limit in bytes would
        // refuse this text.
        const QString longest(XlsxWriter::maxTextLength, u'é');
        writer.appendRow({XlsxCell::text(longest)});
        QCOMPARE(XlsxReader::read(writer.encode()).sheets[0].cell(0, 0).textValue(), longest);
    }

    void textOverTheCellLimitIsRefused()
    {
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Rapport teksten"));
        // A first row pushes the failing one to row 2, and its long text sits in the second
        // column, hence "B2" in the message.
        writer.appendRow({XlsxCell::text(QStringLiteral("kop"))});
        try {
            writer.appendRow(
                {XlsxCell::text(QStringLiteral("a")), XlsxCell::text(QString(XlsxWriter::maxTextLength + 1, u'x'))});
            QFAIL("no failure");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("B2")) && e.message().contains(QStringLiteral("32767")),
                     qPrintable(e.message()));
        }
    }

    void sheetNamesFollowTheSpreadsheetRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        // One character past the 31 that a sheet name may have.
        QTest::newRow("too long") << QString(32, u'a');
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("bracket") << QStringLiteral("[x]");
        QTest::newRow("quote first") << QStringLiteral("'x");
        QTest::newRow("duplicate in other case") << QStringLiteral("BLAD");
    }
    void sheetNamesFollowTheSpreadsheetRules()
    {
        QFETCH(QString, name);
        XlsxWriter writer;
        // Gives the duplicate row something to clash with: "BLAD" equals "Blad" once case is
        // ignored.
        writer.addSheet(QStringLiteral("Blad"));
        QVERIFY_THROWS_EXCEPTION(AppException, writer.addSheet(name));
    }

    void saveReplacesAnExistingFileAndLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("standaarden_1.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Standaarden"));
        writer.appendRow({XlsxCell::text(QStringLiteral("Categorie"))});
        writer.save(path);
        QCOMPARE(XlsxReader::readFile(path).sheets[0].cell(0, 0).textValue(), QStringLiteral("Categorie"));
        // Hidden files are listed as well, so a leftover whose name starts with a dot would also
        // fail the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("standaarden_1.xlsx")});
    }

    // Rows go to the library as they come: once the workbook is written it
    // takes no more, and writing it again gives the same workbook.
    void finishedWorkbookTakesNoMoreRows()
    {
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Blad"));
        writer.appendRow({XlsxCell::text(QStringLiteral("kop"))});
        // Encoding finishes the workbook, so the calls after it must throw and must leave the
        // finished bytes as they are.
        const QByteArray first = writer.encode();
        QVERIFY_THROWS_EXCEPTION(AppException, writer.appendRow({XlsxCell::text(QStringLiteral("later"))}));
        QVERIFY_THROWS_EXCEPTION(AppException, writer.addSheet(QStringLiteral("Later")));
        QCOMPARE(writer.encode(), first);
        QCOMPARE(XlsxReader::read(first).sheets[0].rowCount(), 1);
    }

    void workbookWithoutSheetsIsRefused()
    {
        XlsxWriter writer;
        QVERIFY_THROWS_EXCEPTION(AppException, writer.encode());
        // Without a sheet there is nowhere to put a row, not even an empty one.
        QVERIFY_THROWS_EXCEPTION(AppException, writer.appendRow({}));
    }
};

DOVALEK_TEST_GUILESS_MAIN(XlsxWriterTest)

} // namespace xlsx_writer_test_unit
#include "xlsx_writer_test.moc"
