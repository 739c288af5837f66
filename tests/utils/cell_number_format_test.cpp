/*
 * Pins the text formatCellNumber gives for a double: plain digits without an exponent, at most
 * four decimals, trailing zeros dropped, and exact ties rounded away from zero. Each row of
 * formats_data supplies a value and its text, and formats runs once per row and compares the whole
 * string. The rows bear on the double actually stored, so a decimal literal that looks like a tie
 * may lie just above or below it.
 */
#include "app/utils/cell_number_format.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>
#include <limits>

namespace cell_number_format_test_unit {

using namespace dovalek;

class CellNumberFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("negative whole") << -12.0 << "-12";
        // Minus zero loses its sign, unlike a tiny negative number that rounds to zero further
        // down.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("four decimals") << 1.23456 << "1.2346";
        QTest::newRow("trailing zero") << 2.10 << "2.1";
        QTest::newRow("just below 10^15") << 999999999999999.0 << "999999999999999";
        QTest::newRow("10^15 in fixed notation") << 1e15 << "1000000000000000";
        // Doubles near 10^15 lie 0.125 apart, so this half is stored exactly and must survive.
        QTest::newRow("fraction above 10^15") << 1e15 + 0.5 << "1000000000000000.5";
        QTest::newRow("tiny negative keeps its sign") << -0.00001 << "-0";
        QTest::newRow("rounds to a whole") << 0.99999 << "1";
        // Exactly halfway: away from zero, where printf rounds to even.
        QTest::newRow("tie 1/32") << 0.03125 << "0.0313";
        QTest::newRow("tie negative") << -0.03125 << "-0.0313";
        QTest::newRow("tie 69/32") << 2.15625 << "2.1563";
        // The fourth decimal is 7, so rounding to even and rounding away from zero agree here.
        QTest::newRow("tie odd digit") << 0.09375 << "0.0938";
        // This is 2^47 + 1/32, where 1/32 is the smallest step a double can take.
        QTest::newRow("tie large") << 140737488355328.03125 << "140737488355328.0313";
        // Not halfway in binary, whatever the decimal literal suggests.
        QTest::newRow("binary just below half") << 123456789.12345 << "123456789.1234";
        QTest::newRow("binary just above half") << 1.00005 << "1.0001";
        QTest::newRow("sum with noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("beyond 10^21") << 1e21 << "1000000000000000000000";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    }

    void formats()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatCellNumber(value), text);
    }
};

DOVALEK_TEST_APPLESS_MAIN(CellNumberFormatTest)

} // namespace cell_number_format_test_unit
#include "cell_number_format_test.moc"
