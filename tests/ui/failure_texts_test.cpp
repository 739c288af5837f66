#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "app/db/sql_exception.h"
#include "app/l10n/app_language.h"
#include "app/platform/file_reading.h"
#include "app/platform/zip_archive.h"
#include "app/platform/zip_failure.h"
#include "app/ui/failure_texts.h"
#include "app/utils/error_text.h"

#include "tests/support/refused_path.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"

namespace failure_texts_test_unit {

using namespace dovalek;

} // namespace failure_texts_test_unit
Q_DECLARE_METATYPE(dovalek::GoneRecord)
namespace failure_texts_test_unit {

// A failure reads in the language the program speaks, as a page shows it.
class FailureTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFailureTexts(); }
    void cleanup() { AppLanguage::instance().setCode(QStringLiteral("nl")); }

    void zipFailuresSpeakTheProgramsLanguage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("dutch");
        QTest::addColumn<QString>("english");
        QTest::newRow("no archive") << QByteArray("een tekst, geen archief")
                                    << "Exception: Geen geldig ZIP-bestand (geen ZIP-archief)"
                                    << "Exception: Not a valid ZIP file (the file is no ZIP archive)";
        QTest::newRow("empty file") << QByteArray() << "Exception: Geen geldig ZIP-bestand (het bestand is leeg)"
                                    << "Exception: Not a valid ZIP file (the file is empty)";
    }
    void zipFailuresSpeakTheProgramsLanguage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, dutch);
        QFETCH(QString, english);
        try {
            ZipArchive::fromBytes(bytes);
            QFAIL("no failure");
        } catch (const ZipException& e) {
            QCOMPARE(errorText(e), dutch);
            AppLanguage::instance().setCode(QStringLiteral("en"));
            QCOMPARE(errorText(e), english);
        }
    }

    // A file's failure gives its cause in the user's words in either language,
    // never the system's English.
    void fileFailuresSpeakTheProgramsLanguage()
    {
        QTemporaryDir dir;
        try {
            readWholeFile(dir.filePath(QStringLiteral("weg.xlsx")));
            QFAIL("no failure");
        } catch (const AppException& e) {
            const QString path = dir.filePath(QStringLiteral("weg.xlsx"));
            QCOMPARE(errorText(e),
                     "Exception: Bestand kan niet worden gelezen: " + path + " (het bestand of de map bestaat niet)");
            AppLanguage::instance().setCode(QStringLiteral("en"));
            QCOMPARE(errorText(e),
                     "Exception: The file cannot be read: " + path + " (the file or folder does not exist)");
        }
    }

    // A database that lacks a table says so in the user's words; SQLite's own
    // ("no such table") goes to the log.
    void aMissingTableReadsInTheProgramsWords()
    {
        QTemporaryDir dir;
        std::unique_ptr<SqlDatabase> db = SqlDatabase::open(dir.filePath(QStringLiteral("inspections.db")), 1, {});
        try {
            db->rawQuery(QStringLiteral("SELECT * FROM defects"));
            QFAIL("no failure");
        } catch (const SqlException& e) {
            QCOMPARE(errorText(e),
                     QStringLiteral("de database mist een onderdeel; start het programma opnieuw, dan vult het de "
                                    "database aan"));
            AppLanguage::instance().setCode(QStringLiteral("en"));
            QCOMPARE(
                errorText(e),
                QStringLiteral("the database lacks a part; start the program again and it completes the database"));
        }
    }

    // A write that the file or the folder of an open database refuses reads
    // as a refused write, not as a database that cannot be opened, and names
    // the database's file.
    void aRefusedWriteOnAnOpenDatabaseReadsAsOne_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file") << false;
        QTest::newRow("its folder") << true;
    }
    void aRefusedWriteOnAnOpenDatabaseReadsAsOne()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inspections.db"));
        std::unique_ptr<SqlDatabase> db = SqlDatabase::open(path, 1, {});
        db->execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        test::RefusedPath refused(folder ? dir.path() : path);
        if (!refused.refuses())
            QSKIP("this system cannot make a file refuse writes");
        try {
            db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
            // A mode taken away does not refuse a file that is open already.
            QSKIP("the open database still takes writes");
        } catch (const SqlException& e) {
            QCOMPARE(e.cause(), FailureCause::WriteRefused);
            const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
            QCOMPARE(errorText(e), QStringLiteral("het schrijven in de database is geweigerd: het databasebestand of "
                                                  "de map ervan is alleen-lezen of beveiligd (bestand: %1)")
                                       .arg(file));
            AppLanguage::instance().setCode(QStringLiteral("en"));
            QCOMPARE(errorText(e), QStringLiteral("writing to the database was refused: the database file or its "
                                                  "folder is read-only or protected (file: %1)")
                                       .arg(file));
        }
    }

    // A write refused because what it belongs to went names what went, in
    // the program's language; the table's name never reaches the user.
    void aWriteWhoseParentWentNamesWhatWent_data()
    {
        QTest::addColumn<GoneRecord>("what");
        QTest::addColumn<QString>("dutch");
        QTest::addColumn<QString>("english");
        QTest::newRow("inspection") << GoneRecord::Inspection << "De inspectie waar dit bij hoort"
                                    << "The inspection this belongs to";
        QTest::newRow("defect") << GoneRecord::Defect << "Het gebrek waar dit bij hoort"
                                << "The defect this belongs to";
        QTest::newRow("drawing") << GoneRecord::Drawing << "De tekening waar dit bij hoort"
                                 << "The drawing this belongs to";
        QTest::newRow("switchboard") << GoneRecord::Switchboard << "De verdeler waar dit bij hoort"
                                     << "The switchboard this belongs to";
        QTest::newRow("measurement group") << GoneRecord::MeasurementGroup << "De meetgroep waar dit bij hoort"
                                           << "The measurement group this belongs to";
        QTest::newRow("solar installation") << GoneRecord::SolarInstallation << "De PV-installatie waar dit bij hoort"
                                            << "The PV installation this belongs to";
        QTest::newRow("inverter") << GoneRecord::Inverter << "De omvormer waar dit bij hoort"
                                  << "The inverter this belongs to";
        QTest::newRow("fitting") << GoneRecord::Fitting << "De noodverlichting waar dit bij hoort"
                                 << "The emergency light this belongs to";
        QTest::newRow("the record itself") << GoneRecord::Itself << "Dit record bestaat niet meer"
                                           << "This record no longer exists";
    }
    void aWriteWhoseParentWentNamesWhatWent()
    {
        QFETCH(GoneRecord, what);
        QFETCH(QString, dutch);
        QFETCH(QString, english);
        const RecordGone gone = what == GoneRecord::Itself
                                    ? RecordGone(QStringLiteral("tekening_pins"))
                                    : RecordGone(QStringLiteral("tekening_pins"), QStringLiteral("tekeningen"), what);
        QVERIFY2(errorText(gone).startsWith(dutch + (what == GoneRecord::Itself ? ": " : " bestaat niet meer: ")),
                 qPrintable(errorText(gone)));
        QVERIFY(!errorText(gone).contains(QLatin1String("tekening_pins")));
        AppLanguage::instance().setCode(QStringLiteral("en"));
        QVERIFY2(errorText(gone).startsWith(english + (what == GoneRecord::Itself ? ": " : " no longer exists: ")),
                 qPrintable(errorText(gone)));
    }

    // The same through a real write: a pin stored after its drawing was deleted.
    void aPinAfterItsDrawingReadsAsTheDrawingGone()
    {
        test::TempAppDirs dirs;
        DatabaseService db(dirs.appData() + QStringLiteral("/databases/inspections.db"));
        Tekening drawing;
        drawing.inspectionId = db.createInspection();
        TekeningPin pin;
        pin.tekeningId = db.insertTekening(drawing);
        db.deleteTekening(pin.tekeningId);
        try {
            db.insertTekeningPin(pin);
            QFAIL("no failure");
        } catch (const std::exception& e) {
            QCOMPARE(errorText(e), QStringLiteral("De tekening waar dit bij hoort bestaat niet meer: ze is intussen "
                                                  "verwijderd. Sluit dit venster; wat hier getypt is, kan niet meer "
                                                  "worden opgeslagen."));
        }
    }

    // A step of opening that the file's own tables refuse would meet the same
    // refusal at every start: it says so, and advises no restart.
    void aFileOpeningCannotBringUpToDateSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inspections.db"));
        SqlDatabase::open(path, 1, {})->execute(QStringLiteral("CREATE TABLE defects (has_annotations INTEGER)"));
        SqlDatabase::OpenCallbacks steps;
        steps.onUpgrade = [](SqlDatabase& db, int, int) {
            db.execute(QStringLiteral("ALTER TABLE defects ADD COLUMN has_annotations INTEGER"));
        };
        try {
            SqlDatabase::open(path, 2, steps);
            QFAIL("no failure");
        } catch (const SqlException& e) {
            QCOMPARE(e.cause(), FailureCause::NotUpgradable);
            QCOMPARE(errorText(e), QStringLiteral("het databasebestand heeft een vorm die dit programma niet kan "
                                                  "bijwerken; het bestand is gelaten zoals het was"));
            AppLanguage::instance().setCode(QStringLiteral("en"));
            QCOMPARE(errorText(e), QStringLiteral("the database file has a form this program cannot bring up to "
                                                  "date; the file was left as it was"));
        }
    }
};

DOVALEK_TEST_GUILESS_MAIN(FailureTextsTest)

} // namespace failure_texts_test_unit
#include "failure_texts_test.moc"
