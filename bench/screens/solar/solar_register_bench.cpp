// The solar register with 50 installations of 20 inverters each: time from
// opening the page to a usable painted list, wide (every inverter listed)
// and narrow (the tiles closed), best of three runs.
// bench_solar_register
#include "app/db/database_service.h"
#include "app/screens/solar/solar_installations_list_page.h"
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

// Opens the same stored register at two window widths and keeps the fastest time for each. All
// rows go in within one transaction, with each installation's new id linking its inverters. Every
// opening gets its own window with an empty home page beneath the register, and wide and narrow
// openings alternate, so both widths run under like conditions.
std::int64_t fill(int installations, int inverters)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    db.runInTransaction([&] {
        for (int i = 0; i < installations; ++i) {
            SolarInstallation si;
            si.inspectionId = inspection;
            si.location = QStringLiteral("Gebouw %1").arg(i);
            // Grows with the index: 20 panels for the first installation, 1,000 for the fiftieth.
            si.panelCount = 20 * (i + 1);
            const std::int64_t id = db.insertSolarInstallation(si);
            for (int k = 0; k < inverters; ++k) {
                SolarInverter inv;
                inv.solarInstallationId = id;
                inv.location = si.location;
                // Spreads the inverters over four names, 0 to 3, so 20 inverters give five for
                // each.
                inv.locationA = QStringLiteral("Dak %1").arg(k % 4);
                inv.inverterBrand = QStringLiteral("SunMax");
                inv.inverterType = QStringLiteral("Sym %1").arg(k);
                db.insertSolarInverter(inv);
            }
        }
    });
    return inspection;
}

qint64 openRegister(std::int64_t inspection, int width, int* rows)
{
    Veltrano root;
    root.setHomePage(new Page);
    bench::showWindow(root, width);
    auto* page = new SolarInstallationsListPage(inspection);
    // Measures from the push on; showing the window and constructing the page come before the
    // clock.
    const qint64 ms = bench::timeUntilLoaded(root, page);
    *rows = page->list()->model()->rowCount();
    // Lets queued database work finish while the window still exists; it is destroyed when this
    // function returns.
    root.queue()->waitForIdle();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    // 50 installations of 20 inverters make 1,000 inverter rows in the database.
    const std::int64_t inspection = fill(50, 20);

    qint64 wide = 1 << 30;
    qint64 narrow = 1 << 30;
    int rows = 0;
    // Best of three: the first run also warms fonts and style.
    for (int run = 0; run < 3; ++run) {
        wide = std::min(wide, openRegister(inspection, 1280, &rows));
        // Both calls write the same row count, so the one printed comes from the last narrow
        // opening.
        narrow = std::min(narrow, openRegister(inspection, 600, &rows));
    }
    std::printf("solar installations 50 x 20 inverters (%d rows): open-to-usable-list-ms wide %lld, narrow %lld\n",
                rows, static_cast<long long>(wide), static_cast<long long>(narrow));
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
