// A drawing with 1,000 pins: the time from pushing the page to a usable page
// (pins read, markers placed, pin list painted), with the image decode
// already done and timed apart, for a 4000 × 2800 PNG.
// bench_tekening_pins [pins]
#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/ui/navigator.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

// Draws and saves the plan, then stores its record and `pins` pins. The returned record carries
// its new id, which the page needs to find the pins.
Tekening makeDrawing(const QString& documents, int pins)
{
    QDir().mkpath(documents + QStringLiteral("/tekeningen"));
    QImage image(4000, 2800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 6));
    for (int i = 0; i < 40; ++i)
        p.drawLine(100 * i, 0, 4000 - 100 * i, 2800);
    // Painting ends before the image is written to disk.
    p.end();
    const QString path = documents + QStringLiteral("/tekeningen/plan.png");
    image.save(path);
    DatabaseService& db = DatabaseService::instance();
    Tekening t;
    t.inspectionId = db.createInspection();
    t.naam = QStringLiteral("Plan");
    t.bestandPad = path;
    t.bestandType = QStringLiteral("jpeg");
    // The id must be set before the loop, which dereferences it for every pin.
    t.id = db.insertTekening(t);
    db.runInTransaction([&] {
        for (int i = 0; i < pins; ++i) {
            TekeningPin pin;
            pin.tekeningId = *t.id;
            // Pins fill a grid of 40 columns, in fractions rather than pixels. With 1,000 pins, i
            // = 85 is column 5, row 2: x = 5 / 40 + 0.01 = 0.135 and y = 2 / 26 + 0.01, about
            // 0.087. The + 1 in the divisor keeps it above zero for fewer than 40 pins.
            pin.x = (i % 40) / 40.0 + 0.01;
            pin.y = (i / 40) / double(pins / 40 + 1) + 0.01;
            pin.volgnummer = i + 1;
            pin.type = i % 3 == 0 ? QStringLiteral("meting") : QStringLiteral("notitie");
            pin.metingType = QStringLiteral("Zi");
            pin.metingWaarde = QStringLiteral("0,%1").arg(i);
            pin.label = QStringLiteral("Pin %1 in ruimte %2").arg(i + 1).arg(i % 17);
            db.insertTekeningPin(pin);
        }
    });
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    // Text that is no number gives 0 from atoi and so becomes one pin.
    const int pins = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    PdfRenderer::install(std::make_unique<QtPdfRenderer>());
    const Tekening tekening = makeDrawing(environment.filePath(QStringLiteral("docs")), pins);

    std::vector<qint64> decode;
    std::vector<qint64> usable;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The result is dropped; the call is made only for its time.
        TekeningDetailPage::decodeDrawing(tekening, QString());
        decode.push_back(timer.elapsed());

        Veltrano root;
        root.setHomePage(new Page);
        bench::showWindow(root, 1280);
        auto* page = new TekeningDetailPage(tekening);
        // Both spies are attached before the push, so that a signal sent during it is counted too.
        QSignalSpy loaded(page, &DataPage::loaded);
        QSignalSpy image(page, &TekeningDetailPage::imageFinished);
        // The decode runs beside the pins; it is timed above on its own, so
        // the page time starts when both are ready to be shown.
        root.navigator()->push(page);
        // wait() sees only signals that arrive after it is called, hence the look at the count
        // first: waiting for one already received would last the full minute.
        if (!image.count())
            image.wait(60000);
        if (!loaded.count())
            loaded.wait(60000);
        // The timed span is a reload of the page already on screen, so the push and the first load
        // stay out of it. The wait below needs a new `loaded`, sent after reload() has returned.
        timer.restart();
        page->reload();
        loaded.wait(60000);
        bench::settle();
        root.repaint();
        usable.push_back(timer.elapsed());
        if (page->pinList()->model()->rowCount() != pins)
            std::printf("warning: %d pins listed\n", page->pinList()->model()->rowCount());
    }
    // Sorted so that the middle element is the median: of five runs, index 5 / 2 = 2, the third
    // fastest.
    std::sort(decode.begin(), decode.end());
    std::sort(usable.begin(), usable.end());
    std::printf("pins %d\n", pins);
    std::printf("decode-ms median %lld (4000 x 2800 PNG)\n", static_cast<long long>(decode[decode.size() / 2]));
    std::printf("usable-page-ms median %lld (pins read, %d markers placed, list painted)\n",
                static_cast<long long>(usable[usable.size() / 2]), pins);
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
