/*
 * Checks the decoding of BIFF workbook streams into sheets of cells. The tests put records
 * together with the biff helpers and BiffWorkbookWriter, wrap the stream in a compound file and
 * compare the decoded grid or the error message with the one expected. decode() and failureOf()
 * run an input twice, as bytes and as a file on disk, and fail the test or return a combined
 * message when the two differ. Tests that write the globals themselves enter the sheet positions
 * afterwards, when the size of the stream so far is known; those offsets lean on a BOF record of
 * 20 bytes.
 */
#include "app/formats/xls/xls_biff_decoder.h"
#include "app/formats/xls/xls_format_exception.h"
#include "tests/support/xls_fixture_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

// A row of cells (the file's Row below).
Q_DECLARE_METATYPE(std::vector<dovalek::XlsCell>)

namespace xls_biff_decoder_test_unit {

using namespace dovalek;
using namespace dovalek::test;

namespace {

using Row = std::vector<XlsCell>;
using Grid = std::vector<Row>;

XlsCell num(double v)
{
    return XlsCell::fromNumber(v);
}
XlsCell txt(const QString& t)
{
    return XlsCell::fromText(t);
}
// A default-constructed cell is empty, which is not the same as a text cell holding an empty
// string.
const XlsCell none;

// Wraps the records as the one sheet Blad1. Without shared strings they start at position 61: a
// BOF of 20 bytes, a BOUNDSHEET of 17, an EOF of 4 and the sheet's own BOF of 20. The error tests
// count on that number. Shared strings get their index in list order, from 0.
QByteArray singleSheet(const QByteArray& cellRecords, const QStringList& sharedStrings = {})
{
    BiffWorkbookWriter writer;
    for (const QString& s : sharedStrings)
        writer.addSharedString(s);
    writer.addSheet(QStringLiteral("Blad1"), cellRecords);
    return xlsFile(writer.build());
}

// The bytes written to a file of their own, for decodeFile.
class FileOf {
public:
    // The QFile is local, so the data is written out and the file closed before path() can be
    // asked for. The directory goes with the object, which therefore has to outlive the decoding.
    explicit FileOf(const QByteArray& bytes)
        : path_(dir_.filePath(QStringLiteral("werkmap.xls")))
    {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the workbook file");
    }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// operator== calls two NaN cells different, as NaN differs from itself; here they count as equal,
// or the comparison of bytes and file would fail on a NaN.
bool sameCell(const XlsCell& a, const XlsCell& b)
{
    return a == b || (a.isNumber() && b.isNumber() && std::isnan(a.number()) && std::isnan(b.number()));
}

// Sizes are compared before contents, because std::equal walks y for the length of x and would run
// past a shorter row.
bool sameSheets(const std::vector<XlsSheet>& a, const std::vector<XlsSheet>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t s = 0; s < a.size(); ++s) {
        if (a[s].name != b[s].name || a[s].rows.size() != b[s].rows.size())
            return false;
        for (std::size_t r = 0; r < a[s].rows.size(); ++r) {
            const Row& x = a[s].rows[r];
            const Row& y = b[s].rows[r];
            if (x.size() != y.size() || !std::equal(x.begin(), x.end(), y.begin(), sameCell))
                return false;
        }
    }
    return true;
}

// The sheets decoded from the bytes; the same file decoded from disk must
// give the same sheets, or the test fails.
std::vector<XlsSheet> decode(const QByteArray& file)
{
    std::vector<XlsSheet> sheets = XlsBiffDecoder::decodeBytes(file);
    const FileOf onDisk(file);
    // qFail records the failure but does not leave this function, so the caller still gets the
    // sheets from the bytes.
    if (!sameSheets(sheets, XlsBiffDecoder::decodeFile(onDisk.path())))
        QTest::qFail("the file read from disk gives other sheets than its bytes", __FILE__, __LINE__);
    return sheets;
}

// Exceptions of a type other than XlsFormatException pass through and fail the test. The fixed
// text for success keeps a missing failure apart from an exception with an empty message.
QString failureOfOne(const std::function<void()>& run)
{
    try {
        run();
    } catch (const XlsFormatException& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

// The failure of decoding the bytes, which the file read from disk must share.
QString failureOf(const QByteArray& file)
{
    const QString fromBytes = failureOfOne([&] { XlsBiffDecoder::decodeBytes(file); });
    const FileOf onDisk(file);
    const QString fromFile = failureOfOne([&] { XlsBiffDecoder::decodeFile(onDisk.path()); });
    // Equal results come back once; unequal ones are joined in a text that starts with "bytes: ",
    // which matches no expected message and which survivesRegressionInputs looks for.
    return fromBytes == fromFile ? fromBytes : QStringLiteral("bytes: %1; file: %2").arg(fromBytes, fromFile);
}

} // namespace

class XlsBiffDecoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachCellKind_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<Row>("firstRow");
        // Column 4 holds a marker, so that every row is five entries long.
        QTest::newRow("NUMBER") << biff::number(0, 0, 2.5) << Row{num(2.5), none, none, none, none};
        QTest::newRow("RK integer") << biff::rk(0, 1, biff::rkInteger(5)) << Row{none, num(5), none, none, none};
        QTest::newRow("RK negative integer")
            << biff::rk(0, 0, biff::rkInteger(-7)) << Row{num(-7), none, none, none, none};
        QTest::newRow("RK integer hundredths")
            << biff::rk(0, 0, biff::rkInteger(12345, true)) << Row{num(123.45), none, none, none, none};
        QTest::newRow("RK double") << biff::rk(0, 0, biff::rkDouble(1.5)) << Row{num(1.5), none, none, none, none};
        QTest::newRow("RK double hundredths")
            << biff::rk(0, 0, biff::rkDouble(250.0, true)) << Row{num(2.5), none, none, none, none};
        QTest::newRow("MULRK") << biff::mulRk(0, 1,
                                              {biff::rkInteger(1), biff::rkDouble(-2.0), biff::rkInteger(3, true)})
                               << Row{none, num(1), num(-2), num(0.03), none};
        // Row, first and last column take 6 of the 11 bytes, and the 5 left are less than the 6 of
        // one entry, so nothing is read and nothing fails.
        QTest::newRow("MULRK without entries")
            << biff::record(0x00BD, QByteArray(11, '\0')) << Row{none, none, none, none, none};
        QTest::newRow("LABEL one-byte") << biff::label(0, 0, QStringLiteral("Verdeler \u00e9"))
                                        << Row{txt(QStringLiteral("Verdeler \u00e9")), none, none, none, none};
        QTest::newRow("LABEL two-byte") << biff::label(0, 2, QStringLiteral("M\u03a9"), true)
                                        << Row{none, none, txt(QStringLiteral("M\u03a9")), none, none};
        QTest::newRow("LABELSST") << biff::labelSst(0, 0, 1)
                                  << Row{txt(QStringLiteral("Riso")), none, none, none, none};
        // Two shared strings exist, with index 0 and 1. An index past them gives a text cell with
        // empty text, not an empty cell and not an error.
        QTest::newRow("LABELSST beyond the strings")
            << biff::labelSst(0, 0, 2) << Row{txt(QString()), none, none, none, none};
        QTest::newRow("later value replaces earlier")
            << (biff::number(0, 0, 1) + biff::label(0, 0, QStringLiteral("x")))
            << Row{txt(QStringLiteral("x")), none, none, none, none};
        // Neither the formula nor the STRING record with its cached result yields a cell, so the
        // text must not land anywhere.
        QTest::newRow("FORMULA with a text result")
            << (biff::formula(0, 0, 0) + biff::formulaString(QStringLiteral("uit formule")))
            << Row{none, none, none, none, none};
        QTest::newRow("FORMULA with a number") << biff::formula(0, 1, 4.0) << Row{none, none, none, none, none};
        QTest::newRow("BOOLERR") << (biff::boolErr(0, 0, 1, false) + biff::boolErr(0, 1, 0x07, true))
                                 << Row{none, none, none, none, none};
        QTest::newRow("BLANK") << biff::blank(0, 3) << Row{none, none, none, none, none};
        // Below 6 bytes a record cannot hold row, column and format index, and it is passed over.
        // From 6 bytes on but too short for its value it is an error;
        // endsDamageWithAFormatError_data has those cases.
        QTest::newRow("cell record below 6 bytes")
            << biff::record(0x0203, QByteArray(5, '\0')) << Row{none, none, none, none, none};
    }

    void readsEachCellKind()
    {
        QFETCH(QByteArray, records);
        QFETCH(Row, firstRow);
        // Without the marker a row would end at its last value, and one with no values read would
        // not exist, so columns that should be empty could not be checked.
        const QByteArray marker = biff::label(0, 4, QStringLiteral("m"));
        const auto sheets = decode(singleSheet(records + marker, {QStringLiteral("Nul"), QStringLiteral("Riso")}));
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets[0].name, QStringLiteral("Blad1"));
        QCOMPARE(sheets[0].rows.size(), std::size_t(1));
        firstRow[4] = txt(QStringLiteral("m"));
        QCOMPARE(sheets[0].rows[0], firstRow);
    }

    // A cell keeps any double, also the NaN patterns a cell uses to mark an
    // empty cell or a text: those read back as NaN numbers.
    void numberCellsKeepEveryDouble_data()
    {
        // Bit patterns instead of doubles, since 0.0 == -0.0 would hide a lost sign and a NaN
        // equals nothing.
        QTest::addColumn<quint64>("bits");
        QTest::newRow("zero") << quint64(0);
        QTest::newRow("negative zero") << quint64(0x8000'0000'0000'0000ULL);
        QTest::newRow("smallest subnormal") << quint64(1);
        QTest::newRow("minus infinity") << quint64(0xFFF0'0000'0000'0000ULL);
        QTest::newRow("largest") << quint64(0x7FEF'FFFF'FFFF'FFFFULL);
        QTest::newRow("quiet NaN") << quint64(0x7FF8'0000'0000'0000ULL);
        QTest::newRow("NaN shaped like an empty cell") << quint64(0xFFFE'0000'0000'0000ULL);
        QTest::newRow("NaN shaped like a text") << quint64(0xFFFC'0000'0000'1230ULL);
        QTest::newRow("signalling NaN") << quint64(0x7FF0'0000'0000'0001ULL);
    }
    void numberCellsKeepEveryDouble()
    {
        QFETCH(quint64, bits);
        const double value = std::bit_cast<double>(std::uint64_t(bits));
        const auto sheets = decode(singleSheet(biff::number(0, 0, value)));
        const XlsCell& cell = sheets[0].rows[0][0];
        QVERIFY(cell.isNumber());
        QVERIFY(!cell.isText() && !cell.isEmpty());
        QVERIFY(cell.text().isEmpty());
        if (std::isnan(value)) {
            // That a NaN stays a NaN number is all that is asked; its bits are not compared.
            QVERIFY(std::isnan(cell.number()));
            QVERIFY(!(cell == cell)); // NaN differs from itself
        } else {
            QCOMPARE(std::bit_cast<std::uint64_t>(cell.number()), std::uint64_t(bits));
            const XlsCell copy = cell;
            QVERIFY(copy == cell);
        }
    }

    void rowsEndAtTheirLastValue()
    {
        const auto one = decode(singleSheet(biff::number(3, 2, 7)));
        // The value in row 3 makes rows 0 to 2 exist, but empty. Row 3 itself has three entries,
        // for columns 0 to 2.
        const Grid expected{Row(), Row(), Row(), Row{none, none, num(7)}};
        QCOMPARE(one[0].rows, expected);

        const auto empty = decode(singleSheet(biff::blank(5, 5)));
        QCOMPARE(empty.size(), std::size_t(1));
        QVERIFY(empty[0].rows.empty());

        // A wide row leaves the others as they are.
        const auto ragged = decode(singleSheet(biff::number(0, 0, 1) + biff::number(1, 3, 2)));
        QCOMPARE(ragged[0].rows, (Grid{Row{num(1)}, Row{none, none, none, num(2)}}));
    }

    // Blanks, formulas and booleans are passed over, so a stray formatted
    // cell in the last row and column does not widen the grid.
    void farCellsWithoutAReadValueLeaveTheGridAlone_data()
    {
        // 65535 and 255 are the last row and column of the format; counted into the grid, one such
        // cell would give 65,536 rows.
        QTest::addColumn<QByteArray>("farOut");
        QTest::newRow("BLANK") << biff::blank(65535, 255);
        QTest::newRow("FORMULA") << biff::formula(65535, 255, 3.0);
        QTest::newRow("BOOLERR") << biff::boolErr(65535, 255, 1, false);
    }
    void farCellsWithoutAReadValueLeaveTheGridAlone()
    {
        QFETCH(QByteArray, farOut);
        const auto sheets = decode(singleSheet(biff::number(0, 0, 1) + farOut + biff::number(1, 1, 2)));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(1)}, Row{none, num(2)}}));
    }

    // The decoded workbook may hold 64 MB, whatever the file's size: a row
    // costs 24 bytes, a cell up to the row's last value 8. A sheet listed 42
    // times (its cells counted each time) and one more fill the budget to the
    // byte; one cell more is refused, however few bytes of cells the file has
    // and however many bytes of records no reader knows pad it.
    void heldBytesAreBounded_data()
    {
        // Sheet A holds 65,536 rows * 24 + 256 cells * 8 = 1,574,912 bytes, which times 42 is
        // 66,146,304. Sheet B holds 40,106 * 24 + 2 * 8 = 962,560. Together they make 67,108,864,
        // or 64 MB exactly. A last column of 2 adds 8 bytes and goes over.
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("at the budget") << 1;
        QTest::newRow("one cell over") << 2;
    }
    void heldBytesAreBounded()
    {
        QFETCH(int, lastColumn);
        // Eight records of an unknown type, 64,032 bytes in all, which enlarge the file but must
        // not enlarge the budget.
        const QByteArray padding = biff::record(0x0899, QByteArray(8000, 'x')).repeated(8);
        const QByteArray sheetA = biff::bof() + padding + biff::number(65535, 255, 1) + biff::eof();
        const QByteArray sheetB = biff::bof() + biff::number(40105, lastColumn, 2) + biff::eof();
        // Forty-two entries point at a, one at b. The size does not depend on the positions, so a
        // first call with zeros measures where sheet A starts, and sheet B follows right after it.
        auto globals = [](std::uint32_t a, std::uint32_t b) {
            QByteArray g = biff::bof(0x0005);
            for (int i = 0; i < 42; ++i)
                g += biff::boundSheet(a, QStringLiteral("A%1").arg(i));
            return g + biff::boundSheet(b, QStringLiteral("B")) + biff::eof();
        };
        const auto start = std::uint32_t(globals(0, 0).size());
        const QByteArray file = xlsFile(globals(start, start + std::uint32_t(sheetA.size())) + sheetA + sheetB);
        if (lastColumn == 2) {
            QCOMPARE(failureOf(file), QStringLiteral("Het .xls bestand is te groot om in te lezen: het werkblad \"B\" "
                                                     "neemt meer dan 64 MB in beslag"));
            return;
        }
        const auto sheets = XlsBiffDecoder::decodeBytes(file);
        QCOMPARE(sheets.size(), std::size_t(43));
        QCOMPARE(sheets[41].rows.back().back(), num(1));
        QCOMPARE(sheets[42].rows.back(), (Row{none, num(2)}));
    }

    void sixtyThousandRealRowsRead()
    {
        BiffWorkbookWriter writer;
        const std::uint32_t text = writer.addSharedString(QStringLiteral("Riso 500 V"));
        QByteArray records;
        // A row takes 14 bytes for LABELSST and 34 for MULRK with four values, 48 in all, so 60
        // per row is room enough.
        records.reserve(60000 * 60);
        for (int r = 0; r < 60000; ++r)
            records += biff::labelSst(r, 0, text)
                       + biff::mulRk(
                           r, 1,
                           {biff::rkInteger(r), biff::rkInteger(r, true), biff::rkDouble(0.5), biff::rkInteger(-r)});
        writer.addSheet(QStringLiteral("Metingen"), records);
        // Once decoded this comes to 60,000 * (24 + 5 * 8) = 3,840,000 bytes, well below the 64 MB
        // budget.
        const auto sheets = decode(xlsFile(writer.build()));
        QCOMPARE(sheets[0].rows.size(), std::size_t(60000));
        QCOMPARE(sheets[0].rows.back(),
                 (Row{txt(QStringLiteral("Riso 500 V")), num(59999), num(599.99), num(0.5), num(-59999)}));
    }

    // Records of every length up to the largest one, across sector and read
    // boundaries, in order and with scattered sectors.
    void readsRecordsOfAnyLength_data()
    {
        QTest::addColumn<bool>("scattered");
        QTest::newRow("sectors in order") << false;
        QTest::newRow("scattered sectors") << true;
    }
    void readsRecordsOfAnyLength()
    {
        QFETCH(bool, scattered);
        QByteArray records;
        int row = 0;
        // 65535 is the most a record's 16-bit length can say. Each filler of unknown type is
        // followed by a NUMBER holding its length and a long label, so an error of one byte in
        // skipping it would spoil the row after it.
        for (int length : {65535, 8224, 1, 65535, 65535, 70, 30000}) {
            records += biff::record(0x0862, QByteArray(length, char(0x5A))) + biff::number(row, 0, length);
            records += biff::label(row++, 1, QString(200, QLatin1Char('x')));
        }
        BiffWorkbookWriter writer;
        writer.addSheet(QStringLiteral("Groot"), records);
        writer.addSheet(QStringLiteral("Klein"), biff::number(0, 0, 1));
        CompoundFileWriter file(9);
        file.setReversedChains(scattered);
        file.addStream(QStringLiteral("Workbook"), writer.build());
        const auto sheets = decode(file.build());
        QCOMPARE(sheets.size(), std::size_t(2));
        QCOMPARE(sheets[0].rows.size(), std::size_t(7));
        QCOMPARE(sheets[0].rows[3], (Row{num(65535), txt(QString(200, QLatin1Char('x')))}));
        QCOMPARE(sheets[0].rows[6], (Row{num(30000), txt(QString(200, QLatin1Char('x')))}));
        QCOMPARE(sheets[1].rows, (Grid{Row{num(1)}}));
    }

    void readsSheetsInOrder_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<QString>("streamName");
        QTest::addColumn<bool>("scattered");
        QTest::newRow("Workbook, 512") << 9 << "Workbook" << false;
        QTest::newRow("Workbook, 4096") << 12 << "Workbook" << false;
        QTest::newRow("scattered sectors, 512") << 9 << "Workbook" << true;
        QTest::newRow("scattered sectors, 4096") << 12 << "Workbook" << true;
        QTest::newRow("Book") << 9 << "Book" << false;
        QTest::newRow("WORKBOOK") << 12 << "WORKBOOK" << false;
    }

    void readsSheetsInOrder()
    {
        QFETCH(int, sectorShift);
        QFETCH(QString, streamName);
        QFETCH(bool, scattered);
        BiffWorkbookWriter writer;
        writer.addSharedString(QStringLiteral("L"));
        writer.addSheet(QStringLiteral("Metingen"), biff::labelSst(0, 0, 0) + biff::rk(1, 0, biff::rkInteger(1)));
        // A sheet without cells stays in the list, so the numbering of the sheets after it does
        // not shift.
        writer.addSheet(QStringLiteral("Lege"), QByteArray());
        writer.addSheet(QStringLiteral("\u03a9-blad"), biff::number(0, 1, 0.5));
        // Enough cells that the stream leaves the mini stream.
        QByteArray big;
        // 400 NUMBER records of 18 bytes make 7200, above the 4096 bytes below which a stream goes
        // into the mini stream.
        for (int r = 0; r < 400; ++r)
            big += biff::number(r, 0, r);
        writer.addSheet(QStringLiteral("Groot"), big);
        CompoundFileWriter file(sectorShift);
        file.setReversedChains(scattered);
        file.addStream(streamName, writer.build());
        const auto sheets = decode(file.build());
        QCOMPARE(sheets.size(), std::size_t(4));
        QCOMPARE(sheets[0].name, QStringLiteral("Metingen"));
        QCOMPARE(sheets[0].rows, (Grid{Row{txt(QStringLiteral("L"))}, Row{num(1)}}));
        QCOMPARE(sheets[1].name, QStringLiteral("Lege"));
        QVERIFY(sheets[1].rows.empty());
        QCOMPARE(sheets[2].name, QStringLiteral("\u03a9-blad"));
        QCOMPARE(sheets[2].rows, (Grid{Row{none, num(0.5)}}));
        QCOMPARE(sheets[3].rows.size(), std::size_t(400));
        QCOMPARE(sheets[3].rows[399][0], num(399));
    }

    void readsSharedStringsAcrossContinueRecords_data()
    {
        QTest::addColumn<int>("chunkLimit");
        // 8224 leaves the table in one record; the small limits cut it up, at places that differ
        // from row to row.
        QTest::newRow("one record") << 8224;
        QTest::newRow("split every 20 bytes") << 20;
        QTest::newRow("split every 37 bytes") << 37;
        QTest::newRow("split every 11 bytes") << 11;
    }

    void readsSharedStringsAcrossContinueRecords()
    {
        QFETCH(int, chunkLimit);
        // One-byte text that goes on as two-byte text and back; rich text and
        // extended data whose bytes cross record boundaries.
        const std::vector<biff::SstString> strings{
            {QStringLiteral("Verlichting keuken en bijkeuken")},
            {QStringLiteral("waarde 250 M\u03a9 en dan weer gewone tekst")},
            {QStringLiteral("\u03a9\u03a9 begint breed")},
            {QStringLiteral("opgemaakt"), 3, 0},
            {QStringLiteral("met extra"), 0, 11},
            {QStringLiteral("allebei"), 2, 5},
            {QString()},
            {QStringLiteral("laatste")},
        };
        // One row per string, so row i shows what index i gives. An entry read at the wrong length
        // would shift those after it, down to the last.
        QByteArray cells;
        for (int i = 0; i < int(strings.size()); ++i)
            cells += biff::labelSst(i, 0, std::uint32_t(i));
        QByteArray stream = biff::bof(0x0005) + biff::boundSheet(0, QStringLiteral("S"))
                            + biff::sst(strings, chunkLimit) + biff::eof();
        // 20 bytes of BOF and 4 of record header put the sheet's position field at 24. It is
        // filled in before the sheet is appended, while the stream's size is still the sheet's
        // start.
        qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + 24);
        stream += biff::bof() + cells + biff::eof();
        // 3C 00 is the type of a CONTINUE record; looking for it makes sure that the table was
        // split.
        if (chunkLimit < 100)
            QVERIFY(stream.contains(QByteArray::fromHex("3c00")));

        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets[0].rows.size(), strings.size());
        for (std::size_t i = 0; i < strings.size(); ++i)
            QCOMPARE(sheets[0].rows[i][0], txt(strings[i].text));
    }

    // The SST record announces four characters and holds two, at one byte each. Counting goes on
    // in the CONTINUE record, where two remain, and its flags byte must not be taken for text.
    void switchesCharacterWidthAtAContinueRecord()
    {
        // "ab" in the SST record, then a CONTINUE whose flags byte says
        // two-byte characters for the rest: "\u03a9c".
        const QByteArray sstBody = le32(1) + le32(1) + le16(4) + QByteArray(1, '\0') + "ab";
        const QByteArray continueBody = QByteArray(1, '\1') + le16(0x03A9) + le16('c');
        QByteArray stream = biff::bof(0x0005) + biff::boundSheet(0, QStringLiteral("S")) + biff::record(0x00FC, sstBody)
                            + biff::record(0x003C, continueBody) + biff::eof();
        qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + 24);
        stream += biff::bof() + biff::labelSst(0, 0, 0) + biff::eof();
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets[0].rows.size(), std::size_t(1));
        QCOMPARE(sheets[0].rows[0][0], txt(QStringLiteral("ab\u03a9c")));
    }

    // A table that ends early is no error. The second string announces ten characters and keeps
    // the three that are there; the third, absent, reads as empty text, the same as an index
    // beyond the table.
    void readsASharedStringTableThatEndsEarly()
    {
        // Three strings announced, one and a half present.
        const QByteArray sstBody = le32(3) + le32(3) + le16(2) + QByteArray(1, '\0') + "ok" + le16(10)
                                   + QByteArray(1, '\0') + "hal";
        QByteArray stream = biff::bof(0x0005) + biff::boundSheet(0, QStringLiteral("S")) + biff::record(0x00FC, sstBody)
                            + biff::eof();
        qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + 24);
        stream += biff::bof() + biff::labelSst(0, 0, 0) + biff::labelSst(0, 1, 1) + biff::labelSst(0, 2, 2)
                  + biff::eof();
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets[0].rows.size(), std::size_t(1));
        QCOMPARE(sheets[0].rows[0], (Row{txt(QStringLiteral("ok")), txt(QStringLiteral("hal")), txt(QString())}));
    }

    // A BOF inside a sheet opens a nested substream, so BOF and EOF have to be counted. Without
    // that, the first EOF would count as the end of the embedded part and the second as that of
    // the sheet, and the 2 in row 1 would be lost.
    void passesOverEmbeddedSubstreams()
    {
        const QByteArray records = biff::number(0, 0, 1) + biff::bof(0x0020) + biff::number(5, 5, 99)
                                   + biff::bof(0x0020) + biff::number(6, 6, 98) + biff::eof() + biff::eof()
                                   + biff::number(1, 0, 2);
        const auto sheets = decode(singleSheet(records));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(1)}, Row{num(2)}}));
    }

    void leavesOutSheetsThatPointIntoARecord()
    {
        BiffWorkbookWriter writer;
        writer.addSheet(QStringLiteral("Kapot"), biff::number(0, 0, 1));
        writer.addSheet(QStringLiteral("Goed"), biff::number(0, 0, 2));
        QByteArray stream = writer.build();
        // Eight bytes come before the name in a BOUNDSHEET body, and the position is the first
        // four of them.
        const qsizetype field = stream.indexOf(QByteArray("Kapot")) - 8;
        // Two bytes further on lies the middle of the BOF's 4-byte header, where no record starts.
        // Such a sheet is dropped and the other still read.
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(stream.constData() + field) + 2, stream.data() + field);
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets[0].name, QStringLiteral("Goed"));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(2)}}));
    }

    void endsASheetWithoutEofAtTheNextSheet()
    {
        BiffWorkbookWriter writer;
        writer.addSheet(QStringLiteral("Een"), biff::number(0, 0, 1));
        writer.addSheet(QStringLiteral("Twee"), biff::number(0, 1, 2));
        QByteArray stream = writer.build();
        // Take the first sheet's EOF out by turning it into an unknown record.
        const qsizetype eof = stream.indexOf(biff::eof() + biff::bof(), stream.indexOf(biff::number(0, 0, 1)));
        // The search above starts at the first sheet's NUMBER, because the globals too end in an
        // EOF followed by a BOF. The type changes here while the length stays 0, so the next
        // sheet's BOF is still found in its place.
        stream[eof] = 0x7F;
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(2));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(1)}}));
        QCOMPARE(sheets[1].rows, (Grid{Row{none, num(2)}}));
    }

    void endsQuietlyAtATruncatedRecord()
    {
        QByteArray stream;
        {
            BiffWorkbookWriter writer;
            writer.addSheet(QStringLiteral("S"), biff::number(0, 0, 1) + biff::number(1, 0, 2));
            stream = writer.build();
        }
        // Of the last NUMBER, 12 of its 18 bytes are left: the header and 8 of the 14 it
        // announces. The cell is dropped without an error and the one before it kept.
        stream.chop(4 + 6); // the EOF and part of the last NUMBER
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(1)}}));
    }

    void sharesTheCellsOfSheetsAtOnePosition()
    {
        QByteArray stream = biff::bof(0x0005) + biff::boundSheet(0, QStringLiteral("B"))
                            + biff::boundSheet(0, QStringLiteral("A")) + biff::eof();
        const quint32 position = quint32(stream.size());
        qToLittleEndian<quint32>(position, stream.data() + 24);
        // A BOUNDSHEET with a one-letter name takes 4 + 8 + 1 = 13 bytes, so the second position
        // field lies 13 further on.
        qToLittleEndian<quint32>(position, stream.data() + 24 + 13);
        stream += biff::bof() + biff::number(0, 0, 1) + biff::eof();
        const auto sheets = decode(xlsFile(stream));
        QCOMPARE(sheets.size(), std::size_t(2));
        QCOMPARE(sheets[0].name, QStringLiteral("B"));
        QCOMPARE(sheets[1].name, QStringLiteral("A"));
        QCOMPARE(sheets[0].rows, (Grid{Row{num(1)}}));
        QCOMPARE(sheets[1].rows, sheets[0].rows);
    }

    void reportsAMissingWorkbookStream()
    {
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("Workbook2"), biff::bof(0x0005) + biff::eof());
        QCOMPARE(failureOf(writer.build()), QStringLiteral("Geen Workbook-stream gevonden in .xls bestand"));
        QCOMPARE(failureOf(QByteArray(100, 'x')), QStringLiteral("Geen geldig OLE2/CFB-bestand (.xls verwacht)"));
    }

    void endsDamageWithAFormatError_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("Beschadigd .xls bestand: ");

        QTest::newRow("BOUNDSHEET below 8 bytes")
            << xlsFile(biff::bof(0x0005) + biff::record(0x0085, QByteArray(7, '\0')) + biff::eof())
            << prefix + "record 0x0085 op positie 20 (werkbladlijst) is te kort";
        QByteArray longName = biff::boundSheet(0, QStringLiteral("Blad"));
        // The name's length sits at offset 6 of the body, behind position and flags; 200 is
        // claimed where four characters follow.
        longName[4 + 6] = char(200);
        QTest::newRow("BOUNDSHEET name past its record")
            << xlsFile(biff::bof(0x0005) + longName + biff::eof())
            << prefix + "de naam in record 0x0085 op positie 20 loopt voorbij het einde van het record";
        QByteArray hugeLabel = biff::label(0, 0, QStringLiteral("kort"));
        // The 16-bit length follows row, column and format index; it claims 65,535 characters
        // where four are present.
        qToLittleEndian<quint16>(0xFFFF, hugeLabel.data() + 4 + 6);
        QTest::newRow("LABEL with a huge length")
            << singleSheet(hugeLabel)
            << prefix + "de tekst in record 0x0204 op positie 61 loopt voorbij het einde van het record";
        QTest::newRow("LABEL below 9 bytes") << singleSheet(biff::record(0x0204, QByteArray(8, '\0')))
                                             << prefix + "record 0x0204 op positie 61 is te kort voor een cel";
        QTest::newRow("RK below 10 bytes") << singleSheet(biff::record(0x027E, QByteArray(9, '\0')))
                                           << prefix + "record 0x027e op positie 61 is te kort voor een cel";
        QTest::newRow("LABELSST below 10 bytes") << singleSheet(biff::record(0x00FD, QByteArray(6, '\0')))
                                                 << prefix + "record 0x00fd op positie 61 is te kort voor een cel";
        QTest::newRow("NUMBER below 14 bytes") << singleSheet(biff::record(0x0203, QByteArray(13, '\0')))
                                               << prefix + "record 0x0203 op positie 61 is te kort voor een cel";

        // Thousands of sheet entries that all name one sheet of 50,000 cells.
        QByteArray cells;
        // One listing holds 2000 * 24 + 50,000 * 8 = 448,000 bytes. That fits 149 times in
        // 67,108,864, so the 150th entry goes over the budget, long before all 3000 would have
        // taken more than 1.3 GB.
        for (int r = 0; r < 2000; ++r)
            cells += biff::mulRk(r, 0, std::vector<std::uint32_t>(25, biff::rkInteger(r)));
        QByteArray globals = biff::bof(0x0005);
        for (int i = 0; i < 3000; ++i)
            globals += biff::boundSheet(0, QStringLiteral("S"));
        globals += biff::eof();
        const quint32 position = quint32(globals.size());
        for (int i = 0; i < 3000; ++i)
            qToLittleEndian<quint32>(position, globals.data() + 20 + 4 + i * 13);
        // The message lacks the damage prefix, as the workbook is too large rather than broken.
        QTest::newRow("one sheet listed thousands of times")
            << xlsFile(globals + biff::bof() + cells + biff::eof())
            << QStringLiteral(
                   "Het .xls bestand is te groot om in te lezen: het werkblad \"S\" neemt meer dan 64 MB in beslag");
    }

    void endsDamageWithAFormatError()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QCOMPARE(failureOf(file), message);
    }

    // Inputs that once broke the decoder: each decodes or fails with the
    // format error, nothing else.
    void survivesRegressionInputs()
    {
        const QDir dir(QStringLiteral(DOVALEK_TEST_FIXTURES "/xls"));
        const QStringList names = dir.entryList(QDir::Files);
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QString failure = failureOf(bytes);
            // "bytes: " at the start means that bytes and file gave different results; a format
            // error they share is accepted, and so is success.
            QVERIFY2(!failure.startsWith(QStringLiteral("bytes: ")), qPrintable(name + QStringLiteral(": ") + failure));
            // failureOf compares messages but not cells; decode also compares the sheets from both
            // sources.
            if (failure == QStringLiteral("(no failure)"))
                decode(bytes);
        }
    }
};

DOVALEK_TEST_APPLESS_MAIN(XlsBiffDecoderTest)

} // namespace xls_biff_decoder_test_unit
#include "xls_biff_decoder_test.moc"
