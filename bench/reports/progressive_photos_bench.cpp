// The findings report of 16 defects, each with its own copy of one
// 24-megapixel progressive JPEG (4:2:0, as cjpeg writes it): the decoder
// holds the coefficients of the whole image, about 72 MB, until its last
// scan. Prints the peak memory of the report above the program's footprint
// before any report, and its time (best of three), on 2 and 6 decoding
// threads and on every core: as many such decodes run at once as the decode
// budget's total holds, so the time falls with the threads while what they
// hold together stays within the bound (256 MB above the footprint).
//
// Usage: bench_progressive_photos [defects] [threads...]

#include "app/db/database_service.h"
#include "app/pdf/pdf_painter.h"
#include "app/reports/pdf_export_service.h"
#include "bench/reports/peak_memory.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace dovalek;
using namespace dovalek::bench;

namespace {

// A picture with detail everywhere, as a phone's: a plain one decodes far
// faster and hides what the decode costs. Written as a PPM for cjpeg.
bool writePhoto(const QString& path, QSize size)
{
    const QString ppm = path + QStringLiteral(".ppm");
    {
        QFile out(ppm);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(QStringLiteral("P6\n%1 %2\n255\n").arg(size.width()).arg(size.height()).toLatin1());
        QByteArray row(size.width() * 3, Qt::Uninitialized);
        quint32 noise = 12345;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 27);
                row[3 * x] = char((x * 255 / size.width() + grain) & 255);
                row[3 * x + 1] = char((int(127 + 100 * std::sin(x / 37.0 + y / 53.0)) + grain) & 255);
                row[3 * x + 2] = char((y * 255 / size.height() + grain) & 255);
            }
            out.write(row);
        }
    }
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"),
                QStringList{QStringLiteral("-progressive"), QStringLiteral("-quality"), QStringLiteral("90"),
                            QStringLiteral("-sample"), QStringLiteral("2x2"), QStringLiteral("-outfile"), path, ppm});
    const bool made = cjpeg.waitForFinished(600000) && cjpeg.exitCode() == 0;
    QFile::remove(ppm);
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int defects = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 16;
    std::vector<int> threadCounts;
    for (int i = 2; i < argc; ++i)
        threadCounts.push_back(std::max(0, QString::fromLocal8Bit(argv[i]).toInt()));
    if (threadCounts.empty())
        threadCounts = {2, 6, 0};

    test::TempAppDirs dirs;
    DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
    DatabaseService& db = DatabaseService::instance();
    const QDir files(dirs.documents() + QStringLiteral("/fixture"));
    QDir().mkpath(files.path());
    const QString original = files.filePath(QStringLiteral("progressive.jpg"));
    if (!writePhoto(original, QSize(6000, 4000))) {
        std::fprintf(stderr, "cjpeg could not make the photo\n");
        return 1;
    }
    const std::int64_t id = db.createInspection();
    for (int i = 0; i < defects; ++i) {
        Defect df;
        df.inspectionId = id;
        df.classification = QStringLiteral("Or");
        df.location = QStringLiteral("Hoofdgebouw");
        df.description = QStringLiteral("De beschermingsleiding van de wandcontactdoos is niet aangesloten.");
        const QString copy = files.filePath(QStringLiteral("foto_%1.jpg").arg(i + 1));
        QFile::copy(original, copy);
        df.photo1Path = copy;
        db.insertDefect(df);
    }
    // The footprint: the program with its fixture, before any report.
    resetPeak();
    const double footprint = statusMegabytes("VmRSS");
    // The first report makes the repair records; it warms up and is not counted.
    PdfExportService(db).generateConstateriungPdf(id);

    // One report after another in one process, as in a working session:
    // what earlier decodes left resident counts against the bound, so the
    // peak is taken from the footprint, not from what each report found.
    for (const int threads : threadCounts) {
        PdfPainter::setDecodeThreads(threads);
        double best = 1e9;
        double peak = 0;
        for (int run = 0; run < 3; ++run) {
            resetPeak();
            QElapsedTimer timer;
            timer.start();
            const GeneratedReport report = PdfExportService(db).generateConstateriungPdf(id);
            best = std::min(best, timer.elapsed() / 1000.0);
            peak = std::max(peak, peakSinceResetMegabytes() - footprint);
            if (!report.omitted.isEmpty())
                std::printf("  omitted: %s\n", qPrintable(report.omitted.join(QStringLiteral("; "))));
        }
        std::printf("%d progressive 24-megapixel photos, %d decoding threads: %.2f s, peak %.0f MB above the "
                    "footprint (%.0f MB)\n",
                    defects, PdfPainter::decodeThreadCount(), best, peak, footprint);
    }
    return 0;
}
