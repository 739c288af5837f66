#include "app/l10n/app_language.h"
#include "app/platform/zip_archive.h"
#include "app/platform/zip_failure.h"
#include "app/ui/failure_texts.h"
#include "app/utils/error_text.h"

#include <QTest>

#include "tests/runner/test_main.h"

namespace failure_texts_test_unit {

using namespace dovalek;

// A ZIP failure reads in the language the program speaks, as a page shows it.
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
};

DOVALEK_TEST_GUILESS_MAIN(FailureTextsTest)

} // namespace failure_texts_test_unit
#include "failure_texts_test.moc"
