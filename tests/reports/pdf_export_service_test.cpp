/*
 * Tests the export service with its built-in sample document, which needs no database. The
 * document is rendered once into a RecordingBackend to check its page order, and written as a real
 * PDF from a worker thread and from the test's own thread.
 */
#include "app/pdf/recording_backend.h"
#include "app/reports/pdf_export_service.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace pdf_export_service_test_unit {

using namespace dovalek;

class PdfExportServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Pages run document generation off the UI thread; the fonts are first
    // loaded there too.
    void generatesOffTheUiThread()
    {
        // Set up before the worker starts, because the file is written below these folders.
        test::TempAppDirs dirs;
        QFuture<QString> future = QtConcurrent::run([] { return PdfExportService().generateSamplePdf(); });
        // Waits for the worker, so the file is complete and dirs still exists when the size is
        // checked.
        const QString path = future.result();
        QVERIFY(QFileInfo(path).size() > 1000);
    }

    void sampleReportHasItsPartsInOrder()
    {
        RecordingBackend rec;
        PdfExportService::render(PdfExportService::buildSampleDocument(), rec);
        // Entry p is the first text on page p, so the list fixes both the order and the number of
        // pages.
        const QStringList firstTexts{
            QStringLiteral("Voorbeeld Inspectie Rapport"),
            QStringLiteral("Algemene Gegevens"),
            QStringLiteral("Inleiding"),
            QStringLiteral("Inspectie Details"),
            QStringLiteral("Methode"),
            QStringLiteral("Classificatie van constateringen:"),
            QStringLiteral("Verdeler: HV-01"),
            QStringLiteral("Zonnestroom-installatie"),
            QStringLiteral("Gebreken"),
            QStringLiteral("Eindbeoordeling"),
        };
        QCOMPARE(rec.pageCount(), firstTexts.size());
        for (int p = 0; p < firstTexts.size(); ++p)
            QCOMPARE(rec.texts(p).first(), firstTexts[p]);
        // Pages count from 0: these texts belong on the pages that open with "Algemene Gegevens",
        // "Verdeler: HV-01" and "Eindbeoordeling".
        QCOMPARE(rec.pageOf(QStringLiteral("Meetinstrumenten")), 1);
        QCOMPARE(rec.pageOf(QStringLiteral("Thermografie")), 6);
        QCOMPARE(rec.pageOf(QStringLiteral("Hoofd Inspectie")), 9);
    }

    void writesANewFileIntoTheExportsFolder()
    {
        test::TempAppDirs dirs;
        PdfExportService service;
        const QString first = service.generateSamplePdf();
        // The names differ only in their 13-digit number; the short pause lets it move on between
        // the two files.
        QThread::msleep(2);
        const QString second = service.generateSamplePdf();
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            const QFileInfo info(path);
            QCOMPARE(info.absolutePath(), QDir(dirs.documents()).filePath(QStringLiteral("exports")));
            QVERIFY(QRegularExpression(QStringLiteral("^voorbeeld_\\d{13}\\.pdf$")).match(info.fileName()).hasMatch());
        }
        QPdfDocument pdf;
        QCOMPARE(pdf.load(first), QPdfDocument::Error::None);
        // The same ten pages as in the list of the previous test, now read back from the written
        // file.
        QCOMPARE(pdf.pageCount(), 10);
        QVERIFY(pdf.getAllText(0).text().contains(QStringLiteral("Voorbeeld Inspectie Rapport")));
        QVERIFY(pdf.getAllText(9).text().contains(QStringLiteral("Ondertekening")));
    }
};

DOVALEK_TEST_MAIN(PdfExportServiceTest)

} // namespace pdf_export_service_test_unit
#include "pdf_export_service_test.moc"
