// The defect register with 1,000 defects (a third of them repaired): time
// from opening the page to a usable painted list, and the time of switching
// to the classification order and back, each until the list is painted.
// bench_defects_list
#include "app/db/database_service.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

// Makes one inspection with `count` defects and returns its id for the page to open. Codes go
// round by i % 6 and a repair record is added at every i % 3 == 0, so with 1,000 defects there are
// 334 repairs, all on defects classed Rd or Bl (i % 6 is 0 or 3).
std::int64_t fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    const char* codes[] = {"Rd", "Or", "Ge", "Bl", "Pa", "Gr"};
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            Defect d;
            d.inspectionId = inspection;
            d.classification = QString::fromLatin1(codes[i % 6]);
            d.location = QStringLiteral("Gebouw %1").arg(i / 50);
            d.locationA = QStringLiteral("Verdieping %1").arg(i % 7);
            d.description = QStringLiteral("Afdekking ontbreekt bij aansluitklemmen van groep %1").arg(i);
            // The repair record refers to its defect by id, so the defect has to be inserted
            // first.
            const std::int64_t id = db.insertDefect(d);
            if (i % 3 == 0) {
                Herstel h;
                h.defectId = id;
                h.isHersteld = true;
                db.insertHerstel(h);
            }
        }
    });
    return inspection;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const std::int64_t inspection = fill(1000);

    // The two queries are timed without a page, so that the opening time below can be set against
    // the cost of reading alone.
    QElapsedTimer reads;
    reads.start();
    const auto defects = DatabaseService::instance().getDefects(inspection);
    const auto repairs = DatabaseService::instance().getHerstelForInspection(inspection);
    const qint64 readMs = reads.elapsed();

    // Start values above any real run (1 << 30 ms is about twelve days), so the first std::min
    // takes the first measurement.
    qint64 usable = 1 << 30;
    qint64 sortSwitch = 1 << 30;
    qint64 sortBack = 1 << 30;
    // Best of three: the first run also warms fonts and style.
    for (int run = 0; run < 3; ++run) {
        Veltrano root;
        root.setHomePage(new Page);
        bench::showWindow(root, 1280);
        auto* page = new DefectsListPage(inspection);
        usable = std::min(usable, bench::timeUntilLoaded(root, page));
        // The expected 1000 is the count passed to fill; change both together. A mismatch only
        // prints a warning, and the run's time still counts.
        if (page->list()->model()->rowCount() != 1000)
            std::printf("warning: %d rows\n", page->list()->model()->rowCount());
        QElapsedTimer timer;

        timer.start();
        // Settling and repainting belong to the timed span: without them only the call would be
        // measured, not the list in its new order on screen.
        page->setSortMode(DefectSortMode::Classification);
        bench::settle();
        root.repaint();
        sortSwitch = std::min(sortSwitch, timer.elapsed());
        timer.restart();
        page->setSortMode(DefectSortMode::Manual);
        bench::settle();
        root.repaint();
        sortBack = std::min(sortBack, timer.elapsed());
        // `root` is destroyed at the end of this pass, so its queue is drained first, outside the
        // timings.
        root.queue()->waitForIdle();
    }
    std::printf("defects %d (%d repair records): read-ms %lld, open-to-usable-list-ms %lld, "
                "sort-by-classification-ms %lld, sort-back-ms %lld\n",
                int(defects.size()), int(repairs.size()), static_cast<long long>(readMs),
                static_cast<long long>(usable), static_cast<long long>(sortSwitch), static_cast<long long>(sortBack));
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
