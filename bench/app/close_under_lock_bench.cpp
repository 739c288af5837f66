// Closing the window while another program holds the database: five pages
// each with an edit waiting for its debounce. The figure is the longest time
// the window's event loop was blocked from the close until the window went
// (the lock released after a second), best and worst of five runs; the aim is
// under 100 ms.
// bench_close_under_lock [runs]
#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "app/forms/form_binder.h"
#include "app/models/switchboard.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"
#include "tests/support/pending_edit_page.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace dovalek;
using dovalek::test::PendingEditPage;

namespace {

qint64 closeOnce()
{
    DatabaseService& db = DatabaseService::instance();
    Veltrano root;
    root.setHomePage(new Page);
    const std::int64_t inspection = db.createInspection();
    for (int i = 0; i < 5; ++i) {
        Switchboard s;
        s.inspectionId = inspection;
        s.name = QStringLiteral("Opgeslagen");
        const std::int64_t id = db.insertSwitchboard(s);
        root.navigator()->push(new PendingEditPage(*db.getSwitchboard(id), QStringLiteral("Verdeler %1").arg(i)));
    }
    bench::showWindow(root, 1280);

    // Another program's exclusive transaction on the same file.
    std::unique_ptr<SqlDatabase> other = SqlDatabase::open(db.path(), 0, {});
    other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    bench::StallMeter stalls;
    root.close();
    QTest::qWait(1000);
    other->execute(QStringLiteral("COMMIT"));
    other.reset();
    if (!QTest::qWaitFor([&root] { return !root.isVisible(); }, 20000))
        std::printf("warning: the window did not close\n");
    return stalls.longest();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    std::vector<qint64> blocked;
    for (int i = 0; i < runs; ++i)
        blocked.push_back(closeOnce());
    std::sort(blocked.begin(), blocked.end());
    std::printf("close under a held lock: window blocked at most %lld ms (best run), %lld ms (worst run)\n",
                static_cast<long long>(blocked.front()), static_cast<long long>(blocked.back()));
    return 0;
}
