// Writes a 50,000-row workbook with the XLSX writer and reads it back with
// the XLSX reader; prints the time of each step in milliseconds.
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace dovalek;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 50000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));

    // An emergency-lighting register shape: 25 columns, texts and numbers.
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Noodverlichting"));
    std::vector<XlsxCell> header;
    for (int c = 0; c < 25; ++c)
        header.push_back(XlsxCell::text(QStringLiteral("Kolom %1").arg(c + 1)));
    writer.appendRow(header);
    for (int r = 0; r < rows; ++r) {
        std::vector<XlsxCell> row;
        row.reserve(25);
        row.push_back(XlsxCell::integer(r + 1));
        for (int c = 1; c < 23; ++c)
            row.push_back(XlsxCell::text(QStringLiteral("tekst %1-%2").arg(r % 997).arg(c)));
        row.push_back(XlsxCell::number(r * 0.25));
        row.push_back(XlsxCell::text(QStringLiteral("Groen")));
        writer.appendRow(std::move(row));
    }

    // Wall time and the process's own processor time: on a busy machine the
    // second tells what the code costs.
    QElapsedTimer timer;
    timer.start();
    std::clock_t cpu = std::clock();
    writer.save(path);
    const qint64 writeMs = timer.elapsed();
    const long long writeCpuMs = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;

    timer.restart();
    cpu = std::clock();
    const XlsxWorkbook workbook = XlsxReader::readFile(path);
    const qint64 readMs = timer.elapsed();
    const long long readCpuMs = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;

    std::printf("xlsx rows=%d cols=25 size=%lld bytes\n", rows, static_cast<long long>(QFileInfo(path).size()));
    std::printf("xlsx-write-ms %lld (cpu %lld)\n", static_cast<long long>(writeMs), writeCpuMs);
    std::printf("xlsx-read-ms %lld (cpu %lld, rows read %d)\n", static_cast<long long>(readMs), readCpuMs,
                workbook.sheets[0].rowCount());
    return workbook.sheets[0].rowCount() == rows + 1 ? 0 : 1;
}
