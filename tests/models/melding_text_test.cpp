/*
 * Checks the texts and the signatory for a notice about a dangerous situation. The signatory is
 * chosen from the two name and signature pairs of a final assessment, or is empty without one. The
 * other tests share values, which supplies a fixed date and city with a street and company that
 * can be changed, and pass them either to a text with placeholders or to the built-in text. The
 * built-in text leaves out the parts whose value is empty.
 */
#include "app/models/melding_text.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace melding_text_test_unit {

using namespace dovalek;

namespace {

// The returned list fills the members by position: date, street, postal code with city, and
// company. Reordering the members of Values would mix them up here without a compile error, as
// they are all given as texts.
MeldingText::Values values(const QString& street = QStringLiteral("Kade 4"),
                           const QString& company = QStringLiteral("Keurbedrijf"))
{
    return {QStringLiteral("03-02-2026"), street, QStringLiteral("1234 AB Lelystad"), company};
}

} // namespace

class MeldingTextTest : public QObject {
    Q_OBJECT

private slots:
    void signatory_data()
    {
        QTest::addColumn<QStringList>("stored"); // naam1, handtekening1, naam2, handtekening2
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signature");
        QTest::newRow("signatory 1 whole") << QStringList{"Anna", "S1", "Bram", "S2"} << "Anna"
                                           << "S1";
        // The name and the signature belong to one person.
        QTest::newRow("naam1 with only handtekening2") << QStringList{"Anna", "", "", "S2"} << "Anna"
                                                       << "";
        // The first person with a name wins, with that person's own signature. S1 is passed over
        // because naam1 is empty, and the result stays unsigned rather than pairing Bram with
        // someone else's signature.
        QTest::newRow("naam2 without its signature") << QStringList{"", "S1", "Bram", ""} << "Bram"
                                                     << "";
        QTest::newRow("naam2 with its signature") << QStringList{"", "", "Bram", "S2"} << "Bram"
                                                  << "S2";
        QTest::newRow("no name: the first signature") << QStringList{"", "", "", "S2"} << ""
                                                      << "S2";
        // Without any name the signatures are tried in order, so S1 comes before S2.
        QTest::newRow("no name: signature 1 first") << QStringList{"", "S1", "", "S2"} << ""
                                                    << "S1";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << ""
                                 << "";
    }
    void signatory()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QFETCH(QString, signature);
        FinalAssessment a;
        a.naam1 = stored[0];
        a.handtekening1 = stored[1];
        a.naam2 = stored[2];
        a.handtekening2 = stored[3];
        QCOMPARE(MeldingText::signatory(a), (MeldingText::Signatory{name, signature}));
    }

    // No assessment gives the same result as one with four empty fields: an empty name and an
    // empty signature.
    void withoutAssessmentNothing() { QCOMPARE(MeldingText::signatory(std::nullopt), MeldingText::Signatory{}); }

    void fillPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none: unchanged") << "Geen vervanging hier."
                                         << "Geen vervanging hier.";
        QTest::newRow("one twice") << "[HUIDIGE DATUM] en [HUIDIGE DATUM]"
                                   << "03-02-2026 en 03-02-2026";
        QTest::newRow("all four") << "[HUIDIGE DATUM] [INSPECTIE ADRES] [INSPECTIE PLAATS] [INSPECTIE BEDRIJF]"
                                  << "03-02-2026 Kade 4 1234 AB Lelystad Keurbedrijf";
        // The name for the company has a blank here, [INSPECTIE BEDRIJF]. The spelling without it
        // is used by the introduction text and is not known to this function, so it stays.
        QTest::newRow("unknown bracket kept") << "[INSPECTIEBEDRIJF] [HUIDIGE DATUM]"
                                              << "[INSPECTIEBEDRIJF] 03-02-2026";
    }
    void fillPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MeldingText::fillPlaceholders(text, values()), expected);
    }

    // A value that itself reads like a placeholder stays as it was typed.
    void insertedValueIsNotSearchedAgain()
    {
        // The street reads like the placeholder for the city. Replacing the names one after
        // another could turn it into "1234 AB Lelystad" in a later step, so the text must be
        // filled in one pass.
        const MeldingText::Values v = values(QStringLiteral("[INSPECTIE PLAATS]"), QStringLiteral("[HUIDIGE DATUM]"));
        QCOMPARE(MeldingText::fillPlaceholders(QStringLiteral("[INSPECTIE ADRES] / [INSPECTIE BEDRIJF]"), v),
                 QStringLiteral("[INSPECTIE PLAATS] / [HUIDIGE DATUM]"));
    }

    void builtIn_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("Op d.d. 03-02-2026 heeft onze inspecteur");
        // Starts with a blank so that it joins both the plain head and the head with a location.
        const QString middle = QStringLiteral(
            " de onderstaande gevaarlijke situatie geconstateerd.\n\nDe contactpersoon neemt ter kennisgeving aan en is "
            "verantwoordelijke voor opvolging van de bovengenoemde gevaarlijke situatie zodat de situatie wordt "
            "opgelost.");
        // The company name is written out here, so it must match the company in the rows that use
        // this part.
        const QString tail = QStringLiteral(
            "\n\nMail direct naar Keurbedrijf t.a.v. de inspectieverantwoordelijke en naar de contactpersoon.");
        QTest::newRow("street and company")
            << "Kade 4"
            << "Keurbedrijf" << head + QStringLiteral(" op de locatie Kade 4") + middle + tail;
        // An empty street removes the whole phrase " op de locatie", not just the address, so the
        // sentence still reads correctly.
        QTest::newRow("no street") << ""
                                   << "Keurbedrijf" << head + middle + tail;
        // The closing paragraph, including the blank line before it, is dropped when there is no
        // company to send the mail to.
        QTest::newRow("no company ends after opgelost")
            << "Kade 4"
            << "" << head + QStringLiteral(" op de locatie Kade 4") + middle;
    }
    void builtIn()
    {
        QFETCH(QString, street);
        QFETCH(QString, company);
        QFETCH(QString, expected);
        QCOMPARE(MeldingText::builtIn(values(street, company)), expected);
    }
};

DOVALEK_TEST_APPLESS_MAIN(MeldingTextTest)

} // namespace melding_text_test_unit
#include "melding_text_test.moc"
