/*
 * Checks how inspector names and instrument ids pass between stored text and lists. Each row of
 * storedForms_data names a kind, and storedForms uses it to choose which functions the input goes
 * through before comparing the joined result. Reading cleans up loose separators and repeats,
 * while storing puts the names in company order with strays behind them. A separate test shows
 * that a name counts as a stray unless it matches a company name exactly.
 */
#include "app/utils/general_data_lists.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace general_data_lists_test_unit {

using namespace dovalek;

// The stored forms of the inspectors and the instruments, read and written as
// the general data page does.
class GeneralDataListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A "|" stands between names only within these rows: it joins the list that was read, and it
    // splits the input of the store rows into the chosen names.
    void storedForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("company");
        QTest::addColumn<QString>("expected");

        // An empty company list. In a store row it makes every name a stray, so only the order by
        // character codes is left.
        const QStringList none;
        // Inspectors read: runs of , ; and line feeds split, pieces trimmed, repeats once.
        QTest::newRow("read mixed separators") << "readInspectors"
                                               << "A; B\nC,,A" << none << "A|B|C";
        QTest::newRow("read empty") << "readInspectors"
                                    << "" << none << "";
        QTest::newRow("read only separators") << "readInspectors"
                                              << " ;\n, " << none << "";
        // Inspectors stored: company order first, then stray names by character codes.
        QTest::newRow("store company order then strays") << "storeInspectors"
                                                         << "A|B|X|W" << QStringList{"B", "A"} << "B, A, W, X";
        // Case matters: "jan" is not the company's "Jan", so both stay, the company name first.
        QTest::newRow("store case-different name kept as stray") << "storeInspectors"
                                                                 << "jan|Jan" << QStringList{"Jan"} << "Jan, jan";
        QTest::newRow("store lower-case name alone") << "storeInspectors"
                                                     << "jan" << QStringList{"Jan"} << "jan";
        // By character codes capitals come before small letters, so B precedes a.
        QTest::newRow("store upper before lower") << "storeInspectors"
                                                  << "b|B|a" << none << "B, a, b";
        QTest::newRow("store blank name left out") << "storeInspectors"
                                                   << " |A" << QStringList{"A"} << "A";
        // Instruments: trimmed whole numbers, others dropped, repeats once, joined by ",".
        QTest::newRow("instruments read and written") << "instruments"
                                                      << "3, x,5,3" << none << "3,5";
        QTest::newRow("instruments empty") << "instruments"
                                           << "" << none << "";
        // The input reads as 3, 5. The first toggle takes 3 out and the second puts it back at the
        // end, giving 5,3 and not the earlier order.
        QTest::newRow("instruments reselected goes last") << "toggleTwice3"
                                                          << "3, x,5,3" << none << "5,3";
        // Starting from 5 alone, the first toggle adds 3 and the second removes it again.
        QTest::newRow("instruments new id appended") << "toggleTwice3"
                                                     << "5" << none << "5";
    }
    void storedForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QStringList, company);
        QFETCH(QString, expected);
        QString actual;
        // The last branch takes every kind not named before it, so a new kind needs its own
        // comparison ahead of that branch.
        if (kind == QLatin1String("readInspectors"))
            actual = parseInspectors(input).join(QLatin1Char('|'));
        else if (kind == QLatin1String("storeInspectors"))
            actual = joinInspectors(orderedInspectors(input.split(QLatin1Char('|')), company));
        else if (kind == QLatin1String("instruments"))
            actual = joinInstrumentIds(parseInstrumentIds(input));
        else
            actual = joinInstrumentIds(toggledInstrument(toggledInstrument(parseInstrumentIds(input), 3), 3));
        QCOMPARE(actual, expected);
    }

    void strayNamesMatchExactly()
    {
        const QStringList company{QStringLiteral("Jan")};
        QVERIFY(!isStrayInspector(QStringLiteral("Jan"), company));
        QVERIFY(isStrayInspector(QStringLiteral("jan"), company));
        // Names are not trimmed here: one trailing blank is enough to make a stray.
        QVERIFY(isStrayInspector(QStringLiteral("Jan "), company));
    }
};

DOVALEK_TEST_APPLESS_MAIN(GeneralDataListsTest)

} // namespace general_data_lists_test_unit
#include "general_data_lists_test.moc"
