/*
 * Checks how FileMaker records become noodverlichting fittings, first field by field and then
 * through a whole import. The mapping tests call static functions of NoodverlichtingRemoteImport
 * on records built in memory, so they need neither database nor disk. The last test runs apply()
 * with a fake downloader and then reads rows and photo files back. As apply() gets no database
 * argument, that test works through the DatabaseService singleton, which it resets at its start
 * and end.
 */
#include "app/remote/noodverlichting_remote_import.h"

#include "app/db/database_service.h"
#include "tests/support/temp_app_dirs.h"

#include <QFile>

#include "tests/runner/test_main.h"
#include <QTest>

namespace noodverlichting_remote_import_test_unit {

using namespace dovalek;

namespace {

// Sets the field data and leaves the rest of the record at its defaults, so the expectations here
// rest on fields alone.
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
    // The rows fix an order of precedence. A colour in herstel_status wins over OK: "groen" with
    // OK "nee" is still G. Between colours red wins, so "groen of rood" gives R. Case and
    // surrounding blanks don't count, and a single letter works as a code.
    void statusComesFromTheRepairStatusThenFromOk_data()
    {
        QTest::addColumn<QString>("herstel");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rood among words") << "Status: ROOD (direct)"
                                          << "ja"
                                          << "R";
        QTest::newRow("groen and rood") << "groen of rood"
                                        << ""
                                        << "R";
        QTest::newRow("oranje") << " Oranje "
                                << ""
                                << "O";
        QTest::newRow("groen") << "groen"
                               << "nee"
                               << "G";
        QTest::newRow("letter o") << "o"
                                  << ""
                                  << "O";
        QTest::newRow("letter R with blanks") << " R "
                                              << ""
                                              << "R";
        QTest::newRow("letter g") << "g"
                                  << "nee"
                                  << "G";
        QTest::newRow("two letters are no code") << "ro"
                                                 << "nee"
                                                 << "R";
        // From here herstel_status is empty, so OK decides. "Nee" and "0" give R, while an empty
        // answer gives G: not filled in is not the same as failed.
        QTest::newRow("ok nee") << ""
                                << "Nee"
                                << "R";
        QTest::newRow("ok empty") << ""
                                  << ""
                                  << "G";
        QTest::newRow("ok ja") << ""
                               << " JA "
                               << "G";
        QTest::newRow("ok true") << ""
                                 << "true"
                                 << "G";
        QTest::newRow("ok 1") << ""
                              << "1"
                              << "G";
        QTest::newRow("ok 0") << ""
                              << "0"
                              << "R";
    }
    void statusComesFromTheRepairStatusThenFromOk()
    {
        QFETCH(QString, herstel);
        QFETCH(QString, ok);
        QFETCH(QString, expected);
        // Pairs in nested braces become a JSON object because each inner list has two elements and
        // starts with a string. The QStrings are converted first, as the JSON library stores
        // std::string.
        const FileMakerRecord r = record({{"herstel_status", herstel.toStdString()}, {"OK", ok.toStdString()}});
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(r), expected);
    }

    void aMissingOkFieldIsGreen()
    {
        // object() makes an empty JSON object explicitly, so the field is absent here rather than
        // present with an empty text.
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(record(nlohmann::ordered_json::object())),
                 QStringLiteral("G"));
        // The number 0, not the text "0": a JSON number has to lead to the same status as its
        // written form.
        QCOMPARE(NoodverlichtingRemoteImport::deriveStatus(record({{"OK", 0}})), QStringLiteral("R"));
    }

    // The whole text must be the number, apart from blanks around it. "12a" does not yield 12 and
    // "12.5" is not cut to 12; both give no value. A minus sign is accepted.
    void componentNumberIsAWholeNumberOrNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int64_t>>("expected");
        QTest::newRow("12") << "12" << std::optional<std::int64_t>(12);
        QTest::newRow("blanks around") << " 12 " << std::optional<std::int64_t>(12);
        QTest::newRow("negative") << "-3" << std::optional<std::int64_t>(-3);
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
        // The blanks around ID_Component and Component_Naam are deliberate: the number is parsed
        // to 7, whereas the name has to keep its blanks. Type_installatie is present but empty, to
        // bring out its default.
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
        // 3 is the inspection the fitting belongs to and 4 its sort order; neither comes from the
        // record.
        const NoodverlichtingInstallation f = NoodverlichtingRemoteImport::fittingOf(r, 3, 4);
        QCOMPARE(f.inspectionId, 3);
        QCOMPARE(f.componentNr, std::optional<std::int64_t>(7));
        QCOMPARE(f.name, QStringLiteral(" Gang "));
        QCOMPARE(f.nameCode, QStringLiteral("NV-7"));
        // The three location fields are stored apart and joined with single spaces by
        // locationFull().
        QCOMPARE(f.locationFull(), QStringLiteral("Hal Noord Boven"));
        QCOMPARE(f.merk, QStringLiteral("Merk"));
        QCOMPARE(f.chemieVanDeAccu, QStringLiteral("NiCd"));
        // An empty Type_installatie falls back to this text. The function below has no field in
        // the record at all and still gets a value.
        QCOMPARE(f.typeInstallatie, QStringLiteral("Noodverlichtingsinstallatie"));
        QCOMPARE(f.installatieOnderdeel, QStringLiteral("Trap"));
        QCOMPARE(f.componentFunctie, QStringLiteral("Noodverlichting"));
        QCOMPARE(f.inspectieDatum, QStringLiteral("05/03/2024"));
        QCOMPARE(f.status, QStringLiteral("O"));
        QCOMPARE(f.sortOrder, 4);
        // Mapping a record sets no photo paths, since no photo has been written at that point.
        QVERIFY(!f.photoAccuPath && !f.photoAfbeeldingPath);
        // The path is built from documents folder, inspection, a number, an index and an ending.
        // With /d, 3, 1700000000123, 0 and _accu.jpg this gives the name below, so a different
        // number is enough to keep two imports apart.
        QCOMPARE(NoodverlichtingRemoteImport::photoPath(QStringLiteral("/d"), 3, 1700000000123, 0,
                                                        QStringLiteral("_accu.jpg")),
                 QStringLiteral("/d/photos/3/noodverlichting_1700000000123_0_accu.jpg"));
    }

    // Copied fittings share their source's photo files. Importing the source
    // again writes files of its own and leaves the shared ones; they go only
    // once no fitting refers to them.
    void aReimportNeverWritesOverACopysPhotos()
    {
        test::TempAppDirs dirs;
        // Drops an instance left from before, so that the one made next starts after the temporary
        // folders exist.
        DatabaseService::resetInstance();
        DatabaseService& db = DatabaseService::instance();
        const std::vector<FileMakerRecord> records = {
            record({{"Component_Naam", "Gang"}, {"Afbeelding 1", "/accu.jpg"}, {"Afbeelding 3", ""}})};
        // Imports the one record into the given inspection and returns the path of its battery
        // photo, or an empty string if there is none. at(0) throws if the import left no fitting.
        const auto import = [&](std::int64_t inspection, const QByteArray& bytes) {
            NoodverlichtingRemoteImport::apply(
                [bytes](const QString& address) {
                    // Each non-empty address yields the same bytes, which mark the import they
                    // came from. An empty address, as in "Afbeelding 3", yields no photo.
                    return address.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
                },
                records, inspection, dirs.documents(), [](const QString&) {});
            return db.getNoodverlichtingInstallations(inspection).at(0).photoAccuPath.value_or(QString());
        };
        // A missing file gives a text of its own, so that a failed comparison tells it apart from
        // an empty file.
        const auto contents = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };

        const std::int64_t source = db.createInspection();
        const QString first = import(source, "eerste");
        // A copy of the fitting in another inspection shares its files, as a
        // section copy makes one.
        const std::int64_t copy = db.createInspection();
        NoodverlichtingInstallation shared = db.getNoodverlichtingInstallations(source).at(0);
        // Without its id the fitting goes in as a new row; the photo path stays, which makes two
        // rows refer to one file.
        shared.id.reset();
        shared.inspectionId = copy;
        db.insertNoodverlichtingInstallation(shared);
        QCOMPARE(db.getNoodverlichtingInstallations(copy).at(0).photoAccuPath, std::optional<QString>(first));

        // The source's row now moves on to a new file. The first file must survive with its old
        // bytes, because the copy's row still names it.
        const QString second = import(source, "tweede");
        QVERIFY(second != first);
        QCOMPARE(contents(first), QByteArray("eerste"));
        QCOMPARE(contents(second), QByteArray("tweede"));

        // Now the copy drops the last reference to the first file.
        const QString third = import(copy, "derde");
        // After this import the source refers to the second file and the copy to the third.
        // Nothing names the first any more, so it has to be gone, while the second stays
        // untouched.
        QVERIFY(third != second);
        QVERIFY(!QFile::exists(first));
        QCOMPARE(contents(second), QByteArray("tweede"));
        QCOMPARE(contents(third), QByteArray("derde"));
        // Lets go of the database before the temporary folders are removed at the end of the
        // scope.
        DatabaseService::resetInstance();
    }
};

DOVALEK_TEST_MAIN(NoodverlichtingRemoteImportTest)

} // namespace noodverlichting_remote_import_test_unit
#include "noodverlichting_remote_import_test.moc"
