/*
 * Shows rows of text cells as a table that is edited in place, with typed columns, choices, row
 * buttons, grouped headings and optional frozen columns at the left. The model holds the rows as
 * strings; the delegate commits a line editor at each keystroke through setData(), which stores
 * the text, repaints and emits `edited` for whoever saves it. Text that does not read as its
 * column's kind is stored all the same and marked red with a reason. The frozen part is a second
 * view of the same model laid over the table's left edge, so both views must agree on column
 * widths, row position and Tab order; the table's own tabFrom() and scroll bars decide for both.
 * Its height is fixed to its rows, and sideways scrolling comes to rest at column edges.
 */
#include "app/forms/editable_table.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/input_bound.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"
#include "app/utils/number_text.h"
#include "app/utils/text_characters.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/wheel_pass_through.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace dovalek {

// Judges a number that may carry one leading sign: "<5" is judged as "5", while "<<5" is judged as
// "<5", since a single sign is dropped. Only the verdict is returned; the cell keeps the text with
// its sign.
bool TableColumn::readsAsMeasurement(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('<')) || t.startsWith(QLatin1Char('>')))
        t.remove(0, 1);
    return readDecimal(t).valid;
}

// The kind stays Decimal for the centring and the input hints, while the validator, which reads()
// asks before the kind, lets the sign through. The reason is a function, so its text is fetched in
// the language of the moment. Returns the column itself for chaining.
TableColumn& TableColumn::takesMeasurements()
{
    kind = Kind::Decimal;
    validator = &TableColumn::readsAsMeasurement;
    reason = [] { return AppLocalizations::of().numberMeasurementOnly(); };
    return *this;
}

// --- Model --------------------------------------------------------------------

EditableTableModel::EditableTableModel(std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
{
}

// The first column with the key, or -1 when none has it.
int EditableTableModel::columnOf(const QString& key) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].key == key)
            return int(c);
    }
    return -1;
}

// The rule is asked anew at each call and its answers are not kept. Setting it emits nothing, so
// by itself it does not make the views repaint.
void EditableTableModel::setCellEnabled(std::function<bool(int row, int column)> enabled)
{
    enabled_ = std::move(enabled);
}

// Without a rule every cell is enabled.
bool EditableTableModel::isCellEnabled(int row, int column) const
{
    return !enabled_ || enabled_(row, column);
}

void EditableTableModel::setRowHeaders(std::function<QString(int row)> header)
{
    rowHeader_ = std::move(header);
}

// Replaces all rows under a model reset, which also makes the view fit its height again. The
// not-stored marks go by id and stay: a row that comes back under a marked id is red at once.
void EditableTableModel::setRows(std::vector<TableRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Short rows are filled up with empty cells, because data(), cell() and setData() index
    // `cells` by column without asking for its size.
    for (TableRow& r : rows_) {
        while (r.cells.size() < qsizetype(columns_.size()))
            r.cells << QString();
    }
    endResetModel();
}

// A position outside the table is brought to its nearest end: in a table of 3 rows, 10 becomes 3
// and appends. It is clamped before beginInsertRows(), because the views must hear the place the
// row really takes.
void EditableTableModel::insertRow(int at, const TableRow& row)
{
    at = std::clamp(at, 0, rowCount());
    beginInsertRows({}, at, at);
    TableRow r = row;
    while (r.cells.size() < qsizetype(columns_.size()))
        r.cells << QString();
    rows_.insert(rows_.begin() + at, std::move(r));
    endInsertRows();
}

// An unknown id changes nothing. The not-stored mark goes with the row, so that a later row under
// the same id does not start out red.
void EditableTableModel::removeRowById(std::int64_t id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    notStored_.erase(id);
    endRemoveRows();
}

// `to` is the place the row has after the move, held within the table. An unknown id, or a row
// already there, emits nothing.
void EditableTableModel::moveRowTo(std::int64_t id, int to)
{
    const int from = rowOf(id);
    to = std::clamp(to, 0, rowCount() - 1);
    if (from < 0 || from == to)
        return;
    // Qt names the destination as the row it goes before, in the old numbering.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return;
    // With rows A B C D and B going from 1 to 3, Qt was told 4, but here `to` is used as it is:
    // taking B out leaves A C D, and inserting at 3 gives A C D B.
    TableRow moved = rows_[std::size_t(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    endMoveRows();
}

// The program's way to change a cell: the views repaint, but `edited` is not emitted, so the text
// does not count as typed. Neither the length cap nor a choice's options nor the enabled rule is
// applied here, unlike in setData().
void EditableTableModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QString& held = rows_[std::size_t(row)].cells[column];
    // An equal text emits nothing, so writing a stored value back costs no repaint.
    if (held == text)
        return;
    held = text;
    const QModelIndex at = index(row, column);
    Q_EMIT dataChanged(at, at);
}

// The mark is kept by id, not by row number, so it follows its row through moves and insertions.
// It is also kept for an id that has no row now.
void EditableTableModel::setRowNotStored(std::int64_t id, bool notStored)
{
    const bool was = notStored_.count(id) > 0;
    if (was == notStored)
        return;
    if (notStored)
        notStored_.insert(id);
    else
        notStored_.erase(id);
    // The whole row is announced, since the mark colours each of its cells, but only for the two
    // roles it changes: the colour and the tooltip.
    if (const int row = rowOf(id); row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole, Qt::ToolTipRole});
}

bool EditableTableModel::isRowNotStored(std::int64_t id) const
{
    return notStored_.count(id) > 0;
}

// Looks the id up from the top at each call, as row numbers shift with insertions and moves. Gives
// -1 when no row has it.
int EditableTableModel::rowOf(std::int64_t id) const
{
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].id == id)
            return int(r);
    }
    return -1;
}

// 0 stands for a row outside the table.
std::int64_t EditableTableModel::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[std::size_t(row)].id : 0;
}

QString EditableTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return rows_[std::size_t(row)].cells.at(column);
}

// The column's own validator goes before its kind. Without one, whole and decimal numbers are
// parsed and the other kinds read any text. `column` must exist: at() throws otherwise.
bool EditableTableModel::reads(int column, const QString& text) const
{
    const TableColumn& c = columns_.at(std::size_t(column));
    if (c.validator)
        return c.validator(text);
    if (c.kind == TableColumn::Kind::Integer)
        return readInteger(text).valid;
    if (c.kind == TableColumn::Kind::Decimal)
        return readDecimal(text).valid;
    return true;
}

// Goes through the same order as reads(), so that the reason belongs to the rule that refused the
// text. Empty when the column has nothing to say, as with a validator set without a reason.
QString EditableTableModel::unreadReason(int column) const
{
    const TableColumn& c = columns_.at(std::size_t(column));
    if (c.reason)
        return c.reason();
    if (c.kind == TableColumn::Kind::Integer)
        return AppLocalizations::of().numberWholeOnly();
    if (c.kind == TableColumn::Kind::Decimal)
        return AppLocalizations::of().numberDecimalOnly();
    return {};
}

// Both views connect their clicks here for the whole table, so cells that are not buttons must be
// passed over. The signal carries the row's id rather than its number, which may have changed by
// the time the action is carried out.
void EditableTableModel::trigger(const QModelIndex& index)
{
    if (!index.isValid() || columns_.at(std::size_t(index.column())).kind != TableColumn::Kind::Action)
        return;
    Q_EMIT actionTriggered(idAt(index.row()), columns_.at(std::size_t(index.column())).key);
}

// Receives the clicks on all headings; one without an icon does nothing.
void EditableTableModel::triggerHeader(int column)
{
    if (column >= 0 && column < columnCount() && columns_.at(std::size_t(column)).headerIcon)
        Q_EMIT headerActionTriggered(columns_.at(std::size_t(column)).key);
}

// Header texts, tooltips and reasons come from functions asked at each read, so it is enough to
// announce that everything changed. The checks for empty matter: without rows or columns there is
// no first or last cell to name.
void EditableTableModel::retranslate()
{
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Cells have no children: below a valid index the count is 0, as Qt expects of a table.
int EditableTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int EditableTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant EditableTableModel::data(const QModelIndex& index, int role) const
{
    if (!(index.isValid() && checkIndex(index)))
        return {};
    const TableColumn& c = columns_.at(std::size_t(index.column()));
    const QString& text = rows_[std::size_t(index.row())].cells.at(index.column());
    const bool enabled = isCellEnabled(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A button is drawn by the delegate and a disabled cell shows nothing. Its text is still
        // held and comes back when the cell is enabled again.
        if (c.kind == TableColumn::Kind::Action || !enabled)
            return {};
        if (c.kind == TableColumn::Kind::Label && rowHeader_)
            return rowHeader_(index.row());
        // A held text that the row's options do not list shows as blank, but is not erased:
        // EditRole still gives it.
        if (c.kind == TableColumn::Kind::Choice)
            return c.options && c.options(index.row()).contains(text) ? text : QString();
        return text;
    // The raw text, also for a disabled cell or a choice that is no longer listed. The delegate
    // fills its editors from it.
    case Qt::EditRole: return c.kind == TableColumn::Kind::Action ? QVariant() : QVariant(text);
    case Qt::ToolTipRole:
        if (c.kind == TableColumn::Kind::Action)
            return c.toolTip ? QVariant(c.toolTip()) : QVariant();
        {
            // The red of a cell says why: what the column takes, and whether it was stored.
            QStringList why;
            if (enabled && !reads(index.column(), text))
                why << unreadReason(index.column());
            if (notStored_.count(rows_[std::size_t(index.row())].id))
                why << AppLocalizations::of().fieldNotStored();
            // Reasons that came back empty are dropped, so that they leave no blank line in the
            // tooltip.
            why.removeAll(QString());
            return why.isEmpty() ? QVariant() : QVariant(why.join(QLatin1Char('\n')));
        }
    case Qt::ForegroundRole:
        // Either cause turns the text red: it does not read, or its row was not stored. The
        // tooltip above tells which.
        if (!reads(index.column(), text) || notStored_.count(rows_[std::size_t(index.row())].id))
            return Theme::colors().error;
        return {};
    case Qt::TextAlignmentRole:
        if (c.isNumber() || c.kind == TableColumn::Kind::Choice)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

// The way in for what the user enters. Headings, buttons and disabled cells are refused through
// flags(), and so is a choice outside the row's options. A number that does not read is accepted
// and stored, so that nothing typed is lost while it is incomplete.
bool EditableTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(index.isValid() && checkIndex(index)) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const TableColumn& c = columns_.at(std::size_t(index.column()));
    // A character of two units (an emoji) across the cap is left out whole.
    const QString text = leftWholeUnits(value.toString(), maxCellLength).toString();
    if (c.kind == TableColumn::Kind::Choice && !(c.options && c.options(index.row()).contains(text)))
        return false;
    QString& held = rows_[std::size_t(index.row())].cells[index.column()];
    // An equal text is a success without `edited`: the commit that comes when an editor closes,
    // after its keystrokes were committed one by one, does not count as another edit.
    if (held == text)
        return true;
    // Stored before the signals, so that whoever hears them reads the new text.
    held = text;
    Q_EMIT dataChanged(index, index);
    Q_EMIT edited(index.row(), index.column(), text);
    return true;
}

// A disabled cell loses only ItemIsEditable; to Qt it stays enabled and selectable. An invalid
// index has no flags at all, which openEditor() relies on to refuse a cell outside the table.
Qt::ItemFlags EditableTableModel::flags(const QModelIndex& index) const
{
    if (!(index.isValid() && checkIndex(index)))
        return Qt::NoItemFlags;
    const TableColumn::Kind kind = columns_.at(std::size_t(index.column())).kind;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool editableKind = kind != TableColumn::Kind::Label && kind != TableColumn::Kind::Action;
    if (editableKind && isCellEnabled(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const TableColumn& c = columns_.at(std::size_t(section));
    if (role == Qt::DisplayRole)
        return c.header ? c.header() : QString();
    if (role == Qt::ToolTipRole && c.headerToolTip)
        return c.headerToolTip();
    return {};
}

// --- Delegate -----------------------------------------------------------------

namespace {

// Diameter in pixels. The headings keep at least this plus 6, so 38, to hold a button.
constexpr int kEditableTableButton = 32;

// A row's button; `ring`: the keyboard is on it, marked as on any button, by
// a 2 px ring round its edge (dark on a button of the ring's own colour).
void paintRoundButton(QPainter* painter, const QRect& cell, IconKind icon, const QColor& colour, bool ring = false)
{
    // QRect::center() of an even width is the left one of the two middle pixels, hence the + 1. In
    // a cell over pixels 0 to 39 the centre is 19 and the circle covers 4 to 35, with 4 pixels
    // free on both sides.
    const QRect circle(cell.center().x() - kEditableTableButton / 2 + 1,
                       cell.center().y() - kEditableTableButton / 2 + 1, kEditableTableButton, kEditableTableButton);
    // A column that sets no colour of its own gives an invalid one and takes the primary colour.
    const QColor fill = colour.isValid() ? colour : Theme::colors().primary;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(circle);
    if (ring) {
        const QColor edge = fill == Theme::colors().primary ? Theme::colors().onSurface : Theme::colors().primary;
        painter->setPen(QPen(edge, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(circle).adjusted(-1, -1, 1, 1));
        painter->setPen(Qt::NoPen);
    }
    const int size = 20;
    // The icon is asked for at the device's pixel ratio, so that it stays sharp on a scaled
    // screen.
    painter->drawPixmap(QRect(circle.center().x() - size / 2 + 1, circle.center().y() - size / 2 + 1, size, size),
                        Icons::pixmap(icon, Theme::colors().onPrimary, size, painter->device()->devicePixelRatioF()));
    painter->restore();
}

// Makes and fills the cell editors and paints the cells. The table and its frozen part each have
// one of their own, over the same model; what a column is comes from the model's column list.
class EditableTableDelegate : public QStyledItemDelegate {
public:
    explicit EditableTableDelegate(EditableTableModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const TableColumn& c = model_->columns().at(std::size_t(index.column()));
        // createEditor() is const, but the connections below need a receiver that can emit
        // commitData().
        auto* self = const_cast<EditableTableDelegate*>(this);
        if (c.kind == TableColumn::Kind::Choice) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(c.key);
            combo->setProperty("tableEditor", true);
            if (c.options)
                combo->addItems(c.options(index.row()));
            passWheelToPage(combo);
            useChoiceList(combo);
            // `activated` comes from the user's choice and not from setCurrentIndex(), so filling
            // the list in setEditorData() does not write back to the model. The choice is stored
            // at once, without waiting for the editor to close.
            connect(combo, &QComboBox::activated, self, [self, combo](int chosen) {
                if (chosen < 0)
                    return;
                Q_EMIT self->commitData(combo);
            });
            // Opened by a click: the list opens with it, as a choice field's does.
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
                // Put off until control returns to the event loop, because the view places and
                // shows the editor only after this method returns. With the combo as context, the
                // call is dropped if the combo is gone by then.
                QTimer::singleShot(0, combo, [combo] {
                    if (combo->isVisible())
                        combo->showPopup();
                });
            }
            return combo;
        }
        auto* line = new QLineEdit(parent);
        line->setObjectName(c.key);
        line->setProperty("tableEditor", true);
        line->setFrame(false);
        // A cell holds a value, not a document: whatever comes in (typed,
        // pasted, dropped) is cut at the cap before it is copied or laid out,
        // so a paste of megabytes costs what a paste of the cap does.
        boundInput(line, EditableTableModel::maxCellLength);
        if (c.isNumber()) {
            line->setAlignment(Qt::AlignCenter);
            line->setInputMethodHints(c.kind == TableColumn::Kind::Integer ? Qt::ImhDigitsOnly
                                                                           : Qt::ImhFormattedNumbersOnly);
        }
        const int column = index.column();
        // `textEdited` is sent for the user's changes and not for setText(), so filling the line
        // does not commit it. Each keystroke is marked first and then goes through setModelData()
        // to the model, which answers with dataChanged and so calls setEditorData().
        connect(line, &QLineEdit::textEdited, self, [self, line, column](const QString& text) {
            self->markReading(line, column, text);
            Q_EMIT self->commitData(line);
        });
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // EditRole, since DisplayRole is blank for a choice that is not listed.
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Never under the cursor: the model hands each keystroke back.
            if (line->text() == text || line->hasFocus())
                return;
            setBoundedText(line, text);
            markReading(line, index.column(), text);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // While its list is open, a choice is under way; a change in the model must not move
            // it.
            if (combo->view()->isVisible())
                return;
            // A text that is not among the options gives -1: the combo shows nothing, and
            // setModelData() then leaves the held text as it is.
            combo->setCurrentIndex(int(combo->findText(text, Qt::MatchExactly)));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, line->text(), Qt::EditRole);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentText(), Qt::EditRole);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same inset as the box in paint(), so that the open editor covers the drawn one
        // exactly.
        editor->setGeometry(option.rect.adjusted(2, 2, -2, -2));
    }

    // Draws a cell by its kind: a round button, a bare heading, or a box with the text in it.
    // Headings are dealt with before the enabled rule, so a disabled heading gets no grey box.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TableColumn& c = model_->columns().at(std::size_t(index.column()));
        const ThemeColors& colours = Theme::colors();
        if (c.kind == TableColumn::Kind::Action) {
            paintRoundButton(painter, option.rect, c.icon, c.iconColour, keyboardOn(option));
            return;
        }
        QStyleOptionViewItem opt(option);
        // Without these states the base class draws no selection fill and no focus frame; the ring
        // or the open editor shows where the keyboard is.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (c.kind == TableColumn::Kind::Label) {
            QStyledItemDelegate::paint(painter, opt, index);
            return;
        }
        const QRect box = option.rect.adjusted(2, 2, -2, -2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A disabled choice leaves its place empty, another disabled cell is a grey box without
        // text. Each way out restores the painter, which the view goes on using for the next cell.
        if (!model_->isCellEnabled(index.row(), index.column())) {
            if (c.kind == TableColumn::Kind::Choice) {
                painter->restore();
                return;
            }
            painter->setPen(Qt::NoPen);
            painter->setBrush(colours.surfaceVariant);
            painter->drawRoundedRect(box, 4, 4);
            painter->restore();
            return;
        }
        const bool unread = !model_->reads(index.column(), index.data(Qt::EditRole).toString());
        painter->setPen(QPen(unread ? colours.error : colours.outlineVariant, 1));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel, so that the 1 px line falls on whole pixels and is not smeared
        // over two by the antialiasing.
        painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->restore();
        // Room inside the box: in a cell of 72 px the box has 68, a number 66 of them, a text 60,
        // and a choice 48, since it gives up 16 at the right for its arrow.
        opt.rect = box.adjusted(c.isNumber() ? 1 : 4, 0,
                                c.kind == TableColumn::Kind::Choice ? -16
                                : c.isNumber()                      ? -1
                                                                    : -4,
                                0);
        QStyledItemDelegate::paint(painter, opt, index);
        if (c.kind == TableColumn::Kind::Choice) {
            const int size = 16;
            painter->drawPixmap(QRect(box.right() - size - 2, box.center().y() - size / 2 + 1, size, size),
                                Icons::pixmap(IconKind::ChevronDown, colours.onSurfaceVariant, size,
                                              painter->device()->devicePixelRatioF()));
        }
    }

    // The cell is the view's current one, and the keyboard put the focus there
    // (the theme's `focusRing`, which a click takes off).
    static bool keyboardOn(const QStyleOptionViewItem& option)
    {
        return (option.state & QStyle::State_HasFocus) && option.widget
               && option.widget->property("focusRing").toBool();
    }

    // Shows in the open editor whether the text reads, as paint() does for a closed cell. Called
    // when the line is filled and at each keystroke.
    void markReading(QLineEdit* line, int column, const QString& text) const
    {
        const bool unread = !model_->reads(column, text);
        // The editor covers the cell: it says why, as the cell does.
        line->setToolTip(unread ? model_->unreadReason(column) : QString());
        // A style sheet looks at a property again only when the widget is repolished, which is
        // costly, so it is done when the verdict turns and not at each key. A new line has no such
        // property yet, which counts as valid.
        if (line->property("invalid").toBool() == unread)
            return;
        line->setProperty("invalid", unread);
        Theme::repolish(line);
    }

private:
    EditableTableModel* model_;
};

// The headings: one or two lines per column, and a group's text over all of
// its adjacent columns on a line of its own.
class EditableTableHeader : public QHeaderView {
public:
    explicit EditableTableHeader(EditableTableModel* model, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , model_(model)
    {
        // Without this the header sends no sectionClicked, and the buttons in the headings would
        // do nothing.
        setSectionsClickable(true);
        setHighlightSections(false);
        QFont f = font();
        // Sized in pixels because headingFont() scales pixelSize(), which Qt gives as -1 for a
        // font sized in points.
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        setFont(f);
    }

    // The frozen part's headings lie over the scrolled ones: they paint a ground.
    void setGround(std::function<QColor()> ground) { ground_ = std::move(ground); }
    // The width at the left that the frozen part covers.
    void setCovered(std::function<int()> covered) { covered_ = std::move(covered); }

    // The tallest wrapped heading decides for all. With a line spacing of 15, headings of two
    // lines and a group line, that is 30 + 17 + 8 = 55; a single line without groups gives 23,
    // raised to the 38 a button needs. The view's fitHeight() builds on this height.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int headings = metrics.lineSpacing();
        bool groups = false;
        for (int c = 0; c < model_->columnCount(); ++c) {
            const TableColumn& column = model_->columns()[std::size_t(c)];
            const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(column.width - 4, 8), 1000),
                                                      int(Qt::AlignCenter) | Qt::TextWordWrap, text);
            headings = std::max(headings, needed.height());
            groups = groups || column.group != nullptr;
        }
        const int height = headings + (groups ? metrics.lineSpacing() + 2 : 0) + 8;
        return {QHeaderView::sizeHint().width(), std::max(height, kEditableTableButton + 6)};
    }

protected:
    // Draws the whole header in one pass instead of section by section, because a group's text
    // runs across several sections.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        if (ground_)
            p.fillRect(viewport()->rect(), ground_());
        const QFont headings = headingFont();
        p.setFont(headings);
        const ThemeColors& colours = Theme::colors();
        const int lineHeight = fontMetrics().lineSpacing();
        const int n = model_->columnCount();
        const auto groupOf = [this](int c) {
            const TableColumn& column = model_->columns()[std::size_t(c)];
            return column.group ? column.group() : QString();
        };
        // The text alone does not make a group: adjacent columns with equal texts but different
        // `groupRun` values belong to two groups, each with its own text.
        const auto sameGroup = [this, &groupOf](int a, int b) {
            return groupOf(a) == groupOf(b)
                   && model_->columns()[std::size_t(a)].groupRun == model_->columns()[std::size_t(b)].groupRun;
        };
        const int full = viewport()->height();
        for (int c = 0; c < n; ++c) {
            // The frozen part has all columns of the model but hides those that scroll.
            if (isSectionHidden(c))
                continue;
            const TableColumn& column = model_->columns()[std::size_t(c)];
            const QRect section(sectionViewportPosition(c), 0, sectionSize(c), full);
            if (column.headerIcon) {
                paintRoundButton(&p, section, *column.headerIcon, column.headerIconColour);
                continue;
            }
            const QString group = groupOf(c);
            QRect headingRect = textRectFor(c, section);
            if (!group.isEmpty()) {
                // The group's line takes the top, from 2 to `lineHeight` + 2, and the heading
                // starts 2 px under it.
                headingRect.setTop(lineHeight + 4);
                // The group's text is drawn once, at the first column of its run, over the width
                // of the whole run.
                if (c == 0 || !sameGroup(c - 1, c)) {
                    int last = c;
                    while (last + 1 < n && sameGroup(last + 1, c))
                        ++last;
                    // Over the part of its run in sight: a run whose first
                    // columns passed under the frozen part keeps its text.
                    const int right = sectionViewportPosition(last) + sectionSize(last);
                    // With 100 px covered, a run from -40 to 160 gets its text centred between 100
                    // and 160. The inner limit keeps the width from going negative: a run that
                    // ends at 80 is wholly covered and gets a width of 0.
                    const int left = covered_ ? std::min(std::max(section.left(), covered_()), right) : section.left();
                    const QRect groupRect(left, 2, right - left, lineHeight);
                    QFont f = headings;
                    f.setUnderline(column.groupUnderlined);
                    p.setFont(f);
                    p.setPen(colours.onSurfaceVariant);
                    p.drawText(groupRect, Qt::AlignCenter, group);
                    p.setFont(headings);
                }
            }
            p.setPen(colours.onSurfaceVariant);
            const QString heading = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            p.drawText(headingRect, int(alignmentOf(c)) | Qt::TextWordWrap, heading);
        }
        p.setPen(colours.outlineVariant);
        p.drawLine(0, full - 1, viewport()->width(), full - 1);
    }

public:
    // The font of every heading of the table, one size for all: the header's,
    // made smaller when a word of some heading is wider than its column
    // ("Instraling" over 72 px), so that no word is cut.
    QFont headingFont() const
    {
        QFont f = font();
        const QFontMetrics metrics(f);
        int size = f.pixelSize();
        for (int c = 0; c < model_->columnCount(); ++c) {
            const TableColumn& column = model_->columns()[std::size_t(c)];
            if (column.headerIcon)
                continue;
            // The column's own width, so that the frozen part, which hides
            // the other columns, takes the same size as the rest.
            const int width = textRectFor(c, QRect(0, 0, column.width, 100)).width();
            const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                const int wide = metrics.horizontalAdvance(word);
                // At 12 px, a word 80 wide in a room of 60 asks for 12 * 60 / 80 = 9 px. The
                // smallest size asked for wins, but it does not go under 9. Words are measured at
                // the full size throughout, so the order of the columns does not matter.
                if (wide > width && wide > 0)
                    size = std::min(size, std::max(9, f.pixelSize() * width / wide));
            }
        }
        f.setPixelSize(size);
        return f;
    }

private:
    Qt::Alignment alignmentOf(int c) const
    {
        // The headings stand as their cells do: texts and row headings at the left, numbers,
        // choices and buttons in the middle.
        const TableColumn::Kind kind = model_->columns()[std::size_t(c)].kind;
        return kind == TableColumn::Kind::Text || kind == TableColumn::Kind::Label ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                   : Qt::AlignCenter;
    }

    // Where a column's heading text stands in its section.
    QRect textRectFor(int c, const QRect& section) const
    {
        // Painting and headingFont() both take their room from here; if they differed, a word
        // could be judged to fit and still be cut.
        const QRect headingRect = section.adjusted(2, 2, -2, -2);
        return headingRect.adjusted(alignmentOf(c) & Qt::AlignLeft ? 4 : 0, 0, 0, 0);
    }

    EditableTableModel* model_;
    // Set for the frozen part only; without it no ground is filled.
    std::function<QColor()> ground_;
    // Without it a group's text starts at its first column, in sight or not.
    std::function<int()> covered_;
};

// What shows behind a widget that paints no ground of its own: the nearest
// ancestor that fills its background (a card's white, a page's surface).
QColor groundBehind(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QColor colour = w->palette().color(w->backgroundRole());
        // A widget may have a background colour without painting it, so both signs of a fill are
        // asked for. A see-through fill is passed over, as what lies behind it would show. The
        // walk ends at the window, whose colour is taken in any case.
        const bool fills = w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground);
        if ((fills && colour.alpha() == 255) || w->isWindow())
            return colour;
    }
    return widget->palette().color(QPalette::Window);
}

// The tables keep no selection (its fill would stay on a cell the focus has
// left), so Qt sees no click on a selected cell: a press on the current cell,
// whose editor was closed, opens it again as that click would.
QAbstractItemView::EditTrigger reopenTrigger(const QAbstractItemView* view, const QModelIndex& index,
                                             QAbstractItemView::EditTrigger trigger, const QEvent* event)
{
    // Qt hands a plain press to edit() with NoEditTriggers. AllEditTriggers opens the editor
    // whatever the view's own triggers are, while a cell without ItemIsEditable stays closed. The
    // event's type is tested before the cast to a mouse event.
    if (trigger == QAbstractItemView::NoEditTriggers && event && event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && index.isValid()
        && index == view->currentIndex())
        return QAbstractItemView::AllEditTriggers;
    return trigger;
}

// The frozen first columns of an EditableTableView: a view of the same model
// over the table's left edge, showing only those columns, so that a row's
// heading stays whole and in sight while the values scroll sideways. Tab in
// it goes on through the table's own order.
class FrozenColumnsView : public QTableView {
public:
    FrozenColumnsView(EditableTableView* owner, EditableTableModel* model, int count)
        : QTableView(owner)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("EditableTableFrozen"));
        setProperty("editableTable", true);
        auto* header = new EditableTableHeader(model, this);
        // The scrolled columns pass under this part: it hides them (the
        // table's style rule makes its cells transparent), in the ground of
        // the headings beside it and of what lies behind the table.
        header->setGround([owner] {
            const QWidget* headings = owner->horizontalHeader()->viewport();
            return headings->palette().color(headings->backgroundRole());
        });
        setHorizontalHeader(header);
        setModel(model);
        setItemDelegate(new EditableTableDelegate(model, this));
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(EditableTableView::rowHeight);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setStretchLastSection(false);
        horizontalHeader()->setMinimumSectionSize(8);
        // Each column gets its width, the hidden ones too, so that the section numbers and sizes
        // match those of the table.
        for (int c = 0; c < model->columnCount(); ++c) {
            horizontalHeader()->resizeSection(c, model->columns()[std::size_t(c)].width);
            setColumnHidden(c, c >= count);
        }
        setShowGrid(false);
        setFrameShape(QFrame::NoFrame);
        setWordWrap(false);
        setSelectionMode(QAbstractItemView::NoSelection);
        setProperty("keyboardRing", true);
        // Copied from the table once, when this part is made: a later change of the table's
        // triggers does not reach it.
        setEditTriggers(owner->editTriggers());
        // It has no bars to show; setFrozenColumns() ties its vertical position to the table's.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A stop of the table's Tab order, not one of the window's.
        setFocusPolicy(Qt::ClickFocus);
        connect(this, &QAbstractItemView::clicked, model, &EditableTableModel::trigger);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class opens its own on the same
            // viewport; a widget takes one active painter at a time.
            QPainter ground(viewport());
            ground.fillRect(event->rect(), groundBehind(owner_));
        }
        QTableView::paintEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // On its own this view would stay within the columns it shows. The table goes on from the
        // cell to the next stop, in whichever view that lies.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            owner_->tabFrom(currentIndex(), event->key() == Qt::Key_Tab);
            return;
        }
        QTableView::keyPressEvent(event);
    }

    bool focusNextPrevChild(bool next) override
    {
        // Returning true tells Qt that the focus was dealt with; otherwise it would move on along
        // the window's own chain as well.
        owner_->tabFrom(currentIndex(), next);
        return true;
    }

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        return QTableView::edit(index, reopenTrigger(this, index, trigger, event), event);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Other endings, such as Enter or Escape, are left to Qt. Tab and Backtab in an editor
        // arrive as the two hints for the next and the previous item, and go on through the
        // table's order.
        if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
            QTableView::closeEditor(editor, hint);
            return;
        }
        const QModelIndex from = currentIndex();
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        owner_->tabFrom(from, hint == QAbstractItemDelegate::EditNextItem);
    }

private:
    EditableTableView* owner_;
};

} // namespace

// --- View ---------------------------------------------------------------------

EditableTableView::EditableTableView(EditableTableModel* model, QWidget* parent)
    : QTableView(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("EditableTable"));
    setProperty("editableTable", true);
    auto* header = new EditableTableHeader(model, this);
    setHorizontalHeader(header);
    setModel(model);
    setItemDelegate(new EditableTableDelegate(model, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(8);
    // After setModel(), since the header has no sections to size before it.
    for (int c = 0; c < model->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, model->columns()[std::size_t(c)].width);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    // The keyboard's place is its ring (a row's button) or the open editor:
    // no selection fill, which would stay where the focus has left.
    setSelectionMode(QAbstractItemView::NoSelection);
    setProperty("keyboardRing", true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // CurrentChanged opens the editor as soon as a cell becomes the current one; openEditor() and
    // tabFrom() count on it and call edit() only where that did not happen.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // As tall as its rows: the page scrolls up and down, the table only sideways.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(this, &QAbstractItemView::clicked, model, &EditableTableModel::trigger);
    connect(header, &QHeaderView::sectionClicked, model, &EditableTableModel::triggerHeader);
    // Whatever changes the number of rows changes the height. A moved row does not, so moves are
    // not listened to.
    connect(model, &QAbstractItemModel::rowsInserted, this, &EditableTableView::fitHeight);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EditableTableView::fitHeight);
    connect(model, &QAbstractItemModel::modelReset, this, &EditableTableView::fitHeight);
    // The model may have had its rows before this view was made, in which case no signal comes for
    // them.
    fitHeight();
}

// Opens the cell in the view that shows its column and puts the cursor in it. Gives nullptr for a
// cell that takes no input or lies outside the table. Callers get the delegate's widget, which the
// view owns and removes when editing ends.
QWidget* EditableTableView::openEditor(int row, int column)
{
    const QModelIndex index = model_->index(row, column);
    if (!(model_->flags(index) & Qt::ItemIsEditable))
        return nullptr;
    QTableView* view = viewOfColumn(column);
    view->setCurrentIndex(index);
    // Becoming current may already have opened the editor; it is asked for only when it is not
    // there, as when the cell was the current one before.
    if (!view->indexWidget(index))
        view->edit(index);
    QWidget* editor = view->indexWidget(index);
    if (editor)
        editor->setFocus(Qt::MouseFocusReason);
    return editor;
}

// The frozen columns count once: the table keeps them too, under the part that covers them.
int EditableTableView::contentWidth() const
{
    int width = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        width += horizontalHeader()->sectionSize(c);
    return width;
}

QSize EditableTableView::sizeHint() const
{
    // The height is the one fitHeight() fixed, so the layout is offered only a choice of width.
    return {contentWidth() + 2 * frameWidth(), height()};
}

QSize EditableTableView::minimumSizeHint() const
{
    // A wide table may be squeezed to 120 px, and its scroll bar then reaches the rest; a narrower
    // one keeps its full width.
    return {std::min(contentWidth(), 120), height()};
}

void EditableTableView::fitHeight()
{
    // Room for the sideways scroll bar whether it shows or not: a height that
    // followed the width would move everything below on every resize.
    const int height = horizontalHeader()->sizeHint().height() + model_->rowCount() * rowHeight + 2 * frameWidth()
                       + horizontalScrollBar()->sizeHint().height();
    // An unchanged height is not set again, which would stir the layout for nothing. The minimum
    // is compared as well, because the height may happen to be right without having been fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void EditableTableView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // Tab with Ctrl or Alt is not a step in the table and goes on to the base class.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        tabFrom(current, event->key() == Qt::Key_Tab);
        return;
    }
    // Space and Enter press the button under the keyboard, as a click does; on any other cell they
    // keep Qt's meaning.
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (press && current.isValid()
        && model_->columns()[std::size_t(current.column())].kind == TableColumn::Kind::Action) {
        model_->trigger(current);
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex EditableTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveNext && action != MovePrevious)
        return QTableView::moveCursor(action, modifiers);
    // Qt asks for the next and the previous cell here. With no stop left it gets the current cell,
    // so the cursor does not jump round to the other end.
    const QModelIndex next = tabStop(currentIndex(), action == MoveNext);
    return next.isValid() ? next : currentIndex();
}

// The next cell where Tab halts, or an invalid index at the end of the table, on which tabFrom()
// leaves it. An invalid `from` means coming in from outside.
QModelIndex EditableTableView::tabStop(const QModelIndex& from, bool forward) const
{
    // Cells in reading order; a heading or a cell greyed for its row stops nobody.
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    const int count = rows * columns;
    const int step = forward ? 1 : -1;
    // Cells are numbered row by row. With 3 rows of 4 columns, the last cell of row 1 is 7, and
    // one step on is 8, the first of row 2. From outside it starts at -1 or 12, so that the first
    // step lands on 0 or 11.
    int at = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : count);
    for (at += step; at >= 0 && at < count; at += step) {
        const int row = at / columns;
        const int column = at % columns;
        // For a frozen column the table's own hidden state does not count, since the other view
        // shows it.
        if (isRowHidden(row) || (column >= frozenCount_ && isColumnHidden(column)))
            continue;
        const TableColumn::Kind kind = model_->columns()[std::size_t(column)].kind;
        if (kind == TableColumn::Kind::Label)
            continue;
        // A button is a stop even where the enabled rule says no, while other cells must be
        // enabled.
        if (kind == TableColumn::Kind::Action || model_->isCellEnabled(row, column))
            return model_->index(row, column);
    }
    return {};
}

// The one road for Tab, from the table's keys, the frozen part and closed editors alike. It may
// change from one view to the other between two cells of a row.
void EditableTableView::tabFrom(const QModelIndex& from, bool forward)
{
    const QModelIndex next = tabStop(from, forward);
    if (!next.isValid()) {
        leaveTable(forward);
        return;
    }
    QTableView* view = viewOfColumn(next.column());
    // setFocus() runs focusInEvent() before it returns, with a Tab reason; without the flag that
    // would take this for an arrival from outside and jump to the first or last cell.
    handingOver_ = true;
    view->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    handingOver_ = false;
    // A cell that becomes current opens its editor by the CurrentChanged trigger. One that already
    // was current sends no such change, so its editor is opened by hand.
    if (view->currentIndex() != next)
        view->setCurrentIndex(next);
    else if (!view->indexWidget(next) && (model_->flags(next) & Qt::ItemIsEditable))
        view->edit(next);
    // A button has no editor: the view itself keeps the focus and the ring shows the place.
    if (QWidget* editor = view->indexWidget(next))
        editor->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void EditableTableView::leaveTable(bool forward)
{
    // The window's order as the screen shows it, then the first stop outside the table.
    followScreenOrder(window());
    QWidget* w = this;
    // The focus chain is a ring, so the walk ends when it comes back to the table; the count is a
    // second stop, should the chain not lead back.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            break;
        // The table's own children, such as the frozen part, an open editor and the scroll bars,
        // are not outside it.
        if (isAncestorOf(w) || w->isWindow())
            continue;
        // A widget with a focus proxy is passed over, as the focus would land on another one.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(window())) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    // No other stop in the window: the focus stays here. The reason is not Tab, so that
    // focusInEvent() does not take it for an arrival and start the walk again.
    setFocus(Qt::OtherFocusReason);
}

bool EditableTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return QTableView::edit(index, reopenTrigger(this, index, trigger, event), event);
}

void EditableTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The place is noted, the editor closed with NoHint so that Qt makes no move of its own, and
    // then the table's order decides where to go, which may be the frozen part or outside.
    const QModelIndex from = currentIndex();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    tabFrom(from, hint == QAbstractItemDelegate::EditNextItem);
}

void EditableTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Come to by Tab from the control before it (or Backtab from the one
    // after), the table starts at its first (or last) cell that takes input.
    const bool tab = event->reason() == Qt::TabFocusReason;
    // Clicks and other reasons keep the current cell; so does tabFrom() when it hands the focus
    // over itself.
    if (!handingOver_ && (tab || event->reason() == Qt::BacktabFocusReason))
        tabFrom({}, tab);
}

// May be called again with another count, and 0 takes the frozen part away. The count is held
// within the number of columns.
void EditableTableView::setFrozenColumns(int count)
{
    frozenCount_ = std::clamp(count, 0, model_->columnCount());
    // The connections made below go with the old part, because it, or its scroll bar, is an end or
    // the context of each of them; a second call does not leave them doubled.
    delete frozen_;
    frozen_ = nullptr;
    if (frozenCount_ > 0) {
        frozen_ = new FrozenColumnsView(this, model_, frozenCount_);
        // Above the cells, below the scroll bar.
        viewport()->stackUnder(frozen_);
        // One vertical position for both parts, whichever of them moved (a
        // cell brought into sight) and when a change of rows moves the range.
        QScrollBar* ours = verticalScrollBar();
        QScrollBar* theirs = frozen_->verticalScrollBar();
        // The two bars set each other, and it ends there, since a bar sends valueChanged only when
        // its value really changes.
        connect(ours, &QScrollBar::valueChanged, theirs, &QScrollBar::setValue);
        connect(theirs, &QScrollBar::valueChanged, ours, &QScrollBar::setValue);
        // A position beyond the old range was cut when it was passed on, so it is set again once
        // the range has grown.
        connect(theirs, &QScrollBar::rangeChanged, ours, [ours, theirs] { theirs->setValue(ours->value()); });
        connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, frozen_,
                [this](int action) { snapSideways(action); });
        // Any other move (a program's, a cell brought into sight) ends at a stop too.
        connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, frozen_, [this](int value) {
            // The group lines stand over the part of their run in sight: the
            // headings are drawn again, not moved.
            horizontalHeader()->viewport()->update();
            QScrollBar* bar = horizontalScrollBar();
            // During a drag snapSideways() does the work; moving the bar here too would pull it
            // out from under the mouse.
            if (bar->isSliderDown())
                return;
            // The stop may lie beyond the end of the bar. Setting the value runs this slot once
            // more, which then finds it at a stop and is done.
            const int stop = std::min(sidewaysStop(value, Stop::Nearest), bar->maximum());
            if (stop != value)
                bar->setValue(stop);
        });
        // Both views must keep the same widths, or the frozen part would no longer cover the
        // columns it stands for.
        connect(horizontalHeader(), &QHeaderView::sectionResized, frozen_, [this](int column, int, int size) {
            frozen_->horizontalHeader()->resizeSection(column, size);
            placeFrozen();
        });
        frozen_->show();
    }
    // Asked at each painting, so later changes of width count. Without frozen columns it gives 0,
    // which keeps a group's text in sight at the table's left edge.
    static_cast<EditableTableHeader*>(horizontalHeader())->setCovered([this] { return frozenPartWidth(); });
    placeFrozen();
}

QTableView* EditableTableView::viewOfColumn(int column) const
{
    return frozen_ && column < frozenCount_ ? frozen_ : const_cast<EditableTableView*>(this);
}

void EditableTableView::placeFrozen()
{
    if (!frozen_)
        return;
    // Covers the headings and the rows but ends above the horizontal scroll bar, which stays free
    // to use.
    frozen_->setGeometry(frameWidth(), frameWidth(), frozenPartWidth(),
                         horizontalHeader()->height() + viewport()->height());
}

// The base class takes the whole viewport for visible and knows nothing of the part that covers
// its left. A frozen column needs no correction, as it is in sight at any position.
void EditableTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!frozen_ || !index.isValid() || index.column() < frozenCount_)
        return;
    // A cell under the frozen columns comes out to their right, one beyond
    // the right edge comes in whole; either way at a column's edge.
    const int frozenWidth = frozenPartWidth();
    // With 100 px frozen, columns of 60 and a viewport of 300: a column at 160 with the bar at 120
    // shows at 40, under the frozen part, so the bar goes to 60. One from 340 to 400 with the bar
    // at 0 needs 100, which the next stop rounds up to 120.
    const int left = horizontalHeader()->sectionPosition(index.column());
    const int right = left + horizontalHeader()->sectionSize(index.column());
    QScrollBar* bar = horizontalScrollBar();
    int value = bar->value();
    if (left - value < frozenWidth)
        value = left - frozenWidth;
    else if (right - value > viewport()->width())
        value = sidewaysStop(right - viewport()->width(), Stop::AtOrAfter);
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

int EditableTableView::frozenPartWidth() const
{
    int width = 0;
    for (int c = 0; c < frozenCount_; ++c)
        width += horizontalHeader()->sectionSize(c);
    return width;
}

// Scrolled columns of 60, 60 and 60 give the stops 0, 60, 120 and 180. For 70, `before` is 60 and
// `stop` is 120: AtOrBefore gives 60, AtOrAfter 120, Nearest 60. Halfway, at 90, Nearest takes the
// later one.
int EditableTableView::sidewaysStop(int value, Stop which) const
{
    // The stops: each value column's left edge at the frozen part's right edge.
    int before = 0;
    int stop = 0;
    for (int c = frozenCount_; c < model_->columnCount(); ++c) {
        if (stop >= value)
            break;
        before = stop;
        stop += horizontalHeader()->sectionSize(c);
    }
    // The value lies past the last stop, which is then the answer for each of the three.
    if (stop < value)
        return stop;
    switch (which) {
    case Stop::AtOrBefore: return stop == value ? stop : before;
    case Stop::AtOrAfter: return stop;
    case Stop::Nearest: return value - before < stop - value ? before : stop;
    }
    return stop;
}

void EditableTableView::snapSideways(int action)
{
    // A scroll sideways moves by whole columns, so that no value column lies
    // half under the frozen part: a step or a page at least one column on,
    // a drag to the nearest column's edge.
    QScrollBar* bar = horizontalScrollBar();
    // When the bar announces an action, its slider position is already where the action would
    // lead, while its value is still where it was; comparing the two gives the direction.
    const int position = bar->sliderPosition();
    const int from = bar->value();
    Stop which = Stop::Nearest;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd: which = Stop::AtOrAfter; break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub: which = Stop::AtOrBefore; break;
    case QAbstractSlider::SliderMove:
        // A move without the slider held, as by the wheel, has a direction and gets on by whole
        // columns. Going to the nearest edge could bring a small turn back to where it started.
        if (!bar->isSliderDown())
            which = position > from ? Stop::AtOrAfter : Stop::AtOrBefore;
        break;
    default: break;
    }
    // With columns of 60 and the bar at 60, a step of 20 on means 80 and becomes 120; a step back
    // means 40 and becomes 0.
    int stop = sidewaysStop(position, which);
    if (which == Stop::AtOrAfter && stop == from && position > from)
        stop = sidewaysStop(from + 1, Stop::AtOrAfter);
    if (which == Stop::AtOrBefore && stop == from && position < from)
        stop = sidewaysStop(from - 1, Stop::AtOrBefore);
    // The position is corrected and not the value: Qt takes the value from the slider position
    // once this signal has been handled.
    bar->setSliderPosition(std::clamp(stop, bar->minimum(), bar->maximum()));
}

void EditableTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozen();
}

void EditableTableView::updateGeometries()
{
    // First, as the base class works out the range that is corrected below.
    QTableView::updateGeometries();
    if (frozen_) {
        // Scrolled all the way, the last column stands whole and the first
        // one beside the frozen part starts at its edge.
        QScrollBar* bar = horizontalScrollBar();
        if (bar->maximum() > 0) {
            const int value = bar->value();
            // With columns of 60 and a maximum of 70, the range is widened to the stop at 120;
            // otherwise the end of the bar would lie between two stops and cut a column at the
            // frozen edge.
            bar->setRange(0, sidewaysStop(bar->maximum(), Stop::AtOrAfter));
            bar->setValue(sidewaysStop(value, Stop::Nearest));
        }
    }
    // The height of the headings may have changed as well, and the frozen part takes its height
    // from it.
    placeFrozen();
}

void EditableTableView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The model announces the change, so the table and its frozen part both read their texts anew.
    if (event->type() == QEvent::LanguageChange)
        model_->retranslate();
}

} // namespace dovalek
