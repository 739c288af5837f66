/*
 * Checks the built-in report templates as data: their shape, fixed wording, markers, and which
 * entries share or combine texts. Most tests read the in-memory list by entry number; the last one
 * seeds a temporary database and reads the rows back. Long texts are pinned by length, by count or
 * by comparison with another entry instead of being repeated here. An intended change of wording
 * may therefore need new figures in several tests.
 */
#include "app/db/database_service.h"
#include "app/db/default_report_templates.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace default_report_templates_test_unit {

using namespace dovalek;

namespace {

// Entries count from 1, so 10 reads index 9. An entry of 0 wraps round to a huge index and at()
// throws, and a value not held as text throws in std::get.
QString field(int entry, const char* column)
{
    return std::get<QString>(
        DefaultReportTemplates::all().at(std::size_t(entry - 1)).value(QString::fromLatin1(column)));
}

} // namespace

class DefaultReportTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void everyEntryHoldsTheSameEighteenColumns()
    {
        const auto& all = DefaultReportTemplates::all();
        QCOMPARE(all.size(), std::size_t(10));
        // The first entry is the reference. Comparing the lists also fixes the order of the
        // columns, not just their names.
        const std::vector<QString> columns = all.front().columns();
        QCOMPARE(columns.size(), std::size_t(18));
        for (const Row& r : all) {
            QCOMPARE(r.columns(), columns);
            // The other tests rely on this, since field() can read text only.
            for (const auto& [name, value] : r.entries())
                QVERIFY2(std::holds_alternative<QString>(value), qPrintable(name));
        }
        // The first and last entries pin both ends of the list, as the other tests address entries
        // by position.
        QCOMPARE(field(1, "type_rapport"), QStringLiteral("~ZOK_SCOPE_8_PI"));
        QCOMPARE(field(10, "type_rapport"), QStringLiteral("~ZOK_SCOPE_8_PI_10"));
    }

    void verdictsNameTheirScheme_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("scheme");
        // Entries 8 and 9 have no row, so nothing is asserted about their verdicts.
        QTest::newRow("1") << 1 << "SCIOS SCOPE 8 PI";
        QTest::newRow("2") << 2 << "SCIOS SCOPE 8 EBI";
        QTest::newRow("3") << 3 << "SCIOS SCOPE 10";
        QTest::newRow("4") << 4 << "SCIOS SCOPE 12 PI";
        QTest::newRow("5") << 5 << "SCIOS SCOPE 12 EBI";
        QTest::newRow("6") << 6 << "NEN 3140";
        QTest::newRow("7") << 7 << "SCIOS SCOPE 10";
        QTest::newRow("10") << 10 << "SCIOS SCOPE 8 PI en SCOPE 10";
    }

    void verdictsNameTheirScheme()
    {
        QFETCH(int, entry);
        QFETCH(QString, scheme);
        const QString v = field(entry, "tekst_rapport_verklaring");
        QVERIFY(v.startsWith(
            QStringLiteral("Er is een inspectie uitgevoerd volgens %1. Tijdens de inspectie zijn:\n\n").arg(scheme)));
        // The length varies with the scheme name. The shortest, NEN 3140, has 8 characters and the
        // longest, SCIOS SCOPE 8 PI en SCOPE 10, has 28; that difference of 20 is the distance
        // between the bounds.
        QVERIFY2(v.size() >= 901 && v.size() <= 921, qPrintable(QString::number(v.size())));
        // All ten markers from ##101## to ##110## must be present, though their order is not
        // checked.
        for (int marker = 101; marker <= 110; ++marker)
            QVERIFY(v.contains(QStringLiteral("##%1##").arg(marker)));
        // The two blanks after the marker belong to the expected text, so tidying them up breaks
        // this check.
        QVERIFY(v.contains(QLatin1String("##101##  aangetroffen welke direct aanrakings- of brandgevaar zorgen\n\n")));
        QVERIFY(v.endsWith(QLatin1String("indien nodig worden opgelost.")));
        // QString::count() includes overlapping matches, so three line breaks in a row would count
        // as two.
        QCOMPARE(v.count(QLatin1String("\n\n")), 7);
    }

    void introductionsCarryTheirMarkers_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("company");
        // A fixed company name would end up in every user's reports.
        for (int e : {1, 2, 6})
            QTest::newRow(qPrintable(QString::number(e))) << e << "door [INSPECTIEBEDRIJF] afdeling Inspectie & Beheer";
        // These seven take the company from a marker, and the full stop after it is part of the
        // text. With the three above, all ten entries are covered.
        for (int e : {3, 4, 5, 7, 8, 9, 10})
            QTest::newRow(qPrintable(QString::number(e))) << e << "door ##50##. afdeling Inspectie & Beheer";
    }

    void introductionsCarryTheirMarkers()
    {
        QFETCH(int, entry);
        QFETCH(QString, company);
        const QString intro = field(entry, "inleiding");
        QVERIFY(intro.contains(company));
        // Passing the marker as the message names the missing one when the check fails.
        for (const char* m : {"##10##", "##11##", "##20##", "##22##", "##30##", "##31##"})
            QVERIFY2(intro.contains(QLatin1String(m)), m);
        // Fixes the order of three markers and the double blanks around them, which the loop above
        // does not see.
        QVERIFY(intro.contains(QLatin1String("In opdracht van  ##10## te ##11## is op  ##20## door")));
        // Catches a company name with this legal form left in the text.
        QVERIFY(!intro.contains(QLatin1String("B.V.")));
    }

    void sharedTextsAreShared()
    {
        // Entry 7 must repeat entry 3 in these six columns, so a change to one has to be made in
        // both.
        for (const char* c : {"inleiding", "visuele_inspectie", "metingen", "aanvullend_onderzoek", "lijst4",
                              "tekst_rapport_verklaring"})
            QCOMPARE(field(7, c), field(3, c));
        QCOMPARE(field(5, "inleiding"), field(4, "inleiding"));
        // The columns differ on purpose: the text that entry 4 holds under aanvullend_onderzoek
        // stands under metingen in entry 5.
        QCOMPARE(field(5, "metingen"), field(4, "aanvullend_onderzoek"));
        QCOMPARE(field(5, "lijst4"), field(4, "lijst4"));
        QCOMPARE(field(9, "inleiding"), field(8, "inleiding"));
        QCOMPARE(field(9, "vinklijst_afkeuringscriteria"), field(8, "vinklijst_afkeuringscriteria"));
        for (int e : {1, 2, 3, 4, 5, 10})
            QCOMPARE(field(e, "vinklijst_afkeuringscriteria"), field(1, "vinklijst_afkeuringscriteria"));
        // Only lengths are compared from here on, in UTF-16 units. A change that keeps the length
        // passes unnoticed.
        for (int e : {1, 3, 4, 7, 10})
            QCOMPARE(field(e, "aanvullend_onderzoek_toelichting").size(), 195);
        QCOMPARE(field(6, "aanvullend_onderzoek_toelichting").size(), 305);
        QCOMPARE(field(8, "aanvullend_onderzoek_toelichting").size(), 172);
        QCOMPARE(field(9, "aanvullend_onderzoek_toelichting").size(), 173);
        QCOMPARE(field(8, "visuele_inspectie").size(), 1415);
        QCOMPARE(field(8, "metingen").size(), 590);
        QCOMPARE(field(8, "inleiding").size(), 465);
        QVERIFY(field(8, "inleiding").endsWith(QLatin1String(".\n\n")));
        QCOMPARE(field(8, "vinklijst_afkeuringscriteria").size(), 292);
    }

    void theCombinedSchemeJoinsItsParts()
    {
        // One column of entry 10 holds two columns of entry 1, each under its own heading, so an
        // edit to entry 1 must show up here too.
        QCOMPARE(field(10, "visuele_inspectie"), QStringLiteral("VISUEEL\n") + field(1, "visuele_inspectie")
                                                     + QStringLiteral("\nMETINGEN EN BEPROEVINGEN\n")
                                                     + field(1, "metingen") + QStringLiteral("\n"));
        // This line break, together with the one put before the second heading, gives the blank
        // line between the two parts.
        QVERIFY(field(1, "visuele_inspectie").endsWith(QLatin1Char('\n')));
        // Four columns of entry 3 end up in one column here. Two line breaks are added before each
        // later heading, and none after the last part.
        QCOMPARE(field(10, "metingen"),
                 QStringLiteral("BEDRIJFSOMSTANDIGHEDEN\n") + field(3, "visuele_inspectie")
                     + QStringLiteral("\n\nWEDERZIJDSE BEÏNVLOEDING\n") + field(3, "metingen")
                     + QStringLiteral("\n\nUITWENDIGE INVLOEDEN\n") + field(3, "aanvullend_onderzoek")
                     + QStringLiteral("\n\nAUTOMATISCH UITSCHAKELEN VAN DE VOEDING\n") + field(3, "lijst4"));
    }

    void theCriteriaListTheFiveClasses()
    {
        const QString k = field(1, "vinklijst_afkeuringscriteria");
        // The line breaks on both sides require the heading to stand on a line of its own, so the
        // same words inside a sentence don't count.
        for (const char* heading : {"Ernstig - Rood", "Serieus - Oranje", "Gering - Geel", "Opmerking - Blauw",
                                    "NO - Nader onderzoek is noodzakelijk"})
            QVERIFY2(k.contains(QLatin1String("\n") + QLatin1String(heading) + QLatin1String("\n")), heading);
        QCOMPARE(k.count(QLatin1String("Moet binnen 3 maanden worden hersteld")), 2);
        // The bullet lies outside Latin-1, so it needs a UTF-16 literal, unlike the plain texts
        // around it.
        QVERIFY(k.contains(QStringLiteral("\u2022 ")));
        QVERIFY(k.contains(QLatin1String("SCIOS informatieblad 22")));
    }

    void aNewDatabaseListsTheTenTemplates()
    {
        // Declared before the service so that it is destroyed after it, once the database file is
        // no longer in use.
        test::TempAppDirs dirs;
        DatabaseService service(dirs.appData() + QStringLiteral("/databases/inspections.db"));
        // The guard creates the table and fills it with the entries; the queries below need both.
        DatabaseServiceTestAccess::ensureReportTemplatesSchema(service);
        SqlDatabase& db = DatabaseServiceTestAccess::database(service);
        QStringList titles;
        for (const Row& r : db.query(QStringLiteral("report_templates"), {.orderBy = QStringLiteral("rapporttitel")}))
            titles << std::get<QString>(r.value(u"rapporttitel"));
        // Titles sort as text, character by character: SCOPE 10 comes before SCOPE 8 because 1 is
        // less than 8, and SCOPE 8 PI comes before the longer title that starts with it.
        QCOMPARE(titles, QStringList({"Inspectie NEN 1010 [2015]", "Inspectie NEN 1010 [2020]", "Inspectie NEN 3140",
                                      "Inspectie NTA 8220", "Inspectie SCIOS SCOPE 10", "Inspectie SCIOS SCOPE 12 EBI",
                                      "Inspectie SCIOS SCOPE 12 PI", "Inspectie SCIOS SCOPE 8 EBI",
                                      "Inspectie SCIOS SCOPE 8 PI", "Inspectie SCIOS SCOPE 8 PI en SCOPE 10"}));
        // Ids follow the seed order; the columns outside the entries are empty.
        const Row first =
            db.query(QStringLiteral("report_templates"), {.orderBy = QStringLiteral("id"), .limit = 1}).front();
        // The lowest id belongs to the row inserted first, which must be entry 1.
        QCOMPARE(std::get<QString>(first.value(u"type_rapport")), QStringLiteral("~ZOK_SCOPE_8_PI"));
        // Reading these as QString also requires the seeded row to hold empty text in them, as a
        // value of another type would throw.
        for (const char* c :
             {"inspectie_uitgevoerd_volgens", "elektrisch_materieel_getoetst", "inleiding_toelichting",
              "volgend_inspectie", "eindbeoordeling_oke", "melding_gevaarlijke_situatie", "herstel_verklaring"})
            QCOMPARE(std::get<QString>(first.value(QString::fromLatin1(c))), QString());
    }
};

DOVALEK_TEST_GUILESS_MAIN(DefaultReportTemplatesTest)

} // namespace default_report_templates_test_unit
#include "default_report_templates_test.moc"
