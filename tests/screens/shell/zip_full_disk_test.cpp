#include "app/db/database_service.h"
#include "app/platform/photo_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/shell/home_page.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/full_disk_child.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace zip_full_disk_test_unit {

using namespace dovalek;

namespace {

// Returns the path, as the document makers below have to. It throws on a failed open and on a
// short write, so a document that did not fit cannot pass for a finished one.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

} // namespace

class ZipFullDiskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The ZIP package on a full disk: the home page names the full disk, in
    // the window's language alone; the PDF and the XML fit, the package not.
    void aFullDiskIsNamedInTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // %1 takes the full path of the package, filled in once the inspection's id is known.
        QTest::newRow("nl") << "nl"
                            << "ZIP aanmaken mislukt: Exception: ZIP-bestand kan niet worden opgeslagen: %1 "
                               "(de schijf is vol)";
        QTest::newRow("en") << "en"
                            << "Creating the ZIP failed: Exception: The ZIP file cannot be saved: %1 (the "
                               "disk is full)";
    }
    void aFullDiskIsNamedInTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        test::ShellFixture f;
        f.root->setLocale(language);
        const std::int64_t id = DatabaseService::instance().createInspection();
        const QString exports = PhotoService::instance().getExportsDir();
        QVERIFY(QDir().mkpath(exports));
        // Set after the fixture is made, because its constructor clears all entry points. The
        // folder is captured by value, so the maker does not depend on this function's locals.
        EntryPoints::instance().setDocument(DocumentEntry::ReportPdf, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/rapport_%1_1.pdf").arg(i), "%PDF-1.4 test");
        });
        EntryPoints::instance().setDocument(DocumentEntry::XmlExport, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/%1_1.xml").arg(i), "<inspection/>");
        });
        auto* home = f.open(new HomePage);
        {
            // The limit lasts as long as this object. The block ends it before the checks and the
            // fixture's teardown, which may need to write again.
            const test::FullDiskInThisProcess full(64);
            if (!full.active())
                QSKIP("the file size limit cannot be set here");
            home->menuAction(id, TileAction::Zip)->trigger();
            // The wait stays inside the block so that the limit holds until the outcome is shown,
            // not just while the action is triggered.
            QTRY_VERIFY_WITH_TIMEOUT(f.messenger()->isShowing(), 30000);
        }
        const QString package = QDir(exports).filePath(QStringLiteral("inspectie_%1.zip").arg(id));
        // For inspection 1 the path ends in inspectie_1.zip, and the whole message must match,
        // path included.
        QCOMPARE(f.messenger()->currentText(), message.arg(package));
        // A package that could not be finished must not stay behind under its final name.
        QVERIFY(!QFileInfo::exists(package));
        f.root->setLocale(QStringLiteral("nl"));
    }
};

DOVALEK_TEST_MAIN(ZipFullDiskTest)

} // namespace zip_full_disk_test_unit
#include "zip_full_disk_test.moc"
