#pragma once

#include "app/ui/icons.h"
#include "app/ui/input_bound.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace dovalek {

// One column of an EditableTableModel.
struct TableColumn {
    enum class Kind {
        Text,
        Integer, // a whole number, kept as the typed text
        Decimal, // a number with a comma or a dot, kept as the typed text
        Choice, // one of `options`; a stored text that is none of them shows empty and stays
        Label, // read-only text: a row's heading
        Action, // a round icon button; a click reports actionTriggered
    };

    // The cell editor's objectName, and the key an owner maps to its record.
    QString key;
    // Read again on a language change. Two lines are separated by "\n".
    std::function<QString()> header;
    Kind kind = Kind::Text;
    int width = 80;
    // A text standing over this column and its neighbours with the same group
    // text and run (two runs may carry the same text side by side).
    std::function<QString()> group;
    int groupRun = 0;
    bool groupUnderlined = false;
    // Choice: the options of a row, asked each time (a group number offers 1..n).
    std::function<QStringList(int row)> options;
    // Text, number and Choice columns: whether a text reads as this column's
    // value. Number columns read through readInteger / readDecimal unless set.
    // A text that does not read is shown in the error colour, with `reason`
    // as the cell's tool tip (number columns have one unless set).
    std::function<bool(const QString&)> validator;
    std::function<QString()> reason;
    // Action: the button, and the same icon in the heading when `headerIcon`.
    IconKind icon = IconKind::Add;
    QColor iconColour;
    std::function<QString()> toolTip;
    std::optional<IconKind> headerIcon;
    QColor headerIconColour;
    std::function<QString()> headerToolTip;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Decimal; }
    // A measured value as an inspector writes it: a decimal number, or one
    // beyond the instrument's range with "<" or ">" before it (">500").
    static bool readsAsMeasurement(const QString& text);
    // Makes this a column of measured values: read, and refused, as above.
    TableColumn& takesMeasurements();

    static TableColumn of(QString key, std::function<QString()> header, Kind kind, int width)
    {
        TableColumn c;
        c.key = std::move(key);
        c.header = std::move(header);
        c.kind = kind;
        c.width = width;
        return c;
    }
};

// One row: the record's id and one text per column (Action columns hold "").
struct TableRow {
    std::int64_t id = 0;
    QStringList cells;
};

// A small table of texts over fixed columns, edited in place. The model holds
// what the table shows; the owner holds the records and writes them. A user's
// edit arrives as `edited` (after dataChanged), a button as actionTriggered;
// rows come and go by insertRow / removeRowById / moveRowTo, and only a reload
// of the record (setRows) resets the model.
class EditableTableModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditableTableModel)
public:
    // The most characters a cell takes, the bound of every long text a user
    // types; an edit beyond it is cut there (a workbook cell holds no more).
    static constexpr int maxCellLength = InputBound::kText;

    explicit EditableTableModel(std::vector<TableColumn> columns, QObject* parent = nullptr);

    const std::vector<TableColumn>& columns() const { return columns_; }
    int columnOf(const QString& key) const;
    // A cell that is not editable (beyond the Label and Action columns): the
    // grid's positions without a measurement, shown grey (a choice, blank).
    void setCellEnabled(std::function<bool(int row, int column)> enabled);
    bool isCellEnabled(int row, int column) const;
    // Row headings read in the current language, when the rows have fixed meanings.
    void setRowHeaders(std::function<QString(int row)> header);

    void setRows(std::vector<TableRow> rows);
    void insertRow(int at, const TableRow& row);
    void appendRow(const TableRow& row) { insertRow(rowCount(), row); }
    void removeRowById(std::int64_t id);
    // Moves the row to position `to` (from 0) in one step.
    void moveRowTo(std::int64_t id, int to);
    // A row whose last write was refused: its cells show the error colour and
    // say that they are not stored, until the mark is taken off.
    void setRowNotStored(std::int64_t id, bool notStored);
    bool isRowNotStored(std::int64_t id) const;
    // A change from code (a picked phrase, a renumbering): shown, not reported.
    void setCell(int row, int column, const QString& text);

    int rowOf(std::int64_t id) const;
    std::int64_t idAt(int row) const;
    QString cell(int row, int column) const;
    // Whether the text reads as the column's value, and why it does not.
    bool reads(int column, const QString& text) const;
    QString unreadReason(int column) const;
    // Asks the model to report the Action cell's button as pressed.
    void trigger(const QModelIndex& index);
    void triggerHeader(int column);
    // The language changed: headings and tool tips are read again.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // The user changed a cell's text (each keystroke, or a choice).
    void edited(int row, int column, const QString& text);
    void actionTriggered(std::int64_t id, const QString& key);
    void headerActionTriggered(const QString& key);

private:
    std::vector<TableColumn> columns_;
    std::vector<TableRow> rows_;
    std::function<bool(int, int)> enabled_;
    std::function<QString(int)> rowHeader_;
    std::set<std::int64_t> notStored_;
};

// The view of an EditableTableModel: fixed column widths, headings in one or
// two lines (a group heading over its columns), as tall as its rows so that
// only the page scrolls up and down, and sideways scrolling when it is wider
// than its place. Cells are edited in place: text and number cells report each
// keystroke, choices open a list; an editor is never rewritten while it has
// focus. The wheel over the table scrolls the page.
class EditableTableView : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditableTableView)
public:
    static constexpr int rowHeight = 36;

    explicit EditableTableView(EditableTableModel* model, QWidget* parent = nullptr);

    EditableTableModel* tableModel() const { return model_; }
    // Opens the cell's editor, as a click does, and gives it focus; nullptr for
    // a cell without one.
    QWidget* openEditor(int row, int column);
    // The width all columns take.
    int contentWidth() const;
    // The first `count` columns (a row's heading and unit) stay in place
    // while the others scroll sideways under them.
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozenCount_; }
    // The view that holds the column's cells: the frozen part or this one.
    QTableView* viewOfColumn(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Tab from `from` (invalid: from outside, at the start or the end): the
    // next cell that takes input, in reading order, in whichever part holds
    // it; past the last one (or before the first) the focus leaves the table
    // for the control after (or before) it, as on a form.
    void tabFrom(const QModelIndex& from, bool forward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    // Tab and Backtab pass over the greyed cells and the headings, which take no input.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

protected Q_SLOTS:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    enum class Stop { AtOrBefore, AtOrAfter, Nearest };

    void fitHeight();
    void placeFrozen();
    int frozenPartWidth() const;
    // The scroll position nearest `value` at which a value column starts at
    // the frozen part's edge.
    int sidewaysStop(int value, Stop which) const;
    void snapSideways(int action);
    QModelIndex tabStop(const QModelIndex& from, bool forward) const;
    void leaveTable(bool forward);

    EditableTableModel* model_;
    QTableView* frozen_ = nullptr;
    int frozenCount_ = 0;
    bool handingOver_ = false;
};

} // namespace dovalek
