// The inspection report of a large inspection: 50 switchboards, 200 defects
// with two 12-megapixel phone photos each (a quarter of them classed Rd, so
// their photos print again on the dangerous-situation pages), 5 PDF drawings
// and 10 PDF attachments. Prints the time of the whole report on one decoding
// thread and on every core against the floor of its photos (photo_floor.h:
// each of the 400 defect photos decoded once and encoded again), measured in
// the same run, and the peak memory of each report from its start. "One decoding thread"
// holds for everything the report does on other threads: the photos and the
// rendering of the PDF drawings and attachments.
//
// Usage: bench_report [defects] [copy-of-the-pdf] [peak|peak1|time]
// With "peak" (every core) or "peak1" (one decoding thread) it makes one
// report right after the fixture and prints the peak memory of that alone,
// since memory the runs before it freed stays with the process. With "time"
// it times one report on one decoding thread and one on every core after the
// warm-up, for comparing two builds run in turns.

#include "app/db/database_service.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_painter.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_gatherer.h"
#include "bench/reports/peak_memory.h"
#include "bench/reports/photo_floor.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dovalek;
using namespace dovalek::bench;

namespace {

// Two 4:3 photos side by side on a findings page print at 240 x 180 pt each.
constexpr double kPhotoWidth = 240.0;
constexpr double kPhotoHeight = 180.0;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    PdfRenderer::install(std::make_unique<QtPdfRenderer>());
    test::TempAppDirs dirs;
    DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
    DatabaseService& db = DatabaseService::instance();
    const QString files = dirs.documents() + QStringLiteral("/fixture");
    QDir().mkpath(files);

    test::ReportFixture fixture;
    fixture.switchboards = 50;
    fixture.defects = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    fixture.pdfDrawings = 5;
    fixture.pdfAttachments = 10;
    fixture.imageAttachments = 0;
    fixture.photoSize = QSize(4000, 3000);
    fixture.phoneLikePhotos = true;
    QElapsedTimer timer;
    timer.start();
    const std::int64_t id = fixture.fill(db, files);
    std::printf("fixture: %.1f s\n", timer.elapsed() / 1000.0);

    // Other programs on the machine make single runs wander: the floor and
    // the two reports take turns, and every figure is the best of its runs.
    constexpr int kRuns = 3;
    double loads[3] = {0, 0, 0};
    if (getloadavg(loads, 3) > 0)
        std::printf("load average: %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);

    // The floor: the defect photos decoded once at print size and encoded again.
    const QSize wanted(int(kPhotoWidth * ImageDecoder::kPixelsPerPoint),
                       int(kPhotoHeight * ImageDecoder::kPixelsPerPoint));
    QStringList photos;
    for (const Defect& d : db.getDefects(id)) {
        for (const auto& path : {d.photo1Path, d.photo2Path})
            photos << *path;
    }
    qint64 photoBytes = 0;
    for (const QString& path : photos)
        photoBytes += QFileInfo(path).size();
    std::printf("%lld defect photos, %.1f MB each on average\n", qlonglong(photos.size()),
                photoBytes / 1e6 / std::max<qsizetype>(1, photos.size()));

    if (argc > 3 && QByteArray(argv[3]).startsWith("peak")) {
        PdfPainter::setDecodeThreads(QByteArray(argv[3]) == "peak1" ? 1 : 0);
        resetPeak();
        const double start = statusMegabytes("VmRSS");
        timer.restart();
        PdfExportService(db).generatePdf(id);
        std::printf("one report, %s: %.2f s, peak memory %.0f MB (resident before it: %.0f MB)\n",
                    QByteArray(argv[3]) == "peak1" ? "one decoding thread" : "every core", timer.elapsed() / 1000.0,
                    peakSinceResetMegabytes(), start);
        return 0;
    }
    // The first report makes the repair records; it warms up and is not counted.
    PdfExportService(db).generatePdf(id);
    if (argc > 3 && QByteArray(argv[3]) == "time") {
        for (const int threads : {1, 0}) {
            PdfPainter::setDecodeThreads(threads);
            timer.restart();
            PdfExportService(db).generatePdf(id);
            std::printf("time, %s: %.2f s\n", threads == 1 ? "one decoding thread" : "every core",
                        timer.elapsed() / 1000.0);
        }
        return 0;
    }
    double floor[2] = {1e9, 1e9}; // one thread, every core
    double best[2] = {1e9, 1e9};
    double peak[2] = {0, 0};
    double before[2] = {0, 0}; // resident when the report started
    GeneratedReport report;
    for (int run = 0; run < kRuns; ++run) {
        for (int k = 0; k < 2; ++k) {
            floor[k] = std::min(floor[k], bench::photoFloorSeconds(photos, wanted, k == 0 ? 1 : 0));
            PdfPainter::setDecodeThreads(k == 0 ? 1 : 0);
            resetPeak();
            before[k] = std::max(before[k], statusMegabytes("VmRSS"));
            timer.restart();
            report = PdfExportService(db).generatePdf(id);
            best[k] = std::min(best[k], timer.elapsed() / 1000.0);
            peak[k] = std::max(peak[k], peakSinceResetMegabytes());
        }
    }
    const QString cores = QStringLiteral("%1 cores").arg(QThread::idealThreadCount());
    for (int k = 0; k < 2; ++k) {
        std::printf("floor, %s: %.2f s\n", k == 0 ? "one thread" : qPrintable(cores), floor[k]);
        std::printf("report, %s: %.2f s (%.2f x the one-thread floor, %.2f x the floor on as many threads)\n",
                    k == 0 ? "one decoding thread" : qPrintable(cores), best[k], best[k] / floor[0],
                    best[k] / floor[k]);
        std::printf("  peak memory while it ran: %.0f MB (resident when it started: %.0f MB)\n", peak[k], before[k]);
    }
    std::printf("report file: %.1f MB, %lld omitted\n", QFileInfo(report.path).size() / 1e6,
                qlonglong(report.omitted.size()));
    if (argc > 2)
        QFile::copy(report.path, QString::fromLocal8Bit(argv[2]));
    const double oneThread = best[0];
    // Where the time goes, on every core.
    timer.restart();
    const ReportData data = ReportGatherer::gather(db, id);
    const double gather = timer.elapsed() / 1000.0;
    timer.restart();
    QStringList omitted;
    const PdfDocument document = PdfExportService::buildReport(data, omitted);
    const double build = timer.elapsed() / 1000.0;
    timer.restart();
    PdfExportService::writeDocumentNoting(document, QDir(dirs.documents()).filePath(QStringLiteral("fasen.pdf")));
    std::printf("phases: gathering %.2f s, building %.2f s, layout and writing %.2f s\n", gather, build,
                timer.elapsed() / 1000.0);
    std::printf("one-thread report / floor: %.2f\n", oneThread / floor[0]);
    std::printf("peak memory of the whole run, the fixture's too: %.0f MB\n", peakMegabytes());
    return 0;
}
