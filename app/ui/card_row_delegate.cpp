/*
 * Lays out, paints and hit-tests the parts at the right end of a card row, and draws note and
 * actions rows that have no card. parts() turns an item and an area into rectangles; painting,
 * mouse presses, tooltips and button lookup go through it, so what is drawn and what answers stay
 * in the same place. The widths it steps by are those widthOfParts() adds up for the base class
 * through trailingWidth(). A left press is remembered in pressedId_ and pressedKey_ until the
 * release, which emits buttonClicked when both still match.
 */
#include "app/ui/card_row_delegate.h"

#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace dovalek {

namespace {

constexpr int kMark = 26;
constexpr int kMarkIcon = 18;
constexpr int kButton = 34;
constexpr int kButtonIcon = 20;
constexpr int kChipIcon = 13;
constexpr int kRowChipPadX = 8;
constexpr int kChipHeight = 24;
constexpr int kGap = 4;
constexpr int kChevron = 20;
constexpr int kNoteHeight = 30;
constexpr int kActionsHeight = 46;
constexpr int kTextButtonPadX = 12;
constexpr int kTextButtonIcon = 18;
constexpr int kTextButtonIconGap = 8;

} // namespace

CardRowDelegate::CardRowDelegate(QObject* parent)
    : CardDelegate(parent)
{
    // These fonts are used both to measure a part and to draw it. Setting another font in only one
    // of the two places would cut texts off or leave gaps.
    chipFont_.setPixelSize(11);
    chipFont_.setWeight(QFont::DemiBold);
    noteFont_.setPixelSize(13);
    textButtonFont_.setPixelSize(14);
    textButtonFont_.setWeight(QFont::DemiBold);
}

void CardRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RegisterItem item = itemAt(index);
    // The note test comes before the actions test here and in sizeHint(), so an item with both
    // flags is drawn and sized as a note.
    if (item.note) {
        const int indent = indentOf(item);
        // A grey line where the child rows would stand, without a card.
        const QRect card = cardRect(option.rect).adjusted(indent, 0, 0, 0);
        painter->save();
        painter->setFont(noteFont_);
        painter->setPen(Theme::colors().secondaryText);
        const QRect text = card.adjusted(16, 0, -8, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(noteFont_).elidedText(item.title, Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    if (item.actions) {
        // The buttons at the right end, then the line that parts them from the rows below.
        const QRect card = cardRect(option.rect).adjusted(indentOf(item), 0, 0, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintTrailing(painter, trailingRect(option.rect, item), item);
        painter->setPen(QPen(Theme::colors().divider, 1.0));
        // The half pixel centres the 1 px pen on the last pixel row of the item, which keeps the
        // antialiased line sharp. QRect::right() is left + width - 1, so the + 1 takes the line to
        // the card's real edge.
        painter->drawLine(QPointF(card.left(), option.rect.bottom() + 0.5),
                          QPointF(card.right() + 1, option.rect.bottom() + 0.5));
        painter->restore();
        return;
    }
    CardDelegate::paint(painter, option, index);
}

QSize CardRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (itemAt(index).note)
        return {1, kNoteHeight};
    if (itemAt(index).actions)
        return {1, kActionsHeight};
    return CardDelegate::sizeHint(option, index);
}

// A mark is 26 wide and a button without text 34. A chip adds up its paddings, icon, a gap of 4
// and its text: a text of 40 px gives 8 + 13 + 4 + 40 + 8 = 73. paintTrailing() places the icon
// and text by the same numbers.
int CardRowDelegate::partWidth(const RegisterRowPart& part, bool button) const
{
    if (!button)
        return kMark;
    if (part.text.isEmpty())
        return kButton;
    return kRowChipPadX + kChipIcon + 4 + QFontMetrics(chipFont_).horizontalAdvance(part.text) + kRowChipPadX;
}

int CardRowDelegate::textButtonWidth(const RegisterRowPart& part) const
{
    return kTextButtonPadX + kTextButtonIcon + kTextButtonIconGap
           + QFontMetrics(textButtonFont_).horizontalAdvance(part.text) + kTextButtonPadX;
}

// Must add up the same widths and gaps that parts() steps through, or the parts would not fit the
// room kept for them. Two marks and an icon button give 26 + 4 + 26 + 4 + 34 + 4 = 98. A chevron
// keeps the last gap and makes it 118; without one the gap is dropped, which leaves 94.
int CardRowDelegate::widthOfParts(const RegisterItem& item) const
{
    // Selection mode only ticks: no marks, buttons or chevron.
    if (isCheckable())
        return 0;
    int width = 0;
    if (item.actions) {
        // The only content of the row: always with their texts.
        for (const RegisterRowPart& b : item.buttons)
            width += textButtonWidth(b) + kGap;
        // Without buttons the sum is 0 - 4, so the result is held at 0.
        return std::max(0, width - kGap);
    }
    for (const RegisterRowPart& m : item.marks)
        width += partWidth(m, false) + kGap;
    for (const RegisterRowPart& b : item.buttons)
        width += partWidth(b, true) + kGap;
    if (chevron_ || item.expandable || item.chevron)
        width += kChevron;
    else if (width > 0)
        width -= kGap;
    return width;
}

int CardRowDelegate::trailingWidth(const RegisterItem& item) const
{
    return widthOfParts(item);
}

// Lays the parts out from the left edge of the area, marks before buttons. Each Part points into
// the item passed in, so that item must outlive the returned vector; the callers here keep it in a
// local or hold it as their own parameter.
std::vector<CardRowDelegate::Part> CardRowDelegate::parts(const QRect& area, const RegisterItem& item) const
{
    std::vector<Part> out;
    int x = area.left();
    // QRect::center() rounds down for an even height, and the + 1 makes up for it. In an area 46
    // high from y = 0 the centre is 22, cy is 23, and a button of 34 starts at 23 - 17 = 6 with 6
    // px left below it.
    const int cy = area.center().y() + 1;
    if (item.actions) {
        for (const RegisterRowPart& b : item.buttons) {
            const int w = textButtonWidth(b);
            out.push_back({QRect(x, cy - kButton / 2, w, kButton), &b, true, false, true});
            x += w + kGap;
        }
        return out;
    }
    auto add = [&](const RegisterRowPart& p, bool button) {
        const int w = partWidth(p, button);
        // A chip keeps its text at every width: beside an editor too it says
        // what it marks, not only by its icon.
        const bool chip = button && !p.text.isEmpty();
        const int h = button ? (chip ? kChipHeight : kButton) : kMark;
        out.push_back({QRect(x, cy - h / 2, w, h), &p, button, chip});
        x += w + kGap;
    };
    for (const RegisterRowPart& m : item.marks)
        add(m, false);
    for (const RegisterRowPart& b : item.buttons)
        add(b, true);
    return out;
}

// Marks are passed over even when their key matches. With a key that occurs twice, the first
// button in layout order is the one found.
QRect CardRowDelegate::buttonRect(const QRect& rowRect, const RegisterItem& item, const QString& key) const
{
    for (const Part& p : parts(trailingRect(rowRect, item), item)) {
        if (p.button && p.part->key == key)
            return p.rect;
    }
    return {};
}

void CardRowDelegate::paintTrailing(QPainter* painter, const QRect& area, const RegisterItem& item) const
{
    const ThemeColors& c = Theme::colors();
    for (const Part& p : parts(area, item)) {
        // An item without a valid colour of its own takes the theme's neutral tone.
        const QColor tone = p.part->colour.isValid() ? p.part->colour : c.onSurfaceVariant;
        if (p.textButton) {
            const QRect icon(p.rect.left() + kTextButtonPadX, p.rect.center().y() + 1 - kTextButtonIcon / 2,
                             kTextButtonIcon, kTextButtonIcon);
            Icons::icon(p.part->icon, tone, kTextButtonIcon).paint(painter, icon);
            painter->setFont(textButtonFont_);
            painter->setPen(tone);
            painter->drawText(p.rect.adjusted(kTextButtonPadX + kTextButtonIcon + kTextButtonIconGap, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter, p.part->text);
            continue;
        }
        if (p.chip) {
            // The fill is the tone at 15 percent opacity, unless the part brings its own. Border
            // and icon can be set apart from the tone in the same way, while the text keeps the
            // tone.
            QColor fill = tone;
            fill.setAlphaF(0.15f);
            if (p.part->chipFill.isValid())
                fill = p.part->chipFill;
            const QColor edge = p.part->chipBorder.isValid() ? p.part->chipBorder : tone;
            const QColor iconTone = p.part->chipIcon.isValid() ? p.part->chipIcon : tone;
            painter->setPen(QPen(edge, 1.0));
            painter->setBrush(fill);
            // Moving the rectangle in by half a pixel puts the 1 px outline on whole pixels. The
            // radius of 12 is half of kChipHeight and gives the chip round ends, so the two change
            // together.
            painter->drawRoundedRect(QRectF(p.rect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            const QRect icon(p.rect.left() + kRowChipPadX, p.rect.center().y() + 1 - kChipIcon / 2, kChipIcon,
                             kChipIcon);
            Icons::icon(p.part->icon, iconTone, kChipIcon).paint(painter, icon);
            painter->setFont(chipFont_);
            painter->setPen(tone);
            painter->drawText(p.rect.adjusted(kRowChipPadX + kChipIcon + 4, 0, -kRowChipPadX, 0),
                              Qt::AlignLeft | Qt::AlignVCenter, p.part->text);
            continue;
        }
        const int size = p.button ? kButtonIcon : kMarkIcon;
        QRect icon(0, 0, size, size);
        icon.moveCenter(p.rect.center());
        Icons::icon(p.part->icon, tone, size).paint(painter, icon);
    }
    // An expandable item gets the up or down arrow even when chevron_ is set; widthOfParts()
    // counts kChevron once for either case. Without an expanded test the tile is drawn as closed.
    if (item.expandable) {
        // A tile's arrow: down while closed, up while open.
        const bool open = isExpanded_ && isExpanded_(item.id);
        const QPointF mid(area.right() - kChevron / 2.0, area.center().y() + 1);
        // y grows downwards: with dy = 3 the ends lie 3 below the middle and the tip 3 above it,
        // so the arrow points up. With -3 it is turned over.
        const qreal dy = open ? 3 : -3;
        QPainterPath path;
        path.moveTo(mid + QPointF(-6, dy));
        path.lineTo(mid + QPointF(0, -dy));
        path.lineTo(mid + QPointF(6, dy));
        painter->setPen(QPen(c.onSurfaceVariant, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    } else if (chevron_ || item.chevron) {
        // A right-pointing chevron: the row opens beside the list.
        const QPointF mid(area.right() - kChevron / 2.0, area.center().y() + 1);
        QPainterPath path;
        path.moveTo(mid + QPointF(-3, -6));
        path.lineTo(mid + QPointF(3, 0));
        path.lineTo(mid + QPointF(-3, 6));
        painter->setPen(QPen(c.onSurfaceVariant, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }
}

QStringList CardRowDelegate::focusableParts(const RegisterItem& item) const
{
    // Selection mode only ticks: the row has no buttons then.
    if (isCheckable() || item.note)
        return {};
    QStringList keys;
    for (const RegisterRowPart& b : item.buttons)
        keys << b.key;
    return keys + CardDelegate::focusableParts(item);
}

// The row's own buttons go first, so a button hides a base part with the same key.
QRect CardRowDelegate::partRect(const QRect& rowRect, const RegisterItem& item, const QString& key) const
{
    if (const QRect rect = buttonRect(rowRect, item, key); !rect.isEmpty())
        return rect;
    return CardDelegate::partRect(rowRect, item, key);
}

void CardRowDelegate::pressPart(std::int64_t id, const QString& key)
{
    Q_EMIT buttonClicked(id, key);
}

// Only buttons count here; a press on a mark or on the chevron gives false.
bool CardRowDelegate::handlesPressAt(const QRect& rowRect, const QModelIndex& index, const QPoint& pos) const
{
    const RegisterItem item = itemAt(index);
    for (const Part& p : parts(trailingRect(rowRect, item), item)) {
        if (p.button && p.rect.contains(pos))
            return true;
    }
    return false;
}

// Handles left presses, releases and double clicks on buttons and returns true for them. Other
// event types go to the base class; a different mouse button, or a spot outside the buttons,
// returns false and so leaves the event unhandled.
bool CardRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return CardDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const RegisterItem item = itemAt(index);
    const QPoint pos = mouse->position().toPoint();
    QString key;
    for (const Part& p : parts(trailingRect(option.rect, item), item)) {
        if (p.button && p.rect.contains(pos))
            key = p.part->key;
    }
    // A release beside the buttons also forgets the press, so dragging off a button cancels the
    // click. A button with an empty key counts as no button here.
    if (key.isEmpty()) {
        pressedKey_.clear();
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // The id is kept with the key because rows can have buttons with the same key: a press on
        // one row and a release on another is no click.
        pressedId_ = item.id;
        pressedKey_ = key;
    } else if (type == QEvent::MouseButtonRelease) {
        // A click is a press and a release on the same button.
        const bool same = pressedId_ == item.id && pressedKey_ == key;
        // Cleared before the signal, so a slot that runs its own event loop finds no press
        // pending. It also makes a double click count once: the double click event stores nothing,
        // and the release after it finds an empty key.
        pressedKey_.clear();
        if (same)
            Q_EMIT buttonClicked(item.id, key);
    }
    return true;
}

bool CardRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && view) {
        const RegisterItem item = itemAt(index);
        for (const Part& p : parts(trailingRect(option.rect, item), item)) {
            // Marks are tested here too, unlike for presses. A part without a tooltip falls
            // through to the base class.
            if (p.rect.contains(event->pos()) && !p.part->toolTip.isEmpty()) {
                // The tip belongs to the part's rectangle, in viewport coordinates, and Qt hides
                // it once the cursor leaves that rectangle.
                QToolTip::showText(event->globalPos(), p.part->toolTip, view->viewport(), p.rect);
                return true;
            }
        }
    }
    return CardDelegate::helpEvent(event, view, option, index);
}

} // namespace dovalek
