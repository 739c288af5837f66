// Reading 1,000 defects, freezing their numbers, and duplicating an inspection
// with 1,000 defects, 2,000 annotations and 50 switchboards.
#include "app/db/database_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

// Takes a copy, so sorting leaves the caller's list in run order. The list must not be empty; with
// an even count the upper of the two middle values is returned, for 10 runs the one at index 5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times only the call to work, and passes it the run's index so that a step can use different data
// in each run.
template <class F>
void measure(const char* name, int runs, F&& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%s median %.2f ms, max %.2f ms over %d runs\n", name, median(ms),
                *std::max_element(ms.begin(), ms.end()), runs);
}

// Makes one inspection and returns its id. The annotation count is per defect: 1000 defects with 2
// each give 2,000 annotations, numbered 1 and 2 within their defect.
std::int64_t fill(DatabaseService& s, int defects, int annotationsPerDefect, int switchboards)
{
    const auto inspection = s.createInspection();
    for (int i = 0; i < switchboards; ++i) {
        Switchboard b;
        b.inspectionId = inspection;
        b.name = QStringLiteral("Verdeler %1").arg(i);
        s.insertSwitchboard(b);
    }
    for (int i = 0; i < defects; ++i) {
        Defect d;
        d.inspectionId = inspection;
        d.description = QStringLiteral("Gebrek %1 met een omschrijving van gewone lengte").arg(i);
        d.photo1Path = QStringLiteral("/photos/%1/a.jpg").arg(i);
        const auto id = s.insertDefect(d);
        for (int a = 0; a < annotationsPerDefect; ++a) {
            DefectAnnotation an;
            an.defectId = id;
            an.photoNumber = 1;
            an.orderNumber = a + 1;
            s.insertAnnotation(an);
        }
    }
    return inspection;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/opsbench-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/opsbench-XXXXXX"));
    // Declared after the temporary folder, so the service is destroyed before the folder is
    // removed.
    DatabaseService s(dir.path() + QStringLiteral("/inspections.db"));
    const auto inspection = fill(s, 1000, 2, 50);

    // The size check stops the program on a wrong result, so no figure is printed for an
    // incomplete read.
    measure("getDefects (1,000)", 20, [&](int) {
        if (s.getDefects(inspection).size() != 1000)
            std::abort();
    });

    // Freezing changes the inspection, so each run gets one that hasn't been frozen yet. The
    // number of runs below must not exceed the number made here.
    std::vector<std::int64_t> fresh;
    for (int i = 0; i < 10; ++i)
        fresh.push_back(fill(s, 1000, 0, 0));
    measure("freezeDefectNumbers (1,000)", 10, [&](int i) { s.freezeDefectNumbers(fresh[i]); });

    // Each run copies the same source, and the copies stay, so later runs work on a larger
    // database.
    measure("duplicateInspection (1,000 defects, 2,000 annotations, 50 switchboards)", 10,
            [&](int) { s.duplicateInspection(inspection, QStringLiteral(" (kopie)")); });
    return 0;
}
