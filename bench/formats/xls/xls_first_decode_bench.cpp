// A first decode in a fresh process, as an import runs it: the XLS decoder
// beside FreeXL (where libfreexl-dev is installed), each reading every cell
// of the same 60,000-row instrument export. Each side runs in fresh
// processes; the figures are the median of five.
//
//   bench_xls_first_decode                 both sides, figures and ratios
//   bench_xls_first_decode --ours|--freexl f   one side; prints "ms cpu-ms peak-kb baseline-kb cells"
#include "app/formats/xls/xls_biff_decoder.h"
#include "tests/support/xls_fixture_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef DOVALEK_HAVE_FREEXL
#include <freexl.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace dovalek;
using namespace dovalek::test;

namespace {

// Row 0 with the two labels counts towards this number, so the loop in buildWorkbook fills rows 1
// to 59,999. An XLS sheet holds at most 65,536 rows, and this workbook keeps everything on one
// sheet.
constexpr int kRows = 60000;

// Group rows and reading rows: shared-string labels, RK and NUMBER values.
QByteArray buildWorkbook()
{
    BiffWorkbookWriter writer;
    // The order matters: the literal indexes passed to labelSst below are positions in this list,
    // such as 2 for "Riso 500 V", 4 to 6 for the conductor pairs and 7 and 8 for the units. A new
    // string belongs at the end, or those numbers must shift with it.
    const QStringList fixed{QStringLiteral("L"),     QStringLiteral("P"),       QStringLiteral("Riso 500 V"),
                            QStringLiteral("Zi/Zs"), QStringLiteral("L1-N"),    QStringLiteral("L1-PE"),
                            QStringLiteral("N-PE"),  QStringLiteral("M\u03a9"), QStringLiteral("\u03a9")};
    for (const QString& s : fixed)
        writer.addSharedString(s);
    std::vector<std::uint32_t> descriptions;
    // The rows below make 5,000 groups, so each of these 2,000 texts is referenced two or three
    // times.
    for (int i = 0; i < 2000; ++i)
        descriptions.push_back(
            writer.addSharedString(QStringLiteral("Groep %1 verlichting en wandcontactdozen").arg(i)));
    QByteArray records = biff::labelSst(0, 0, 0) + biff::labelSst(0, 1, 1);
    int group = 0;
    for (int row = 1; row < kRows; ++row) {
        // Rows 1, 13, 25 and so on open a group with three cells; the eleven rows after each are
        // its readings with eleven cells. Together with the two labels in row 0 that makes 619,991
        // cells, a figure to hold the printed cell counts against.
        if (row % 12 == 1) {
            records += biff::rk(row, 0, biff::rkInteger(++group));
            records += biff::rk(row, 1, biff::rkInteger(group % 40 + 1));
            records += biff::labelSst(row, 2, descriptions[std::size_t(group) % descriptions.size()]);
            continue;
        }
        records += biff::rk(row, 1, biff::rkInteger(row % 12));
        records += biff::labelSst(row, 2, row % 2 ? 2 : 3);
        for (int t = 0; t < 3; ++t) {
            // Each reading takes three columns (label, value, unit), so t = 0, 1, 2 starts at
            // column 3, 6 and 9 and the last unit lands in column 11.
            const int column = 3 + 3 * t;
            records += biff::labelSst(row, column, std::uint32_t(4 + t));
            // Row 2 with t = 1 gives 0.01 * 14 + 1 = 1.14. The remainder keeps the values below
            // 1,002 while they vary from row to row.
            records += biff::number(row, column + 1, 0.01 * (row * 7 % 100000) + t);
            records += biff::labelSst(row, column + 2, row % 2 ? 7 : 8);
        }
    }
    writer.addSheet(QStringLiteral("Metingen"), records);
    return xlsFile(writer.build());
}

// The field name must include its colon. From a line such as "VmHWM:   51200 kB" the name is cut
// off, the rest trimmed and its first word parsed, giving 51200. An unreadable file or an absent
// field gives 0, which callers can't tell from a real figure.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Every cell is looked at, so that neither side can leave work undone.
long long decodeOurs(const QString& path)
{
    long long seen = 0;
    for (const XlsSheet& sheet : XlsBiffDecoder::decodeFile(path)) {
        for (const auto& row : sheet.rows) {
            // Empty text is not counted here, while the FreeXL side counts every cell that isn't
            // null. The counts are comparable because buildWorkbook writes no empty strings.
            for (const XlsCell& cell : row)
                seen += cell.isNumber() || (cell.isText() && !cell.text().isEmpty());
        }
    }
    return seen;
}

#ifdef DOVALEK_HAVE_FREEXL
// Returns -1 when the file can't be opened, which runSide turns into a failing exit code. A cell
// that can't be read is merely left out of the count.
long long decodeFreeXl(const QString& path)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return -1;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    long long seen = 0;
    for (unsigned short s = 0; s < sheets; ++s) {
        // The dimensions and cell values are read from the active worksheet, so the selection has
        // to come first for each sheet.
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK)
                    seen += value.type != FREEXL_CELL_NULL;
            }
        }
    }
    freexl_close(handle);
    return seen;
}
#endif

// Runs in the child process. The baseline is taken before the clocks start and the decode
// allocates, and the peak is read after the decode.
int runSide(const QByteArray& mode, const QString& path)
{
    const long baseline = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    // Stays -1 when the mode is --freexl and FreeXL was not compiled in, so the child fails
    // instead of printing figures for a decode that never ran.
    long long cells = -1;
    if (mode == "--ours")
        cells = decodeOurs(path);
#ifdef DOVALEK_HAVE_FREEXL
    else
        cells = decodeFreeXl(path);
#endif
    if (cells < 0)
        return 1;
    // measure() splits this line on single spaces and picks the figures by position, so order and
    // separators must match there. Both times are cut to whole milliseconds.
    std::printf("%lld %lld %ld %ld %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000000),
                static_cast<long long>((std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC), statusKb("VmHWM:"), baseline,
                cells);
    return 0;
}

struct Figures {
    double ms = 0;
    double cpuMs = 0;
    double peakMb = 0; // above the process's baseline before the decode
    double processPeakMb = 0; // the whole process
    long long cells = 0;
};

Figures measure(const char* mode, const QString& path)
{
    std::vector<Figures> runs;
    for (int i = 0; i < 5; ++i) {
        // A new process for each pass keeps every decode a first one: nothing warmed up or
        // allocated by an earlier pass carries over.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
        if (!child.waitForFinished(300000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the %s process failed\n", mode);
            std::exit(1);
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        // The values fill Figures by position. A child that prints peak 51200 and baseline 20480
        // yields 30 MB above the baseline and 50 MB for the process.
        runs.push_back({f.value(0).toDouble(), f.value(1).toDouble(),
                        (f.value(2).toDouble() - f.value(3).toDouble()) / 1024, f.value(2).toDouble() / 1024,
                        f.value(4).toLongLong()});
    }
    // Sorts a copy of one field over the runs and takes the middle, index 2 of 5. Each field gets
    // its own median, so the figures returned together may stem from different runs.
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const Figures& r : runs)
            v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(&Figures::ms), median(&Figures::cpuMs), median(&Figures::peakMb), median(&Figures::processPeakMb),
            runs.front().cells};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Child mode branches off before the workbook is built; otherwise the memory of building it
    // would count in the child's baseline and peak.
    if (argc > 2 && (QByteArray(argv[1]) == "--ours" || QByteArray(argv[1]) == "--freexl"))
        return runSide(QByteArray(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("metingen.xls"));
    const QByteArray file = buildWorkbook();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return 1;
    // Closing flushes the buffered bytes, so the children read a complete file.
    out.close();

    std::printf("xls first decode in a fresh process, %d rows, %.1f MB file, median of 5\n", kRows,
                double(file.size()) / (1024 * 1024));
    const Figures ours = measure("--ours", path);
    std::printf(
        "  XlsBiffDecoder: %6.0f ms (cpu %6.0f ms), peak %5.1f MB above the baseline (process %5.1f MB), %lld cells\n",
        ours.ms, ours.cpuMs, ours.peakMb, ours.processPeakMb, ours.cells);
#ifdef DOVALEK_HAVE_FREEXL
    const Figures peer = measure("--freexl", path);
    std::printf(
        "  FreeXL:         %6.0f ms (cpu %6.0f ms), peak %5.1f MB above the baseline (process %5.1f MB), %lld cells\n",
        peer.ms, peer.cpuMs, peer.peakMb, peer.processPeakMb, peer.cells);
    // Ours divided by FreeXL's: 300 ms against 400 ms prints 0.75, so below 1 means the decoder
    // here needs less.
    std::printf("  ratio: time %.2f x (cpu %.2f x), peak memory %.2f x\n", ours.ms / peer.ms, ours.cpuMs / peer.cpuMs,
                ours.peakMb / peer.peakMb);
#else
    std::printf("  FreeXL: not installed (libfreexl-dev), no peer figures\n");
#endif
    return 0;
}
