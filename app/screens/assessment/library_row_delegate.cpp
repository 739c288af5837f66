/*
 * Paints the rows of a grouped list, hit-tests their buttons and shows their tooltips. A row is
 * either a group header, with a title, a count and an add button, or an entry, with a coloured
 * dot, a title, at most two subtitle lines and edit and delete buttons; the item's id decides
 * which. Painting, hit-testing and tooltips take their positions from the same rectangle helpers,
 * so moving a button or the dot there moves its reacting area too. Row height is worked out
 * separately from painting, with the same fonts and line rule.
 */
#include "app/screens/assessment/library_row_delegate.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace dovalek {

namespace {

constexpr int kMarginX = 16;
constexpr int kPadY = 10;
constexpr int kHeaderHeight = 44;
constexpr int kButton = 36;
constexpr int kLibraryIcon = 22;
constexpr int kDot = 12;
// 16 + 16 + 12 + 16 = 60: the dot's left offset as in dotRect(), the dot itself and a gap.
constexpr int kTextLeft = kMarginX + 16 + kDot + 16;
// A pasted page of text is measured and painted only this far.
constexpr int kTextLimit = 400;

RegisterItem itemOf(const QModelIndex& index)
{
    return index.data(RegisterModel::ItemRole).value<RegisterItem>();
}

QFont titleFont(const QFont& base)
{
    QFont f = base;
    f.setWeight(QFont::Medium);
    return f;
}

QFont subtitleFont(const QFont& base)
{
    QFont f = base;
    // A font sized in pixels reports a point size of -1, so it is scaled through its pixel size
    // instead. Integer arithmetic turns 14 pixels into 12, and the minimum of 1 keeps the size
    // valid.
    if (base.pointSizeF() > 0)
        f.setPointSizeF(base.pointSizeF() * 0.9);
    else
        f.setPixelSize(std::max(1, base.pixelSize() * 9 / 10));
    return f;
}

// Gives 0, 1 or 2 lines. A newline makes it two however short the text is, so "a\nb" takes two
// lines even in a wide row.
int subtitleLines(const QString& text, const QFontMetrics& fm, int width)
{
    if (text.isEmpty())
        return 0;
    return fm.horizontalAdvance(text.left(kTextLimit)) <= width && !text.contains(QLatin1Char('\n')) ? 1 : 2;
}

} // namespace

LibraryRowDelegate::LibraryRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , add_(Icons::icon(IconKind::Add, Theme::colors().primary, kLibraryIcon))
    , edit_(Icons::icon(IconKind::Edit, Theme::colors().onSurfaceVariant, kLibraryIcon))
    , delete_(Icons::icon(IconKind::Delete, Theme::colors().error, kLibraryIcon))
{
}

QRect LibraryRowDelegate::buttonRect(const QRect& rowRect, Button button) const
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. In a row spanning x 0
    // to 399 this gives 380, so delete (or add) starts at 344 and edit at 308.
    const int right = rowRect.right() + 1 - kMarginX - 4;
    const int top = rowRect.center().y() + 1 - kButton / 2;
    switch (button) {
    case Button::Add:
    case Button::Delete: return {right - kButton, top, kButton, kButton};
    case Button::Edit: return {right - 2 * kButton, top, kButton, kButton};
    case Button::None: break;
    }
    return {};
}

LibraryRowDelegate::Button LibraryRowDelegate::buttonAt(const QRect& rowRect, std::int64_t id, QPoint pos) const
{
    // Add and delete occupy the same rectangle, so the kind of row must be settled before the
    // position is tested.
    if (isHeader(id))
        return buttonRect(rowRect, Button::Add).contains(pos) ? Button::Add : Button::None;
    if (buttonRect(rowRect, Button::Delete).contains(pos))
        return Button::Delete;
    if (buttonRect(rowRect, Button::Edit).contains(pos))
        return Button::Edit;
    return Button::None;
}

QRect LibraryRowDelegate::dotRect(const QRect& rowRect) const
{
    return {rowRect.left() + kMarginX + 16, rowRect.center().y() - kDot / 2, kDot, kDot};
}

QSize LibraryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RegisterItem item = itemOf(index);
    // The height depends on the width through the number of subtitle lines, so the viewport's
    // width is preferred and option.rect serves only when no view is known.
    int width = option.rect.width();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    if (isHeader(item.id))
        return {width, kHeaderHeight};
    const QFontMetrics title(titleFont(option.font));
    const QFontMetrics sub(subtitleFont(option.font));
    // The floor of 40 keeps the text width positive in a very narrow view.
    const int textWidth = std::max(40, width - kTextLeft - 2 * kButton - kMarginX - 8);
    const int lines = subtitleLines(item.subtitle, sub, textWidth);
    return {width, kPadY * 2 + title.height() + (lines > 0 ? 2 + lines * sub.lineSpacing() : 0)};
}

void LibraryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = Theme::colors();
    const RegisterItem item = itemOf(index);
    const QRect r = option.rect;
    // The painter is shared with the other rows, so both ways out of this method must restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (isHeader(item.id)) {
        // The top 4 pixels stay unfilled as a gap above the group. The title is centred in the
        // remaining band, and the add icon moves down 2 pixels for the same reason; it still lies
        // within the unshifted rectangle that buttonAt() tests.
        painter->fillRect(r.adjusted(0, 4, 0, 0), c.surfaceContainer);
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics fm(bold);
        painter->setFont(bold);
        painter->setPen(c.onSurface);
        const int available = buttonRect(r, Button::Add).left() - 8 - (r.left() + kMarginX);
        const QString count = QStringLiteral("  (%1)").arg(item.aside);
        // The count's width is set aside first, so a long title is shortened while the count stays
        // whole.
        const QString key = fm.elidedText(item.title, Qt::ElideRight, available - fm.horizontalAdvance(count));
        const QRect text(r.left() + kMarginX, r.top() + 4, available, r.height() - 4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, key);
        painter->setFont(option.font);
        painter->setPen(c.onSurfaceVariant);
        // The count starts where the possibly shortened title ends, which is why the offset is
        // measured in the bold font.
        painter->drawText(text.adjusted(fm.horizontalAdvance(key), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, count);
        const QRect add = buttonRect(r, Button::Add).translated(0, 2);
        // (36 - 22) / 2 = 7 pixels are taken off each side to centre the icon in its button.
        add_.paint(painter, add.adjusted((kButton - kLibraryIcon) / 2, (kButton - kLibraryIcon) / 2,
                                         -(kButton - kLibraryIcon) / 2, -(kButton - kLibraryIcon) / 2));
        painter->restore();
        return;
    }
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(r, c.hoverTint);
    if (Theme::ringsRow(option)) {
        painter->setPen(QPen(c.primary, 2));
        // The inset of 1 keeps the two-pixel ring inside the row, so it does not spill onto its
        // neighbours.
        painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(item.badgeColour);
    painter->drawEllipse(dotRect(r));
    const QFont tf = titleFont(option.font);
    const QFont sf = subtitleFont(option.font);
    const QFontMetrics title(tf);
    const QFontMetrics sub(sf);
    const int textRight = buttonRect(r, Button::Edit).left() - 8;
    const int textWidth = std::max(40, textRight - (r.left() + kTextLeft));
    const int lines = subtitleLines(item.subtitle, sub, textWidth);
    const int height = title.height() + (lines > 0 ? 2 + lines * sub.lineSpacing() : 0);
    // Title and subtitle are centred as one block; the 2 pixels between them are counted in height
    // and added to y again below.
    int y = r.top() + (r.height() - height) / 2;
    painter->setFont(tf);
    painter->setPen(c.onSurface);
    painter->drawText(QRect(r.left() + kTextLeft, y, textWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      title.elidedText(item.title, Qt::ElideRight, textWidth));
    y += title.height() + 2;
    if (lines > 0) {
        painter->setFont(sf);
        painter->setPen(c.secondaryText);
        // Only the first paragraph can fill the first line; the others are joined with spaces for
        // the second. "a\nb\nc" becomes "a" and "b c".
        const QStringList parts = item.subtitle.left(kTextLimit).split(QLatin1Char('\n'));
        QString first = parts.value(0);
        QString rest = parts.mid(1).join(QLatin1Char(' '));
        // The first line breaks at a word; the rest ends in an ellipsis.
        if (sub.horizontalAdvance(first) > textWidth) {
            int cut = first.size();
            // Steps back one space at a time until the text fits, and one character at a time once
            // no space is left after the start. "alpha beta gamma" is tried at 16, 10 and 5
            // characters, then at 4 if even "alpha" is too wide. Every step lowers cut, so the
            // loop ends.
            while (cut > 0 && sub.horizontalAdvance(first.left(cut)) > textWidth)
                cut = first.lastIndexOf(QLatin1Char(' '), cut - 1) > 0 ? first.lastIndexOf(QLatin1Char(' '), cut - 1)
                                                                       : cut - 1;
            // What was cut off goes in front of the later paragraphs, so the reading order is
            // kept; trimming drops the space at the break.
            rest = first.mid(cut).trimmed() + (rest.isEmpty() ? QString() : QStringLiteral(" ") + rest);
            first = first.left(cut);
        }
        painter->drawText(QRect(r.left() + kTextLeft, y, textWidth, sub.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter, first);
        // The remainder can be empty although two lines were counted, as with a subtitle that ends
        // in its only newline.
        if (lines > 1 && !rest.isEmpty())
            painter->drawText(QRect(r.left() + kTextLeft, y + sub.lineSpacing(), textWidth, sub.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter, sub.elidedText(rest, Qt::ElideRight, textWidth));
    }
    // Pointers to the icons go into the list, so no icon is copied for each row painted.
    for (auto [button, icon] : {std::pair{Button::Edit, &edit_}, std::pair{Button::Delete, &delete_}}) {
        const QRect b = buttonRect(r, button);
        icon->paint(painter, b.adjusted((kButton - kLibraryIcon) / 2, (kButton - kLibraryIcon) / 2,
                                        -(kButton - kLibraryIcon) / 2, -(kButton - kLibraryIcon) / 2));
    }
    painter->restore();
}

bool LibraryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Anything but a tooltip request keeps the default handling.
    if (!event || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const RegisterItem item = itemOf(index);
    const auto t = AppLocalizations::of(view);
    QString tip;
    switch (buttonAt(option.rect, item.id, event->pos())) {
    case Button::Add: tip = t.libraryAddToGroup(); break;
    case Button::Edit: tip = t.libraryEdit(); break;
    case Button::Delete: tip = t.deleteLabel(); break;
    case Button::None:
        // The dot is only 12 pixels wide, so its reacting area is extended by 6 on each side to
        // 24.
        if (!isHeader(item.id) && dotRect(option.rect).adjusted(-6, -6, 6, 6).contains(event->pos()))
            tip = item.chip;
        break;
    }
    if (tip.isEmpty()) {
        // Without this, the tip of the previous target could linger after the pointer has moved to
        // an empty spot.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace dovalek
