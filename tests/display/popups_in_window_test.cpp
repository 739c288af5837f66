/*
 * Opens four kinds of popup by key or click and measures where each one lands. The two menus come
 * from pages in the shell's own window; the two lists come from a small window that
 * openEdgeWindow() builds after hiding the shell. Both paths then meet in the same checks on
 * position and width. The control must have the keyboard, or the cell its editor, before the
 * opening key is sent, so each path tabs or clicks there first.
 */
#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/register_view.h"
#include "app/widgets/choice_field.h"
#include "tests/display/display_shell.h"
#include "tests/support/real_display_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>

#include "tests/runner/test_main.h"
#include <memory>

namespace popups_in_window_test_unit {

using namespace dovalek;

namespace {

enum class Popup { TileMenu, RegisterRowMenu, ChoiceFieldList, TableCellList };

// A window of the program's looks with one control at its right edge.
struct EdgeWindow {
    // The model outlives the view in the window.
    std::unique_ptr<EditableTableModel> model;
    // Members are destroyed in reverse order of declaration, so the window, with the view that is
    // its child, goes before the model above.
    QWidget window;
    ChoiceField* field = nullptr;
    EditableTableView* table = nullptr;
};

} // namespace

// Every menu and drop-down list opens inside the window, whatever the window
// manager does with it: a menu of a control at the window's right edge
// stands left of its usual place with every entry whole, and a list spans
// the whole field it belongs to (its outline, not only the box inside).
class PopupsInWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;
    std::unique_ptr<EdgeWindow> edge_;

    // Tab from the window's start until `target` has the keyboard.
    static bool tabTo(QWidget* target)
    {
        // Focus is checked before each press, so a target that already has it gets no Tab. The
        // limit of 40 ends the loop when the target can't be reached, and the result then fails
        // the caller's QVERIFY.
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != target; ++tabs)
            test::xinput::key(QStringLiteral("Tab"));
        return QApplication::focusWidget() == target;
    }

    // The window with a choice field or a table at its right edge.
    QWidget* openEdgeWindow(Popup which)
    {
        f_->root->hide();
        edge_ = std::make_unique<EdgeWindow>();
        edge_->window.resize(600, 420);
        auto* row = new QHBoxLayout(&edge_->window);
        row->setContentsMargins(8, 8, 8, 8);
        // The stretch takes the spare width and pushes the control to the right. In a window 600
        // wide with margins of 8, a field fixed at 200 runs from x = 392 to 591.
        row->addStretch(1);
        if (which == Popup::ChoiceFieldList) {
            edge_->field = new ChoiceField(QStringLiteral("Aardingsstelsel"), &edge_->window);
            edge_->field->setItems({QStringLiteral("TN-S"), QStringLiteral("TN-C-S"), QStringLiteral("TT"),
                                    QStringLiteral("IT (geïsoleerd, met isolatiebewaking)")});
            edge_->field->setFixedWidth(200);
            row->addWidget(edge_->field, 0, Qt::AlignTop);
        } else {
            std::vector<TableColumn> columns{
                TableColumn::of(
                    QStringLiteral("name"), [] { return QStringLiteral("Naam"); }, TableColumn::Kind::Text, 80),
                TableColumn::of(
                    QStringLiteral("material"), [] { return QStringLiteral("Type"); }, TableColumn::Kind::Choice, 90),
            };
            columns[1].options = [](int) {
                return QStringList{QStringLiteral("Cu"), QStringLiteral("Al"),
                                   QStringLiteral("Koper, vertind en gevlochten")};
            };
            edge_->model = std::make_unique<EditableTableModel>(columns);
            // One row is enough: the test clicks row 0, column 1, the choice column, which starts
            // as "Cu".
            edge_->model->setRows({{1, {QStringLiteral("S1"), QStringLiteral("Cu")}}});
            edge_->table = new EditableTableView(edge_->model.get(), &edge_->window);
            // Low in the window: its list has no room below the cell.
            edge_->table->setFixedSize(190, 90);
            row->addWidget(edge_->table, 0, Qt::AlignBottom);
        }
        // QVERIFY returns without a value, so it can't be used in a function that returns a
        // pointer. Null carries the failure to the caller, which checks it.
        return test::showOnDisplay(&edge_->window) ? &edge_->window : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup()
    {
        // After the menu rows edge_ is null and reset() does nothing. Qt Test calls cleanup()
        // after a failed check too, so an edge window left open by a failure still goes here.
        edge_.reset();
        f_.reset();
    }

    void everyPopupOpensInsideTheWindow_data()
    {
        QTest::addColumn<int>("popup");
        QTest::newRow("tile menu at the right edge") << int(Popup::TileMenu);
        QTest::newRow("register row menu") << int(Popup::RegisterRowMenu);
        QTest::newRow("choice field list") << int(Popup::ChoiceFieldList);
        QTest::newRow("table cell list") << int(Popup::TableCellList);
    }
    void everyPopupOpensInsideTheWindow()
    {
        QFETCH(int, popup);
        const Popup which = Popup(popup);
        QWidget* window = nullptr;
        // Set on the two list paths alone. A menu has no field to span, and the width check at the
        // end reads this only when the popup is not a QMenu.
        QWidget* field = nullptr;
        if (which == Popup::TileMenu || which == Popup::RegisterRowMenu) {
            f_->root->resize(600, 560);
            RegisterView* list = nullptr;
            if (which == Popup::TileMenu) {
                list = f_->open(new HomePage)->list();
            } else {
                Tekening drawing;
                drawing.inspectionId = insp_;
                drawing.naam = QStringLiteral("Begane grond");
                drawing.bestandPad = QStringLiteral("begane_grond.pdf");
                drawing.bestandType = QStringLiteral("pdf");
                // The drawing is stored before its page is made, so that the register has a row
                // whose menu the key can open.
                DatabaseService::instance().insertTekening(drawing);
                list = f_->open(new TekeningenListPage(insp_))->list();
            }
            test::settle(*f_);
            QTRY_VERIFY(list->listView()->model()->rowCount() > 0);
            QVERIFY(test::waitForKeys(f_->root.get()));
            QVERIFY(tabTo(list->listView()));
            test::xinput::key(QStringLiteral("Menu"));
            window = f_->root.get();
        } else {
            window = openEdgeWindow(which);
            QVERIFY(window);
            if (which == Popup::ChoiceFieldList) {
                field = edge_->field;
                QVERIFY(tabTo(edge_->field->comboBox()));
                test::xinput::key(QStringLiteral("alt+Down"));
            } else {
                QTableView* table = edge_->table;
                const QModelIndex cell = table->model()->index(0, 1);
                const QRect at = table->visualRect(cell);
                test::xinput::click(table->viewport()->mapToGlobal(at.center()));
                QComboBox* combo = nullptr;
                // The combo box is looked up afresh on each retry: the click travels through the X
                // server, so the cell's editor may not exist on the first tries.
                QTRY_VERIFY((combo = table->viewport()->findChild<QComboBox*>()) && combo->isVisible());
                field = combo;
                // The click may have opened the list already. Alt+Down is sent only while no popup
                // is up, because an open list would take the key itself.
                if (!QApplication::activePopupWidget())
                    test::xinput::key(QStringLiteral("alt+Down"));
            }
        }
        QWidget* shown = test::waitForPopup();
        QVERIFY(shown);
        // Where the window manager put it, as the server shows it.
        test::xinput::sync();
        // Both are top-level windows, so both rectangles are in screen coordinates without their
        // frames. contains() counts the edges in: a window at x = 100 and 600 wide ends at 699, so
        // a popup 180 wide fits at x = 520 and fails at 521.
        const QRect inWindow = window->geometry();
        const QRect placed = shown->geometry();
        QVERIFY2(inWindow.contains(placed), qPrintable(QStringLiteral("popup at %1,%2 %3×%4, window at %5,%6 %7×%8")
                                                           .arg(placed.x())
                                                           .arg(placed.y())
                                                           .arg(placed.width())
                                                           .arg(placed.height())
                                                           .arg(inWindow.x())
                                                           .arg(inWindow.y())
                                                           .arg(inWindow.width())
                                                           .arg(inWindow.height())));
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            // Every entry whole: the menu has the width its entries ask for.
            QVERIFY(menu->width() >= menu->sizeHint().width());
        } else {
            // It spans its whole field, from edge to edge.
            const QRect box(field->mapToGlobal(QPoint(0, 0)), field->size());
            // The popup may be wider than the field but not narrower on either side. right() is
            // left + width - 1, so a field 200 wide at x = 392 needs a list that starts at 392 or
            // before and ends at 591 or after.
            QVERIFY2(placed.left() <= box.left() && placed.right() >= box.right(),
                     qPrintable(QStringLiteral("list from %1 to %2, field from %3 to %4")
                                    .arg(placed.left())
                                    .arg(placed.right())
                                    .arg(box.left())
                                    .arg(box.right())));
        }
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(PopupsInWindowTest)

} // namespace popups_in_window_test_unit
#include "popups_in_window_test.moc"
