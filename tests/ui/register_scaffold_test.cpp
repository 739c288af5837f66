/*
 * Checks the register's page scaffold in a real window: when the layout shows one or two panes,
 * how often a leaving editor saves, and what drags, presses and button clicks in the list report.
 * init() builds a fresh window for each test, with a MasterDetailLayout that holds a list of five
 * records and a factory for editors. The factory notes the key of each editor and gives it a
 * counter of its own, so a test can tell which one saved. Tests resize the window to switch
 * between the narrow and the wide form.
 */
#include "app/ui/card_row_delegate.h"
#include "app/ui/detail_view.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/veltrano.h"

#include "tests/runner/test_main.h"
#include <QApplication>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <deque>

namespace register_scaffold_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// An editor that counts its last saves, in all and of its own (its count
// outlives it, so a late second save would still show).
class CountingEditor : public DetailView {
public:
    // Both counters are borrowed and have to outlive the editor.
    CountingEditor(int* finishes, int* own)
        : finishes_(finishes)
        , own_(own)
    {
    }

protected:
    // The hook for the last save; it counts the call instead of writing anything.
    void finishing() override
    {
        ++*finishes_;
        ++*own_;
    }

private:
    int* finishes_;
    int* own_;
};

void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        // Sent by hand with the left button marked as held, so the list sees a drag and not a
        // plain hover. The four steps cover equal parts, the last ending exactly on the target.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

std::vector<RegisterItem> items(int count)
{
    std::vector<RegisterItem> out;
    for (int i = 0; i < count; ++i) {
        RegisterItem it;
        // The id is the row plus ten: row 2 holds record 12, which the expected lists below rely
        // on.
        it.id = 10 + i;
        it.title = QStringLiteral("Rij %1").arg(i);
        it.buttons.push_back({QStringLiteral("delete"), IconKind::Delete, Qt::red, QStringLiteral("Verwijderen"), {}});
        out.push_back(it);
    }
    return out;
}

} // namespace

// The register scaffold: the two-pane layout, the editors' last saves, drags
// and long presses of the record list.
class RegisterScaffoldTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Veltrano> root_;
    // Borrowed: cleanup() deletes only root_, and init() sets these anew.
    MasterDetailLayout* layout_ = nullptr;
    RecordListView* list_ = nullptr;
    int finishes_ = 0;
    int built_ = 0;
    // Per editor, in the order they were built: its key and its last saves.
    QStringList builtKeys_;
    // A deque, because editors keep pointers to their counter: adding at the end of a deque leaves
    // existing elements where they are, while a vector could move them.
    std::deque<int> finishesOf_;

    QWidget* viewport() const { return list_->listView()->viewport(); }
    QRect rowRect(int row) const { return list_->listView()->visualRect(list_->proxy()->index(row, 0)); }
    // Waits until the layout has followed the window, as the checks after it depend on the new
    // width.
    void setWidth(int width)
    {
        root_->resize(width, 700);
        QTRY_COMPARE(layout_->width(), width);
    }

private Q_SLOTS:
    void init()
    {
        finishes_ = 0;
        built_ = 0;
        builtKeys_.clear();
        // No editor may be alive here, or it would write into a counter that is gone.
        finishesOf_.clear();
        root_ = std::make_unique<Veltrano>();
        auto* page = new Page;
        layout_ = new MasterDetailLayout;
        list_ = new RecordListView;
        layout_->setList(list_);
        layout_->setEditorFactory([this](const QString& key) -> DetailView* {
            ++built_;
            builtKeys_ << key;
            finishesOf_.push_back(0);
            return new CountingEditor(&finishes_, &finishesOf_.back());
        });
        page->setBody(layout_);
        root_->setHomePage(page);
        list_->model()->setItems(items(5));
        root_->resize(1000, 700);
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
    }
    void cleanup()
    {
        root_.reset();
        // Runs deletions still waiting from deleteLater(), so no old editor lives on into the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One pixel on each side of the switch: at 799 the list fills the width, at 800 it gets its
    // fixed width beside the pane.
    void twoPanesFromEightHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799") << 799 << false;
        QTest::newRow("800") << 800 << true;
    }
    void twoPanesFromEightHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        setWidth(width);
        QCOMPARE(layout_->isWide(), wide);
        auto* pane = layout_->findChild<QWidget*>(QStringLiteral("MasterDetailPane"));
        auto* divider = layout_->findChild<QWidget*>(QStringLiteral("MasterDetailDivider"));
        // The pane exists in the narrow form too and is only hidden.
        QVERIFY(pane && divider);
        QCOMPARE(pane->isVisible(), wide);
        if (wide) {
            QCOMPARE(list_->width(), MasterDetailLayout::listWidth);
            QCOMPARE(divider->width(), 1);
            QCOMPARE(pane->layout()->contentsMargins().left(), MasterDetailLayout::paneMargin);
        } else {
            QTRY_COMPARE(list_->width(), width);
        }
    }

    // The editor of "11" goes three ways. Each time it makes its last save
    // exactly once and is deleted; the key stays only when the window narrows,
    // and widening then builds a fresh editor for it.
    void aLeavingEditorIsFinishedOnce_data()
    {
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("keyAfter"); // empty: no key
        QTest::addColumn<QStringList>("builtAfterWidening");
        QTest::newRow("another key") << "show 12"
                                     << "12" << QStringList{"11", "12"};
        QTest::newRow("key cleared") << "clear"
                                     << "" << QStringList{"11"};
        // Narrowing keeps key 11, so a second editor built for it appears in the list.
        QTest::newRow("narrowed") << "narrow"
                                  << "11" << QStringList{"11", "11"};
    }
    void aLeavingEditorIsFinishedOnce()
    {
        QFETCH(QString, departure);
        QFETCH(QString, keyAfter);
        QFETCH(QStringList, builtAfterWidening);
        setWidth(1000);
        layout_->showKey(QStringLiteral("11"));
        QCOMPARE(builtKeys_, QStringList{"11"});
        // A QPointer turns null when the editor is deleted, which is how the deletion is seen
        // below.
        QPointer<DetailView> first = layout_->editor();
        QVERIFY(first);
        QTRY_VERIFY(first->isVisible());
        // Beside the list: right of its column, sharing its height.
        const QRect listRect(list_->mapTo(layout_, QPoint()), list_->size());
        const QRect editorRect(first->mapTo(layout_, QPoint()), first->size());
        QVERIFY(editorRect.left() > listRect.right());
        QVERIFY(editorRect.top() < listRect.bottom() && listRect.top() < editorRect.bottom());
        QVERIFY(list_->isVisible());

        QSignalSpy keyChanged(layout_, &MasterDetailLayout::keyChanged);
        if (departure == QLatin1String("show 12"))
            layout_->showKey(QStringLiteral("12"));
        else if (departure == QLatin1String("clear"))
            layout_->clearKey();
        else
            setWidth(600);
        // Checked at once, without waiting: the last save may not depend on the later deletion.
        QCOMPARE(finishesOf_[0], 1);
        QVERIFY(layout_->editor() != first);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(finishesOf_[0], 1); // deleting it saves nothing more
        const std::optional<QString> key = keyAfter.isEmpty() ? std::nullopt : std::optional<QString>(keyAfter);
        QCOMPARE(layout_->key(), key);
        // Narrowing keeps the key, so it must not report a change.
        QCOMPARE(keyChanged.count(), departure == QLatin1String("narrow") ? 0 : 1);

        // Only the narrowed case changes width here; the other two are still at 1000.
        setWidth(1000);
        QCOMPARE(builtKeys_, builtAfterWidening);
        auto* hint = layout_->findChild<QWidget*>(QStringLiteral("MasterDetailHint"));
        QVERIFY(hint);
        if (key) {
            QVERIFY(layout_->editor());
            QTRY_VERIFY(layout_->editor()->isVisible());
            QVERIFY(!hint->isVisible());
        } else {
            QVERIFY(!layout_->editor());
            QVERIFY(hint->isVisible());
        }
        // Only the editor that went has saved; the one shown now has not.
        QCOMPARE(finishes_, 1);
    }

    // Showing the key already shown keeps its editor. The page leaving makes
    // the last save but keeps editor and key; clearing afterwards saves nothing more.
    void theSameKeyKeepsItsEditorAndALeftPageSavesOnce()
    {
        setWidth(1000);
        layout_->showKey(QStringLiteral("11"));
        DetailView* editor = layout_->editor();
        layout_->showKey(QStringLiteral("11"));
        QCOMPARE(built_, 1);
        QCOMPARE(layout_->editor(), editor);
        QCOMPARE(finishes_, 0);

        layout_->finishEditor(); // the page leaves
        QCOMPARE(finishes_, 1);
        QCOMPARE(layout_->editor(), editor);
        QCOMPARE(layout_->key(), std::optional<QString>(QStringLiteral("11")));
        layout_->clearKey(); // the same editor goes: no second last save
        QCOMPARE(finishes_, 1);
        QVERIFY(!layout_->editor());
        auto* hint = layout_->findChild<QWidget*>(QStringLiteral("MasterDetailHint"));
        QVERIFY(hint && hint->isVisible());
    }

    void dragsLandWhereTheGapIs_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("onto");
        QTest::addColumn<bool>("byHandle");
        QTest::addColumn<Ids>("expected");
        // -1 means that nothing moved and no rowMoved was sent.
        QTest::addColumn<int>("landed");
        // Onto row 3 from above is the gap after it (slot 4): it lands at 3.
        QTest::newRow("1 to 4 lands at 3") << 1 << 3 << true << Ids{10, 12, 13, 11, 14} << 3;
        // Moving up, the row taken out lay below the gap, so the slot and the landing row are the
        // same.
        QTest::newRow("3 to 1 lands at 1") << 3 << 1 << true << Ids{10, 13, 11, 12, 14} << 1;
        QTest::newRow("body drag does nothing") << 1 << 3 << false << Ids{10, 11, 12, 13, 14} << -1;
    }
    void dragsLandWhereTheGapIs()
    {
        QFETCH(int, from);
        QFETCH(int, onto);
        QFETCH(bool, byHandle);
        QFETCH(Ids, expected);
        QFETCH(int, landed);
        setWidth(600);
        list_->setReorderable(true);
        QSignalSpy moved(list_, &RegisterView::rowMoved);
        const QRect source = rowRect(from);
        // Without the handle the press is on the middle of the row, which must not start a move
        // even though reordering is on.
        const QPoint start = byHandle ? list_->delegate()->handleRect(source).center() : source.center();
        drag(viewport(), start, QPoint(start.x(), rowRect(onto).center().y()));
        QCOMPARE(list_->model()->ids(), expected);
        QCOMPARE(moved.count(), landed < 0 ? 0 : 1);
        if (landed >= 0) {
            QCOMPARE(moved.first().at(0).toInt(), from);
            QCOMPARE(moved.first().at(1).toInt(), landed);
        }
    }

    // A slot is a gap between rows: slot 0 is above the first row, slot 5 below the last of five.
    // Taking the row out first shifts the gaps below it up by one, so from 1 into slot 4 lands at
    // 3, while from 3 into slot 1 stays 1.
    void landingRowTakesTheRemovedRowIntoAccount_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("row");
        QTest::newRow("down") << 1 << 4 << 3;
        QTest::newRow("up") << 3 << 1 << 1;
        // Both gaps next to a row leave it in place: slots 2 and 3 give row 2 back.
        QTest::newRow("own gap above") << 2 << 2 << 2;
        QTest::newRow("own gap below") << 2 << 3 << 2;
        QTest::newRow("to the end") << 0 << 5 << 4;
    }
    void landingRowTakesTheRemovedRowIntoAccount()
    {
        QFETCH(int, from);
        QFETCH(int, slot);
        QFETCH(int, row);
        QCOMPARE(RegisterView::landingRow(from, slot), row);
    }

    void longPressAndRightClickSelect()
    {
        setWidth(600);
        QSignalSpy longPressed(list_, &RegisterView::longPressed);
        QSignalSpy opened(list_, &RegisterView::opened);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, rowRect(2).center());
        // The button stays down until the signal comes; two seconds is the limit, not the expected
        // time.
        QTRY_COMPARE_WITH_TIMEOUT(longPressed.count(), 1, 2000);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, rowRect(2).center());
        QCOMPARE(longPressed.first().at(0).toLongLong(), 12);
        QCOMPARE(opened.count(), 0); // the release after a long press opens nothing

        // A right click reports through the same signal, with the id of its row.
        QTest::mouseClick(viewport(), Qt::RightButton, {}, rowRect(4).center());
        QCOMPARE(longPressed.count(), 2);
        QCOMPARE(longPressed.last().at(0).toLongLong(), 14);

        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowRect(1).center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(longPressed.count(), 2);
    }

    void rowButtonsAnswerByKeyAndOpenNothing()
    {
        setWidth(600);
        QSignalSpy clicked(list_, &RecordListView::buttonClicked);
        QSignalSpy opened(list_, &RegisterView::opened);
        const RegisterItem item = list_->model()->item(2);
        // Nothing is filtered or sorted, so row 2 of the list is also item 2 of the model.
        const QRect button = list_->rowDelegate()->buttonRect(rowRect(2), item, QStringLiteral("delete"));
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(clicked.count(), 1);
        // The click answers with record id and button key; the record under the button stays
        // closed.
        QCOMPARE(clicked.first().at(0).toLongLong(), 12);
        QCOMPARE(clicked.first().at(1).toString(), QStringLiteral("delete"));
        QCOMPARE(opened.count(), 0);
    }
};

DOVALEK_TEST_MAIN(RegisterScaffoldTest)

} // namespace register_scaffold_test_unit
#include "register_scaffold_test.moc"
