/*
 * Lays out, hit-tests, paints and measures one line of a checklist as a card. lineRect() cuts the
 * area for the label and the answers out of the row, and answerAt(), paint() and sizeHint() start
 * from it, so a click is tested against the same area that was drawn. The base class gives the
 * card, handle and button rectangles.
 */
#include "app/screens/assessment/checklist_line_delegate.h"

#include "app/ui/icons.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "app/widgets/checklist_item.h"

#include <QAbstractItemView>
#include <QPainter>

namespace dovalek {

namespace {

constexpr int kIcon = 22;
constexpr int kRowWidth = 600;

} // namespace

ChecklistLineDelegate::ChecklistLineDelegate(QObject* parent)
    : CardDelegate(parent)
    , handle_(Icons::icon(IconKind::DragHandle, Theme::colors().onSurfaceVariant, kIcon))
    , bin_(Icons::icon(IconKind::Delete, Theme::colors().error, kIcon))
{
}

// The left edge lies 16 px inside the card. The right edge stops 8 px before the bin, else 8 px
// before the handle, else 16 px inside the card: with a bin starting at x = 500 it is 492.
QRect ChecklistLineDelegate::lineRect(const QRect& rowRect) const
{
    QRect card = cardRect(rowRect);
    const QRect handle = handleRect(rowRect);
    const QRect bin = menuButtonRect(rowRect);
    const int left = card.left() + 16;
    const int right = !bin.isEmpty() ? bin.left() - 8 : !handle.isEmpty() ? handle.left() - 8 : card.right() - 16;
    return QRect(QPoint(left, card.top()), QPoint(right, card.bottom()));
}

std::optional<QString> ChecklistLineDelegate::answerAt(const QRect& rowRect, QPoint pos) const
{
    return ChecklistItem::answerAt(lineRect(rowRect), pos);
}

void ChecklistLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = Theme::colors();
    const RegisterItem item = index.data(RegisterModel::ItemRole).value<RegisterItem>();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = Theme::ringsRow(option);
    painter->setPen(QPen(focused ? c.primary : c.outlineVariant, focused ? 2.0 : 1.0));
    painter->setBrush(c.surface);
    // The half pixel inset puts the centre of a 1 px pen on pixel centres, so the outline is not
    // smeared over two pixel rows.
    painter->drawRoundedRect(QRectF(cardRect(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (const QRect handle = handleRect(option.rect); !handle.isEmpty())
        handle_.paint(painter, QRect(handle.center().x() - kIcon / 2, handle.center().y() - kIcon / 2, kIcon, kIcon));
    if (const QRect bin = menuButtonRect(option.rect); !bin.isEmpty())
        bin_.paint(painter, QRect(bin.center().x() - kIcon / 2, bin.center().y() - kIcon / 2, kIcon, kIcon));
    painter->restore();
    // The focused line rings the answer that Left, Right and Space start from.
    ChecklistItem::paint(painter, lineRect(option.rect), item.title, item.subtitle, option.font,
                         focused ? ChecklistItem::keyboardAnswer(item.subtitle) : -1);
}

QSize ChecklistLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width() > 0 ? option.rect.width() : kRowWidth;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // The height of 100 is a placeholder, as only the width of the line's area is read from it.
    const QRect row(0, 0, width, 100);
    const int lineWidth = lineRect(row).width();
    const QString label = index.data(RegisterModel::ItemRole).value<RegisterItem>().title;
    // The card's gap above and below (the card rect is 4 px inside the row).
    return {width, ChecklistItem::heightFor(label, option.font, lineWidth) + 8};
}

} // namespace dovalek
