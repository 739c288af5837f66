#include "app/utils/number_text.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>

namespace number_text_test_unit {

using namespace dovalek;

class NumberTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value"); // NaN: nothing
        const double nothing = std::nan("");
        QTest::newRow("comma") << "1,5" << true << 1.5;
        QTest::newRow("dot") << "1.5" << true << 1.5;
        QTest::newRow("whole") << "400" << true << 400.0;
        // A leading zero does not switch to base 8, which would give 8.
        QTest::newRow("leading zero") << "010" << true << 10.0;
        QTest::newRow("negative, blanks") << " -1,5 " << true << -1.5;
        QTest::newRow("plus sign") << "+0,25" << true << 0.25;
        QTest::newRow("separator first") << ",5" << true << 0.5;
        // Digits on one side of the separator are enough, so a number still being typed is not
        // refused; a separator alone is.
        QTest::newRow("separator last, as typed half-way") << "1," << true << 1.0;
        // Empty or blank text is valid and means that nothing was filled in.
        QTest::newRow("empty") << "" << true << nothing;
        QTest::newRow("blanks only") << "   " << true << nothing;
        QTest::newRow("sign only") << "-" << false << nothing;
        QTest::newRow("separator only") << "," << false << nothing;
        // A dot and a comma together are refused; neither is taken as a thousands separator.
        QTest::newRow("both separators") << "1.234,5" << false << nothing;
        QTest::newRow("two commas") << "1,2,3" << false << nothing;
        QTest::newRow("unit") << "6,5 A" << false << nothing;
        QTest::newRow("letters") << "abc" << false << nothing;
        QTest::newRow("exponent") << "1e3" << false << nothing;
        QTest::newRow("hexadecimal") << "0x1F" << false << nothing;
        QTest::newRow("infinity") << "inf" << false << nothing;
        QTest::newRow("not a number") << "nan" << false << nothing;
        QTest::newRow("blank inside") << "1 000" << false << nothing;
        // 309 digits still fit a double; 310 do not.
        QTest::newRow("largest digits") << QString(QStringLiteral("1") + QString(308, QLatin1Char('0'))) << true
                                        << 1e308;
        QTest::newRow("one digit more") << QString(QStringLiteral("1") + QString(309, QLatin1Char('0'))) << false
                                        << nothing;
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const NumberReading<double> read = readDecimal(text);
        QCOMPARE(read.valid, valid);
        // NaN never equals itself, so the missing value has to be recognised with isnan and not by
        // comparison.
        QCOMPARE(read.value.has_value(), !std::isnan(value));
        // QCOMPARE allows doubles a small relative difference, so this does not check the last
        // bits.
        if (read.value)
            QCOMPARE(*read.value, value);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Because -1 means no value here, a row cannot expect -1 as the number read.
        QTest::addColumn<qlonglong>("value"); // -1: nothing
        QTest::newRow("whole") << "4500" << true << 4500LL;
        QTest::newRow("blanks around") << " 6300 " << true << 6300LL;
        QTest::newRow("base 10 with a leading zero") << "010" << true << 10LL;
        QTest::newRow("plus sign") << "+12" << true << 12LL;
        QTest::newRow("empty") << "" << true << -1LL;
        QTest::newRow("hexadecimal") << "0x1F" << false << -1LL;
        QTest::newRow("hexadecimal prefix alone") << "0x" << false << -1LL;
        QTest::newRow("decimal comma") << "1,5" << false << -1LL;
        QTest::newRow("grouped") << "6.000" << false << -1LL;
        QTest::newRow("exponent") << "1e308" << false << -1LL;
        QTest::newRow("letters") << "12a" << false << -1LL;
        QTest::newRow("sign only") << "-" << false << -1LL;
        // This is 2^63 - 1, the top of the 64-bit range. One more must be refused, not wrapped
        // round or capped.
        QTest::newRow("largest") << "9223372036854775807" << true << 9223372036854775807LL;
        QTest::newRow("largest plus one") << "9223372036854775808" << false << -1LL;
        QTest::newRow("smallest plus one below") << "-9223372036854775809" << false << -1LL;
        // Twenty digits, one more than the largest 64-bit number has.
        QTest::newRow("twenty nines") << QString(20, QLatin1Char('9')) << false << -1LL;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, value);
        const NumberReading<std::int64_t> read = readInteger(text);
        QCOMPARE(read.valid, valid);
        QCOMPARE(read.value.has_value(), value != -1);
        // QCOMPARE needs both sides to be of one type, and std::int64_t is not long long on every
        // platform, hence the cast.
        if (read.value)
            QCOMPARE(qlonglong(*read.value), value);
    }
};

DOVALEK_TEST_MAIN(NumberTextTest)

} // namespace number_text_test_unit
#include "number_text_test.moc"
