// The measurement page through an instrument import of 24,000 groups with
// 20,000 readings (an XLSX of two sheets, 44,000 rows): the time of the import,
// the time from its end to the list painted, the longest time the window's
// event loop was blocked meanwhile, and whether the page showed progress
// while the import ran (instead of "Nog geen meetgegevens.").
#include "app/db/database_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/xlsx_writer.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

// Times a spreadsheet import through the page itself, with no user at the file dialog. A workbook
// is generated first, and the dialog class below answers with its path, so the page's own
// pick-and-import runs unattended. The page is loaded before the import starts. A watcher and a
// stall meter then tick in the same event loop that the waits on the page's signals keep turning.
class ChosenWorkbook : public FileDialogs {
public:
    explicit ChosenWorkbook(QString path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override { return path_; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }

private:
    QString path_;
};

void writeWorkbook(const QString& path, int groups, int readings)
{
    XlsxWriter w;
    int written = 0;
    // A group gets a reading while the readings so far lag behind its share, at most one per
    // group. With 24,000 groups and 20,000 readings the first five groups each get one; at the
    // sixth, 5 * 24,000 < 6 * 20,000 is false, so it gets none.
    int read = 0;
    for (int sheet = 0; sheet < 2; ++sheet) {
        w.addSheet(QStringLiteral("Verdeler %1").arg(sheet + 1));
        w.appendRow({XlsxCell::text(QStringLiteral("Verdeler %1").arg(sheet + 1))});
        w.appendRow({XlsxCell::text(QStringLiteral("L")), XlsxCell::text(QStringLiteral("P"))});
        // Half the groups per sheet: 24,000 gives 12,000, then 24,000. The count runs on across
        // the sheets, so the second starts at group 12,001, and an odd total leaves the extra
        // group to it.
        const int until = groups * (sheet + 1) / 2;
        for (; written < until; ++written) {
            w.appendRow({XlsxCell::integer(written + 1), XlsxCell::integer(1),
                         XlsxCell::text(QStringLiteral("Eindgroep %1 verlichting").arg(written + 1))});
            // Readings spread over the groups.
            if (qint64(read) * groups < qint64(written + 1) * readings) {
                w.appendRow({XlsxCell(), XlsxCell::integer(1), XlsxCell::text(QStringLiteral("Riso 500 V")),
                             XlsxCell::text(QStringLiteral("L1-N")), XlsxCell::text(QStringLiteral("250")),
                             XlsxCell::text(QStringLiteral("Mê")), XlsxCell::text(QStringLiteral("N-PE")),
                             XlsxCell::text(QStringLiteral("180")), XlsxCell::text(QStringLiteral("Mê"))});
                ++read;
            }
        }
    }
    w.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    // Text that is not a number converts to 0 and is raised to 1 group, which then gets 1 * 5 / 6
    // = 0 readings.
    const int groups = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 24000;
    const int readings = groups * 5 / 6;
    const QString workbook = environment.filePath(QStringLiteral("meting.xlsx"));
    writeWorkbook(workbook, groups, readings);
    FileDialogs::install(std::make_unique<ChosenWorkbook>(workbook));
    const std::int64_t inspection = DatabaseService::instance().createInspection();

    Veltrano root;
    bench::showWindow(root, 1280);
    auto* page = new MeetgegevensPage(inspection);
    bench::timeUntilLoaded(root, page, bench::OpenAs::Home);
    QSignalSpy loaded(page, &MeetgegevensPage::loaded);

    bool progressShown = false;
    QTimer watcher;
    watcher.setInterval(1);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (page->isImporting() && page->showsImportProgress())
            progressShown = true;
    });
    watcher.start();
    // Created after the first load, so opening the page does not count as a stall.
    bench::StallMeter stalls;

    QSignalSpy finished(page, &MeetgegevensPage::importFinished);
    QElapsedTimer timer;
    timer.start();
    page->pickAndImport();
    finished.wait(600000);
    // Reads the import time and restarts the clock in one step, so the list time begins where the
    // import ended.
    const qint64 importMs = timer.restart();
    // Drops loads signalled while the import ran; the wait below needs a new one.
    loaded.clear();
    if (!loaded.wait(600000))
        std::printf("warning: the list did not load\n");
    bench::settle();
    root.repaint();
    const qint64 listMs = timer.elapsed();
    const qint64 longestStall = stalls.longest();
    watcher.stop();
    // Without a parent index this counts top-level rows only.
    const int shown = page->listView()->tree()->model()->rowCount();
    std::printf("groups %d, readings %d: import-ms %lld, import-end-to-painted-list-ms %lld, longest-stall-ms %lld, "
                "progress shown while importing: %s, rows listed %d\n",
                groups, readings, static_cast<long long>(importMs), static_cast<long long>(listMs),
                static_cast<long long>(longestStall), progressShown ? "yes" : "no", shown);
    // Lets pool tasks end before the window and the temporary folder are destroyed.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
