// The findings report of a large inspection: 200 defects, most with two
// phone photos (4000 x 3000 and 4000 x 2250) carrying a labelled rectangle,
// an arrow and a double arrow each; every seventh defect without photos.
// Prints the time of the report on one decoding thread and on every core
// against the floor of its photos (photo_floor.h), measured in the same run,
// best of three, and the peak memory of each report from its start.
//
// Usage: bench_findings_report [defects] [copy-of-the-pdf] [peak|peak1|time]
// With "peak" (every core) or "peak1" (one decoding thread) it makes one
// report right after the fixture and prints the peak memory of that alone;
// with "time", as bench_report.

#include "app/db/database_service.h"
#include "app/models/company_details.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/pdf_painter.h"
#include "app/reports/pdf_export_service.h"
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

using namespace dovalek;
using namespace dovalek::bench;

namespace {

DefectAnnotation mark(std::int64_t defectId, int photo, int order, double x, double y, double w, double h,
                      const QString& shape, const QString& color, const QString& label = QString())
{
    DefectAnnotation a;
    a.defectId = defectId;
    a.photoNumber = photo;
    a.orderNumber = order;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.shape = shape;
    a.color = color;
    a.label = label;
    return a;
}

std::int64_t fill(DatabaseService& db, const QString& dir, int defects)
{
    const QDir d(dir);
    const QString standard = d.filePath(QStringLiteral("basis_43.jpg"));
    const QString wide = d.filePath(QStringLiteral("basis_169.jpg"));
    // As a phone writes them: a plain picture decodes ten times faster and hides the real cost.
    test::ReportFixture::writePhoneJpeg(standard, QSize(4000, 3000), 1);
    test::ReportFixture::writePhoneJpeg(wide, QSize(4000, 2250), 2);

    CompanyDetails company;
    company.companyName = QStringLiteral("Keurbedrijf Test BV");
    company.herstelWebDomain = QStringLiteral("herstel.keurbedrijf-test.nl");
    db.saveCompanyDetails(company);

    const std::int64_t id = db.createInspection();
    const QStringList classes{QStringLiteral("Rd"), QStringLiteral("Or"), QStringLiteral("Ge"), QStringLiteral("Bl"),
                              QStringLiteral("Pa")};
    int photos = 0;
    // Every photo its own file, as the photo service stores them.
    auto copy = [&](const QString& from) {
        const QString path = d.filePath(QStringLiteral("foto_%1.jpg").arg(++photos));
        QFile::copy(from, path);
        return path;
    };
    for (int i = 0; i < defects; ++i) {
        Defect df;
        df.inspectionId = id;
        df.classification = classes[i % classes.size()];
        df.location = QStringLiteral("Hoofdgebouw, tweede verdieping");
        df.locationA = QStringLiteral("Technische ruimte %1").arg(i % 12 + 1);
        df.locationB = i % 5 == 0 ? QStringLiteral("Onderverdeler OV-%1 naast de liftschacht").arg(i) : QString();
        df.installationComponent = QStringLiteral("Eindgroep %1").arg(i % 16 + 1);
        df.naamCode = i % 3 == 0 ? QStringLiteral("WCD-%1").arg(i) : QString();
        df.description = QStringLiteral("De beschermingsleiding van de wandcontactdoos is niet aangesloten; bij een "
                                        "fout kan de behuizing onder spanning komen te staan.");
        df.toelichting = i % 2 ? QStringLiteral("Herstellen binnen drie maanden.") : QString();
        if (i % 7 != 6) {
            df.photo1Path = copy(standard);
            df.photo2Path = copy(wide);
        }
        const std::int64_t defectId = db.insertDefect(df);
        if (i % 7 == 6)
            continue;
        const QString c = classes[i % classes.size()];
        db.insertAnnotation(mark(defectId, 1, 1, 0.3, 0.3, 0.4, 0.35, QStringLiteral("rect"), c, QStringLiteral("1")));
        db.insertAnnotation(mark(defectId, 1, 2, 0.1, 0.9, 0.2, -0.5, QStringLiteral("arrow"), c));
        db.insertAnnotation(
            mark(defectId, 2, 3, 0.2, 0.2, 0.5, 0.3, QStringLiteral("double_arrow"), QStringLiteral("Gr")));
    }
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int defects = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    test::TempAppDirs dirs;
    DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
    DatabaseService& db = DatabaseService::instance();
    const QString files = dirs.documents() + QStringLiteral("/fixture");
    QDir().mkpath(files);

    QElapsedTimer timer;
    timer.start();
    const std::int64_t id = fill(db, files, defects);
    std::printf("fixture (%d defects): %.1f s\n", defects, timer.elapsed() / 1000.0);

    QStringList photos;
    for (const Defect& d : db.getDefects(id)) {
        for (const auto& path : {d.photo1Path, d.photo2Path}) {
            if (path)
                photos << *path;
        }
    }
    // Two photos side by side on a findings page print at most 240 x 180 pt.
    const QSize wanted(int(240 * ImageDecoder::kPixelsPerPoint), int(180 * ImageDecoder::kPixelsPerPoint));

    if (argc > 3 && QByteArray(argv[3]).startsWith("peak")) {
        PdfPainter::setDecodeThreads(QByteArray(argv[3]) == "peak1" ? 1 : 0);
        resetPeak();
        const double start = statusMegabytes("VmRSS");
        timer.restart();
        PdfExportService(db).generateConstateriungPdf(id);
        std::printf("one findings report, %s: %.2f s, peak memory %.0f MB (resident before it: %.0f MB)\n",
                    QByteArray(argv[3]) == "peak1" ? "one decoding thread" : "every core", timer.elapsed() / 1000.0,
                    peakSinceResetMegabytes(), start);
        return 0;
    }
    // The first report makes the repair records; it warms up and is not counted.
    PdfExportService(db).generateConstateriungPdf(id);
    if (argc > 3 && QByteArray(argv[3]) == "time") {
        for (const int threads : {1, 0}) {
            PdfPainter::setDecodeThreads(threads);
            timer.restart();
            PdfExportService(db).generateConstateriungPdf(id);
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
    for (int run = 0; run < 3; ++run) {
        for (int k = 0; k < 2; ++k) {
            floor[k] = std::min(floor[k], bench::photoFloorSeconds(photos, wanted, k == 0 ? 1 : 0));
            PdfPainter::setDecodeThreads(k == 0 ? 1 : 0);
            resetPeak();
            before[k] = std::max(before[k], statusMegabytes("VmRSS"));
            timer.restart();
            report = PdfExportService(db).generateConstateriungPdf(id);
            best[k] = std::min(best[k], timer.elapsed() / 1000.0);
            peak[k] = std::max(peak[k], peakSinceResetMegabytes());
        }
    }
    const QString cores = QStringLiteral("%1 cores").arg(QThread::idealThreadCount());
    std::printf("%lld photos\n", qlonglong(photos.size()));
    for (int k = 0; k < 2; ++k) {
        std::printf("floor, %s: %.2f s\n", k == 0 ? "one thread" : qPrintable(cores), floor[k]);
        std::printf("findings report, %s: %.2f s (%.2f x the one-thread floor, %.2f x the floor on as many threads)\n",
                    k == 0 ? "one decoding thread" : qPrintable(cores), best[k], best[k] / floor[0],
                    best[k] / floor[k]);
        std::printf("  peak memory while it ran: %.0f MB (resident when it started: %.0f MB)\n", peak[k], before[k]);
    }
    std::printf("report file: %.1f MB, %lld omitted\n", QFileInfo(report.path).size() / 1e6,
                qlonglong(report.omitted.size()));
    for (const QString& note : report.omitted)
        std::printf("  %s\n", qPrintable(note));
    if (argc > 2)
        QFile::copy(report.path, QString::fromLocal8Bit(argv[2]));
    std::printf("peak memory of the whole run, the fixture's too: %.0f MB\n", peakMegabytes());
    return 0;
}
