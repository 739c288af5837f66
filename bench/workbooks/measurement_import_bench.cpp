// Time of the instrument-file import, decoding to committed rows, on a
// 20,000-row workbook (one group row per ten rows, nine reading rows with
// three values each) in XLSX and in XLS form.
//
//   bench_measurement_import [runs]
#include "app/db/database_service.h"
#include "app/platform/xlsx_writer.h"
#include "app/workbooks/measurement_import_service.h"
#include "tests/support/sheet_notation.h"
#include "tests/support/temp_app_dirs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dovalek;

namespace {

// Builds one table of rows in memory, stores it as both file types and imports each file several
// times, so both formats carry the same data. Every run gets its own database and inspection, and
// the timings end as a median and a best per format. kRows counts the two heading rows too.
constexpr int kRows = 20'000;

std::vector<std::vector<XlsxCell>> instrumentRows()
{
    std::vector<std::vector<XlsxCell>> rows;
    rows.push_back({XlsxCell::text(QStringLiteral("Verdeler 1"))});
    rows.push_back({XlsxCell::text(QStringLiteral("L")), XlsxCell::text(QStringLiteral("P"))});
    // The bound is the table size, so i stops at 19,997 and the last group has only seven reading
    // rows.
    for (int i = 0; static_cast<int>(rows.size()) < kRows; ++i) {
        // For example, i = 20 starts group 3 and i = 21 to 29 become its readings 1 to 9.
        if (i % 10 == 0) {
            rows.push_back({XlsxCell::integer(i / 10 + 1), XlsxCell::integer(1),
                            XlsxCell::text(QStringLiteral("Groep %1").arg(i / 10 + 1))});
            continue;
        }
        // The empty first cell keeps the readings in their columns. The values vary with i: i = 11
        // gives 261.5, 0.34375 and 11.
        rows.push_back({XlsxCell(), XlsxCell::integer(i % 10), XlsxCell::text(QStringLiteral("Riso 500 V")),
                        XlsxCell::text(QStringLiteral("L1-N")), XlsxCell::number(250.5 + i),
                        XlsxCell::text(QStringLiteral("Mê")), XlsxCell::text(QStringLiteral("L1-PE")),
                        XlsxCell::number(0.03125 * i), XlsxCell::text(QStringLiteral("Mê")),
                        XlsxCell::text(QStringLiteral("N-PE")), XlsxCell::number(i),
                        XlsxCell::text(QStringLiteral("kê"))});
    }
    return rows;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value:
// four values yield the third smallest. The list must not be empty, which main ensures with at
// least one run.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test::TempAppDirs dirs;

    const auto rows = instrumentRows();
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Metingen"));
    for (const auto& row : rows)
        writer.appendRow(row);
    const QString xlsx = dirs.documents() + QStringLiteral("/meting.xlsx");
    const QString xls = dirs.documents() + QStringLiteral("/meting.xls");
    write(xlsx, writer.encode());
    write(xls, test::xlsFromRows(QStringLiteral("Metingen"), rows));

    for (const QString& path : {xlsx, xls}) {
        std::vector<double> ms;
        int groups = 0;
        for (int run = 0; run < runs; ++run) {
            // The run number and the path's last four characters keep the names apart:
            // bench_0.dbxlsx and bench_0.db.xls.
            DatabaseService db(dirs.appData() + QStringLiteral("/bench_%1.db").arg(run) + path.right(4));
            const std::int64_t inspection = db.createInspection();
            // Started only now, so opening the database and creating the inspection are not
            // counted.
            QElapsedTimer timer;
            timer.start();
            groups = MeasurementImportService(db).importFile(path, inspection);
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("%-5s %d rows, %d groups: median %.1f ms, best %.1f ms over %d runs (file %lld KB)\n",
                    qPrintable(path.section(u'.', -1)), kRows, groups, median(ms),
                    *std::min_element(ms.begin(), ms.end()), runs, static_cast<long long>(QFile(path).size() / 1024));
    }
    return 0;
}
