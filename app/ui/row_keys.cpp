/*
 * Gives a list's rows keyboard access to the buttons their delegate paints, which are not widgets
 * and so cannot take focus themselves. An event filter on the list sees keys, focus and context
 * menu events before the list does; returning true keeps the event from it. The current index says
 * which row is meant and partKey_ which of its buttons has the ring, an empty key meaning the row
 * itself. Both are passed to the delegate for painting, and presses go out through the delegate or
 * the callbacks.
 */
#include "app/ui/row_keys.h"

#include "app/ui/card_delegate.h"
#include "app/ui/register_item.h"
#include "app/ui/register_model.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>

namespace dovalek {

namespace {

// An invalid index yields a default-constructed item.
RegisterItem itemAt(const QModelIndex& index)
{
    return index.data(RegisterModel::ItemRole).value<RegisterItem>();
}

} // namespace

// The list must already have its model, because the selection model connected to here exists only
// from then on. The list owns this object as its parent.
RowKeys::RowKeys(QListView* list, CardDelegate* delegate)
    : QObject(list)
    , list_(list)
    , delegate_(delegate)
{
    list_->installEventFilter(this);
    // A button keeps the keyboard only while its row is the current one.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { setFocusedPart(QString()); });
    // A reset drops the current index without currentChanged, so it needs its own connection.
    connect(list_->model(), &QAbstractItemModel::modelReset, this, [this] { setFocusedPart(QString()); });
}

void RowKeys::setDelegate(CardDelegate* delegate)
{
    // Cleared directly, so neither delegate is called during the exchange.
    partKey_.clear();
    delegate_ = delegate;
}

QStringList RowKeys::partsOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return delegate_->focusableParts(itemAt(index));
}

// Does nothing when the key is unchanged. With no current row the delegate is given id 0.
void RowKeys::setFocusedPart(const QString& key)
{
    if (key == partKey_)
        return;
    partKey_ = key;
    const QModelIndex current = list_->currentIndex();
    delegate_->setFocusedPart(current.isValid() ? itemAt(current).id : 0, key);
    if (current.isValid())
        list_->update(current);
}

void RowKeys::pressPart(const QModelIndex& index, const QString& key)
{
    if (key == QLatin1String(CardDelegate::menuPartKey))
        openMenu(index);
    else
        delegate_->pressPart(itemAt(index).id, key);
}

bool RowKeys::openMenu(const QModelIndex& index)
{
    if (!openMenu_)
        return false;
    openMenu_(index);
    return true;
}

bool RowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return rowKey(static_cast<QKeyEvent*>(event));
    // With no rows there is no index to make current. The event still goes on to the list
    // afterwards.
    if (event->type() == QEvent::FocusIn && list_->model()->rowCount() > 0) {
        // Shift+Tab from the widget after the list comes back to the last
        // button of the current row, as it left from there; where each row is
        // a stop, Tab comes in at the first row and Shift+Tab at the last.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractItemModel* model = list_->model();
        if (rowsTabStops_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            // Cleared explicitly, since currentChanged is not emitted when the target row is
            // already current.
            setFocusedPart(QString());
            const int row = reason == Qt::TabFocusReason ? 0 : model->rowCount() - 1;
            list_->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
            list_->scrollTo(list_->currentIndex());
        }
        if (reason == Qt::BacktabFocusReason) {
            if (!list_->currentIndex().isValid())
                list_->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
            const QStringList parts = partsOf(list_->currentIndex());
            setFocusedPart(parts.isEmpty() ? QString() : parts.last());
        }
    }
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        if (const QModelIndex current = list_->currentIndex(); current.isValid())
            return openMenu(current);
    }
    return QObject::eventFilter(watched, event);
}

bool RowKeys::rowKey(const QKeyEvent* key)
{
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid())
        return false;
    const QStringList parts = partsOf(current);
    // A part that has gone (selection mode, a new item) leaves the ring on the row.
    if (!parts.contains(partKey_))
        setFocusedPart(QString());
    const int at = partKey_.isEmpty() ? -1 : int(parts.indexOf(partKey_));
    // Enter on the number pad carries KeypadModifier, which must not stop it counting as plain.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const int rows = list_->model()->rowCount();
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Right:
        if (!plain)
            return false;
        // With two buttons, at goes from -1 (the row) to 0, then 1; the next Tab finds 2 < 2 false
        // and moves on.
        if (at + 1 < parts.size()) {
            setFocusedPart(parts.at(at + 1));
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            setFocusedPart(QString());
            // Where rows are stops, Tab goes on to the next row.
            if (rowsTabStops_ && current.row() + 1 < rows) {
                moveToRow(current.row() + 1, false);
                return true;
            }
        }
        // Past the last button Tab leaves the list, and comes back to the row.
        return key->key() == Qt::Key_Right && at >= 0;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
        // Backtab carries Shift, so it is not tested for plain. From button 0 it goes to the row,
        // then to the last button of the row above; on the first row it leaves the list.
        if (key->key() == Qt::Key_Backtab && at < 0 && rowsTabStops_ && current.row() > 0) {
            moveToRow(current.row() - 1, true);
            return true;
        }
        if (at < 0 || (key->key() == Qt::Key_Left && !plain))
            return false;
        setFocusedPart(at == 0 ? QString() : parts.at(at - 1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With the ring on the row itself the key is left to the list.
        if (at < 0 || !plain)
            return false;
        pressPart(current, partKey_);
        return true;
    case Qt::Key_Menu: return openMenu(current);
    case Qt::Key_F10: return mods == Qt::ShiftModifier && openMenu(current);
    case Qt::Key_Delete:
        // Without a deleteAllowed_ callback, deleting is allowed. The row's own delete button
        // takes precedence over remove_, wherever the ring stands.
        if (!plain || (deleteAllowed_ && !deleteAllowed_()))
            return false;
        if (parts.contains(QLatin1String(RegisterRowPart::deleteKey))) {
            pressPart(current, QLatin1String(RegisterRowPart::deleteKey));
            return true;
        }
        if (!remove_)
            return false;
        remove_(current);
        return true;
    default: return false;
    }
}

void RowKeys::moveToRow(int row, bool atLastButton)
{
    const QModelIndex index = list_->model()->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list_->scrollTo(index);
    const QStringList parts = partsOf(index);
    // Set only after setCurrentIndex, whose currentChanged clears the key. Going through
    // setFocusedPart would return early on an empty key and leave the delegate without the new
    // row's id.
    partKey_ = atLastButton && !parts.isEmpty() ? parts.last() : QString();
    delegate_->setFocusedPart(itemAt(index).id, partKey_);
    list_->update(index);
}

} // namespace dovalek
