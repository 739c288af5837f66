/*
 * Checks that lookupSteekproef finds the table row for a batch size given as text. The rows try
 * both ends of the table and the steps between neighbouring ranges, where a limit that is off by
 * one would show. Text that is no number, or a size outside 2 to 35000, gives no row.
 */
#include "app/utils/steekproef_table.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace steekproef_table_test_unit {

using namespace dovalek;

class SteekproefTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("batch");
        // Where this is false the three numbers after it are only fillers, and the test does not
        // read them.
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("sample");
        QTest::addColumn<qint64>("g");
        QTest::addColumn<qint64>("f");
        QTest::newRow("1 below the table") << "1" << false << 0LL << 0LL << 0LL;
        QTest::newRow("2 first row") << "2" << true << 2LL << 0LL << 1LL;
        QTest::newRow("8 end of first row") << "8" << true << 2LL << 0LL << 1LL;
        QTest::newRow("9 second row") << "9" << true << 3LL << 0LL << 1LL;
        // 150 and 151 lie on either side of a limit: the sample goes from 20 to 32, g from 0 to 1
        // and f from 1 to 2.
        QTest::newRow("150") << "150" << true << 20LL << 0LL << 1LL;
        QTest::newRow("151") << "151" << true << 32LL << 1LL << 2LL;
        QTest::newRow("35000 last row") << "35000" << true << 315LL << 7LL << 8LL;
        QTest::newRow("35001 above the table") << "35001" << false << 0LL << 0LL << 0LL;
        QTest::newRow("blanks around") << " 26 " << true << 8LL << 0LL << 1LL;
        QTest::newRow("letters") << "abc" << false << 0LL << 0LL << 0LL;
        QTest::newRow("empty") << "" << false << 0LL << 0LL << 0LL;
        QTest::newRow("negative") << "-5" << false << 0LL << 0LL << 0LL;
    }
    void lookup()
    {
        QFETCH(QString, batch);
        QFETCH(bool, found);
        const std::optional<SteekproefRow> row = lookupSteekproef(batch);
        QCOMPARE(row.has_value(), found);
        // Without a row there is nothing to compare, and the optional must not be dereferenced.
        if (!found)
            return;
        QFETCH(qint64, sample);
        QFETCH(qint64, g);
        QFETCH(qint64, f);
        QCOMPARE(*row, (SteekproefRow{sample, g, f}));
    }
};

DOVALEK_TEST_APPLESS_MAIN(SteekproefTableTest)

} // namespace steekproef_table_test_unit
#include "steekproef_table_test.moc"
