// The title-page preview under a drag: 200 pointer steps that move the photo
// block, each painted at once, with a 4000 x 3000 photo, a background logo and
// a certification logo on the page. The images are decoded once before the
// drag starts; the figure is the paint time per step (aim: under 4 ms).
// bench_title_page_preview [steps]
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"
#include "app/widgets/title_page_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < size.height(); y += 50)
        p.fillRect(0, y, size.width(), 50, QColor::fromHsv((y / 50 * 29) % 360, 110, 225));
    p.end();
    const QString path = dir.filePath(name);
    image.save(path, format, 85);
    return path;
}

void send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    const int steps = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;

    QTemporaryDir dir;
    TitlePage page;
    page.title = QStringLiteral("Periodieke inspectie elektrische installatie");
    page.subtitle = QStringLiteral("Volgens NEN 3140");
    page.inspectionDate = QStringLiteral("12-03-2026");
    page.identificationCode = QStringLiteral("ID-2026-0042");
    page.projectNumber = QStringLiteral("P-2026-0042");
    page.photoPath = writeImage(dir, QStringLiteral("photo.jpg"), QSize(4000, 3000), "JPG");

    TitlePagePreview preview;
    preview.setPage(page);
    preview.setTitleText(page.title);
    preview.setSubtitleText(page.subtitle);
    preview.setBackgroundLogo(writeImage(dir, QStringLiteral("background.png"), QSize(2480, 3508), "PNG"));
    preview.setCertificationLogo(writeImage(dir, QStringLiteral("scios.png"), QSize(1200, 1200), "PNG"));
    preview.setAddressName(QStringLiteral("Industrieweg 12, Utrecht"));
    preview.setLocked(false);
    preview.resize(480, 760);
    preview.show();

    QWidget* canvas = preview.canvas();
    // The first paint asks for the decodes; after them the page is complete.
    canvas->repaint();
    ThumbnailCache::instance().waitForDecodes();
    QApplication::processEvents();
    canvas->repaint();

    const QPointF start = preview.blockRect(TitleBlock::Photo).center();
    send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> times;
    times.reserve(std::size_t(steps));
    QElapsedTimer total;
    total.start();
    for (int i = 1; i <= steps; ++i) {
        // Back and forth over the page, so every step really moves the block.
        const double phase = double(i % 100) / 100.0;
        const QPointF at = start + QPointF((phase < 0.5 ? phase : 1 - phase) * 160 - 40, (i % 7) - 3);
        QElapsedTimer step;
        step.start();
        send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        canvas->repaint();
        times.push_back(double(step.nsecsElapsed()) / 1e6);
    }
    const double totalMs = double(total.nsecsElapsed()) / 1e6;
    send(canvas, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    std::sort(times.begin(), times.end());
    std::printf("title-page-preview %d drag steps, photo 4000x3000, background and certification logos\n", steps);
    std::printf("step-ms mean %.2f median %.2f p95 %.2f max %.2f\n", totalMs / steps, times[times.size() / 2],
                times[std::size_t(double(times.size()) * 0.95)], times.back());
    return 0;
}
