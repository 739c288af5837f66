// The repair overview of an inspection with 1,000 defects, each with a repair
// record: time from pushing the page to a usable page (list loaded and
// painted, the first defect's panel showing its record). Best of three.
#include "app/db/database_service.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

// Stores defects with linked repair records, then repeatedly pushes and pops the overview in one
// window. A run ends at the signal that the panel has loaded, followed by a forced paint, not at
// the loading of the list alone. The home page stays below the overview, so each pop returns to
// the same starting point for the next push.
std::int64_t fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            Defect d;
            d.inspectionId = id;
            d.location = QStringLiteral("Verdeler %1").arg(i);
            d.classification = QStringLiteral("Or");
            d.description = QStringLiteral("Aardlekschakelaar ontbreekt");
            Herstel h;
            // The defect goes in first, because its new id is what ties the repair record to it.
            h.defectId = db.insertDefect(d);
            // Even numbers are repaired: 500 of the 1,000 records.
            h.isHersteld = i % 2 == 0;
            h.naam = QStringLiteral("Installateur");
            h.herstelToken = QStringLiteral("tok-%1").arg(i);
            db.insertHerstel(h);
        }
    });
    return id;
}

qint64 openOverview(Veltrano& root, std::int64_t inspectionId)
{
    QElapsedTimer timer;
    // Started before the page is constructed, so the constructor counts towards the result.
    timer.start();
    auto* page = new HerstelOverviewPage(inspectionId);
    QSignalSpy panel(page, &HerstelOverviewPage::panelLoaded);
    root.navigator()->push(page);
    if (!panel.wait(60000))
        std::printf("warning: the panel did not load\n");
    // Paints at once instead of waiting for the event loop, so the painting falls inside the time
    // taken next.
    root.repaint();
    const qint64 usable = timer.elapsed();
    // The time is already taken, so closing the page costs nothing in the result. Waiting for the
    // database queue keeps work left by this page out of the next run.
    root.navigator()->pop();
    DbQueue::of(&root).waitForIdle();
    QApplication::processEvents();
    return usable;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const std::int64_t inspectionId = fill(1000);

    Veltrano root;
    root.setHomePage(new HomePage);
    bench::showWindow(root, 1280);
    qint64 best = 1 << 30;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, openOverview(root, inspectionId));
    std::printf("defects 1000 with repair records: push-to-usable-overview-ms %lld\n", static_cast<long long>(best));
    return 0;
}
