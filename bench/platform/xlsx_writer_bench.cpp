// The XLSX writer beside libxlsxwriter called directly, on the same data:
// 50,000 rows of 25 columns (texts and numbers, an emergency-lighting
// register's shape). Each side runs in a fresh process, so that its time and
// peak memory are its own.
//
//   bench_xlsx_writer [rows]              both sides, figures and ratios
//   bench_xlsx_writer --ours|--library rows path   one side; prints "ms cpu-ms peak-kb"
#include "app/platform/xlsx_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace dovalek;

namespace {

// Both sides fill columns 0 to 24 as one number, 22 texts, one number and one text. The row loops
// spell out the bounds 23 and 24 themselves, so a change here alone alters only the header and the
// printed count.
constexpr int kColumns = 25;

// Takes the kernel's high-water mark of resident memory: from "VmHWM:   51200 kB" it drops the
// six-character label, trims and keeps the first field, 51200. Gives 0 when the file can't be
// opened or has no such line.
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

// Must produce the same cells as writeLibrary, or the ratios compare different work. The texts
// repeat every 997 rows, so at 50,000 rows there are 22 x 997 = 21,934 distinct ones in the data
// rows.
void writeOurs(int rows, const QString& path)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Noodverlichting"));
    std::vector<XlsxCell> header;
    for (int c = 0; c < kColumns; ++c)
        header.push_back(XlsxCell::text(QStringLiteral("Kolom %1").arg(c + 1)));
    writer.appendRow(header);
    // Declared outside the loop because clear() keeps the capacity, so the buffer is reused from
    // row to row.
    std::vector<XlsxCell> row;
    for (int r = 0; r < rows; ++r) {
        row.clear();
        row.push_back(XlsxCell::integer(r + 1));
        for (int c = 1; c < 23; ++c)
            row.push_back(XlsxCell::text(QStringLiteral("tekst %1-%2").arg(r % 997).arg(c)));
        row.push_back(XlsxCell::number(r * 0.25));
        row.push_back(XlsxCell::text(QStringLiteral("Groen")));
        writer.appendRow(row);
    }
    writer.save(path);
}

bool writeLibrary(int rows, const QString& path)
{
    // Held in a variable so that the pointer from constData() stays valid during the call to
    // workbook_new.
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Noodverlichting");
    char text[64];
    for (int c = 0; c < kColumns; ++c) {
        std::snprintf(text, sizeof text, "Kolom %d", c + 1);
        worksheet_write_string(sheet, 0, lxw_col_t(c), text, nullptr);
    }
    for (int r = 0; r < rows; ++r) {
        // Row 0 is the header, so data row r lands one lower; its number in column 0 equals this
        // zero-based index.
        const auto row = lxw_row_t(r + 1);
        worksheet_write_number(sheet, row, 0, r + 1, nullptr);
        for (int c = 1; c < 23; ++c) {
            std::snprintf(text, sizeof text, "tekst %d-%d", r % 997, c);
            worksheet_write_string(sheet, row, lxw_col_t(c), text, nullptr);
        }
        worksheet_write_number(sheet, row, 23, r * 0.25, nullptr);
        worksheet_write_string(sheet, row, 24, "Groen", nullptr);
    }
    // Closing is what assembles and writes the file and frees the workbook with its sheet, so it
    // belongs inside the timed part and neither pointer may be used afterwards.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// An odd number gives the median a true middle: index 5 / 2 = 2 has two runs on either side.
constexpr int kRounds = 5;

// The child's half. Its one line on standard output is what runOnce splits by position, so nothing
// else may be printed there; a failed library write shows only in the exit code.
int runSide(bool ours, int rows, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    if (ours)
        writeOurs(rows, path);
    else if (!writeLibrary(rows, path))
        return 1;
    std::printf("%lld %lld %ld\n", static_cast<long long>(timer.elapsed()),
                static_cast<long long>((std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC), peakRssKb());
    return 0;
}

struct Figures {
    double ms = 0;
    double cpuMs = 0;
    double peakMb = 0;
    qint64 size = 0;
};

// Starts this same executable in one of the side modes and waits up to five minutes. A timeout or
// non-zero exit ends the whole benchmark, so no median is taken over fewer runs. The output "1234
// 1200 51200" becomes 1234 ms, 1200 ms and 50 MB; the size is read from the file itself.
Figures runOnce(const char* mode, int rows, const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), QString::number(rows), path});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s process failed\n", mode);
        std::exit(1);
    }
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    return {f.value(0).toDouble(), f.value(1).toDouble(), f.value(2).toDouble() / 1024, QFileInfo(path).size()};
}

// Sorts by wall time alone and returns that whole run, so its processor time, peak and size belong
// to the same process and are not medians of their own. `runs` must not be empty.
Figures median(std::vector<Figures> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before the row count is parsed: a child falling through would read "--ours" as 0
    // rows and start children of its own.
    if (argc > 3 && (QByteArray(argv[1]) == "--ours" || QByteArray(argv[1]) == "--library"))
        return runSide(QByteArray(argv[1]) == "--ours", QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));

    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 50000;
    QTemporaryDir dir;
    // The sides take turns, so that a change in the machine's load falls on both.
    std::vector<Figures> oursRuns;
    std::vector<Figures> libraryRuns;
    for (int i = 0; i < kRounds; ++i) {
        oursRuns.push_back(runOnce("--ours", rows, dir.filePath(QStringLiteral("ours.xlsx"))));
        libraryRuns.push_back(runOnce("--library", rows, dir.filePath(QStringLiteral("library.xlsx"))));
    }
    const Figures ours = median(oursRuns);
    const Figures library = median(libraryRuns);
    std::printf("xlsx writer, %d rows x %d columns, median of %d fresh processes a side, taking turns\n", rows,
                kColumns, kRounds);
    std::printf("  XlsxWriter:          %7.0f ms (cpu %6.0f ms), peak %6.1f MB, file %lld bytes\n", ours.ms, ours.cpuMs,
                ours.peakMb, static_cast<long long>(ours.size));
    std::printf("  libxlsxwriter alone: %7.0f ms (cpu %6.0f ms), peak %6.1f MB, file %lld bytes\n", library.ms,
                library.cpuMs, library.peakMb, static_cast<long long>(library.size));
    // Ours divided by the library's: 1200 ms against 1000 ms prints 1.20, and below 1 the
    // XlsxWriter side needs less.
    std::printf("  ratio: time %.2f x (cpu %.2f x), peak memory %.2f x\n", ours.ms / library.ms,
                ours.cpuMs / library.cpuMs, ours.peakMb / library.peakMb);
    return 0;
}
