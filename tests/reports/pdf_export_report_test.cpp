/*
 * Runs the full inspection report from a filled database to a file in the exports folder. It
 * covers three outcomes: a complete report, a report whose damaged or missing sources are left out
 * and noted, and a database failure that leaves neither a file nor a changed status. The tests
 * change files and even drop a table, so init() gives each of them new folders and a new database,
 * and cleanup() takes these down again.
 */
#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_gatherer.h"
#include "app/utils/app_exception.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace pdf_export_report_test_unit {

using namespace dovalek;

class PdfExportReportTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run, before a test gathers a report with PDF drawings or
    // attachments.
    void initTestCase() { PdfRenderer::install(std::make_unique<QtPdfRenderer>()); }

    void init()
    {
        // The folders come first: the database path and the fixture folder are derived from them.
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance(QDir(dirs_->appData()).filePath(QStringLiteral("inspections.db")));
        files_ = dirs_->documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files_));
    }
    void cleanup()
    {
        // The reverse of init(): the database instance is reset while its folder still exists, and
        // the folders go after that.
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void fullReportIsWrittenAndMarkedExported()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        const GeneratedReport report = PdfExportService(db).generatePdf(id);
        // The fixture's sources are all usable, so a single note already means something was lost.
        // The notes are printed on failure.
        QVERIFY2(report.omitted.isEmpty(), qPrintable(report.omitted.join(QLatin1Char('\n'))));
        QVERIFY(QFileInfo(report.path).fileName().startsWith(QStringLiteral("rapport_%1_").arg(id)));
        QCOMPARE(QFileInfo(report.path).absolutePath(), QDir(dirs_->documents()).filePath(QStringLiteral("exports")));
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        // A copy to look at, on request.
        if (qEnvironmentVariableIsSet("DOVALEK_KEEP_REPORT"))
            QFile::copy(report.path, qEnvironmentVariable("DOVALEK_KEEP_REPORT"));

        // The pages of the PDF drawing and attachment were rendered.
        const ReportData data = ReportGatherer::gather(db, id);
        // Counts per source, then per page: one drawing, and two attachments of which the first in
        // the map has two pages. Those two appear in the text below as "Meetrapport 1 (1/2)" and
        // "(2/2)".
        QCOMPARE(data.pagesByTekening.size(), size_t(1));
        QCOMPARE(data.pagesByBijlage.size(), size_t(2));
        QCOMPARE(data.pagesByBijlage.begin()->second.size(), size_t(2));

        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        const QString text = test::pdfText(report.path, true);
        QVERIFY(!text.isNull());
        // The list is in the order of the report, so a section that is present but in the wrong
        // place counts as missing too.
        const QString missing = test::firstMissingInOrder(
            text, {"Inleiding", "Algemene Gegevens", "Inspectie Details", "Eindbeoordeling", "Verdeler: HV-01",
                   "Verdeler: HV-02", "Zonnestroom-installatie", "Tekening Inspectie", "Legenda", "Constatering(en)",
                   "Herstelverklaring", "Bijlage Melding gevaarlijke situatie", "Bijlagen", "Meetrapport 1 (1/2)",
                   "Meetrapport 1 (2/2)", "Foto bijlage 1"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void damagedDrawingAndMissingPhotoStillGiveTheReport()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        const Tekening t = db.getTekeningen(id).front();
        QFile f(t.bestandPad);
        // Truncating leaves a file that starts like a PDF but has no content behind it, so it is
        // found and then fails to be read.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("%PDF-1.4 kapot");
        f.close();
        const Switchboard b = db.getSwitchboards(id).front();
        // Only the file goes; the record keeps its path. Together with photo 2 below this covers
        // an absent file and an unreadable one.
        QVERIFY(QFile::remove(*b.photo1Path));
        // A photo that exists but is no image.
        QFile broken(*b.photo2Path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("geen foto");
        broken.close();

        const GeneratedReport report = PdfExportService(db).generatePdf(id);
        QVERIFY(QFileInfo(report.path).size() > 0);
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        // The notes are searched as one text, so their order does not matter. The drawing is named
        // by its title, the photos by their file names.
        const QString notes = report.omitted.join(QLatin1Char('\n'));
        QVERIFY2(notes.contains(QStringLiteral("Tekening \"Plattegrond 1\" kan niet worden weergegeven")),
                 qPrintable(notes));
        QVERIFY2(notes.contains(QFileInfo(*b.photo1Path).fileName() + QStringLiteral(" is niet gevonden")),
                 qPrintable(notes));
        QVERIFY2(notes.contains(QFileInfo(*b.photo2Path).fileName()), qPrintable(notes));
    }

    void databaseFailureMidwayLeavesNoFileAndTheStatus()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = test::ReportFixture().fill(db, files_);
        // Read before the failure is set up, to compare with afterwards.
        const QString before = db.getInspection(id)->status;
        {
            // Another connection takes a table away after the records were read once.
            auto other = SqlDatabase::open(db.path(), DatabaseService::kSchemaVersion, {});
            // Closes the preparation: the block ends before the export begins, so the other
            // connection is out of scope by then.
            other->execute(QStringLiteral("DROP TABLE bijlagen"));
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, PdfExportService(db).generatePdf(id));
        // The status may change only after a successful export; a thrown exception has to leave it
        // as it was.
        QCOMPARE(db.getInspection(id)->status, before);
        const QDir exports(QDir(dirs_->documents()).filePath(QStringLiteral("exports")));
        // Holds both for an empty folder and for one that was never made, since QDir lists nothing
        // for a folder that does not exist.
        QVERIFY(exports.entryList(QDir::Files).isEmpty());
    }

private:
    // A pointer, so that init() can create the folders anew and cleanup() can remove them between
    // tests.
    std::unique_ptr<test::TempAppDirs> dirs_;
    QString files_;
};

DOVALEK_TEST_MAIN(PdfExportReportTest)

} // namespace pdf_export_report_test_unit
#include "pdf_export_report_test.moc"
