/*
 * Pins down how a FileMaker component record becomes an emergency-lighting fitting: the status
 * letter, the component number, the mapping of fields and the name of a photo file. Each test
 * builds a FileMakerRecord from JSON in memory and passes it, or plain text, to static functions
 * of NoodverlichtingRemoteImport, so the tests share no state and need no order. For the
 * table-driven tests QTest runs the slot ending in _data first and then repeats the test for each
 * row.
 */
#include "app/remote/noodverlichting_remote_import.h"

#include <QTest>
#include "tests/runner/test_main.h"

namespace noodverlichting_remote_import_test_unit {

using namespace dovalek;

namespace {

FileMakerRecord record(const nlohmann::ordered_json& fields)
{
    FileMakerRecord r;
    r.fieldData = fields;
    return r;
}

} // namespace

class NoodverlichtingRemoteImportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the precedence: a colour in herstel_status decides, and OK counts only when
    // that field gives no colour.
    void statusComesFromTheRepairStatusThenFromOk_data()
    {
        QTest::addColumn<QString>("herstel");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("expected");
        // The colour is found inside longer text and in capitals, and it outweighs an OK of "ja".
        QTest::newRow("rood among words") << "Status: ROOD (direct)" << "ja" << "R";
        // Red wins over green even though green stands first in the text.
        QTest::newRow("groen and rood") << "groen of rood" << "" << "R";
        QTest::newRow("oranje") << " Oranje " << "" << "O";
        QTest::newRow("groen") << "groen" << "nee" << "G";
        QTest::newRow("letter o") << "o" << "" << "O";
        QTest::newRow("letter R with blanks") << " R " << "" << "R";
        QTest::newRow("letter g") << "g" << "nee" << "G";
        QTest::newRow("two letters are no code") << "ro" << "nee" << "R";
        // From here herstel_status is empty and OK decides: "nee" and "0" give R, while an empty
        // value, "ja", "true" and "1" give G. Case and surrounding blanks do not matter.
        QTest::newRow("ok nee") << "" << "Nee" << "R";
        QTest::newRow("ok empty") << "" << "" << "G";
        QTest::newRow("ok ja") << "" << " JA " << "G";
        QTest::newRow("ok true") << "" << "true" << "G";
        QTest::newRow("ok 1") << "" << "1" << "G";
        QTest::newRow("ok 0") << "" << "0" << "R";
    }
    void statusComesFromTheRepairStatusThenFromOk()
    {
        QFETCH(QString, herstel);
        QFETCH(QString, ok);
        QFETCH(QString, expected);
        const FileMakerRecord r = record({{"herstel_status", herstel.toStdString()}, {"OK", ok.toStdString()}});
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(r), expected);
    }

    void aMissingOkFieldIsGreen()
    {
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(record(nlohmann::ordered_json::object())),
                 QStringLiteral("G"));
        // OK arrives here as a JSON number, not as text, and 0 must still read as a refusal.
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(record({{"OK", 0}})), QStringLiteral("R"));
    }

    void componentNumberIsAWholeNumberOrNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int64_t>>("expected");
        QTest::newRow("12") << "12" << std::optional<std::int64_t>(12);
        QTest::newRow("blanks around") << " 12 " << std::optional<std::int64_t>(12);
        QTest::newRow("negative") << "-3" << std::optional<std::int64_t>(-3);
        // Trailing characters void the whole text, so the result is no number rather than 12.
        // Decimals are refused too, not cut.
        QTest::newRow("12a") << "12a" << std::optional<std::int64_t>();
        QTest::newRow("decimal") << "12.5" << std::optional<std::int64_t>();
        QTest::newRow("empty") << "" << std::optional<std::int64_t>();
    }
    void componentNumberIsAWholeNumberOrNothing()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int64_t>, expected);
        QCOMPARE(NoodverlichtingRemoteImport::componentNumber(text), expected);
    }

    void aComponentBecomesAFittingAsItStands()
    {
        const FileMakerRecord r = record({{"ID_Component", " 7 "},
                                          {"Component_Naam", " Gang "},
                                          {"ID_Component_Eigen_Naam", "NV-7"},
                                          {"Component_Naam_Locatie", "Hal"},
                                          {"Component_Naam_Locatie_2", "Noord"},
                                          {"Component_Naam_Locatie_3", "Boven"},
                                          {"Component_Waarde 01", "Merk"},
                                          {"Component_Waarde 08", "NiCd"},
                                          {"Type_installatie", ""},
                                          {"locatie_tijdelijk", "Trap"},
                                          {"Inspectiedatum", "05/03/2024"},
                                          {"herstel_status", "oranje"}});
        // The arguments 3 and 4 come back as inspectionId and sortOrder.
        const NoodverlichtingInstallation f = NoodverlichtingRemoteImport::fittingOf(r, 3, 4);
        QCOMPARE(f.inspectionId, 3);
        QCOMPARE(f.componentNr, std::optional<std::int64_t>(7));
        // The name keeps its blanks, whereas " 7 " was trimmed to reach the number 7.
        QCOMPARE(f.name, QStringLiteral(" Gang "));
        QCOMPARE(f.nameCode, QStringLiteral("NV-7"));
        QCOMPARE(f.locationFull(), QStringLiteral("Hal Noord Boven"));
        QCOMPARE(f.merk, QStringLiteral("Merk"));
        QCOMPARE(f.chemieVanDeAccu, QStringLiteral("NiCd"));
        // Type_installatie is present but empty, and the fixed default takes its place.
        QCOMPARE(f.typeInstallatie, QStringLiteral("Noodverlichtingsinstallatie"));
        QCOMPARE(f.installatieOnderdeel, QStringLiteral("Trap"));
        QCOMPARE(f.componentFunctie, QStringLiteral("Noodverlichting"));
        QCOMPARE(f.inspectieDatum, QStringLiteral("05/03/2024"));
        QCOMPARE(f.status, QStringLiteral("O"));
        QCOMPARE(f.sortOrder, 4);
        // The mapping leaves both photo paths unset, so a caller that has photos must fill them
        // in.
        QVERIFY(!f.photoAccuPath && !f.photoAfbeeldingPath);
        QCOMPARE(NoodverlichtingRemoteImport::photoPath(QStringLiteral("/d"), 3, 0, QStringLiteral("_accu.jpg")),
                 QStringLiteral("/d/noodverlichting_3_0_accu.jpg"));
    }
};

DOVALEK_TEST_MAIN(NoodverlichtingRemoteImportTest)

} // namespace noodverlichting_remote_import_test_unit
#include "noodverlichting_remote_import_test.moc"
