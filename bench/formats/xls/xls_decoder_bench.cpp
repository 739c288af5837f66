// Decoding time and peak memory of the XLS decoder on a 20 MB workbook shaped
// like an instrument export: group rows and reading rows with shared-string
// labels, RK and NUMBER values, over several sheets.
//
//   bench_xls_decoder [runs]     builds the workbook, times runs decodes, then
//                                measures the peak memory in a fresh process
//   bench_xls_decoder --save f   writes the workbook to f
//   bench_xls_decoder --measure f  decodes f once and prints its memory figures
#include "app/formats/xls/xls_biff_decoder.h"
#include "tests/support/xls_fixture_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dovalek;
using namespace dovalek::test;

namespace {

constexpr qsizetype kTargetSize = 20 * 1024 * 1024;

QByteArray buildWorkbook()
{
    BiffWorkbookWriter writer;
    const QStringList fixed{QStringLiteral("L"),     QStringLiteral("P"),       QStringLiteral("Riso 500 V"),
                            QStringLiteral("Zi/Zs"), QStringLiteral("L1-N"),    QStringLiteral("L1-PE"),
                            QStringLiteral("N-PE"),  QStringLiteral("M\u03a9"), QStringLiteral("\u03a9"),
                            QStringLiteral("ms")};
    for (const QString& s : fixed)
        writer.addSharedString(s);
    std::vector<std::uint32_t> descriptions;
    for (int i = 0; i < 2000; ++i)
        descriptions.push_back(
            writer.addSharedString(QStringLiteral("Groep %1 verlichting en wandcontactdozen").arg(i)));

    qsizetype written = 0;
    int sheet = 0;
    while (written < kTargetSize - 64 * 1024) {
        QByteArray records = biff::labelSst(0, 0, 0) + biff::labelSst(0, 1, 1);
        int row = 1;
        int group = 0;
        while (row < 65000 && written + records.size() < kTargetSize - 64 * 1024) {
            if (row % 12 == 1) {
                records += biff::rk(row, 0, biff::rkInteger(++group));
                records += biff::rk(row, 1, biff::rkInteger(group % 40 + 1));
                records += biff::labelSst(row, 2, descriptions[std::size_t(group) % descriptions.size()]);
            } else {
                records += biff::rk(row, 1, biff::rkInteger(row % 12));
                records += biff::labelSst(row, 2, row % 2 ? 2 : 3);
                for (int t = 0; t < 3; ++t) {
                    const int column = 3 + 3 * t;
                    records += biff::labelSst(row, column, std::uint32_t(4 + t));
                    records += biff::number(row, column + 1, 0.01 * (row * 7 % 100000) + t);
                    records += biff::labelSst(row, column + 2, row % 2 ? 7 : 8);
                }
                records += biff::mulRk(row, 12, {biff::rkInteger(row, true), biff::rkDouble(1.5)});
            }
            ++row;
        }
        written += records.size();
        writer.addSheet(QStringLiteral("Metingen %1").arg(++sheet), records);
    }
    return xlsFile(writer.build());
}

// The high-water mark of this process image; getrusage's figure would carry
// the parent's size over the fork that started it.
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long currentRssKb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// Child mode: read the file and decode it once; print the baseline and peak.
int measureMemory(const QString& path)
{
    const long baseline = currentRssKb();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // Read in one piece: readAll() grows its buffer step by step and peaks at
    // several times the file's size on its own.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (file.read(bytes.data(), bytes.size()) != bytes.size())
        return 1;
    const long loaded = currentRssKb();
    const auto sheets = XlsBiffDecoder::decodeBytes(bytes);
    std::printf("%ld %ld %ld %zu\n", baseline, loaded, peakRssKb(), sheets.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--measure")
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && QByteArray(argv[1]) == "--save") {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const QByteArray file = buildWorkbook();
        return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() ? 0 : 1;
    }

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QByteArray file = buildWorkbook();

    std::vector<double> times;
    std::size_t cells = 0;
    std::size_t sheetCount = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto sheets = XlsBiffDecoder::decodeBytes(file);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        sheetCount = sheets.size();
        cells = 0;
        for (const auto& sheet : sheets)
            cells += sheet.rows.size() * (sheet.rows.empty() ? 0 : sheet.rows.front().size());
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "xls decode: %.1f MB file, %zu sheets, %zu grid cells: median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
        double(file.size()) / (1024 * 1024), sheetCount, cells, times[times.size() / 2], times.front(), times.back(),
        runs);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xls"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return 1;
    out.close();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the measuring process failed\n");
        return 1;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    const double baseline = figures.value(0).toDouble();
    const double loaded = figures.value(1).toDouble();
    const double peak = figures.value(2).toDouble();
    const double fileKb = double(file.size()) / 1024;
    std::printf("xls decode: peak memory %.1f MB above the process baseline, file bytes included: %.2f x the file size "
                "(%.2f x beyond the file bytes)\n",
                (peak - baseline) / 1024, (peak - baseline) / fileKb, (peak - loaded) / fileKb);
    return 0;
}
