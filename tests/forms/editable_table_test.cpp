#include "app/forms/editable_table.h"
#include "app/l10n/app_language.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "tests/support/editable_table_driver.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <memory>

namespace editable_table_test_unit {

using namespace dovalek;

namespace {

// Four columns as the pages use them: a name, a count, a measured value, a
// material, and a delete button with the add button in its heading.
std::vector<TableColumn> sampleColumns()
{
    using Kind = TableColumn::Kind;
    std::vector<TableColumn> columns = {
        TableColumn::of(
            QStringLiteral("name"), [] { return QStringLiteral("Naam"); }, Kind::Text, 80),
        TableColumn::of(
            QStringLiteral("count"), [] { return QStringLiteral("Aantal"); }, Kind::Integer, 60),
        TableColumn::of(
            QStringLiteral("riso"), [] { return QStringLiteral("Riso\n[MΩ]"); }, Kind::Decimal, 60),
        TableColumn::of(
            QStringLiteral("material"), [] { return QStringLiteral("Type"); }, Kind::Choice, 80),
        TableColumn::of(QStringLiteral("delete"), {}, Kind::Action, 40),
    };
    columns[2].takesMeasurements();
    columns[3].options = [](int) { return QStringList{QStringLiteral("Cu"), QStringLiteral("Al")}; };
    columns[4].icon = IconKind::Delete;
    columns[4].headerIcon = IconKind::Add;
    return columns;
}

TableRow sampleRow(std::int64_t id, const QString& name)
{
    return {id, {name, QStringLiteral("2"), QStringLiteral("0,5"), QStringLiteral("Cu"), QString()}};
}

// A grid as the measurements show it: a row heading and a unit that stay in
// place, then value columns wider together than the table's place.
constexpr int kFrozenCount = 2;
constexpr int kValueColumns = 12;

std::vector<TableColumn> gridColumns()
{
    using Kind = TableColumn::Kind;
    std::vector<TableColumn> columns = {
        TableColumn::of(
            QStringLiteral("quantity"), [] { return QString(); }, Kind::Label, 96),
        TableColumn::of(
            QStringLiteral("unit"), [] { return QStringLiteral("Unit"); }, Kind::Text, 44),
    };
    for (int c = 0; c < kValueColumns; ++c)
        columns.push_back(TableColumn::of(
            QStringLiteral("v%1").arg(c), [c] { return QStringLiteral("P%1").arg(c); }, Kind::Decimal, 52));
    return columns;
}

TableRow gridRow(std::int64_t id)
{
    TableRow row{id, {QStringLiteral("Row %1").arg(id), QStringLiteral("kA")}};
    for (int c = 0; c < kValueColumns; ++c)
        row.cells << QStringLiteral("%1%1").arg(c % 10);
    return row;
}

std::vector<TableRow> gridRows(int count)
{
    std::vector<TableRow> rows;
    for (int r = 0; r < count; ++r)
        rows.push_back(gridRow(r + 1));
    return rows;
}

QTableView* frozenPart(EditableTableView* view)
{
    return view->findChild<QTableView*>(QStringLiteral("EditableTableFrozen"));
}

// Notes the longest text handed to it before its own cut, so that what the
// cell editor lets through shows.
class RecordingModel : public EditableTableModel {
public:
    using EditableTableModel::EditableTableModel;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == Qt::EditRole)
            longest = std::max(longest, value.toString().size());
        return EditableTableModel::setData(index, value, role);
    }
    qsizetype longest = 0;
};

int frozenWidth(EditableTableView* view)
{
    int width = 0;
    for (int c = 0; c < view->frozenColumns(); ++c)
        width += view->columnWidth(c);
    return width;
}

// The first column right of the frozen part that shows any of itself.
int firstScrolledColumn(EditableTableView* view)
{
    for (int c = view->frozenColumns(); c < view->tableModel()->columnCount(); ++c) {
        if (view->columnViewportPosition(c) + view->columnWidth(c) > frozenWidth(view))
            return c;
    }
    return -1;
}

// Whether the cell stands whole between the frozen part and the right edge.
bool wholeInSight(EditableTableView* view, int column)
{
    const int left = view->columnViewportPosition(column);
    return left >= frozenWidth(view) && left + view->columnWidth(column) <= view->viewport()->width();
}

// The program's look, with the theme's marks of the keyboard, for one test.
auto programLook()
{
    Theme::apply(*qApp);
    return qScopeGuard([] {
        qApp->setStyleSheet(QString());
        qApp->setPalette(qApp->style()->standardPalette());
        delete qApp->findChild<QObject*>(QStringLiteral("ThemeInputWatcher"), Qt::FindDirectChildrenOnly);
    });
}

int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour.rgb() ? 1 : 0;
    }
    return count;
}

// A field, the table, and a field: a table on a form.
struct TableForm {
    explicit TableForm(EditableTableModel* model, int frozen = 0, int width = 400)
    {
        auto* layout = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        layout->addWidget(before);
        view = new EditableTableView(model, &form);
        view->setFrozenColumns(frozen);
        layout->addWidget(view);
        after = new QLineEdit(&form);
        layout->addWidget(after);
        form.resize(width, view->height() + 120);
    }
    bool show()
    {
        form.show();
        return QTest::qWaitForWindowActive(&form);
    }
    // Where the keyboard is: the part of the table that holds it, or nullptr.
    QTableView* focusedPart() const
    {
        for (QTableView* part : {static_cast<QTableView*>(view), view->viewOfColumn(0)}) {
            QWidget* focused = QApplication::focusWidget();
            if (focused
                && (focused == part || (part->isAncestorOf(focused) && focused->parentWidget() == part->viewport())))
                return part;
        }
        return nullptr;
    }

    QWidget form;
    QLineEdit* before = nullptr;
    EditableTableView* view = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

class EditableTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        model_ = std::make_unique<EditableTableModel>(sampleColumns());
        tester_ = std::make_unique<QAbstractItemModelTester>(model_.get(),
                                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        model_->setRows({sampleRow(11, QStringLiteral("S1")), sampleRow(12, QStringLiteral("S2"))});
        view_ = std::make_unique<EditableTableView>(model_.get());
        view_->resize(400, 300);
        view_->show();
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    }
    void cleanup()
    {
        view_.reset();
        tester_.reset();
        model_.reset();
    }

    void rowsComeAndGoWithoutAReset()
    {
        QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(model_.get(), &QAbstractItemModel::rowsMoved);
        model_->appendRow(sampleRow(13, QStringLiteral("S3")));
        model_->insertRow(0, sampleRow(10, QStringLiteral("S0")));
        QCOMPARE(model_->rowCount(), 4);
        QCOMPARE(model_->idAt(0), 10);
        model_->moveRowTo(10, 3);
        model_->moveRowTo(13, 0);
        QCOMPARE((QList<std::int64_t>{model_->idAt(0), model_->idAt(1), model_->idAt(2), model_->idAt(3)}),
                 (QList<std::int64_t>{13, 11, 12, 10}));
        model_->removeRowById(11);
        model_->removeRowById(99); // not shown: nothing
        QCOMPARE(model_->rowOf(11), -1);
        QCOMPARE(model_->cell(model_->rowOf(12), 0), QStringLiteral("S2"));
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        // The table stays as tall as its rows: only the page scrolls up and down.
        QCOMPARE(view_->verticalScrollBar()->maximum(), 0);
        const QRect last = view_->visualRect(model_->index(model_->rowCount() - 1, 0));
        QVERIFY(view_->viewport()->height() >= last.bottom() + 1);
    }

    // A moved row as a view sees it: one move, after which the view's current
    // cell (held as Qt holds any index a view keeps) is on the row's new place.
    void aMovedRowIsWhereTheViewLooksForIt_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("down by one") << 0 << 1;
        QTest::newRow("down by two") << 0 << 2;
        QTest::newRow("up to the top") << 3 << 0;
    }
    void aMovedRowIsWhereTheViewLooksForIt()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        model_->appendRow(sampleRow(13, QStringLiteral("S3")));
        model_->appendRow(sampleRow(14, QStringLiteral("S4")));
        const std::int64_t id = model_->idAt(from);
        const QString name = model_->cell(from, 0);
        view_->setCurrentIndex(model_->index(from, 0));
        QSignalSpy moved(model_.get(), &QAbstractItemModel::rowsMoved);

        model_->moveRowTo(id, to);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(view_->currentIndex().row(), to);
        QCOMPARE(view_->currentIndex().data().toString(), name);
        QCOMPARE(model_->idAt(to), id);
    }

    void eachKeystrokeArrivesAsAnEdit()
    {
        QSignalSpy edited(model_.get(), &EditableTableModel::edited);
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        QLineEdit* line = test::typeInCell(view_.get(), 1, QStringLiteral("riso"), QStringLiteral(">500"));
        QVERIFY(line);
        QCOMPARE(line->objectName(), QStringLiteral("riso"));
        QCOMPARE(edited.count(), 4);
        QCOMPARE(edited.at(0), (QVariantList{1, 2, QStringLiteral(">")}));
        QCOMPARE(edited.at(3), (QVariantList{1, 2, QStringLiteral(">500")}));
        QCOMPARE(changed.count(), 4);
        QCOMPARE(model_->cell(1, 2), QStringLiteral(">500"));
        // The same text again is no edit.
        QVERIFY(model_->setData(model_->index(1, 2), QStringLiteral(">500"), Qt::EditRole));
        QCOMPARE(edited.count(), 4);
        // A change from code shows, and is not reported as the user's.
        model_->setCell(0, 0, QStringLiteral("Dak"));
        QCOMPARE(edited.count(), 4);
        QCOMPARE(model_->index(0, 0).data().toString(), QStringLiteral("Dak"));
    }

    // A cell keeps at most its cap, however the text comes: a paste through
    // the clipboard into its editor, or an edit handed to the model.
    void aCellTakesNoMoreThanItsCap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("stored");
        const int cap = EditableTableModel::maxCellLength;
        const QString digits(cap, QLatin1Char('7'));
        QTest::newRow("pasted, the cap") << digits << true << cap;
        QTest::newRow("pasted, one past the cap") << digits + QLatin1Char('7') << true << cap;
        QTest::newRow("handed to the model, one past the cap") << digits + QLatin1Char('7') << false << cap;
        // An emoji is two units: cut after its first, it is left out whole.
        QTest::newRow("pasted, an emoji across the cap")
            << digits.left(cap - 1) + QString::fromUtf8("\xF0\x9F\x98\x80") << true << cap - 1;
    }
    void aCellTakesNoMoreThanItsCap()
    {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(int, stored);
        QSignalSpy edited(model_.get(), &EditableTableModel::edited);
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            auto* line = qobject_cast<QLineEdit*>(view_->openEditor(0, 0));
            QVERIFY(line);
            line->selectAll();
            QTest::keySequence(line, QKeySequence::Paste);
        } else {
            QVERIFY(model_->setData(model_->index(0, 0), text, Qt::EditRole));
        }
        QCOMPARE(model_->cell(0, 0).size(), stored);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(2).toString().size(), stored);
    }

    // The editor cuts a paste itself, before the model could: the model is
    // handed no more than the cap, and the window says that the rest is left out.
    void theCellEditorCutsAPasteItself()
    {
        // The model outlives the window, whose table reads it as it goes.
        RecordingModel model(sampleColumns());
        QWidget window;
        auto* messenger = new SnackMessenger(&window);
        auto* layout = new QVBoxLayout(&window);
        model.setRows({sampleRow(11, QStringLiteral("S1"))});
        auto* view = new EditableTableView(&model, &window);
        layout->addWidget(view);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(messenger, &SnackMessenger::messageShown);
        auto* line = qobject_cast<QLineEdit*>(view->openEditor(0, 0));
        QVERIFY(line);
        QGuiApplication::clipboard()->setText(QString(100'000, QLatin1Char('x')));
        line->selectAll();
        QTest::keySequence(line, QKeySequence::Paste);
        const int cap = EditableTableModel::maxCellLength;
        QCOMPARE(line->text().size(), cap);
        QCOMPARE(model.longest, cap);
        QCOMPARE(model.cell(0, 0).size(), cap);
        QCOMPARE(shown.count(), 1);
        const AppLocalizations texts = AppLocalizations::of();
        QCOMPARE(shown.at(0).at(0).toString(), texts.inputCut().arg(texts.locale().toString(cap)));
    }

    void anEditorIsNeverRewrittenWhileItHasFocus()
    {
        QLineEdit* line = test::typeInCell(view_.get(), 0, QStringLiteral("count"), QStringLiteral("12"));
        QVERIFY(line);
        QVERIFY(line->hasFocus());
        QTest::keyClick(line, Qt::Key_Left);
        // Something else sets the cell while it is being typed in.
        model_->setCell(0, 1, QStringLiteral("7"));
        QCOMPARE(line->text(), QStringLiteral("12"));
        QCOMPARE(line->cursorPosition(), 1);
        QTest::keyClicks(line, QStringLiteral("3"));
        QCOMPARE(line->text(), QStringLiteral("132"));
        QCOMPARE(model_->cell(0, 1), QStringLiteral("132"));
    }

    void unreadableNumbersAreMarkedAndKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("count") << "count"
                               << "010" << true;
        QTest::newRow("count, hexadecimal") << "count"
                                            << "0x1F" << false;
        QTest::newRow("count, decimal") << "count"
                                        << "1,5" << false;
        QTest::newRow("count, largest plus one") << "count"
                                                 << "9223372036854775808" << false;
        QTest::newRow("count, emptied") << "count"
                                        << "" << true;
        QTest::newRow("measurement, comma") << "riso"
                                            << "1,5" << true;
        QTest::newRow("measurement, dot") << "riso"
                                          << "1.5" << true;
        QTest::newRow("measurement beyond the range") << "riso"
                                                      << "<0,01" << true;
        QTest::newRow("measurement with letters") << "riso"
                                                  << "veel" << false;
        QTest::newRow("text") << "name"
                              << "0x1F" << true;
    }
    void unreadableNumbersAreMarkedAndKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, reads);
        const int column = model_->columnOf(key);
        QVERIFY(test::typeInCell(view_.get(), 0, key, text));
        // The text as typed: these columns keep it, stored or not as their owner decides.
        QCOMPARE(model_->cell(0, column), text);
        QCOMPARE(model_->reads(column, text), reads);
        const QVariant colour = model_->index(0, column).data(Qt::ForegroundRole);
        QCOMPARE(colour.isValid(), !reads);
        auto* line = qobject_cast<QLineEdit*>(view_->indexWidget(model_->index(0, column)));
        QVERIFY(line);
        QCOMPARE(line->property("invalid").toBool(), !reads);
    }

    void aChoiceShowsOnlyItsOptions()
    {
        QSignalSpy edited(model_.get(), &EditableTableModel::edited);
        // A stored text that is none of the options shows empty and stays.
        model_->setCell(1, 3, QStringLiteral("Zilver"));
        QCOMPARE(model_->index(1, 3).data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(model_->index(1, 3).data(Qt::EditRole).toString(), QStringLiteral("Zilver"));
        QVERIFY(!model_->setData(model_->index(1, 3), QStringLiteral("Goud"), Qt::EditRole));
        QVERIFY(test::chooseInCell(view_.get(), 1, QStringLiteral("material"), QStringLiteral("Al")));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0), (QVariantList{1, 3, QStringLiteral("Al")}));
    }

    void aClickOnAChoiceOpensItsList()
    {
        const QRect cell = view_->visualRect(model_->index(0, 3));
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, cell.center());
        auto* combo = qobject_cast<QComboBox*>(view_->indexWidget(model_->index(0, 3)));
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        combo->hidePopup();
        QCOMPARE(model_->cell(0, 3), QStringLiteral("Cu"));
    }

    // The table keeps no selection, yet a click on the current cell whose
    // editor was closed (Esc) opens it again, as on any other cell.
    void aClickOpensTheCurrentCellAgain_data()
    {
        QTest::addColumn<int>("frozen");
        QTest::addColumn<int>("column");
        QTest::newRow("a cell of the table") << 0 << 1;
        QTest::newRow("a cell of the frozen part") << 2 << 1;
    }
    void aClickOpensTheCurrentCellAgain()
    {
        QFETCH(int, frozen);
        QFETCH(int, column);
        view_->setFrozenColumns(frozen);
        QWidget* editor = view_->openEditor(0, column);
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Escape);
        QTableView* part = view_->viewOfColumn(column);
        const QModelIndex cell = model_->index(0, column);
        QTRY_VERIFY(!part->indexWidget(cell));
        QCOMPARE(part->currentIndex(), cell);
        QTest::mouseClick(part->viewport(), Qt::LeftButton, {}, part->visualRect(cell).center());
        QTRY_VERIFY(part->indexWidget(cell));
        QTRY_VERIFY(part->indexWidget(cell)->hasFocus());
    }

    void disabledCellsAndButtons()
    {
        model_->setCellEnabled([](int row, int column) { return !(row == 1 && column == 2); });
        QVERIFY(!(model_->flags(model_->index(1, 2)) & Qt::ItemIsEditable));
        QVERIFY(model_->flags(model_->index(0, 2)) & Qt::ItemIsEditable);
        QVERIFY(!(model_->flags(model_->index(0, 4)) & Qt::ItemIsEditable));
        QVERIFY(!view_->openEditor(1, 2));
        QVERIFY(!model_->setData(model_->index(1, 2), QStringLiteral("1"), Qt::EditRole));

        QSignalSpy action(model_.get(), &EditableTableModel::actionTriggered);
        QSignalSpy header(model_.get(), &EditableTableModel::headerActionTriggered);
        test::pressInCell(view_.get(), 1, QStringLiteral("delete"));
        QCOMPARE(action.count(), 1);
        QCOMPARE(action.at(0), (QVariantList{QVariant::fromValue<std::int64_t>(12), QStringLiteral("delete")}));
        test::pressInHeadings(view_.get(), QStringLiteral("delete"));
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.at(0).at(0).toString(), QStringLiteral("delete"));
        // A heading without a button reports nothing.
        test::pressInHeadings(view_.get(), QStringLiteral("name"));
        QCOMPARE(header.count(), 1);
        // The keyboard presses a button too.
        view_->setCurrentIndex(model_->index(0, 4));
        QTest::keyClick(view_.get(), Qt::Key_Space);
        QCOMPARE(action.count(), 2);
    }

    // Tab and Backtab, from a cell or from the editor open in it, pass over
    // greyed cells; buttons and open cells still stop. Past the last cell (or
    // before the first) the keyboard goes on to the field after (or before)
    // the table, as on a form, and coming in it starts at the near end.
    void tabPassesOverGreyedCells_data()
    {
        QTest::addColumn<QPoint>("from"); // column, row; (-1, -1) the field before, (-2, -2) the one after
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QPoint>("to");
        const QPoint before(-1, -1);
        const QPoint after(-2, -2);
        QTest::newRow("over two in a row") << QPoint(0, 0) << false << false << QPoint(3, 0);
        QTest::newRow("back over them") << QPoint(3, 0) << true << false << QPoint(0, 0);
        QTest::newRow("a button stops, the next row's first greyed cell not")
            << QPoint(4, 0) << false << false << QPoint(1, 1);
        QTest::newRow("back across the row's start") << QPoint(1, 1) << true << false << QPoint(4, 0);
        QTest::newRow("past the last cell, on to the field after") << QPoint(4, 1) << false << false << after;
        QTest::newRow("typing in the row's last cell, on to its button")
            << QPoint(3, 1) << false << true << QPoint(4, 1);
        QTest::newRow("before the first cell, back to the field before") << QPoint(0, 0) << true << true << before;
        QTest::newRow("from the field before, in at the first cell") << before << false << false << QPoint(0, 0);
        QTest::newRow("from the field after, in at the last cell") << after << true << false << QPoint(4, 1);
        QTest::newRow("typing, then Tab") << QPoint(0, 0) << false << true << QPoint(3, 0);
    }
    void tabPassesOverGreyedCells()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, backwards);
        QFETCH(bool, editing);
        QFETCH(QPoint, to);
        model_->setCellEnabled([](int row, int column) {
            return !((row == 0 && (column == 1 || column == 2)) || (row == 1 && column == 0));
        });
        view_->hide();
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* fieldBefore = new QLineEdit(&form);
        layout->addWidget(fieldBefore);
        auto* view = new EditableTableView(model_.get(), &form);
        layout->addWidget(view);
        auto* fieldAfter = new QLineEdit(&form);
        layout->addWidget(fieldAfter);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* target = view;
        if (from.x() == -1)
            target = fieldBefore;
        else if (from.x() == -2)
            target = fieldAfter;
        target->setFocus();
        QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
        if (target == view) {
            view->setCurrentIndex(model_->index(from.y(), from.x()));
            if (editing) {
                target = view->openEditor(from.y(), from.x());
                QVERIFY(target);
                QTRY_VERIFY(target->hasFocus());
            }
        }
        QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        if (to.x() == -1) {
            QTRY_VERIFY(fieldBefore->hasFocus());
            return;
        }
        if (to.x() == -2) {
            QTRY_VERIFY(fieldAfter->hasFocus());
            return;
        }
        QTRY_COMPARE(view->currentIndex(), model_->index(to.y(), to.x()));
        QVERIFY(view->hasFocus() || view->isAncestorOf(QApplication::focusWidget()));
    }

    // The frozen columns: as wide as their columns together, in their order,
    // the others hidden in them; a value column starts where they end and the
    // last one ends at the table's right edge when scrolled all the way.
    void frozenColumnsKeepTheirWidthsAndOrder()
    {
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        EditableTableView view(&model);
        view.setFrozenColumns(kFrozenCount);
        view.resize(400, view.height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView* frozen = frozenPart(&view);
        QVERIFY(frozen);
        QCOMPARE(view.viewOfColumn(1), frozen);
        QCOMPARE(view.viewOfColumn(kFrozenCount), &view);
        QCOMPARE(frozen->width(), 96 + 44);
        QCOMPARE(frozen->columnViewportPosition(0), 0);
        QCOMPARE(frozen->columnViewportPosition(1), 96);
        QCOMPARE(frozen->columnWidth(1), 44);
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(frozen->isColumnHidden(c), c >= kFrozenCount);
        QCOMPARE(view.columnViewportPosition(kFrozenCount), frozen->width());

        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        QCOMPARE(frozen->columnViewportPosition(1), 96);
        const int last = model.columnCount() - 1;
        QCOMPARE(view.columnViewportPosition(last) + view.columnWidth(last), view.viewport()->width());

        // A column that changes its width does so in both parts.
        view.horizontalHeader()->resizeSection(1, 60);
        QCOMPARE(frozen->columnWidth(1), 60);
        QCOMPARE(frozen->width(), 96 + 60);
    }

    // A row's heading stands beside the row's values, also when the table is
    // scrolled up or down and while rows come and go.
    void frozenRowsStayBesideTheirValues()
    {
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(6));
        EditableTableView view(&model);
        view.setFrozenColumns(kFrozenCount);
        view.resize(400, view.height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView* frozen = frozenPart(&view);
        QVERIFY(frozen);
        const auto besideEachOther = [&] {
            for (int r = 0; r < model.rowCount(); ++r) {
                if (frozen->rowViewportPosition(r) != view.rowViewportPosition(r))
                    return false;
            }
            return true;
        };
        // Squeezed to two rows, so that there is something to scroll.
        const int twoRows = view.horizontalHeader()->height() + 2 * EditableTableView::rowHeight
                            + view.horizontalScrollBar()->sizeHint().height();
        view.setFixedHeight(twoRows);
        QTRY_VERIFY(view.verticalScrollBar()->maximum() > 0);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QTRY_VERIFY2(besideEachOther(), "the values scrolled down, the headings did not");
        // A cell of the frozen part brought into sight takes the values along.
        view.openEditor(0, 1);
        QTRY_COMPARE(view.verticalScrollBar()->value(), 0);
        QTRY_VERIFY2(besideEachOther(), "the headings scrolled up, the values did not");

        model.insertRow(0, gridRow(10));
        model.removeRowById(3);
        QTRY_VERIFY(besideEachOther());
        QCOMPARE(frozen->model()->index(0, 0).data().toString(), QStringLiteral("Row 10"));
    }

    // Scrolled sideways, the frozen columns cover the values that pass under
    // them: they look as they do unscrolled, and show the ground behind the
    // table where they hold nothing.
    void frozenColumnsCoverTheValuesUnderThem()
    {
        qApp->setStyleSheet(Theme::styleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette ground = host.palette();
        ground.setColor(QPalette::Window, QColor(0xFA, 0xF0, 0xE6));
        host.setPalette(ground);
        auto* layout = new QVBoxLayout(&host);
        auto* view = new EditableTableView(&model, &host);
        view->setFrozenColumns(kFrozenCount);
        layout->addWidget(view);
        host.resize(400, view->height() + 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTableView* frozen = frozenPart(view);
        QVERIFY(frozen);
        const QRect part = frozen->geometry();
        const QImage still = view->grab(part).toImage();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        QVERIFY(view->horizontalScrollBar()->value() > 200);
        const QImage scrolled = view->grab(part).toImage();
        QCOMPARE(scrolled.size(), still.size());
        int differing = 0;
        for (int y = 0; y < still.height(); ++y) {
            for (int x = 0; x < still.width(); ++x)
                differing += still.pixel(x, y) != scrolled.pixel(x, y) ? 1 : 0;
        }
        QCOMPARE(differing, 0);
        // Right of a short row heading the ground behind the table shows.
        const QImage shown = host.grab().toImage();
        const QPoint blank = view->mapTo(&host, part.topLeft() + QPoint(90, view->horizontalHeader()->height() + 4));
        QCOMPARE(QColor(shown.pixel(blank)), QColor(0xFA, 0xF0, 0xE6));
    }

    // Tab and Backtab to a cell that the frozen columns cover, or that lies
    // beyond the right edge, bring it whole into sight beside them; from the
    // frozen part, or into it, Tab keeps the table's one order.
    void tabBringsACellWholeIntoSight_data()
    {
        QTest::addColumn<bool>("scrolledToEnd");
        QTest::addColumn<QPoint>("from"); // column, row
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QPoint>("to");
        const int last = kFrozenCount + kValueColumns - 1;
        QTest::newRow("from the unit to the first value, under the frozen part")
            << true << QPoint(1, 1) << false << QPoint(kFrozenCount, 1);
        QTest::newRow("back from a row's first value into its unit")
            << false << QPoint(kFrozenCount, 1) << true << QPoint(1, 1);
        QTest::newRow("from a row's last value into the next row's unit")
            << true << QPoint(last, 0) << false << QPoint(1, 1);
        QTest::newRow("back from the unit to the row before's last value")
            << false << QPoint(1, 1) << true << QPoint(last, 0);
    }
    void tabBringsACellWholeIntoSight()
    {
        QFETCH(bool, scrolledToEnd);
        QFETCH(QPoint, from);
        QFETCH(bool, backwards);
        QFETCH(QPoint, to);
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        TableForm table(&model, kFrozenCount);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QWidget* editor = view->openEditor(from.y(), from.x());
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QScrollBar* bar = view->horizontalScrollBar();
        bar->setValue(scrolledToEnd ? bar->maximum() : 0);
        QCOMPARE(bar->value() > 0, scrolledToEnd);
        QTest::keyClick(editor, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QTableView* part = view->viewOfColumn(to.x());
        QTRY_COMPARE(table.focusedPart(), part);
        QCOMPARE(part->currentIndex(), model.index(to.y(), to.x()));
        QTRY_VERIFY(part->indexWidget(model.index(to.y(), to.x())));
        QVERIFY(part->indexWidget(model.index(to.y(), to.x()))->hasFocus());
        if (part == view)
            QVERIFY2(wholeInSight(view, to.x()), qPrintable(QString::number(view->columnViewportPosition(to.x()))));
    }

    // Tab in the frozen part, from an editor there or from the part itself,
    // goes on through the table's order, across both parts.
    void tabInsideTheFrozenColumns_data()
    {
        QTest::addColumn<QPoint>("from"); // column, row
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QPoint>("to");
        // Three frozen columns: the row heading, the unit and the first value.
        const int last = kFrozenCount + kValueColumns - 1;
        QTest::newRow("from the unit's editor to the frozen value") << QPoint(1, 0) << true << false << QPoint(2, 0);
        QTest::newRow("from the frozen value's editor out to the first scrolled one")
            << QPoint(2, 0) << true << false << QPoint(3, 0);
        QTest::newRow("from the frozen part itself, its editor closed")
            << QPoint(2, 0) << false << false << QPoint(3, 0);
        QTest::newRow("back from the first scrolled value into the frozen part")
            << QPoint(3, 0) << true << true << QPoint(2, 0);
        QTest::newRow("back in the frozen part, over the row heading")
            << QPoint(1, 1) << true << true << QPoint(last, 0);
        QTest::newRow("back from the frozen part itself") << QPoint(1, 1) << false << true << QPoint(last, 0);
    }
    void tabInsideTheFrozenColumns()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, editing);
        QFETCH(bool, backwards);
        QFETCH(QPoint, to);
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        TableForm table(&model, kFrozenCount + 1);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QWidget* editor = view->openEditor(from.y(), from.x());
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QWidget* target = editor;
        if (!editing) {
            // Esc closes the editor; the keyboard stays on the part that held it.
            QTest::keyClick(editor, Qt::Key_Escape);
            target = view->viewOfColumn(from.x());
            QTRY_VERIFY(target->hasFocus());
            QVERIFY(!view->viewOfColumn(from.x())->indexWidget(model.index(from.y(), from.x())));
        }
        QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QTableView* part = view->viewOfColumn(to.x());
        QTRY_COMPARE(table.focusedPart(), part);
        QCOMPARE(part->currentIndex(), model.index(to.y(), to.x()));
        QTRY_VERIFY(part->indexWidget(model.index(to.y(), to.x())));
    }

    // The frozen part's headings lie over the scrolled ones: they show the
    // ground of the headings beside them, not the scrolled texts nor a ground
    // of their own.
    void frozenHeadingsShowTheGroundOfTheHeadingsBeside()
    {
        const auto look = programLook();
        std::vector<TableColumn> columns = gridColumns();
        for (std::size_t c = kFrozenCount; c < columns.size(); ++c)
            columns[c].group = [] { return QStringLiteral("L1"); };
        EditableTableModel model(std::move(columns));
        model.setRows(gridRows(2));
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette ground = host.palette();
        ground.setColor(QPalette::Window, QColor(0xFA, 0xF0, 0xE6));
        host.setPalette(ground);
        auto* layout = new QVBoxLayout(&host);
        auto* view = new EditableTableView(&model, &host);
        view->setFrozenColumns(kFrozenCount);
        layout->addWidget(view);
        host.resize(400, view->height() + 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        QVERIFY(view->horizontalScrollBar()->value() > 0);
        QHeaderView* headings = view->horizontalHeader();
        const QImage shown = host.grab().toImage();
        // A heading line's empty corner: in the frozen part (over the empty
        // row heading) and beside it (left in a scrolled value's section).
        const int y = headings->height() - 4;
        const int beside = headings->sectionViewportPosition(firstScrolledColumn(view)) + 3;
        const QColor besideColour(shown.pixel(headings->mapTo(&host, QPoint(beside, y))));
        const QColor frozenColour(shown.pixel(headings->mapTo(&host, QPoint(4, y))));
        QCOMPARE(frozenColour, besideColour);
        // And no text of the scrolled headings shows through anywhere over the empty row heading.
        const QRect overEmpty(headings->mapTo(&host, QPoint(1, 1)), QSize(90, headings->height() - 3));
        QCOMPARE(pixelsOf(shown, overEmpty, besideColour), overEmpty.width() * overEmpty.height());
    }

    // A group line whose run's first columns passed under the frozen part
    // stands over the part of the run in sight.
    void aGroupLineStaysOverItsRunInSight()
    {
        const auto look = programLook();
        std::vector<TableColumn> columns = gridColumns();
        for (std::size_t c = kFrozenCount; c < columns.size(); ++c) {
            const int run = int(c - kFrozenCount) / 4;
            columns[c].group = [run] { return QStringLiteral("L%1").arg(run + 1); };
            columns[c].groupRun = run;
        }
        EditableTableModel model(std::move(columns));
        model.setRows(gridRows(2));
        TableForm table(&model, kFrozenCount);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QScrollBar* bar = view->horizontalScrollBar();
        QHeaderView* headings = view->horizontalHeader();
        // What the window shows, painted as it went (a scroll moves what was
        // drawn and paints only the strip that comes in).
        const auto onScreen = [&] {
            const QImage window = table.form.screen()->grabWindow(table.form.winId()).toImage();
            const QPoint at = headings->viewport()->mapTo(&table.form, QPoint(0, 0));
            return window.copy(QRect(at, headings->viewport()->size()));
        };
        // The run's last column, alone in sight beside the frozen part.
        bar->setValue(3 * 52);
        QCOMPARE(bar->value(), 3 * 52);
        const int left = headings->sectionViewportPosition(kFrozenCount + 3);
        const QRect groupLine(left, 2, 52, headings->fontMetrics().lineSpacing());
        QVERIFY(groupLine.left() >= frozenWidth(view));
        const auto ink = [&] {
            const QImage shown = onScreen();
            const QRgb ground = shown.pixel(left + 1, headings->height() - 3);
            int count = 0;
            for (int y = groupLine.top(); y <= groupLine.bottom(); ++y) {
                for (int x = groupLine.left(); x <= groupLine.right(); ++x)
                    count += shown.pixel(x, y) != ground ? 1 : 0;
            }
            return count;
        };
        QTRY_VERIFY2(ink() > 10, qPrintable(QString::number(ink())));
    }

    // The table's height, and the frozen part's, follow the rows after each
    // kind of change to them: every row shows, nothing scrolls up and down.
    void rowsAndHeightKeepInStep_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::newRow("read again, more rows") << "reset" << 5;
        QTest::newRow("read again, fewer rows") << "reset" << 1;
        QTest::newRow("read again, none") << "reset" << 0;
        QTest::newRow("a row inserted") << "insert" << 4;
        QTest::newRow("a row removed") << "remove" << 2;
    }
    void rowsAndHeightKeepInStep()
    {
        QFETCH(QString, change);
        QFETCH(int, rows);
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        TableForm table(&model, kFrozenCount);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QTableView* frozen = frozenPart(view);
        QVERIFY(frozen);
        if (change == u"reset")
            model.setRows(gridRows(rows));
        else if (change == u"insert")
            model.insertRow(1, gridRow(9));
        else
            model.removeRowById(2);
        QCOMPARE(model.rowCount(), rows);
        const int headings = view->horizontalHeader()->height();
        QTRY_COMPARE(view->height(),
                     headings + rows * EditableTableView::rowHeight + view->horizontalScrollBar()->sizeHint().height());
        QTRY_COMPARE(frozen->height(), headings + view->viewport()->height());
        QTRY_COMPARE(view->verticalScrollBar()->maximum(), 0);
        QTRY_COMPARE(frozen->verticalScrollBar()->maximum(), 0);
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(frozen->rowViewportPosition(r), view->rowViewportPosition(r));
            QVERIFY(view->rowViewportPosition(r) + EditableTableView::rowHeight <= view->viewport()->height());
        }
    }

    // No mark stays where the focus has left: neither a selection's fill on
    // a cell (a value, a choice in the frozen part, a row's button) nor a
    // ring, however the keyboard left it.
    void noMarkStaysWhereTheFocusLeft_data()
    {
        QTest::addColumn<QPoint>("cell"); // column, row
        QTest::addColumn<QString>("leave");
        QTest::newRow("a value, left by Tab") << QPoint(3, 1) << "tab";
        QTest::newRow("the unit, a choice in the frozen part, left by Tab") << QPoint(1, 1) << "tab";
        QTest::newRow("the unit, left by a click on a value") << QPoint(1, 1) << "click value";
        QTest::newRow("a value, left by a click on the field after") << QPoint(4, 2) << "click field";
        QTest::newRow("a value, left by Esc, then Tab") << QPoint(4, 2) << "escape";
    }
    void noMarkStaysWhereTheFocusLeft()
    {
        QFETCH(QPoint, cell);
        QFETCH(QString, leave);
        const auto look = programLook();
        std::vector<TableColumn> columns = gridColumns();
        columns[1].kind = TableColumn::Kind::Choice;
        columns[1].options = [](int) { return QStringList{QStringLiteral("kA"), QStringLiteral("A")}; };
        EditableTableModel model(std::move(columns));
        model.setRows(gridRows(3));
        TableForm table(&model, kFrozenCount, 600);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QTableView* part = view->viewOfColumn(cell.x());
        const QModelIndex index = model.index(cell.y(), cell.x());
        table.before->setFocus(Qt::TabFocusReason);
        QWidget* editor = view->openEditor(cell.y(), cell.x());
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        if (leave == u"tab") {
            QTest::keyClick(editor, Qt::Key_Tab);
        } else if (leave == u"click value") {
            const QRect value = view->visualRect(model.index(0, 6));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, value.center());
        } else if (leave == u"click field") {
            QTest::mouseClick(table.after, Qt::LeftButton);
        } else {
            QTest::keyClick(editor, Qt::Key_Escape);
            QTRY_VERIFY(part->hasFocus());
            QTest::keyClick(part, Qt::Key_Tab);
        }
        QTRY_VERIFY(!part->indexWidget(index));
        const QImage shown = table.form.grab().toImage();
        QRect area = part->visualRect(index);
        area.moveTopLeft(part->viewport()->mapTo(&table.form, area.topLeft()));
        const ThemeColors& colours = Theme::colors();
        for (const QColor& mark : {colours.primary, part->palette().color(QPalette::Highlight),
                                   part->palette().color(QPalette::Inactive, QPalette::Highlight)})
            QVERIFY2(pixelsOf(shown, area, mark) == 0, qPrintable(mark.name()));
    }

    // A row's button shows where the keyboard is by the ring every button
    // shows, round it; a click leaves no ring; no filled square in its cell.
    void aRowsButtonTakesTheRing_data()
    {
        QTest::addColumn<QString>("reach");
        QTest::addColumn<bool>("ring");
        QTest::newRow("by Tab from the cell before") << "tab" << true;
        QTest::newRow("by Backtab from the next row") << "backtab" << true;
        QTest::newRow("by a click") << "click" << false;
        QTest::newRow("by Tab, then a click on it") << "tab, click" << false;
    }
    void aRowsButtonTakesTheRing()
    {
        QFETCH(QString, reach);
        QFETCH(bool, ring);
        const auto look = programLook();
        const ThemeColors& colours = Theme::colors();
        std::vector<TableColumn> columns = sampleColumns();
        columns[4].iconColour = colours.danger;
        EditableTableModel model(std::move(columns));
        model.setRows({sampleRow(11, QStringLiteral("S1")), sampleRow(12, QStringLiteral("S2"))});
        TableForm table(&model);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        const QModelIndex button = model.index(0, 4);
        const QRect cell = view->visualRect(button);
        if (reach.startsWith(u"tab") || reach == u"backtab") {
            QWidget* editor = view->openEditor(reach == u"backtab" ? 1 : 0, reach == u"backtab" ? 0 : 3);
            QVERIFY(editor);
            QTRY_VERIFY(editor->hasFocus());
            QTest::keyClick(editor, reach == u"backtab" ? Qt::Key_Backtab : Qt::Key_Tab,
                            reach == u"backtab" ? Qt::ShiftModifier : Qt::NoModifier);
            QTRY_VERIFY(view->hasFocus());
        }
        if (reach.endsWith(u"click"))
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(view->currentIndex(), button);
        QTRY_COMPARE(view->property("focusRing").toBool(), ring);
        const QImage shown = view->viewport()->grab(cell).toImage();
        const int ringPixels = pixelsOf(shown, shown.rect(), colours.primary);
        if (ring)
            QVERIFY2(ringPixels > 60, qPrintable(QString::number(ringPixels)));
        else
            QCOMPARE(ringPixels, 0);
        // The cell's corners, outside the round button, stay the ground.
        for (const QPoint corner : {QPoint(1, 1), QPoint(shown.width() - 2, shown.height() - 2)}) {
            const QRgb at = shown.pixel(corner);
            QVERIFY2(at != colours.primary.rgb() && at != view->palette().color(QPalette::Highlight).rgb(),
                     qPrintable(QColor(at).name()));
        }
    }

    // Scrolled sideways, by any means, the first value column beside the
    // frozen part starts at its edge: none lies half under it. Scrolled all
    // the way, the last one shows whole.
    void scrollingSidewaysStopsAtAColumnsEdge_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("value"); // what the user asked for, before the stop
        QTest::newRow("a program, halfway a column") << "set" << 30;
        QTest::newRow("a drag, short of halfway back") << "drag" << 30;
        QTest::newRow("a drag, past halfway on") << "drag" << 140;
        QTest::newRow("the arrow, one step on") << "step on" << 0;
        QTest::newRow("the arrow, one step back") << "step back" << 0;
        QTest::newRow("a page on") << "page on" << 0;
        QTest::newRow("the wheel, sideways") << "wheel" << 0;
        QTest::newRow("all the way") << "end" << 0;
    }
    void scrollingSidewaysStopsAtAColumnsEdge()
    {
        QFETCH(QString, how);
        QFETCH(int, value);
        EditableTableModel model(gridColumns());
        model.setRows(gridRows(3));
        // So wide that the values' own end is no column's edge.
        TableForm table(&model, kFrozenCount, 380);
        QVERIFY(table.show());
        EditableTableView* view = table.view;
        QScrollBar* bar = view->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(2 * 52);
        const int before = bar->value();
        QCOMPARE(before, 2 * 52);
        if (how == u"set") {
            bar->setValue(value);
        } else if (how == u"drag") {
            bar->setSliderDown(true);
            bar->setSliderPosition(value);
            bar->setSliderDown(false);
        } else if (how == u"step on" || how == u"step back") {
            bar->triggerAction(how == u"step on" ? QAbstractSlider::SliderSingleStepAdd
                                                 : QAbstractSlider::SliderSingleStepSub);
        } else if (how == u"page on") {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        } else if (how == u"wheel") {
            const QPointF at = bar->rect().center();
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
        } else {
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        }
        const int first = firstScrolledColumn(view);
        QVERIFY(first >= kFrozenCount);
        QCOMPARE(view->columnViewportPosition(first), frozenWidth(view));
        if (how == u"step on" || how == u"page on" || how == u"wheel")
            QVERIFY2(bar->value() > before, qPrintable(QString::number(bar->value())));
        if (how == u"step back")
            QVERIFY2(bar->value() < before, qPrintable(QString::number(bar->value())));
        if (how == u"end") {
            const int last = model.columnCount() - 1;
            QVERIFY(wholeInSight(view, last));
        }
    }

    // A cell in the error colour says why, in the program's language: in its
    // tool tip, and in its open editor's.
    void anUnreadCellSaysWhy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a measurement, Dutch")
            << "nl"
            << "riso"
            << "abc" << QStringLiteral("Alleen een meetwaarde (bijv. 0,35 of >500), zonder eenheid");
        QTest::newRow("a measurement, English")
            << "en"
            << "riso"
            << "abc" << QStringLiteral("A measured value only (e.g. 0.35 or >500), without a unit");
        QTest::newRow("a count, Dutch") << "nl"
                                        << "count"
                                        << "1,5" << QStringLiteral("Alleen een geheel getal, zonder eenheid");
        QTest::newRow("a count, English") << "en"
                                          << "count"
                                          << "2 st" << QStringLiteral("Whole numbers only, without a unit");
        QTest::newRow("a measurement that reads") << "nl"
                                                  << "riso"
                                                  << ">500" << QString();
    }
    void anUnreadCellSaysWhy()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        AppLanguage::instance().setCode(language);
        const auto dutch = qScopeGuard([] { AppLanguage::instance().setCode(QStringLiteral("nl")); });
        auto* line = test::typeInCell(view_.get(), 0, key, text);
        QVERIFY(line);
        const QModelIndex cell = model_->index(0, model_->columnOf(key));
        QCOMPARE(cell.data(Qt::ForegroundRole).isValid(), !reason.isEmpty());
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), reason);
        QCOMPARE(line->toolTip(), reason);
        // A row that was not stored says that too.
        model_->setRowNotStored(model_->idAt(0), true);
        const QString notStored = language == u"nl" ? QStringLiteral("Niet opgeslagen") : QStringLiteral("Not saved");
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(),
                 reason.isEmpty() ? notStored : reason + QLatin1Char('\n') + notStored);
    }

private:
    std::unique_ptr<EditableTableModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    std::unique_ptr<EditableTableView> view_;
};

DOVALEK_TEST_MAIN(EditableTableTest)

} // namespace editable_table_test_unit
#include "editable_table_test.moc"
