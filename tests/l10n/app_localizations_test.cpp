/*
 * Checks the app's Dutch and English texts, first the catalogue as a whole and then chosen getters
 * against literal wordings. The catalogue test looks for double names, blank texts and wordings
 * that are equal without being marked so. The others cover the choice of language, the aliases,
 * special characters and the texts built from arguments. The shared objects nl and en serve most
 * of them; the language test builds its own object for each locale. Functions ending in _data
 * supply the rows for the test of the same name.
 */
#include "app/l10n/app_localizations.h"

#include <QSet>
#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace app_localizations_test_unit {

using namespace dovalek;

using TextMethod = std::function<QString(const dovalek::AppLocalizations&)>;
} // namespace app_localizations_test_unit
// Lets QTest carry a TextMethod as a column type. The macro has to stand in the global namespace,
// which is why the test's namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(app_localizations_test_unit::TextMethod)
namespace app_localizations_test_unit {

namespace {
// Built before any test runs and only read afterwards, so the tests do not affect each other
// through them.
const AppLocalizations nl(QStringLiteral("nl"));
const AppLocalizations en(QStringLiteral("en"));
} // namespace

// QTest runs each private slot as a test, apart from the _data ones: those run first and make
// their test run once for each row.
class AppLocalizationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextHasBothWordings()
    {
        // Texts shown in Dutch only are DOVALEK_TEXT_NL lines; besides them only
        // words both languages share, and formats without words, read the same.
        const QSet<QString> sameInBoth = {"logo",
                                          "label",
                                          "herstelFirebaseStorageBucket",
                                          "methodeCriteria",
                                          "instrumentStatus",
                                          "instrumentModel",
                                          "exportXml",
                                          "privacy10Titel",
                                          "privacyNumberedHeading",
                                          "privacyBullet",
                                          "instrumentSerialPrefix",
                                          "multiSelectOk"};
        QSet<QString> seen;
        for (const auto& entry : AppLocalizations::catalogue()) {
            const QString name = QString::fromLatin1(entry.getter);
            // A name listed twice would hide one of its entries from anyone searching the
            // catalogue by getter.
            QVERIFY2(!seen.contains(name), qPrintable(name + " twice"));
            seen.insert(name);
            // Trimmed first, so a text of blanks alone counts as missing.
            QVERIFY2(!entry.nl.trimmed().isEmpty() && !entry.en.trimmed().isEmpty(), entry.getter);
            // Works in both directions. Equal wordings fail unless the entry is Dutch only or
            // named in the list, which catches a forgotten translation. An entry that is marked
            // but has two different wordings fails as well, so an outdated mark is noticed.
            QVERIFY2((entry.nl == entry.en) == (entry.dutchOnly || sameInBoth.contains(name)), entry.getter);
        }
        // Catches names left in the list after their getter was renamed or removed.
        for (const QString& name : sameInBoth)
            QVERIFY2(seen.contains(name), qPrintable(name));
    }

    // The regional forms nl_BE and en_GB show that the language decides, not the country; de
    // stands for a language without texts of its own, which falls back to English.
    void gettersFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("nl") << "nl"
                            << "Annuleren";
        QTest::newRow("nl_BE") << "nl_BE"
                               << "Annuleren";
        QTest::newRow("en") << "en"
                            << "Cancel";
        QTest::newRow("en_GB") << "en_GB"
                               << "Cancel";
        QTest::newRow("de") << "de"
                            << "Cancel";
    }
    void gettersFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cancel);
        const AppLocalizations texts(locale);
        QCOMPARE(texts.cancel(), cancel);
        // The expected answer follows from the wording in the row, so no third column is needed.
        QCOMPARE(texts.isNl(), cancel == QLatin1String("Annuleren"));
        // German gets English texts and yet does not count as supported. A row for another
        // unsupported language would need this condition widened.
        QCOMPARE(AppLocalizations::isSupported(QLocale(locale)), !locale.startsWith(QLatin1String("de")));
    }

    void aliasesGiveTheSameTexts()
    {
        for (const AppLocalizations* texts : {&nl, &en}) {
            QCOMPARE(texts->classification(), texts->rejectionCriteria());
            QCOMPARE(texts->signatoryName(), texts->name());
            QCOMPARE(texts->privacyTitel(), texts->privacyPolicyMenuItem());
        }
        // The loop only proves that both names agree; these literals prove that what they agree on
        // is the right text.
        QCOMPARE(nl.classification(), QStringLiteral("Classificatie"));
        QCOMPARE(en.signatoryName(), QStringLiteral("Name"));
        QCOMPARE(en.privacyTitel(), QStringLiteral("Privacy Policy"));
        // One for each comparison in the loop. A new alias breaks this count until it is added
        // there too.
        QCOMPARE(AppLocalizations::aliases().size(), size_t(3));
    }

    void quotedWordingsAndSpecialCharacters()
    {
        QCOMPARE(nl.copySuffix(), QStringLiteral(" (kopie)"));
        QVERIFY(nl.noInspections().contains(QLatin1Char('\n')));
        // Compared in full, so the line break must be a real one and sit between the two
        // sentences.
        QCOMPARE(en.noSwitchboards(), QStringLiteral("No switchboards.\nAdd a new switchboard."));
        // One pair of straight quotes must survive inside the text.
        QCOMPARE(nl.herstelFirebaseNote().count(QLatin1Char('"')), 2);
        QCOMPARE(nl.statusExported(), QStringLiteral("Geëxporteerd"));
        // The wording means year of construction, whatever the getter's name suggests; this check
        // holds it in place.
        QCOMPARE(nl.constructionType(), QStringLiteral("Bouwjaar"));
        QCOMPARE(nl.privacy1Bullets().size(), 5);
        QCOMPARE(en.privacy1Bullets().first(), QStringLiteral("Company details (name, address, contact person, logo)"));
        QCOMPARE(en.hdlTitel(), QStringLiteral("User Guide — Quick Start"));
        // Each tip starts with the same emoji and two blanks in both languages.
        const QString tip4 = QString::fromUtf16(u"\u21A9\uFE0F  ");
        QVERIFY(nl.hdlTip4().startsWith(tip4));
        QVERIFY(en.hdlTip4().startsWith(tip4));
        // Pointers to the getters let one loop call the same tip on both objects.
        for (auto tip : {&AppLocalizations::hdlTip1, &AppLocalizations::hdlTip2, &AppLocalizations::hdlTip3,
                         &AppLocalizations::hdlTip5}) {
            const QString a = (nl.*tip)();
            const QString b = (en.*tip)();
            // Compares what stands before the first double blank. If a tip has none, indexOf gives
            // -1 and left(-1) returns the whole text, so the full wordings are compared and a
            // translated tip fails.
            QCOMPARE(a.left(a.indexOf(QStringLiteral("  "))), b.left(b.indexOf(QStringLiteral("  "))));
        }
    }

    void methodsFormatTheirArguments_data()
    {
        QTest::addColumn<TextMethod>("method");
        QTest::addColumn<QString>("dutch");
        QTest::addColumn<QString>("english");
        using F = TextMethod;
        // F(...) turns the lambda into the exact type of the column; a bare lambda has a type of
        // its own that QTest does not know. The same call then serves both languages.
        QTest::newRow("inspectionNumber") << F([](auto& t) { return t.inspectionNumber(7); }) << "Inspectie #7"
                                          << "Inspection #7";
        QTest::newRow("pdfFailed") << F([](auto& t) { return t.pdfFailed("Exception: x"); })
                                   << "PDF generatie mislukt: Exception: x"
                                   << "PDF generation failed: Exception: x";
        QTest::newRow("xmlExported") << F([](auto& t) { return t.xmlExported("/a/b.xml"); })
                                     << "XML geëxporteerd: /a/b.xml"
                                     << "XML exported: /a/b.xml";
        QTest::newRow("bagLookupSuccess") << F([](auto& t) { return t.bagLookupSuccess("Dorpsstraat 1"); })
                                          << "Gegevens opgehaald voor Dorpsstraat 1."
                                          << "Data fetched for Dorpsstraat 1.";
        QTest::newRow("panelCount") << F([](auto& t) { return t.panelCount(12); }) << "12 panelen"
                                    << "12 panels";
        QTest::newRow("selectedCount") << F([](auto& t) { return t.selectedCount(3); }) << "3 geselecteerd"
                                       << "3 selected";
        QTest::newRow("annotationsCount") << F([](auto& t) { return t.annotationsCount(2); }) << "Annotaties (2)"
                                          << "Annotations (2)";
        // The argument is put in as it is, not translated, and its place differs: first in Dutch,
        // last in English.
        QTest::newRow("addCategory") << F([](auto& t) { return t.addCategory("Locatie"); }) << "Locatie toevoegen"
                                     << "Add Locatie";
        QTest::newRow("deleteAllStandardsTitle")
            << F([](auto& t) { return t.deleteAllStandardsTitle("Kabel"); }) << "Alle items in Kabel verwijderen"
            << "Delete all items in Kabel";
        // Two arguments of different types, a count and a name, each with its own place in the
        // sentence.
        QTest::newRow("deleteAllStandardsConfirm")
            << F([](auto& t) { return t.deleteAllStandardsConfirm(4, "Kabel"); })
            << "Weet u zeker dat u alle 4 items in Kabel wilt verwijderen? Dit kan niet ongedaan worden gemaakt."
            << "Are you sure you want to delete all 4 items in Kabel? This cannot be undone.";
        QTest::newRow("deleteInspectorConfirm") << F([](auto& t) { return t.deleteInspectorConfirm("Jan"); })
                                                << "Weet u zeker dat u \"Jan\" wilt verwijderen?"
                                                << "Are you sure you want to delete \"Jan\"?";
        // A count of 0 updated is still shown, while 0 skipped drops the third line altogether;
        // the next row, with 1 skipped, brings it back.
        QTest::newRow("importResult without skipped")
            << F([](auto& t) { return t.importResult(3, 0, 0); }) << "3 nieuw toegevoegd\n0 bijgewerkt"
            << "3 added\n0 updated";
        QTest::newRow("importResult with skipped")
            << F([](auto& t) { return t.importResult(3, 0, 1); })
            << "3 nieuw toegevoegd\n0 bijgewerkt\n1 overgeslagen (onbekende categorie)"
            << "3 added\n0 updated\n1 skipped (unknown category)";
        // The first flag picks the wording of the first line and the last flag that of the last
        // line. The counts between them are printed even when they are 0.
        QTest::newRow("companyImportResult unchanged")
            << F([](auto& t) { return t.companyImportResult(false, 0, 0, 0, 0, false); })
            << "Bedrijfsinformatie niet gewijzigd\n0 inspecteur(s) toegevoegd, 0 bijgewerkt\n"
               "0 meetinstrument(en) toegevoegd, 0 bijgewerkt\nTitelpagina-layout niet gewijzigd"
            << "Company information unchanged\n0 inspector(s) added, 0 updated\n"
               "0 measuring instrument(s) added, 0 updated\nTitle page layout unchanged";
        // The four counts all differ, so two swapped arguments would show up in the text.
        QTest::newRow("companyImportResult changed")
            << F([](auto& t) { return t.companyImportResult(true, 1, 2, 3, 4, true); })
            << "Bedrijfsinformatie bijgewerkt\n1 inspecteur(s) toegevoegd, 2 bijgewerkt\n"
               "3 meetinstrument(en) toegevoegd, 4 bijgewerkt\nTitelpagina-layout bijgewerkt"
            << "Company information updated\n1 inspector(s) added, 2 updated\n"
               "3 measuring instrument(s) added, 4 updated\nTitle page layout updated";
    }
    void methodsFormatTheirArguments()
    {
        QFETCH(TextMethod, method);
        QFETCH(QString, dutch);
        QFETCH(QString, english);
        QCOMPARE(method(nl), dutch);
        QCOMPARE(method(en), english);
    }
};

// The class has Q_OBJECT but lives in a source file, so its moc output must be included at the
// end, after the class is defined.
DOVALEK_TEST_APPLESS_MAIN(AppLocalizationsTest)

} // namespace app_localizations_test_unit
#include "app_localizations_test.moc"
