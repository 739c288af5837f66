/*
 * Checks that a multiple choice survives being stored as one comma-joined text, even where an
 * option itself contains commas. joinMultiSelect writes the text, and readMultiSelect needs the
 * list of known options to put the pieces of such an option together again. Values outside that
 * list are kept, but split at each comma.
 */
#include "app/utils/multi_select_options.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace multi_select_options_test_unit {

using namespace dovalek;

namespace {

// The first four texts contain commas. They must equal the application's options character for
// character, or their pieces would not be joined again on reading.
const QString k705 = QStringLiteral("705 Bedrijfsruimten en bedrijfsterreinen voor landbouw, tuinbouw en veeteelt");
const QString k711 = QStringLiteral("711 Tentoonstellingen, shows en stands");
// Two commas, so this option falls into three pieces when the stored text is split.
const QString k740 = QStringLiteral("740 Tijdelijke elektrische installaties voor constructies, toestellen en "
                                    "kramen op kermissen, in attractieparken en circussen");
const QString k754 = QStringLiteral("754 Vochtige ruimten en ruimten met bijtende gassen, dampen of stoffen");
const QString k701 = QStringLiteral("701 Ruimten met een bad of douche");

} // namespace

class MultiSelectOptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Guards the premise of the other tests: if an option's wording changes, this fails first and
    // names the text that is no longer known.
    void commaOptionsAreKnown()
    {
        const QStringList all = allOptions(bijzondereInstallatieOptions());
        for (const QString& option : {k705, k711, k740, k754})
            QVERIFY2(all.contains(option), qPrintable(option));
        QCOMPARE(allOptions(gebouwfunctieOptions()).size(), 14);
    }

    void readBack_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("705 alone") << QStringList{k705};
        QTest::newRow("711 alone") << QStringList{k711};
        QTest::newRow("740 alone") << QStringList{k740};
        QTest::newRow("754 alone") << QStringList{k754};
        QTest::newRow("among others") << QStringList{k701, k740, QStringLiteral("720 Gewone ruimten"), k705};
        // Neighbouring options with commas must each be rebuilt without taking a piece of the
        // other.
        QTest::newRow("two comma options side by side") << QStringList{k711, k754};
        QTest::newRow("unknown value kept") << QStringList{QStringLiteral("Oude waarde"), k711};
        // An unknown "x,y" would be stored as the same text as these two values, so reading can
        // only give x and y.
        QTest::newRow("unknown with a comma comes back in pieces")
            << QStringList{QStringLiteral("x"), QStringLiteral("y")};
    }
    void readBack()
    {
        QFETCH(QStringList, values);
        const QStringList options = allOptions(bijzondereInstallatieOptions());
        QCOMPARE(readMultiSelect(joinMultiSelect(values), options), values);
    }

    // A long imported text reads in one pass: every run is bounded by the
    // option with the most commas, so pieces far apart are never joined.
    void longStoredTextReadsPieceByPiece()
    {
        QStringList values;
        // Every third value is the option with two commas. That makes 6667 such options and 13333
        // short values, so 33334 pieces have to come back as 20000 values.
        for (int i = 0; i < 20000; ++i)
            values.append(i % 3 == 0 ? k740 : QStringLiteral("x%1").arg(i));
        const QStringList read = readMultiSelect(joinMultiSelect(values), allOptions(bijzondereInstallatieOptions()));
        QCOMPARE(read.size(), values.size());
        QCOMPARE(read, values);
    }

    void storedFormStaysCommaJoined()
    {
        QCOMPARE(joinMultiSelect({QStringLiteral("Celfunctie"), QStringLiteral("Woonfunctie")}),
                 QStringLiteral("Celfunctie,Woonfunctie"));
        // A stored text from an older program reads as before where no option holds a comma.
        QCOMPARE(readMultiSelect(QStringLiteral("Celfunctie,Woonfunctie"), allOptions(gebouwfunctieOptions())),
                 (QStringList{QStringLiteral("Celfunctie"), QStringLiteral("Woonfunctie")}));
        // Without options the text is split at commas only, and the blank after the comma stays
        // with the second piece.
        QCOMPARE(readMultiSelect(QStringLiteral("a, b"), {}), (QStringList{QStringLiteral("a"), QStringLiteral(" b")}));
    }
};

DOVALEK_TEST_APPLESS_MAIN(MultiSelectOptionsTest)

} // namespace multi_select_options_test_unit
#include "multi_select_options_test.moc"
