// The switchboard register of an inspection with 1,000 switchboards: time from
// the window's first frame to a usable list (read, mapped, painted), best of
// three, and the list scrolled to its end.
#include "app/db/database_service.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/record_list_view.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

// Fills the register with varied switchboards and times it in a new window per run. Some boards
// have no name and some are marked, so the list has to deal with more than one kind of row. Each
// run pushes the register over an empty home page, takes the usable time, then scrolls to the end
// and takes the second time.
std::int64_t fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            Switchboard s;
            s.inspectionId = inspection;
            // Every fifth board, from 0 on, has no name: 200 of the 1,000.
            s.name = i % 5 ? QStringLiteral("OV-%1").arg(i) : QString();
            s.location = QStringLiteral("Hoofdgebouw");
            s.locationA = QStringLiteral("Verdieping %1").arg(i % 7);
            s.locationB = QStringLiteral("Ruimte %1").arg(i);
            s.sortOrder = i;
            // Marks 0, 11, 22 and so on up to 990, which is 91 boards of the 1,000.
            s.isGemarkeerd = i % 11 == 0;
            db.insertSwitchboard(s);
        }
    });
    return inspection;
}

struct Run {
    qint64 usableMs;
    qint64 scrolledMs;
};

Run openRegister(std::int64_t inspection)
{
    Veltrano root;
    root.setHomePage(new Page);
    bench::showWindow(root, 1280);
    QElapsedTimer timer;
    // This clock includes the page's constructor; the usable time comes from the helper's own
    // clock, which starts after it.
    timer.start();
    auto* page = new SwitchboardsListPage(inspection);
    const qint64 usable = bench::timeUntilLoaded(root, page);
    QListView* list = page->list()->listView();
    list->scrollToBottom();
    bench::settle();
    root.repaint();
    const qint64 scrolled = timer.elapsed();
    // An empty list would scroll and paint at once and give a meaninglessly short time.
    if (list->model()->rowCount() == 0)
        std::printf("warning: the list is empty\n");
    return {usable, scrolled};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const int count = 1000;
    const std::int64_t inspection = fill(count);
    // Both start above any real run, so the first run sets them.
    Run best{1 << 30, 1 << 30};
    for (int i = 0; i < 3; ++i) {
        const Run run = openRegister(inspection);
        best.usableMs = std::min(best.usableMs, run.usableMs);
        best.scrolledMs = std::min(best.scrolledMs, run.scrolledMs);
    }
    std::printf("switchboards %d: first-frame-to-usable-list-ms %lld, first-frame-to-scrolled-list-ms %lld\n", count,
                static_cast<long long>(best.usableMs), static_cast<long long>(best.scrolledMs));
    // Pool tasks end first, so none is still running when the database instance is reset on the
    // next line.
    QThreadPool::globalInstance()->waitForDone();
    DatabaseService::resetInstance();
    return 0;
}
