// How long a page with many photo slots takes to show: camera-sized JPEG files,
// each slot asking the thumbnail cache for its own size. The first paint only
// starts the decodes; the figures say how long that paint takes, how long
// until every photo is decoded, and a repaint with all photos at hand.
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"
#include "app/widgets/photo_slot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace dovalek;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;

    QTemporaryDir dir;
    QImage photo(4032, 3024, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        for (int y = 0; y < photo.height(); y += 64)
            p.fillRect(0, y, photo.width(), 64, QColor::fromHsv((y / 64 * 23) % 360, 120, 220));
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(i));
        photo.save(path, "JPG", 85);
        paths << path;
    }
    const qint64 bytes = QFileInfo(paths.first()).size();

    QWidget page;
    auto* grid = new QGridLayout(&page);
    for (int i = 0; i < count; ++i) {
        auto* slot = new PhotoSlot(QStringLiteral("Foto %1").arg(i + 1));
        slot->setAspectRatio(4.0 / 3.0);
        slot->setPhotoPath(paths[i]);
        grid->addWidget(slot, i / 6, i % 6);
    }
    page.resize(1280, 1000);

    QElapsedTimer first;
    first.start();
    page.show();
    (void)page.grab();
    const qint64 firstMs = first.elapsed();

    QElapsedTimer decoded;
    decoded.start();
    ThumbnailCache::instance().waitForDecodes();
    const qint64 decodedMs = decoded.elapsed();

    QElapsedTimer again;
    again.start();
    (void)page.grab();
    const qint64 againMs = again.elapsed();

    std::printf("photo-slots %d photos of 4032x3024 (%lld KB each)\n", count, bytes / 1024);
    std::printf("first-paint-ms %lld (%.1f ms per slot)\n", firstMs, double(firstMs) / count);
    std::printf("all-decoded-ms %lld (%.1f ms per photo)\n", decodedMs, double(decodedMs) / count);
    std::printf("repaint-ms %lld\n", againMs);
    return 0;
}
