// Pages and widgets take their colours and looks from the theme: no file of
// app/ui, app/widgets, app/forms or app/screens sets a style sheet of its own
// or writes a colour as a literal. The sources are read from the repository.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "tests/runner/test_main.h"
#include <vector>

namespace source_styles_test_unit {

namespace {

// Files of other areas that still style inline. Each leaves this list when its
// page moves onto the theme; the test then checks it like every other file.
const QStringList kPending = {};

// The theme is the one place that holds colours and the style sheet.
const QStringList kTheme = {QStringLiteral("app/ui/theme.h"), QStringLiteral("app/ui/theme.cpp"),
                            QStringLiteral("app/ui/style_fragments.cpp")};

// Relative to the source root; searched with their subfolders for .h and .cpp files.
const QStringList kFolders = {QStringLiteral("app/ui"), QStringLiteral("app/widgets"), QStringLiteral("app/forms"),
                              QStringLiteral("app/screens")};

// One forbidden way of writing a look: the words for the report and the pattern tried on a single
// source line.
struct Rule {
    const char* what;
    QRegularExpression pattern;
};

const std::vector<Rule>& rules()
{
    // Built once, on the first call. The hex rule wants six or eight digits with no letter, digit
    // or underscore after them. In "#Faded1Card" the eight characters "Faded1Ca" are followed by
    // "r" and the six of "Faded1" by "C", so neither length matches. The colour rules look for a
    // digit right after the bracket, which lets QColor(seed) through.
    static const std::vector<Rule> r = {
        {"own style sheet", QRegularExpression(QStringLiteral(R"(\bsetStyleSheet\s*\()"))},
        {"hex colour", QRegularExpression(QStringLiteral(R"(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?(?![0-9A-Za-z_]))"))},
        {"colour literal", QRegularExpression(QStringLiteral(R"(\bQColor(?:::fromRgba?)?\s*\(\s*(?:0[xX]|\d))"))},
        {"colour literal", QRegularExpression(QStringLiteral(R"(\bqRgba?\s*\(\s*(?:0[xX]|\d))"))},
    };
    return r;
}

// "line 12: hex colour: <the line>" for every line that breaks a rule.
QStringList offences(const QString& text)
{
    QStringList found;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const Rule& rule : rules()) {
            if (rule.pattern.match(lines[i]).hasMatch()) {
                // The last two values go into one arg call, so a "%2" or "%3" inside the quoted
                // source line is not taken for a place to fill in.
                found << QStringLiteral("line %1: %2: %3").arg(i + 1).arg(QLatin1String(rule.what), lines[i].trimmed());
                // One report per line is enough, even if several rules match; the row test counts
                // on exactly one.
                break;
            }
        }
    }
    return found;
}

QString sourceRoot()
{
    // The build has to define this as a string literal, since QStringLiteral accepts nothing else.
    return QStringLiteral(DOVALEK_SOURCE_ROOT);
}

} // namespace

class SourceStylesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The samples break the rules on purpose. That does no harm, because the scan reads only the
    // folders in kFolders and this file is in none of them.
    void rulesTellStylesFromThemeUse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("offends");
        QTest::newRow("style sheet") << R"(label->setStyleSheet(QStringLiteral("font-weight: bold;"));)" << true;
        QTest::newRow("style sheet of this") << R"(setStyleSheet(css);)" << true;
        QTest::newRow("hex in a string") << R"(QStringLiteral("color: #E0E2EC;"))" << true;
        QTest::newRow("hex with alpha") << R"(QStringLiteral("#80E0E2EC"))" << true;
        QTest::newRow("QColor hex bytes") << R"(QColor(0x19, 0x76, 0xD2))" << true;
        QTest::newRow("QColor rgb numbers") << R"(shadow->setColor(QColor(0, 0, 0, 70));)" << true;
        QTest::newRow("QColor one rgb") << R"(QColor(0xFF1976D2))" << true;
        QTest::newRow("fromRgb numbers") << R"(QColor::fromRgb(25, 118, 210))" << true;
        QTest::newRow("qRgb") << R"(QRgb c = qRgb(25, 118, 210);)" << true;
        QTest::newRow("theme role") << R"(Icons::icon(kind, Theme::colors().primary))" << false;
        QTest::newRow("named colour") << R"(QColor(Qt::white))" << false;
        QTest::newRow("empty colour") << R"(QColor color;)" << false;
        QTest::newRow("colour from a variable") << R"(QColor::fromRgb(seed))" << false;
        QTest::newRow("include") << R"(#include "app/ui/theme.h")" << false;
        QTest::newRow("object name") << R"(setObjectName(QStringLiteral("DialogFrame"));)" << false;
        QTest::newRow("id selector lookalike") << R"(QStringLiteral("#Faded1Card"))" << false;
    }
    void rulesTellStylesFromThemeUse()
    {
        QFETCH(QString, line);
        QFETCH(bool, offends);
        // The plain line in front shows that only the offending line is reported; the second call
        // leaves it out, so the number must be 1.
        QCOMPARE(offences(QStringLiteral("int a;\n") + line).size(), offends ? 1 : 0);
        if (offends)
            QVERIFY(offences(line).first().startsWith(QLatin1String("line 1: ")));
    }

    void pagesAndWidgetsTakeTheirLookFromTheTheme()
    {
        const QDir root(sourceRoot());
        // Also guards the root itself: with a wrong path the search below would find no files and
        // the test would pass without reading anything.
        for (const QString& file : kTheme)
            QVERIFY2(QFile::exists(root.filePath(file)), qPrintable(root.filePath(file)));

        QStringList offenders;
        QStringList pending;
        // Starts with every pending file and loses each one in which something is found. What
        // remains no longer needs its exemption, or no longer exists.
        QStringList pendingClean = kPending;
        for (const QString& folder : kFolders) {
            QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // The lists hold paths from the root with forward slashes, so the found path is
                // brought into that form before it is looked up.
                const QString relative = root.relativeFilePath(path);
                if (kTheme.contains(relative))
                    continue;
                QFile source(path);
                QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(path));
                const QStringList found = offences(QString::fromUtf8(source.readAll()));
                if (found.isEmpty())
                    continue;
                // A reference, so the report goes straight into the list that fits: pending files
                // may still offend, others may not.
                QStringList& list = kPending.contains(relative) ? pending : offenders;
                list << relative + QStringLiteral(":\n    ") + found.join(QStringLiteral("\n    "));
                pendingClean.removeAll(relative);
            }
        }
        // The order matters: a failed QVERIFY2 leaves the test at once, so the skip at the end is
        // reached only when there are no new offenders and no outdated exemptions.
        QVERIFY2(offenders.isEmpty(),
                 qPrintable(QStringLiteral("Colours and styles belong in app/ui/theme.* and the areas' .qss files:\n")
                            + offenders.join('\n')));
        QVERIFY2(pendingClean.isEmpty(),
                 qPrintable(QStringLiteral("These files style nothing inline any more; take them off kPending: ")
                            + pendingClean.join(QStringLiteral(", "))));
        if (!pending.isEmpty())
            QSKIP(qPrintable(QStringLiteral("Still styled inline, awaiting their pages' move to the theme:\n")
                             + pending.join('\n')));
    }
};

DOVALEK_TEST_APPLESS_MAIN(SourceStylesTest)

} // namespace source_styles_test_unit
#include "source_styles_test.moc"
