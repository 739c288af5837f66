/*
 * Drives the switchboard register through its page, with real mouse and key events, and compares
 * what the list shows with what the database holds. Each test gets a new fixture and inspection
 * from init(), stores its boards before openPage() loads them, acts, and calls settle() so that
 * queued database work is done before it compares. The window width decides where an editor
 * appears: in a pane beside the list, or as a page pushed on the navigator. The test of the row
 * texts needs no page and builds its items directly.
 */
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboard_items.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>

namespace switchboards_register_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// The rectangle is in viewport coordinates, the same ones drag() uses for its events, so points
// taken from it need no conversion.
QRect rowRect(RegisterView* view, int row)
{
    QAbstractItemModel* model = view->listView()->model();
    return view->listView()->visualRect(model->index(row, 0));
}

// Moves with the left button held, in steps, the way a hand does.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Four moves, the last one exactly on the target: from y 20 to y 100 they fall at 40, 60, 80
    // and 100. A single jump would not show the view any position in between.
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        // A move is not caused by a button, hence NoButton, while the left one is reported as
        // held; without that it would be plain hovering and no drag.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

class SwitchboardsRegisterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Sets only the inspection, name and order, and returns the new id. Boards inserted without an
    // order all get 0, so tests that depend on the order pass it.
    std::int64_t insert(const QString& name, std::int64_t sortOrder = 0)
    {
        Switchboard s;
        s.inspectionId = insp_;
        s.name = name;
        s.sortOrder = sortOrder;
        return db().insertSwitchboard(s);
    }
    SwitchboardsListPage* openPage(int width)
    {
        // The window takes its size before the page is made, so the page starts out in the layout
        // the test asks for.
        f_->root->resize(width, 720);
        // The platform reports the new size through the event loop.
        (void)QTest::qWaitFor([&] { return f_->root->width() == width; }, 5000);
        auto* page = f_->open(new SwitchboardsListPage(insp_));
        // Waits until the layout agrees with the width, for instance not wide at 799. A timeout
        // only warns; the checks of the calling test then decide.
        if (!QTest::qWaitFor([&] { return page->layoutView()->isWide() == (width >= MasterDetailLayout::wideWidth); },
                             5000))
            qWarning("the register did not take the window's width");
        return page;
    }
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Dereferences the result directly, so the id must belong to a stored board.
    std::int64_t storedOrder(std::int64_t id) { return db().getSwitchboard(id)->sortOrder; }

private Q_SLOTS:
    void init()
    {
        // The fixture comes before the inspection, which is created in the database.
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    void itemsShowNameOrNumberLocationAndMark()
    {
        // Without a name the title falls back to the id, and the empty middle part of the location
        // leaves no double space: "Hal" and "Kast 3" give "Hal Kast 3".
        Switchboard s;
        s.id = 12;
        s.location = QStringLiteral("Hal");
        s.locationB = QStringLiteral("Kast 3");
        const RegisterItem nl = SwitchboardItems::item(s, AppLocalizations(QStringLiteral("nl")));
        QCOMPARE(nl.title, QStringLiteral("Verdeler #12"));
        QCOMPARE(nl.subtitle, QStringLiteral("Hal Kast 3"));
        QVERIFY(nl.marks.empty());
        QCOMPARE(nl.buttons.size(), std::size_t(1));
        QCOMPARE(nl.buttons[0].key, SwitchboardItems::deleteKey);
        QCOMPARE(SwitchboardItems::item(s, AppLocalizations(QStringLiteral("en"))).title,
                 QStringLiteral("Switchboard #12"));
        // The same board with a name and a mark: the name now replaces the number, and the mark
        // adds one entry whose tooltip is expected in Dutch even with the English texts.
        s.name = QStringLiteral("HVK");
        s.isGemarkeerd = true;
        const RegisterItem marked = SwitchboardItems::item(s, AppLocalizations(QStringLiteral("en")));
        QCOMPARE(marked.title, QStringLiteral("HVK"));
        QCOMPARE(marked.marks.size(), std::size_t(1));
        QCOMPARE(marked.marks[0].toolTip, QStringLiteral("Overgenomen als duplicaat"));
    }

    void handleDragsStoreTheNewOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("byHandle");
        QTest::addColumn<Ids>("expected"); // positions of A, B, C (0, 1, 2) in the new order
        // Dragging A below C leaves B, C, A, which are the old positions 1, 2 and 0.
        QTest::newRow("first below the last") << 0 << 2 << true << Ids{1, 2, 0};
        QTest::newRow("last to the top") << 2 << 0 << true << Ids{2, 0, 1};
        QTest::newRow("a press on the body does not drag") << 0 << 2 << false << Ids{0, 1, 2};
    }
    void handleDragsStoreTheNewOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, byHandle);
        QFETCH(Ids, expected);
        // The braces evaluate from left to right, so A, B and C are inserted in that order and the
        // index into boards equals the starting row.
        const Ids boards = {insert(QStringLiteral("A"), 0), insert(QStringLiteral("B"), 1),
                            insert(QStringLiteral("C"), 2)};
        auto* page = openPage(1280);
        // The tester is attached before the drag, so the signals the model sends while rows move
        // are checked for consistency as well.
        QAbstractItemModelTester tester(page->list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        RegisterView* view = page->list();
        const QRect source = rowRect(view, from);
        // Only the starting point differs between the cases: the centre of the handle, or the
        // centre of the whole row, from which nothing may move.
        const QPoint start = byHandle ? view->delegate()->handleRect(source).center() : source.center();
        const QRect target = rowRect(view, to);
        // The drop lands four pixels inside the far edge of the target row, at its bottom when
        // dragging down and its top when dragging up. For a row from y 120 to 179 that is 175 or
        // 124, well past the middle in the direction of the drag.
        const QPoint end = to > from ? QPoint(target.center().x(), target.bottom() - 4)
                                     : QPoint(target.center().x(), target.top() + 4);
        drag(view->listView()->viewport(), start, end);
        settle();
        Ids order;
        // Turns the expected positions into ids: {1, 2, 0} becomes the ids of B, C and A.
        for (const std::int64_t index : expected)
            order.push_back(boards[std::size_t(index)]);
        QCOMPARE(view->model()->ids(), order);
        // The new order must agree in the list model, in the database and in the page's own
        // boards. The stored numbers are compared with the positions 0, 1, 2, so boards that only
        // shifted along must be renumbered too.
        for (std::size_t position = 0; position < order.size(); ++position)
            QCOMPARE(storedOrder(order[position]), std::int64_t(position));
        std::vector<std::int64_t> shown;
        for (const Switchboard& b : page->switchboards())
            shown.push_back(*b.id);
        QCOMPARE(shown, order);
    }

    void createFollowsTheWidthAtThePress_data()
    {
        QTest::addColumn<int>("width");
        // The two widths lie on either side of the limit, one pixel apart.
        QTest::newRow("wide at 800") << 800;
        QTest::newRow("narrow at 799") << 799;
    }
    void createFollowsTheWidthAtThePress()
    {
        QFETCH(int, width);
        insert(QStringLiteral("Bestaand"));
        auto* page = openPage(width);
        const bool wide = width >= MasterDetailLayout::wideWidth;
        QCOMPARE(page->layoutView()->isWide(), wide);
        page->createSwitchboard();
        settle();
        const std::vector<Switchboard> stored = db().getSwitchboards(insp_);
        QCOMPARE(stored.size(), std::size_t(2));
        // The list holds one older board, so the created one is expected last.
        const std::int64_t created = *stored.back().id;
        if (wide) {
            // In the wide layout nothing is pushed: the depth stays 1 and the pane edits the new
            // board.
            QCOMPARE(f_->nav()->depth(), 1);
            QCOMPARE(page->shownId(), std::optional<std::int64_t>(created));
            auto* editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
            QVERIFY(editor);
            QCOMPARE(editor->switchboardId(), created);
            QCOMPARE(page->list()->model()->rowCount(), 2);
            return;
        }
        QCOMPARE(f_->nav()->depth(), 2);
        auto* pushed = qobject_cast<RecordPage*>(f_->nav()->top());
        QVERIFY(pushed);
        QCOMPARE(pushed->editorAs<SwitchboardDetailView>()->switchboardId(), created);
        // The editor must have loaded its record before keys are sent, or loading could overwrite
        // what was typed.
        QVERIFY(QTest::qWaitFor([&] { return pushed->editorAs<SwitchboardDetailView>()->isLoaded(); }, 5000));
        settle();
        QTest::keyClicks(
            pushed->editorAs<SwitchboardDetailView>()->findChild<TextField*>(QStringLiteral("name"))->lineEdit(),
            QStringLiteral("Nieuw"));
        // The spy is in place before the pop, so a reload that starts at once is not missed. No
        // save is requested here: leaving the page has to store the typed name, and the reloaded
        // list has to show it in its second row.
        QSignalSpy loaded(page, &DataPage::loaded);
        f_->nav()->pop();
        QVERIFY(loaded.wait(5000));
        settle();
        QCOMPARE(page->list()->model()->rowCount(), 2);
        QCOMPARE(page->list()->model()->item(1).title, QStringLiteral("Nieuw"));
    }

    void narrowingAndWideningKeepsTheEditor()
    {
        const std::int64_t a = insert(QStringLiteral("A"));
        auto* page = openPage(800);
        page->openRecord(a);
        QVERIFY(page->layoutView()->editor());
        // One pixel narrower removes the pane and its editor. Widening again must bring back an
        // editor for the same board, so the page has to remember the open record in between.
        f_->root->resize(799, 720);
        QVERIFY(QTest::qWaitFor([&] { return !page->layoutView()->isWide(); }, 5000));
        QVERIFY(!page->layoutView()->editor());
        f_->root->resize(800, 720);
        QVERIFY(QTest::qWaitFor([&] { return page->layoutView()->isWide(); }, 5000));
        auto* editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        QCOMPARE(editor->switchboardId(), a);
    }

    // After deletions the count of boards would repeat a survivor's number.
    void aNewBoardLandsLastAfterDeletions()
    {
        const Ids boards = {insert(QStringLiteral("A"), 0), insert(QStringLiteral("B"), 1),
                            insert(QStringLiteral("C"), 2), insert(QStringLiteral("D"), 3)};
        // Survivors C and D keep the orders 2 and 3. A count would give the new board 2, the same
        // as C; the expected 4 is one more than the highest order left.
        db().deleteSwitchboard(boards[0]);
        db().deleteSwitchboard(boards[1]);
        auto* page = openPage(1280);
        page->createSwitchboard();
        settle();
        const std::vector<Switchboard> stored = db().getSwitchboards(insp_);
        QCOMPARE(stored.size(), std::size_t(3));
        QCOMPARE(stored.back().sortOrder, std::int64_t(4));
        QCOMPARE(stored.back().name, QString());
        QCOMPARE(page->list()->model()->ids().back(), *stored.back().id);
    }

    void deleteAsksAndClearsThePane()
    {
        const std::int64_t a = insert(QStringLiteral("A"));
        auto* page = openPage(1280);
        page->openRecord(a);
        QVERIFY(page->layoutView()->editor());
        QString asked;
        // The answer is prepared before the delete that asks the question. The first round
        // declines, and both the board and its open editor must remain.
        test::answerNextQuestion(page, false, &asked);
        page->deleteSwitchboard(a);
        settle();
        QCOMPARE(asked, QStringLiteral("Verdeler verwijderen"));
        QCOMPARE(db().getSwitchboards(insp_).size(), std::size_t(1));
        QVERIFY(page->layoutView()->editor());
        // The second round agrees: the stored board, the shown id and the list row must all be
        // gone.
        test::answerNextQuestion(page, true);
        page->deleteSwitchboard(a);
        settle();
        QVERIFY(db().getSwitchboards(insp_).empty());
        QVERIFY(!page->shownId());
        QCOMPARE(page->list()->model()->rowCount(), 0);
    }

    // The pane's saves reach the list row by row.
    void aSaveInThePaneUpdatesItsRow()
    {
        const std::int64_t a = insert(QStringLiteral("A"));
        insert(QStringLiteral("B"));
        auto* page = openPage(1280);
        page->openRecord(a);
        auto* editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        QVERIFY(QTest::qWaitFor([&] { return editor->isLoaded(); }, 5000));
        settle();
        // Created after the first load has settled, so only resets caused by the save count. Zero
        // resets means the row was changed in place, without rebuilding the list.
        QSignalSpy reset(page->list()->model(), &QAbstractItemModel::modelReset);
        // The key is added to the existing name, so "A" becomes "A2".
        QTest::keyClicks(editor->findChild<TextField*>(QStringLiteral("name"))->lineEdit(), QStringLiteral("2"));
        editor->saveAndClose();
        settle();
        QCOMPARE(reset.count(), 0);
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("A2"));
        QVERIFY(!page->shownId()); // "Opslaan" closes the pane
    }

    // A new board's row follows what is typed in the pane at once, before the
    // editor's delayed save stores it; the stored name follows that save.
    void aNewBoardsRowFollowsTheTypedNameBeforeItsSave()
    {
        auto* page = openPage(1280);
        page->createSwitchboard();
        SwitchboardDetailView* editor = nullptr;
        // The pane's editor appears some time after the create call, so each poll fetches it again
        // and also waits for its record to load.
        QVERIFY(QTest::qWaitFor(
            [&] {
                editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
                return editor && editor->isLoaded();
            },
            5000));
        settle();
        const std::int64_t id = editor->switchboardId();
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("Verdeler #%1").arg(id));
        QTest::keyClicks(editor->findChild<TextField*>(QStringLiteral("name"))->lineEdit(), QStringLiteral("HV-1"));
        // Compared straight after the keys, with no settling in between, because the row has to
        // follow the typing itself. The database must still hold the empty name at this point.
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("HV-1"));
        QCOMPARE(db().getSwitchboards(insp_).front().name, QString());
        // Polls for up to five seconds until the delayed save has stored the name; the row must
        // then still show the same title.
        QTRY_COMPARE_WITH_TIMEOUT(db().getSwitchboards(insp_).front().name, QStringLiteral("HV-1"), 5000);
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("HV-1"));
    }
};

DOVALEK_TEST_MAIN(SwitchboardsRegisterTest)

} // namespace switchboards_register_test_unit
#include "switchboards_register_test.moc"
