/*
 * Keeps a column of framed rows and lets a handle drag move a row while the pointer is still down.
 * The order lives twice, in rows_ and in the layout, and addRow, moveRow and clear change both
 * together. Mouse events on the handles arrive in the event filter: a left press stores the row's
 * index in dragging_, moves shift the row at once, and the release emits the new order.
 */
#include "app/widgets/reorderable_list.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace dovalek {

ReorderableList::ReorderableList(QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ReorderableList"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    // The stretch takes the spare height and so keeps the rows at the top. It stays the last item,
    // since rows are inserted before it.
    layout_->addStretch(1);
}

void ReorderableList::addRow(QWidget* content, const QVariant& id)
{
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("ReorderableRow"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* handle = new QLabel(frame);
    handle->setObjectName(QStringLiteral("DragHandle"));
    handle->setPixmap(Icons::pixmap(IconKind::DragHandle, Theme::colors().onSurfaceVariant, 22));
    handle->setFixedWidth(32);
    handle->setAlignment(Qt::AlignCenter);
    handle->setCursor(Qt::OpenHandCursor);
    handle->installEventFilter(this);
    row->addWidget(handle);
    // With the frame as its parent, the content is deleted together with the row.
    content->setParent(frame);
    row->addWidget(content, 1);
    // count() does not include the new row yet, so it is the index just before the stretch.
    layout_->insertWidget(count(), frame);
    rows_.push_back({frame, handle, id});
}

void ReorderableList::clear()
{
    // Deleting the frame also deletes its handle and content and takes it out of the layout.
    for (const Row& row : rows_)
        delete row.frame;
    rows_.clear();
    dragging_ = -1;
}

QVariantList ReorderableList::order() const
{
    QVariantList ids;
    for (const Row& row : rows_)
        ids << row.id;
    return ids;
}

QWidget* ReorderableList::handle(int index) const
{
    return index >= 0 && index < count() ? rows_[size_t(index)].handle : nullptr;
}

QWidget* ReorderableList::rowAt(int index) const
{
    return index >= 0 && index < count() ? rows_[size_t(index)].frame : nullptr;
}

void ReorderableList::setBottomClearance(int pixels)
{
    layout_->setContentsMargins(0, 0, 0, pixels);
}

int ReorderableList::indexOfHandle(QObject* handle) const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].handle == handle)
            return int(i);
    }
    return -1;
}

// Both indices must be valid, and `to` counts in the list without the moved row. Moving 0 to 2 in
// A, B, C first leaves B, C and then gives B, C, A.
void ReorderableList::moveRow(int from, int to)
{
    Row row = rows_[size_t(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    layout_->removeWidget(row.frame);
    layout_->insertWidget(to, row.frame);
}

bool ReorderableList::eventFilter(QObject* watched, QEvent* event)
{
    const int index = indexOfHandle(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    auto* handle = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragging_ = index;
            moved_ = false;
            handle->setCursor(Qt::ClosedHandCursor);
            rows_[size_t(index)].frame->setProperty("dragging", true);
            Theme::repolish(rows_[size_t(index)].frame);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (dragging_ >= 0) {
            // The row follows the pointer: it takes the place of the row under it.
            const int y = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()).y();
            int target = count() - 1;
            for (int i = 0; i < count(); ++i) {
                // The first row whose centre lies below the pointer is the target. With centres at
                // 20, 68 and 116, y = 70 gives index 2; y = 130 is past them all and keeps the
                // last index set above.
                if (y < rows_[size_t(i)].frame->geometry().center().y()) {
                    target = i;
                    break;
                }
            }
            if (target != dragging_) {
                moveRow(dragging_, target);
                // The dragged row now sits at the target index, and the next move must start from
                // there.
                dragging_ = target;
                moved_ = true;
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragging_ >= 0) {
            QWidget* frame = rows_[size_t(dragging_)].frame;
            frame->setProperty("dragging", false);
            Theme::repolish(frame);
            handle->setCursor(Qt::OpenHandCursor);
            dragging_ = -1;
            // A press and release without a move reports nothing. A row dragged away and back
            // still counts as moved.
            if (moved_)
                Q_EMIT reordered(order());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dovalek
