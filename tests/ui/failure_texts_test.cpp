#include "app/db/sql_database.h"
#include "app/db/sql_exception.h"
#include "app/l10n/app_language.h"
#include "app/platform/file_reading.h"
#include "app/platform/zip_archive.h"
#include "app/platform/zip_failure.h"
#include "app/ui/failure_texts.h"
#include "app/utils/error_text.h"

#include "tests/support/refused_path.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"

namespace failure_texts_test_unit {

using namespace dovalek;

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
};

DOVALEK_TEST_GUILESS_MAIN(FailureTextsTest)

} // namespace failure_texts_test_unit
#include "failure_texts_test.moc"
