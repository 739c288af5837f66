/*
 * Checks that the placeholders in an introduction text are replaced by values from the general
 * data and the title page. Two helpers supply fixed records, and the table switches each record on
 * or off to show what happens when one is absent. Names are matched exactly, an absent record
 * gives empty text, and text that is no known placeholder stays as it is. A separate test shows
 * that inserted values are not searched again.
 */
#include "app/models/inleiding_placeholders.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace inleiding_placeholders_test_unit {

using namespace dovalek;

namespace {

// The building name "Hoofdgebouw" appears in no expected text: [NAAM INSPECTIEADRES] is filled
// with the street, "Dorpsstraat 1", despite its wording.
GeneralData generalData()
{
    GeneralData g;
    g.clientCompany = QStringLiteral("Klant BV");
    g.clientPostalCity = QStringLiteral("1234 AB Utrecht");
    g.inspectorCompany = QStringLiteral("Keurbedrijf");
    g.inspectionAddressName = QStringLiteral("Hoofdgebouw");
    g.inspectionAddressStreet = QStringLiteral("Dorpsstraat 1");
    g.inspectionAddressPostalCity = QStringLiteral("4321 BA Zeist");
    return g;
}

TitlePage titlePage()
{
    TitlePage t;
    t.inspectionDate = QStringLiteral("15-03-2024");
    t.projectNumber = QStringLiteral("P-77");
    return t;
}

} // namespace

class InleidingPlaceholdersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fills_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withGeneral");
        QTest::addColumn<bool>("withTitle");
        QTest::addColumn<QString>("expected");

        // The bars keep neighbouring values apart, so an empty one stays visible in the expected
        // text.
        const QString all = QStringLiteral("[OPDRACHTGEVER]|[PLAATS OPDRACHTGEVER]|[INSPECTIEDATUM]|[INSPECTIEBEDRIJF]|"
                                           "[NAAM INSPECTIEADRES]|[PLAATS INSPECTIE ADRES]|[PROJECTNR]");
        QTest::newRow("all values")
            << all << true << true
            << "Klant BV|1234 AB Utrecht|15-03-2024|Keurbedrijf|Dorpsstraat 1|4321 BA Zeist|P-77";
        // Each of the seven placeholders becomes empty, leaving the six bars, and the extra one in
        // front leaves "Aan , ".
        QTest::newRow("no records") << QStringLiteral("Aan [OPDRACHTGEVER], ") + all << false << false
                                    << "Aan , ||||||";
        // The inspection date and project number come from the title page, so without it those two
        // places are empty while the others are filled.
        QTest::newRow("general data only")
            << all << true << false << "Klant BV|1234 AB Utrecht||Keurbedrijf|Dorpsstraat 1|4321 BA Zeist|";
        QTest::newRow("three times") << "[PROJECTNR] en [PROJECTNR], [PROJECTNR]" << true << true
                                     << "P-77 en P-77, P-77";
        QTest::newRow("no placeholders") << "Gewoon [tekst] met [ haken" << true << true
                                         << "Gewoon [tekst] met [ haken";
        QTest::newRow("lower case stays")
            << "[opdrachtgever] [Opdrachtgever]" << true << true << "[opdrachtgever] [Opdrachtgever]";
        // Blanks count as part of the name: [PLAATS INSPECTIE ADRES] is known, but the spelling
        // without the second blank is not, nor is a name with two blanks where one belongs.
        QTest::newRow("other blanks stay") << "[PLAATS INSPECTIEADRES] [NAAM  INSPECTIEADRES]" << true << true
                                           << "[PLAATS INSPECTIEADRES] [NAAM  INSPECTIEADRES]";
        // The first bracket does not start a known name and is copied; matching then succeeds at
        // the second one, so the outer pair remains around the value.
        QTest::newRow("bracket before placeholder") << "[[OPDRACHTGEVER]]" << true << true << "[Klant BV]";
        QTest::newRow("unclosed at end") << "Einde [PROJECTN" << true << true << "Einde [PROJECTN";
        QTest::newRow("empty text") << "" << true << true << "";
    }

    void fills()
    {
        QFETCH(QString, text);
        QFETCH(bool, withGeneral);
        QFETCH(bool, withTitle);
        QFETCH(QString, expected);
        // The conditional needs a common type for both branches, hence the explicit optional
        // beside std::nullopt.
        const auto g = withGeneral ? std::optional<GeneralData>(generalData()) : std::nullopt;
        const auto t = withTitle ? std::optional<TitlePage>(titlePage()) : std::nullopt;
        QCOMPARE(fillInleidingPlaceholders(text, g, t), expected);
    }

    // One pass: a value that itself holds a placeholder is put in as typed.
    void valuesAreNotSearchedAgain()
    {
        GeneralData g = generalData();
        // The two companies refer to each other's placeholder. Replacing one name after another
        // over the whole text would expand these again, for example turning [PROJECTNR] into P-77.
        g.clientCompany = QStringLiteral("Firma [PROJECTNR] & [INSPECTIEBEDRIJF]");
        g.inspectorCompany = QStringLiteral("[OPDRACHTGEVER]");
        QCOMPARE(fillInleidingPlaceholders(QStringLiteral("[OPDRACHTGEVER] / [INSPECTIEBEDRIJF]"), g, titlePage()),
                 QStringLiteral("Firma [PROJECTNR] & [INSPECTIEBEDRIJF] / [OPDRACHTGEVER]"));
    }
};

DOVALEK_TEST_APPLESS_MAIN(InleidingPlaceholdersTest)

} // namespace inleiding_placeholders_test_unit
#include "inleiding_placeholders_test.moc"
