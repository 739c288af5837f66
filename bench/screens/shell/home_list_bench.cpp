// The home screen with many inspections: time from the window's first frame
// to a usable list (loaded, painted) and to a list scrolled to its end and
// painted, and the longest time the event loop was blocked on the way (a
// frame is 16 ms), for 100, 1,000 and 10,000 inspections that each have a
// title page and general data; and the time of writing a ZIP package of a
// large report.
// bench_home_list [package megabytes]
#include "app/db/database_service.h"
#include "app/exchange/inspection_package.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/register_view.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

void fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            const std::int64_t id = db.createInspection();
            TitlePage page;
            page.inspectionId = id;
            page.title = QStringLiteral("Periodieke inspectie gebouw %1").arg(i);
            page.projectNumber = QStringLiteral("P-2026-%1").arg(i, 4, 10, QLatin1Char('0'));
            page.inspectionDate = QStringLiteral("12-03-2026");
            db.insertTitlePage(page);
            GeneralData general;
            general.inspectionId = id;
            general.inspectionAddressName = QStringLiteral("Adres %1").arg(i);
            db.insertGeneralData(general);
        }
    });
}

struct Run {
    qint64 usableMs;
    qint64 scrolledMs;
    qint64 stallMs;
};

Run openHome()
{
    Veltrano root;
    bench::showWindow(root, 1280);
    QElapsedTimer timer;
    timer.start();
    bench::StallMeter stalls;
    auto* home = new HomePage;
    const qint64 usable = bench::timeUntilLoaded(root, home, bench::OpenAs::Home);
    QListView* list = home->list()->listView();
    list->scrollToBottom();
    bench::settle();
    root.repaint();
    const qint64 scrolled = timer.elapsed();
    // A resize lays the rows out again.
    root.resize(1000, 720);
    bench::settle();
    root.repaint();
    root.resize(1280, 720);
    bench::settle();
    root.repaint();
    const qint64 stall = stalls.longest();
    if (list->verticalScrollBar()->value() != list->verticalScrollBar()->maximum())
        std::printf("warning: the list did not reach its end\n");
    return {usable, scrolled, stall};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const int megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;

    int stored = 0;
    for (int count : {100, 1000, 10000}) {
        DatabaseService::resetInstance();
        fill(count - stored);
        stored = count;
        QElapsedTimer reads;
        reads.start();
        const auto summaries = DatabaseService::instance().getInspectionSummaries();
        const qint64 readMs = reads.elapsed();
        // Best of three: the first run also warms the fonts and the style.
        Run best{1 << 30, 1 << 30, 1 << 30};
        for (int i = 0; i < 3; ++i) {
            const Run run = openHome();
            best.usableMs = std::min(best.usableMs, run.usableMs);
            best.scrolledMs = std::min(best.scrolledMs, run.scrolledMs);
            best.stallMs = std::min(best.stallMs, run.stallMs);
        }
        std::printf("inspections %d: summary-read-ms %lld, first-frame-to-usable-list-ms %lld, "
                    "first-frame-to-scrolled-list-ms %lld, longest-stall-ms %lld\n",
                    int(summaries.size()), static_cast<long long>(readMs), static_cast<long long>(best.usableMs),
                    static_cast<long long>(best.scrolledMs), static_cast<long long>(best.stallMs));
    }

    // A report with many photos is mostly incompressible image data.
    const QString pdf = environment.filePath(QStringLiteral("rapport_1_1.pdf"));
    const QString xml = environment.filePath(QStringLiteral("1_1.xml"));
    {
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (int m = 0; m < megabytes; ++m) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
        QFile x(xml);
        x.open(QIODevice::WriteOnly);
        x.write(QByteArray(200 * 1024, 'x'));
    }
    QElapsedTimer timer;
    timer.start();
    InspectionPackage::write(pdf, xml, environment.filePath(QStringLiteral("exports")), QStringLiteral("pakket.zip"));
    std::printf("zip-package-ms %lld (%d MB report)\n", static_cast<long long>(timer.elapsed()), megabytes);
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
