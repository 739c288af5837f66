// A paste of 10.8 MB into a cell of the measurement grid, in the switchboard
// editor of a real window: the peak resident memory from the keystroke until
// the switchboard is stored and its page is gone, over what the process held
// before (the paste on the clipboard included), and the length stored.
#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/forms/record_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/veltrano.h"
#include "app/widgets/section_card.h"
#include "bench/reports/peak_memory.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace dovalek;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = db.createInspection();
    Switchboard board;
    board.inspectionId = inspection;
    board.name = QStringLiteral("OV-1");
    const std::int64_t boardId = db.insertSwitchboard(board);

    Veltrano root;
    root.setHomePage(new Page);
    bench::showWindow(root, 1280);
    RecordPage* page = SwitchboardDetailView::makePage(boardId, inspection);
    root.navigator()->push(page);
    auto* view = page->editorAs<SwitchboardDetailView>();
    if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 60000)) {
        std::printf("the editor did not load\n");
        return 1;
    }
    view->findChild<SectionCard*>(QStringLiteral("ElectricalMeasurementsCard"))->setExpanded(true);
    bench::settle();
    auto* grid = view->findChild<EditableTableView*>(QStringLiteral("ElectricalGrid"));
    if (!grid) {
        std::printf("the grid is not shown\n");
        return 1;
    }
    // Zcir between L1 and N: the row of the Zcir unit, after the heading and the unit.
    auto* cell = qobject_cast<QLineEdit*>(grid->openEditor(1, 2 + 3));
    if (!cell) {
        std::printf("the cell has no editor\n");
        return 1;
    }
    QGuiApplication::clipboard()->setText(bench::pastedText(QStringLiteral("0,35\t231\t>500\t1,2\n")));
    bench::settle();
    bench::resetPeak();
    const double before = bench::statusMegabytes("VmRSS");

    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    bench::settle();
    root.repaint();
    root.navigator()->pop();
    root.queue()->waitForIdle();
    bench::settle();
    const qint64 ms = timer.elapsed();
    const double peak = bench::peakSinceResetMegabytes();

    const std::optional<Switchboard> stored = db.getSwitchboard(boardId);
    const qsizetype length = stored ? stored->electricalMeasurements.value(QStringLiteral("zcir_l1_n")).size() : -1;
    std::printf("paste of 10.8 MB into a grid cell: peak %.0f MB over %.0f MB before (%.0f MB more), %lld ms, "
                "%lld characters stored\n",
                peak, before, peak - before, static_cast<long long>(ms), static_cast<long long>(length));
    return 0;
}
