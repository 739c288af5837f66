// What decoding the largest images the file check admits holds above the
// process's footprint: each kept fixture of tests/fixtures/images (a grey, an
// interlaced palette and an interlaced colour A2 scan, an interlaced 50-megapixel
// 16-bit RGBA PNG, a 16.7-megapixel 16-bit PNG, a 49-megapixel
// progressive JPEG, a 1 × 50,000,000 strip) shown at the drawing page's size,
// as a 200-pixel thumbnail and at a print size, one at a time and four at
// once on four threads; and what the shared decode budget let them hold
// together. The aim: at most 256 MB above the footprint in every case.
// Peak memory is the kernel's high-water mark, reset before each case (Linux).
#include "app/pdf/image_decoder.h"
#include "app/platform/decode_budget.h"
#include "app/platform/image_loading.h"
#include "bench/reports/peak_memory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <functional>
#include <vector>

using namespace dovalek;
using namespace dovalek::bench;

namespace {

void measure(const char* file, const char* what, const std::function<QImage()>& decode)
{
    DecodeBudget::shared().resetPeak();
    const double before = statusMegabytes("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const QImage image = decode();
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%-34s %-22s %6d × %-8d %8.0f ms  peak %6.1f MB above  budget held %6.1f MB\n", file, what,
                image.width(), image.height(), ms, peakSinceResetMegabytes() - before,
                DecodeBudget::shared().peak() / 1048576.0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = QStringLiteral(DOVALEK_FIXTURES "/images/");
    for (const char* name :
         {"a2-scan-grey8.png", "a2-scan-palette2-interlaced.png", "a2-scan-rgb8-interlaced.png",
          "rgba16-50mp-interlaced.png", "photo-rgb16.png", "progressive-49mp.jpg", "strip-grey8.png"}) {
        const QString path = folder + QLatin1String(name);
        measure(name, "drawing page (8192)", [&] { return ImageLoading::read(path, QSize(8192, 8192)); });
        measure(name, "thumbnail (200)", [&] { return ImageLoading::read(path, QSize(200, 200)); });
        measure(name, "print (720 × 720)",
                [&] { return ImageDecoder::decode(ImageDecoder::fromFile(path), QSize(720, 720)); });
        measure(name, "print, four at once", [&] {
            std::vector<int> four{0, 1, 2, 3};
            QtConcurrent::blockingMap(
                four, [&](int) { (void)ImageDecoder::decode(ImageDecoder::fromFile(path), QSize(720, 720)); });
            return QImage();
        });
    }
    return 0;
}
