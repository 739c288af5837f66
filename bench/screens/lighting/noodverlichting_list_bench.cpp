// The emergency-lighting register with 1,000 fittings: time from opening the
// page to a usable painted list, with the window wide (list and pane) and
// narrow, best of three runs each.
// bench_noodverlichting_list
#include "app/db/database_service.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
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

// Makes one inspection with `count` fittings and returns its id. Fifty fittings in a row share a
// building, so 1,000 of them give Gebouw 0 to 19, while floors and statuses change with each
// fitting.
std::int64_t fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    const char* statuses[] = {"G", "O", "R"};
    // One transaction around all the inserts spares a commit for each fitting.
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            NoodverlichtingInstallation f;
            f.inspectionId = inspection;
            f.componentNr = i;
            f.name = QStringLiteral("NV-%1").arg(i);
            f.location = QStringLiteral("Gebouw %1").arg(i / 50);
            f.locationA = QStringLiteral("Verdieping %1").arg(i % 7);
            f.merk = QStringLiteral("Lumeno");
            f.inspectieDatum = QStringLiteral("05-03-2024");
            f.inspectieInterval = QStringLiteral("1");
            f.status = QString::fromLatin1(statuses[i % 3]);
            f.opmerking = QStringLiteral("Accu houdt de verlichting geen 60 minuten vol.");
            db.insertNoodverlichtingInstallation(f);
        }
    });
    return inspection;
}

// Returns the fastest opening in milliseconds at the given window width. Each run builds its own
// window and page, so nothing of an earlier page's widgets is reused; the database stays the same
// throughout.
qint64 openRegister(std::int64_t inspection, int width)
{
    qint64 best = 1 << 30;
    // Best of three: the first run also warms fonts and style.
    for (int run = 0; run < 3; ++run) {
        Veltrano root;
        root.setHomePage(new Page);
        bench::showWindow(root, width);
        auto* page = new NoodverlichtingListPage(inspection);
        best = std::min(best, bench::timeUntilLoaded(root, page));
        // Checks that the whole register was listed, against the count main passes to fill; the
        // two numbers must stay equal.
        if (page->list()->model()->rowCount() != 1000)
            std::printf("warning: %d rows\n", page->list()->model()->rowCount());
        // Work still queued is finished before `root` goes out of scope, and so does not run into
        // the next opening.
        root.queue()->waitForIdle();
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const std::int64_t inspection = fill(1000);

    // Reading the fittings is timed once, without a page, to show how much of the opening time is
    // not the query.
    QElapsedTimer reads;
    reads.start();
    const auto fittings = DatabaseService::instance().getNoodverlichtingInstallations(inspection);
    const qint64 readMs = reads.elapsed();

    // The widths are measured one after the other, each with its own three runs, so neither figure
    // rests on a single first opening.
    const qint64 wide = openRegister(inspection, 1280);
    const qint64 narrow = openRegister(inspection, 600);
    std::printf("fittings %d: read-ms %lld, open-to-usable-list-ms %lld (1280 wide), %lld (600 wide)\n",
                int(fittings.size()), static_cast<long long>(readMs), static_cast<long long>(wide),
                static_cast<long long>(narrow));
    // The pool's threads finish before `environment` and `app` are destroyed on return.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
