/*
 * Checks counting and cutting text by whole characters where QString counts UTF-16 units.
 * characterCount and leftCharacters work in characters, while leftWholeUnits takes its bound in
 * units; neither cut may leave half of a surrogate pair behind. Each data function mixes plain
 * text, pairs at the cut and lone surrogates, and its test compares the part that is kept.
 */
#include "app/utils/text_characters.h"

#include <QTest>

#include "tests/runner/test_main.h"

namespace text_characters_test_unit {

using namespace dovalek;

class TextCharactersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A plug (U+1F50C) is two UTF-16 units and one character; a lone
    // surrogate is one character, and a cut never splits a pair.
    void countsAndCutsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cutAt");
        QTest::addColumn<QString>("cut");
        const QString plug = QStringLiteral("\U0001F50C");
        // The first half of the plug's pair, here without its second half.
        const QString lone = QString(QChar(0xD83D));
        QTest::newRow("empty") << QString() << 0 << 3 << QString();
        QTest::newRow("plain, cut inside") << QStringLiteral("Verdeler") << 8 << 3 << QStringLiteral("Ver");
        QTest::newRow("plain, cut past the end") << QStringLiteral("Ver") << 3 << 31 << QStringLiteral("Ver");
        // 31 characters but 32 units: a cut that counted units would lose half of the plug.
        QTest::newRow("pair before the cut") << QString(30, u'a') + plug << 31 << 31 << QString(30, u'a') + plug;
        // The 31 letters fill the bound, so the plug, the 32nd character, goes as a whole.
        QTest::newRow("pair right after the cut") << QString(31, u'a') + plug << 32 << 31 << QString(31, u'a');
        QTest::newRow("pairs only") << plug.repeated(300) << 300 << 299 << plug.repeated(299);
        QTest::newRow("lone high surrogate at the end")
            << QStringLiteral("ab") + lone << 3 << 3 << QStringLiteral("ab") + lone;
        // Three units but two characters: the low surrogate has no partner before it and counts
        // alone, and the plug follows as a pair.
        QTest::newRow("lone low surrogate first") << QString(QChar(0xDC0C)) + plug << 2 << 1 << QString(QChar(0xDC0C));
    }
    void countsAndCutsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, cutAt);
        QFETCH(QString, cut);
        // The column is an int while the count is a qsizetype, and QCOMPARE wants equal types.
        QCOMPARE(characterCount(text), qsizetype(count));
        QCOMPARE(leftCharacters(text, cutAt).toString(), cut);
    }

    // A bound in units, as the editors count: a pair it falls inside goes whole.
    void cutsAtUnitsBetweenCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("cut");
        const QString plug = QStringLiteral("\U0001F50C");
        QTest::newRow("within the bound") << QStringLiteral("Ver") << 3 << QStringLiteral("Ver");
        QTest::newRow("one past the bound") << QStringLiteral("Verd") << 3 << QStringLiteral("Ver");
        // The bound of 3 falls between the two halves of the plug, so only the two letters remain,
        // one unit under the bound.
        QTest::newRow("pair across the bound") << QStringLiteral("ab") + plug << 3 << QStringLiteral("ab");
        // The letter and the plug take exactly 3 units, so the pair fits and only b is cut off.
        QTest::newRow("pair up to the bound")
            << QStringLiteral("a") + plug + QStringLiteral("b") << 3 << QStringLiteral("a") + plug;
        // The last unit kept is a high surrogate, but c follows it and not a low one. No pair is
        // split, so it stays.
        QTest::newRow("lone high surrogate at the bound")
            << QStringLiteral("ab") + QString(QChar(0xD83D)) + QStringLiteral("c") << 3
            << QStringLiteral("ab") + QString(QChar(0xD83D));
        QTest::newRow("no room") << QStringLiteral("ab") << 0 << QString();
    }
    void cutsAtUnitsBetweenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(QString, cut);
        QCOMPARE(leftWholeUnits(text, units).toString(), cut);
    }
};

DOVALEK_TEST_APPLESS_MAIN(TextCharactersTest)

} // namespace text_characters_test_unit
#include "text_characters_test.moc"
