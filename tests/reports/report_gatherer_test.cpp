/*
 * Checks that ReportGatherer::renderPdfFiles gives back one list of page images per path, in path
 * order, whatever the thread setting. The test writes PDFs whose page sizes encode file and page,
 * keeps the same sizes in an expected table, and compares the decoded images with it. A damaged
 * and an absent file sit among the paths, each expected to give an empty list.
 */
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_painter.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/report_gatherer.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace report_gatherer_test_unit {

using namespace dovalek;

namespace {

// A PDF whose pages all differ in size, so that their order shows.
void writePdf(const QString& path, const std::vector<QSize>& pages)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    // With 72 units per inch and no margins, one painter unit is one point, counted from the
    // page's corner.
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(pages.front(), QPageSize::Point));
    QPainter p(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The painter already begins on the first page. For later pages the size must be set
        // before newPage, since it applies to the page that is started next.
        if (i > 0) {
            writer.setPageSize(QPageSize(pages[i], QPageSize::Point));
            writer.newPage();
        }
        p.fillRect(QRect(10, 10, 20, 20), Qt::black); // the rest is left transparent
    }
    p.end();
}

} // namespace

class ReportGathererTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PdfRenderer::install(std::make_unique<QtPdfRenderer>()); }
    // The thread count is static state, so it goes back to 0 after every row.
    void cleanup() { PdfPainter::setDecodeThreads(0); }

    void pdfFilesRenderInTheirOrderOnAnyNumberOfThreads_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("three threads") << 3;
        QTest::newRow("every core") << 0;
    }
    void pdfFilesRenderInTheirOrderOnAnyNumberOfThreads()
    {
        QFETCH(int, threads);
        PdfPainter::setDecodeThreads(threads);
        QTemporaryDir dir;
        QStringList paths;
        std::vector<std::vector<QSize>> expected;
        for (int f = 0; f < 7; ++f) {
            const QString path = dir.filePath(QStringLiteral("bestand_%1.pdf").arg(f));
            paths.append(path);
            if (f == 2) { // damaged
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("%PDF-1.4 kapot");
                // The empty entry keeps expected[f] lined up with paths[f].
                expected.emplace_back();
                continue;
            }
            if (f == 4) { // gone
                expected.emplace_back();
                continue;
            }
            std::vector<QSize> pages;
            // File 5 gets three pages, as 5 % 3 is 2: 150x60, 150x80 and 150x100 points.
            for (int p = 0; p <= f % 3; ++p)
                pages.emplace_back(100 + 10 * f, 60 + 20 * p);
            writePdf(path, pages);
            expected.push_back(pages);
        }

        const std::vector<std::vector<QByteArray>> rendered = ReportGatherer::renderPdfFiles(paths);
        QCOMPARE(rendered.size(), expected.size());
        for (size_t f = 0; f < expected.size(); ++f) {
            QCOMPARE(rendered[f].size(), expected[f].size());
            for (size_t p = 0; p < expected[f].size(); ++p) {
                const ImageSource source = ImageDecoder::fromBytes(rendered[f][p]);
                // Twice the point size, on white where the page is empty.
                QCOMPARE(ImageDecoder::probe(source), expected[f][p] * 2);
                const QImage page = ImageDecoder::decode(source, QSize());
                // The square covers 10 to 30 points, so 20 to 60 pixels at double size; (40, 40)
                // is its middle, and this corner pixel lies outside it.
                QCOMPARE(page.pixel(page.width() - 2, page.height() - 2), qRgb(255, 255, 255));
                QCOMPARE(page.pixel(40, 40), qRgb(0, 0, 0));
            }
        }
    }
};

DOVALEK_TEST_MAIN(ReportGathererTest)

} // namespace report_gatherer_test_unit
#include "report_gatherer_test.moc"
