#include "app/screens/reference/card_clicks.h"

#include "app/ui/card_row_delegate.h"
#include "app/ui/register_item.h"
#include "app/ui/register_model.h"
#include "app/ui/row_keys.h"

#include <QListView>
#include <QMouseEvent>

namespace dovalek {

CardClicks::CardClicks(QListView* list, CardRowDelegate* delegate, QString rowKey)
    : QObject(list)
    , list_(list)
    , viewport_(list->viewport())
    , delegate_(delegate)
    , rowKey_(std::move(rowKey))
{
    viewport_->installEventFilter(this);
    connect(delegate_, &CardRowDelegate::buttonClicked, this, &CardClicks::clicked);
    // The keys press the same buttons, so they report through buttonClicked too.
    new RowKeys(list, delegate);
}

std::optional<std::int64_t> CardClicks::rowAt(QPoint pos) const
{
    const QModelIndex index = list_->indexAt(pos);
    if (!index.isValid())
        return std::nullopt;
    const auto item = index.data(RegisterModel::ItemRole).value<RegisterItem>();
    const QRect rect = list_->visualRect(index);
    for (const RegisterRowPart& b : item.buttons)
        if (delegate_->buttonRect(rect, item, b.key).contains(pos))
            return std::nullopt;
    return item.id;
}

bool CardClicks::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the address kept from the start: while the list is being
    // destroyed its viewport may no longer be asked for.
    if (watched == viewport_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const std::optional<std::int64_t> id = mouse->button() == Qt::LeftButton ? rowAt(mouse->position().toPoint())
                                                                                 : std::nullopt;
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = id;
        } else {
            // A click is a press and a release on the same card.
            if (id && pressed_ == id)
                Q_EMIT clicked(*id, rowKey_);
            pressed_.reset();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dovalek
