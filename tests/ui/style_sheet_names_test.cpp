// The program's style sheet (the toolkit's rules and every area's) hangs each
// look on what a widget is, a property or a class, never on its objectName:
// a widget renamed for a test or a page would otherwise lose its look without
// a sound (a card drawn as a bare row). And every property a rule asks for is
// one the program's code sets, so a look cannot lose its widget either.
#include "app/screens/entry_points.h"
#include "app/ui/theme.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "tests/runner/test_main.h"

namespace style_sheet_names_test_unit {

using namespace dovalek;

namespace {

// The selector parts of every rule ("QLabel[muted="true"], #Card:hover").
QStringList selectors(QString css)
{
    css.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{[^{}]*\\}"));
    QStringList found;
    for (auto r = rule.globalMatch(css); r.hasNext();)
        found << r.next().captured(1).trimmed();
    return found;
}

QSet<QString> matches(const QStringList& parts, const QRegularExpression& pattern)
{
    QSet<QString> found;
    for (const QString& part : parts) {
        for (auto m = pattern.globalMatch(part); m.hasNext();)
            found.insert(m.next().captured(1));
    }
    return found;
}

// Every word the program's sources hold as a whole string literal ("cardRow").
QSet<QString> literalsOfTheProgram(int& files)
{
    const QString root = QDir::cleanPath(QStringLiteral(DOVALEK_TEST_FIXTURES "/../.."));
    static const QRegularExpression literal(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\""));
    QSet<QString> words;
    files = 0;
    for (const QString& folder : {QStringLiteral("app"), QStringLiteral("host")}) {
        QDirIterator sources(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                             QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();)
                words.insert(m.next().captured(1));
        }
    }
    return words;
}

QString sorted(const QSet<QString>& words)
{
    QStringList list(words.begin(), words.end());
    list.sort();
    return list.join(u", ");
}

} // namespace

class StyleSheetNamesTest : public QObject {
    Q_OBJECT

    QStringList selectors_;

private Q_SLOTS:
    void initTestCase()
    {
        // The areas add their rules when the program's entry points are built.
        EntryPoints::instance();
        selectors_ = selectors(Theme::styleSheet());
        QVERIFY(selectors_.size() > 100);
    }

    void noRuleIsKeyedByAName()
    {
        static const QRegularExpression name(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
        const QSet<QString> named = matches(selectors_, name);
        QVERIFY2(named.isEmpty(), qPrintable(QStringLiteral("rules keyed by an objectName: ") + sorted(named)));
    }

    void everyPropertyARuleAsksForIsSetInCode()
    {
        static const QRegularExpression property(QStringLiteral("\\[([A-Za-z_][A-Za-z0-9_]*)\\s*[~|]?="));
        const QSet<QString> asked = matches(selectors_, property);
        QVERIFY(asked.contains(QStringLiteral("cardRow"))); // the toolkit's
        QVERIFY(asked.contains(QStringLiteral("meldingCard"))); // an area's
        int files = 0;
        const QSet<QString> given = literalsOfTheProgram(files);
        QVERIFY2(files > 100, "the program's sources were not found");
        QSet<QString> lost;
        for (const QString& name : asked) {
            if (!given.contains(name))
                lost.insert(name);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("rules for properties no widget has: ") + sorted(lost)));
    }
};

DOVALEK_TEST_MAIN(StyleSheetNamesTest)

} // namespace style_sheet_names_test_unit
#include "style_sheet_names_test.moc"
