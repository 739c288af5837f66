/*
 * Drives a RecordListView with mouse clicks to check how child rows, notes and expandable tiles
 * show, open and close. The tests load a small tree into the view's model, click rows, and compare
 * the ids the proxy then shows with an expected list. Signal spies tell the two results of a click
 * apart: opened for a record, expandedChanged for a tile.
 */
#include "app/ui/card_row_delegate.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemModelTester>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace register_rows_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

RegisterItem row(std::int64_t id, std::optional<std::int64_t> parent = {}, bool expandable = false, bool note = false)
{
    RegisterItem it;
    it.id = id;
    it.title = QStringLiteral("Rij %1").arg(id);
    it.parentId = parent;
    it.expandable = expandable;
    it.note = note;
    it.buttons.push_back({QStringLiteral("delete"), IconKind::Delete, Qt::red, QString(), {}});
    return it;
}

// Two tiles: 1 with the children 2 and 3, 4 with a note 5; then a plain row 6
// with an always visible child 7.
std::vector<RegisterItem> tree(bool tiles)
{
    // A child follows its parent and names it by id. The flag makes only 1 and 4 expandable; 6
    // never is, which keeps 7 visible in both trees.
    return {row(1, {}, tiles), row(2, 1), row(3, 1), row(4, {}, tiles), row(5, 4, false, true), row(6), row(7, 6)};
}

} // namespace

// The child rows, notes and expandable tiles of the record list.
class RegisterRowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordListView> list_;

    Ids shown() const
    {
        Ids ids;
        for (int r = 0; r < list_->proxy()->rowCount(); ++r)
            ids.push_back(list_->proxy()->idAt(r));
        return ids;
    }
    // Looks the row up afresh for each click, since an opened tile shifts the rows below it. A
    // failing QVERIFY leaves only this helper, so the test goes on after it.
    void click(std::int64_t id)
    {
        const int row = [&] {
            for (int r = 0; r < list_->proxy()->rowCount(); ++r)
                if (list_->proxy()->idAt(r) == id)
                    return r;
            return -1;
        }();
        QVERIFY(row >= 0);
        const QRect rect = list_->listView()->visualRect(list_->proxy()->index(row, 0));
        QTest::mouseClick(list_->listView()->viewport(), Qt::LeftButton, {},
                          rect.center() - QPoint(rect.width() / 4, 0));
    }

private Q_SLOTS:
    void init()
    {
        list_ = std::make_unique<RecordListView>();
        list_->resize(600, 700);
        list_->show();
        // Row rectangles and clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    }
    void cleanup() { list_.reset(); }

    void tilesOpenAndCloseTheirChildrenKeptAcrossReloads()
    {
        QAbstractItemModelTester tester(list_->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        list_->model()->setItems(tree(true));
        // Closed tiles hide 2, 3 and 5.
        QCOMPARE(shown(), (Ids{1, 4, 6, 7}));

        QSignalSpy opened(list_.get(), &RegisterView::opened);
        QSignalSpy expanded(list_.get(), &RecordListView::expandedChanged);
        click(1);
        QCOMPARE(expanded.count(), 1);
        QCOMPARE(expanded.at(0).at(1).toBool(), true);
        QCOMPARE(shown(), (Ids{1, 2, 3, 4, 6, 7}));
        QVERIFY(list_->isExpanded(1));

        // A reload replaces every item; tile 1 stays open.
        list_->model()->setItems(tree(true));
        QCOMPARE(shown(), (Ids{1, 2, 3, 4, 6, 7}));

        click(4);
        QCOMPARE(shown(), (Ids{1, 2, 3, 4, 5, 6, 7}));
        // A note opens nothing; a child row opens as any row does.
        click(5);
        // Neither the tiles opened so far nor the note may count as an opened record.
        QCOMPARE(opened.count(), 0);
        click(2);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<std::int64_t>(), std::int64_t(2));

        click(1);
        QCOMPARE(shown(), (Ids{1, 4, 5, 6, 7}));
        // Opening 1, opening 4 and closing 1; the reload reported nothing.
        QCOMPARE(expanded.count(), 3);
        QCOMPARE(opened.count(), 1);
    }

    void rowsThatAreNoTilesShowTheirChildrenAndOpen()
    {
        list_->model()->setItems(tree(false));
        QCOMPARE(shown(), (Ids{1, 2, 3, 4, 5, 6, 7}));
        QSignalSpy opened(list_.get(), &RegisterView::opened);
        QSignalSpy expanded(list_.get(), &RecordListView::expandedChanged);
        click(1);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(expanded.count(), 0);
    }

    void aChildRowsButtonsStayWhereTheParentsAre()
    {
        list_->model()->setItems(tree(false));
        auto* delegate = list_->rowDelegate();
        // Without tiles no row is hidden, so proxy rows 0 and 1 are model rows 0 and 1, and the
        // same numbers serve both below.
        const QRect parentRect = list_->listView()->visualRect(list_->proxy()->index(0, 0));
        const QRect childRect = list_->listView()->visualRect(list_->proxy()->index(1, 0));
        const QRect a = delegate->buttonRect(parentRect, list_->model()->item(0), QStringLiteral("delete"));
        const QRect b = delegate->buttonRect(childRect, list_->model()->item(1), QStringLiteral("delete"));
        // Two empty rectangles would share a left edge as well and prove nothing.
        QVERIFY(!a.isEmpty());
        QCOMPARE(b.left(), a.left());
        QSignalSpy clicked(list_.get(), &RecordListView::buttonClicked);
        QTest::mouseClick(list_->listView()->viewport(), Qt::LeftButton, {}, b.center());
        QCOMPARE(clicked.count(), 1);
        // The click names the child itself, not its parent 1.
        QCOMPARE(clicked.at(0).at(0).value<std::int64_t>(), std::int64_t(2));
    }
};

DOVALEK_TEST_MAIN(RegisterRowsTest)

} // namespace register_rows_test_unit
#include "register_rows_test.moc"
