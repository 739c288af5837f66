// A paste of 10.8 MB into a new measurement group's description, in the group
// dialog the measurement page opens in a real window: the time of the paste on
// the UI thread, the time from "Opslaan" until the group is stored and the
// list shows it, the longest the window was blocked meanwhile, the peak
// resident memory from the keystroke on over what the process held before
// (the paste on the clipboard included), and the length stored.
#include "app/db/database_service.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/ui/db_queue.h"
#include "app/veltrano.h"
#include "app/widgets/text_field.h"
#include "bench/reports/peak_memory.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>

using namespace dovalek;

namespace {

struct Figures {
    qint64 pasteMs = -1;
    QElapsedTimer sinceSave;
    std::unique_ptr<bench::StallMeter> stalls;
    double before = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();

    Veltrano root;
    bench::showWindow(root, 1280);
    auto* page = new MeetgegevensPage(inspection);
    bench::timeUntilLoaded(root, page, bench::OpenAs::Home);
    auto* add = page->findChild<QToolButton*>(QStringLiteral("AddGroupAction"));
    if (!add) {
        std::printf("the page has no add button\n");
        return 1;
    }
    QGuiApplication::clipboard()->setText(
        bench::pastedText(QStringLiteral("Eindgroep verlichting en wandcontactdozen, keuken en berging. ")));
    bench::settle();

    Figures figures;
    bool stored = false;
    // The dialog runs modally inside the click: it is driven from its own loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = root.findChild<GroupEditDialog*>();
        if (!dialog) {
            std::printf("the group dialog did not open\n");
            return;
        }
        QLineEdit* description = dialog->findChild<TextField*>(QStringLiteral("OmschrijvingField"))->lineEdit();
        description->setFocus();
        bench::settle();
        bench::resetPeak();
        figures.before = bench::statusMegabytes("VmRSS");
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
        bench::settle();
        dialog->repaint();
        figures.pasteMs = timer.elapsed();
        QObject::connect(dialog, &QDialog::accepted, [&] { stored = true; });
        figures.sinceSave.start();
        figures.stalls = std::make_unique<bench::StallMeter>();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    });
    // Until the dialog closed and the list shows the new group.
    add->click();
    if (!stored)
        std::printf("the group was not stored\n");
    root.queue()->waitForIdle();
    bench::settle();
    root.repaint();
    const qint64 saveMs = figures.sinceSave.isValid() ? figures.sinceSave.elapsed() : -1;
    const qint64 longestStallMs = figures.stalls ? figures.stalls->longest() : -1;
    const double peak = bench::peakSinceResetMegabytes();

    const std::vector<MeasurementGroup> groups = db.getMeasurementGroups(inspection);
    const qsizetype length = groups.empty() ? -1 : groups.front().omschrijving.size();
    std::printf("paste of 10.8 MB into a group's description: paste %lld ms, \"Opslaan\" to stored %lld ms "
                "(window blocked at most %lld ms), peak %.0f MB over %.0f MB before (%.0f MB more), "
                "%lld characters stored\n",
                static_cast<long long>(figures.pasteMs), static_cast<long long>(saveMs),
                static_cast<long long>(longestStallMs), peak, figures.before, peak - figures.before,
                static_cast<long long>(length));
    return 0;
}
