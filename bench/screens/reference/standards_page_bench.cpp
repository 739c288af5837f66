// The standards page with 1,000 entries in one category: time from the push
// to a usable page (all 26 lists read and shown, painted) and to that list
// scrolled to its end and painted. Best of five runs.
#include "app/db/database_service.h"
#include "app/screens/reference/standards_page.h"
#include "app/ui/register_model.h"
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

// Measures a long reference list in a fresh window per run. The system category is first emptied
// and refilled with numbered entries; each run then opens the page as the home page, takes the
// usable time, scrolls the first list to its end and takes the second time. The window is shown
// before the clock starts, so its own first layout is not counted.
struct Run {
    qint64 usableMs;
    qint64 scrolledMs;
};

Run openPage()
{
    Veltrano root;
    bench::showWindow(root, 1280);
    QElapsedTimer timer;
    // Starts before the page is constructed, while the helper starts its own clock after that, so
    // the scrolled time includes the constructor and the usable time does not.
    timer.start();
    auto* page = new StandardsPage;
    const qint64 usable = bench::timeUntilLoaded(root, page, bench::OpenAs::Home);
    QListView* list = page->listView(0);
    list->scrollToBottom();
    bench::settle();
    root.repaint();
    const qint64 scrolled = timer.elapsed();
    // Confirms that the first list is the one that was filled, and completely.
    if (page->model(0)->rowCount() != 1000)
        std::printf("warning: %d entries shown\n", page->model(0)->rowCount());
    return {usable, scrolled};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    DatabaseService& db = DatabaseService::instance();
    db.runInTransaction([&] {
        // Clears whatever the category already holds, so the row count can be checked against
        // exactly 1,000.
        db.deleteAllStandards(QStringLiteral("system"));
        for (int i = 0; i < 1000; ++i) {
            Standard s;
            s.category = QStringLiteral("system");
            s.value = QStringLiteral("Waarde %1").arg(i);
            s.displayName = QStringLiteral("Stelsel nummer %1").arg(i);
            db.insertStandard(s);
        }
    });
    Run best{1 << 30, 1 << 30};
    for (int i = 0; i < 5; ++i) {
        const Run run = openPage();
        // Each figure keeps its own minimum, so the two may come from different runs.
        best.usableMs = std::min(best.usableMs, run.usableMs);
        best.scrolledMs = std::min(best.scrolledMs, run.scrolledMs);
    }
    std::printf("standards 1000 in one category: push-to-usable-page-ms %lld, push-to-scrolled-list-ms %lld\n",
                static_cast<long long>(best.usableMs), static_cast<long long>(best.scrolledMs));
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
