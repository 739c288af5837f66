// The measurement page of an inspection with 200 groups of 5 readings each:
// time from opening the page to a usable list (read, laid out, painted), with
// the time of the read alone, best of three.
#include "app/db/database_service.h"
#include "app/screens/measurements/meetgegevens_page.h"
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

// Compares reading the measurement list directly with opening the whole page on the same data. The
// rows are stored once, in a single transaction, and each group's new id links its readings to it.
// The direct read is timed first, before there is a window; the page is then opened three times in
// one window, so showing the window is in neither figure.
std::int64_t fill(int groups, int readings)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    db.runInTransaction([&] {
        for (int g = 0; g < groups; ++g) {
            MeasurementGroup group;
            group.inspectionId = inspection;
            group.bronBestand = QStringLiteral("meting.xlsx");
            // Twenty groups share a label: groups 0 to 19 get number 1, and group 199 gets 199 /
            // 20 + 1 = 10.
            group.label = QStringLiteral("Verdeler %1").arg(g / 20 + 1);
            group.groepNummer = QString::number(g + 1);
            group.puntNummer = QStringLiteral("1");
            group.omschrijving = QStringLiteral("Eindgroep %1 verlichting en wandcontactdozen").arg(g + 1);
            group.volgorde = g;
            const std::int64_t id = db.insertMeasurementGroup(group);
            for (int r = 0; r < readings; ++r) {
                MeasurementReading reading;
                reading.groupId = id;
                reading.puntNummer = QString::number(r + 1);
                reading.metingType = QStringLiteral("Riso 500 V");
                // Five values per reading, so 200 groups of 5 readings carry 5,000 values in all.
                for (const char* label : {"L1-N", "L2-N", "L3-N", "L1-PE", "N-PE"})
                    reading.waarden.push_back(
                        {QString::fromLatin1(label), QStringLiteral("250"), QStringLiteral("MΩ")});
                reading.volgorde = r;
                db.insertMeasurementReading(reading);
            }
        }
    });
    return inspection;
}

// The page is constructed before the helper starts its clock, so its constructor is not in the
// result.
qint64 openPage(Veltrano& root, std::int64_t inspection)
{
    return bench::timeUntilLoaded(root, new MeetgegevensPage(inspection), bench::OpenAs::Home);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    const std::int64_t inspection = fill(200, 5);

    // A start value above any real run, about 12 days in milliseconds, so the first minimum
    // replaces it.
    qint64 readMs = 1 << 30;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto data = MeasurementListData::read(DatabaseService::instance(), {inspection, std::nullopt});
        readMs = std::min(readMs, timer.elapsed());
        // A time is only comparable when the read returned all the groups stored.
        if (data.groups.size() != 200)
            std::printf("warning: %d groups read\n", int(data.groups.size()));
    }

    Veltrano root;
    bench::showWindow(root, 1280);
    qint64 usableMs = 1 << 30;
    for (int i = 0; i < 3; ++i)
        usableMs = std::min(usableMs, openPage(root, inspection));
    std::printf("groups 200 x readings 5: read-ms %lld, open-to-usable-list-ms %lld\n", static_cast<long long>(readMs),
                static_cast<long long>(usableMs));
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
