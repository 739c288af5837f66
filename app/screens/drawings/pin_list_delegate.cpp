/*
 * Draws a pin's row in the list: a coloured circle with its number, the type label, a description
 * of at most two lines, and an edit and a delete icon. The icons are painted, not widgets, so
 * editorEvent works out from the mouse position which one was hit and emits a signal with the
 * pin's id. editRect and deleteRect give the places for painting, clicks and tooltips alike, which
 * keeps the three in step.
 */
#include "app/screens/drawings/pin_list_delegate.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/drawings/pin_list_model.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace dovalek {

namespace {
// Sizes in pixels. kButton is the clickable square, larger than the icon of 20 drawn in its
// middle.
constexpr int kButton = 36;
constexpr int kCircle = 26;
constexpr int kPad = 12;

// At most two lines of `text` in `width`, the second elided.
QStringList twoLines(const QString& text, const QFontMetrics& m, int width)
{
    QStringList lines;
    const QString rest = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Break at the last blank that fits; a single long word is cut.
    int cut = 0;
    // Finds the longest beginning that fits by measuring one character more at a time. `cut` ends
    // as the number of characters that fit; if that is the whole text, it is returned as a single
    // line.
    for (int i = 1; i <= rest.size(); ++i) {
        if (m.horizontalAdvance(rest.left(i)) > width)
            break;
        cut = i;
    }
    if (cut >= rest.size())
        return {rest};
    // Looks one character past the cut, so that a word ending exactly at the edge stays on the
    // first line. If 5 characters of "ab cd ef" fit, the blank at 5 is found and the line is "ab
    // cd"; without the extra character it would be "ab".
    const int blank = rest.left(cut + 1).lastIndexOf(QLatin1Char(' '));
    if (blank > 0)
        cut = blank;
    lines << rest.left(cut);
    lines << m.elidedText(rest.mid(cut).trimmed(), Qt::ElideRight, width);
    return lines;
}
} // namespace

PinListDelegate::PinListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , edit_(Icons::icon(IconKind::Edit, Theme::colors().onSurfaceVariant, 20))
    , delete_(Icons::icon(IconKind::Delete, Theme::colors().danger, 20))
{
}

// QRect::right() is the last pixel inside the row, hence the + 1. In a row from 0 to 299 the
// button covers 252 to 287 and leaves 12 pixels free at the right.
QRect PinListDelegate::deleteRect(const QRect& row)
{
    return {row.right() - kPad - kButton + 1, row.center().y() - kButton / 2, kButton, kButton};
}

// Lies 4 pixels to the left of the delete button: 212 to 247 in a row of 300.
QRect PinListDelegate::editRect(const QRect& row)
{
    return deleteRect(row).translated(-kButton - 4, 0);
}

// The width of 1 is a token value; paint lays the row out in the rectangle the view passes in.
QSize PinListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {1, kRowHeight};
}

void PinListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = Theme::colors();
    const QRect row = option.rect;
    const QColor colour = index.data(PinListModel::ColourRole).value<QColor>();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Selection goes before hover, so a selected row keeps its tint of the pin's own colour under
    // the mouse.
    if (index.data(PinListModel::SelectedRole).toBool()) {
        QColor tint = colour;
        tint.setAlphaF(0.08);
        painter->fillRect(row, tint);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, c.hoverTint);
    }
    const QRectF circle(row.left() + kPad, row.center().y() - kCircle / 2.0, kCircle, kCircle);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(circle);
    QFont number = option.font;
    number.setPixelSize(12);
    number.setBold(true);
    painter->setFont(number);
    painter->setPen(Qt::white);
    painter->drawText(circle, Qt::AlignCenter, QString::number(index.data(PinListModel::NumberRole).toLongLong()));

    const int left = int(circle.right()) + kPad;
    // What is left between the circle and the edit button: in a row of 300 that is 212 - 8 - 50 =
    // 154. The minimum of 1 keeps the width positive in a very narrow row.
    const int width = std::max(1, editRect(row).left() - 8 - left);
    QFont type = option.font;
    type.setPixelSize(12);
    type.setBold(true);
    QFont text = option.font;
    text.setPixelSize(13);
    const QFontMetrics typeM(type);
    const QFontMetrics textM(text);
    const QStringList lines = twoLines(index.data(PinListModel::DescriptionRole).toString(), textM, width);
    // The label and the one or two description lines are centred as one block, so a short
    // description doesn't leave the text hanging at the top.
    const int block = typeM.height() + int(lines.size()) * textM.height();
    int y = row.center().y() - block / 2;
    painter->setFont(type);
    painter->setPen(c.secondaryText);
    painter->drawText(QRect(left, y, width, typeM.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(PinListModel::TypeLabelRole).toString());
    y += typeM.height();
    painter->setFont(text);
    painter->setPen(c.onSurface);
    for (const QString& line : lines) {
        painter->drawText(QRect(left, y, width, textM.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += textM.height();
    }
    QRect icon(0, 0, 20, 20);
    icon.moveCenter(editRect(row).center());
    edit_.paint(painter, icon);
    icon.moveCenter(deleteRect(row).center());
    delete_.paint(painter, icon);
    painter->setPen(c.divider);
    painter->drawLine(row.left() + kPad, row.bottom(), row.right() - kPad, row.bottom());
    // Pairs with the save above, so that the font, pen and brush set here don't carry over to the
    // next row.
    painter->restore();
}

// Acts on the release of the left button; a hit on neither icon counts as a click on the row.
// Returning true marks the event as handled, and for a double click that keeps the view from
// opening an editor.
bool PinListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return event->type() == QEvent::MouseButtonDblClick;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const std::int64_t id = index.data(PinListModel::IdRole).toLongLong();
    const QPoint pos = mouse->position().toPoint();
    if (editRect(option.rect).contains(pos))
        Q_EMIT editRequested(id);
    else if (deleteRect(option.rect).contains(pos))
        Q_EMIT deleteRequested(id);
    else
        Q_EMIT clicked(id);
    return true;
}

// Shows a tooltip for the painted icons, in the language of the view. Elsewhere in the row the
// base class handles the event.
bool PinListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    const auto t = AppLocalizations::of(view);
    if (editRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), t.pinEdit(), view);
        return true;
    }
    if (deleteRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), t.deleteLabel(), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace dovalek
