#include "app/forms/editable_table.h"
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
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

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
    columns[2].validator = &TableColumn::readsAsMeasurement;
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
        QWidget window;
        auto* messenger = new SnackMessenger(&window);
        auto* layout = new QVBoxLayout(&window);
        RecordingModel model(sampleColumns());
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

private:
    std::unique_ptr<EditableTableModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    std::unique_ptr<EditableTableView> view_;
};

DOVALEK_TEST_MAIN(EditableTableTest)

} // namespace editable_table_test_unit
#include "editable_table_test.moc"
