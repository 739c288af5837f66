// Opening the database: a new file (creation, repair, every schema guard and
// the seeds) and reopening an existing one (version check and repair only).
#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* name, const std::vector<double>& ms)
{
    std::printf("%s median %.2f ms, max %.2f ms over %zu runs\n", name, median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRuns = 15;
    // An optional folder to run in: on a RAM disk the figures show the work
    // itself, on a real disk they include the synchronous commits.
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/dbbench-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/dbbench-XXXXXX"));
    std::vector<double> created, reopened;

    for (int run = 0; run < kRuns; ++run) {
        const QString path = dir.filePath(QStringLiteral("run%1/inspections.db").arg(run));
        {
            QElapsedTimer t;
            t.start();
            DatabaseService service(path);
            service.getInspections();
            DatabaseServiceTestAccess::runAllGuards(service);
            created.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        {
            QElapsedTimer t;
            t.start();
            DatabaseService service(path);
            service.getInspections();
            reopened.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    report("new-file-open", created);
    report("reopen", reopened);
    return 0;
}
