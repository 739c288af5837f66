// Every "#Name" a rule of the program's style sheet selects (the toolkit's
// rules and every area's) is a name the program's code gives a widget: a
// widget renamed in code would otherwise lose its rule without a sound.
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

// The names a selector part ("QLabel#Title, #Card #CardTitle:hover") selects.
QSet<QString> selectedNames(QString css)
{
    css.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{[^{}]*\\}"));
    static const QRegularExpression name(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> names;
    for (auto r = rule.globalMatch(css); r.hasNext();) {
        const QString selector = r.next().captured(1);
        for (auto n = name.globalMatch(selector); n.hasNext();)
            names.insert(n.next().captured(1));
    }
    return names;
}

// Every word the program's sources hold as a whole string literal ("CardRow").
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

} // namespace

class StyleSheetNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySelectedNameIsGivenInCode()
    {
        // The areas add their rules when the program's entry points are built.
        EntryPoints::instance();
        const QSet<QString> selected = selectedNames(Theme::styleSheet());
        QVERIFY(selected.contains(QStringLiteral("CardTitle"))); // the toolkit's
        QVERIFY(selected.contains(QStringLiteral("MeldingCard"))); // an area's
        int files = 0;
        const QSet<QString> given = literalsOfTheProgram(files);
        QVERIFY2(files > 100, "the program's sources were not found");
        QStringList lost;
        for (const QString& name : selected) {
            if (!given.contains(name))
                lost << name;
        }
        lost.sort();
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("rules for names no widget has: ") + lost.join(u", ")));
    }
};

DOVALEK_TEST_MAIN(StyleSheetNamesTest)

} // namespace style_sheet_names_test_unit
#include "style_sheet_names_test.moc"
