#include "app/ui/card_delegate.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace dovalek {

namespace {

// The gap around each card (16 at the sides like the home screen's list, 8
// between cards) and the padding inside it.
constexpr int kOuterX = 16;
constexpr int kOuterY = 4;
constexpr int kPadLeft = 16;
constexpr int kPadLeftLeading = 4;
constexpr int kPadRight = 8;
// The drag handle's column ends the card, this far from its right edge.
constexpr int kPadRightHandle = 4;
constexpr int kPadY = 12;
constexpr int kLeadingColumn = 32;
constexpr int kLeadingGap = 8;
constexpr int kCheckBox = 18;
constexpr int kHandleIcon = 22;
constexpr int kBadgeMin = 40;
// A classification code stands on a circle of radius 16, in 11 px bold.
constexpr int kCodeBadge = 32;
constexpr int kCodeBadgeText = 11;
constexpr int kThumb = 56;
constexpr int kMenuButton = 34;
constexpr int kMenuIcon = 22;
constexpr int kSpacing = 12;
constexpr int kBadgeSpacing = 14;
constexpr int kLineSpacing = 2;
constexpr int kChipLineSpacing = 4;
constexpr int kChipPadX = 8;
constexpr int kChipPadY = 2;
constexpr int kAsideChipSpacing = 8;
// The mark before a subtitle, and the room it takes from the subtitle's lines.
constexpr int kSubtitleMark = 16;
constexpr int kSubtitleMarkRoom = kSubtitleMark + 4;
// Texts are measured and laid out only this far: a longer subtitle fills two
// lines at any width anyway, and a pasted page of text must not slow a list down.
constexpr int kMeasureLimit = 400;
constexpr int kPaintLimit = 2000;

QFont withPixelSize(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QString flattened(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat;
}

// Dark text on light badges (yellow), white on the others.
QColor badgeTextColour(const QColor& background)
{
    return qGray(background.rgb()) > 170 ? Theme::colors().onSurface : Theme::colors().onPrimary;
}

RegisterItem itemOf(const QModelIndex& index)
{
    return index.data(RegisterModel::ItemRole).value<RegisterItem>();
}

// The item of a row of a register, read in place rather than copied through
// a QVariant: every row is measured at each layout. Null for other models.
const RegisterItem* cardItemInPlace(const QModelIndex& index)
{
    if (const auto* proxy = qobject_cast<const RegisterProxy*>(index.model()); proxy && proxy->registerModel())
        return &proxy->registerModel()->item(proxy->mapToSource(index).row());
    if (const auto* model = qobject_cast<const RegisterModel*>(index.model()))
        return &model->item(index.row());
    return nullptr;
}

// Characters whose advances add up to a line's width within a few per cent:
// Latin letters, digits and punctuation, which shaping only kerns (and joins
// in a ligature, which is narrower). Others are measured exactly.
constexpr char16_t kSimpleEnd = 0x0250;

// Exact widths kept per font, enough for the texts of the longest list.
constexpr qsizetype kMeasuredKept = 100'000;

bool cardSimpleCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < kSimpleEnd && c != 0xAD);
}

bool hasChipLine(const RegisterItem& item)
{
    return !item.aside.isEmpty() || !item.chip.isEmpty();
}

} // namespace

CardDelegate::LineFit::LineFit(const QFont& font)
    : metrics_(font)
    , exact_(font)
    , advances_(kSimpleEnd, -1.0)
{
}

bool CardDelegate::LineFit::wider(const QString& text, int limit, int width) const
{
    const qsizetype n = std::min<qsizetype>(text.size(), limit);
    if (const auto known = measured_.constFind(text); known != measured_.constEnd())
        return *known > width;
    qreal sum = 0.0;
    bool simple = true;
    for (qsizetype i = 0; i < n && simple; ++i) {
        const char16_t c = text.at(i).unicode();
        simple = cardSimpleCharacter(c);
        if (simple) {
            qreal& advance = advances_[c];
            if (advance < 0.0)
                advance = exact_.horizontalAdvance(QChar(c));
            sum += advance;
        }
    }
    // Kerning moves a Latin line by a few per cent at most: outside that band
    // the sum decides as the measure would.
    if (simple) {
        const qreal band = std::max<qreal>(4.0, sum * 0.1);
        if (sum + band <= width)
            return false;
        if (sum - band > width)
            return true;
    }
    const int measured = metrics_.horizontalAdvance(text, int(n));
    if (measured_.size() > kMeasuredKept)
        measured_.clear();
    measured_.insert(text, measured);
    return measured > width;
}

CardDelegate::Fonts::Fonts(const QFont& font)
    : base(font)
    , overline(withPixelSize(font, 12))
    , title(withPixelSize(font, 15, QFont::DemiBold))
    , subtitle(withPixelSize(font, 13))
    , aside(withPixelSize(font, 12))
    , chip(withPixelSize(font, 11, QFont::DemiBold))
    , badge(withPixelSize(font, kCodeBadgeText, QFont::Bold))
    , overlineM(overline)
    , titleM(title)
    , subtitleM(subtitle)
    , asideM(aside)
    , chipM(chip)
    , badgeM(badge)
    , titleFit(title)
    , subtitleFit(subtitle)
{
}

CardDelegate::CardDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , handleIcon_(Icons::icon(IconKind::DragHandle, Theme::colors().onSurfaceVariant, kHandleIcon))
    , moreIcon_(Icons::icon(IconKind::More, {}, kMenuIcon))
    , checkIcon_(Icons::icon(IconKind::Check, Theme::colors().onPrimary, kCheckBox))
{
}

const CardDelegate::Fonts& CardDelegate::fonts(const QFont& font) const
{
    if (!fonts_ || fonts_->base != font)
        fonts_.emplace(font);
    return *fonts_;
}

QRect CardDelegate::cardRect(const QRect& rowRect)
{
    return rowRect.adjusted(kOuterX, kOuterY, -kOuterX, -kOuterY);
}

QSize CardDelegate::thumbnailSize()
{
    return {kThumb, kThumb};
}

int CardDelegate::leadingLeft(const QRect& card, bool badge) const
{
    return card.left() + (checkable_ && !badge ? kPadLeftLeading : kPadLeft);
}

// The handle (or the room kept for it) is the last part of a card; the
// other parts end before it.
int CardDelegate::partsRight(const QRect& card) const
{
    if (reorderable_ || handleSpace_)
        return card.right() + 1 - kPadRightHandle - kLeadingColumn;
    return card.right() + 1 - kPadRight;
}

QRect CardDelegate::checkRect(const QRect& rowRect, const RegisterItem& item) const
{
    if (!checkable_)
        return {};
    const Fonts& f = fonts_ ? *fonts_ : fonts(QFont());
    return geometry(rowRect.adjusted(indentOf(item), 0, 0, 0), item, f).check;
}

QRect CardDelegate::handleRect(const QRect& rowRect) const
{
    if (!reorderable_)
        return {};
    const QRect card = cardRect(rowRect);
    return {card.right() + 1 - kPadRightHandle - kLeadingColumn, card.top(), kLeadingColumn, card.height()};
}

QRect CardDelegate::menuButtonRect(const QRect& rowRect) const
{
    if (!rowMenu_)
        return {};
    const QRect card = cardRect(rowRect);
    return {partsRight(card) - kMenuButton, card.center().y() + 1 - kMenuButton / 2, kMenuButton, kMenuButton};
}

CardDelegate::Geometry CardDelegate::geometry(const QRect& rowRect, const RegisterItem& item, const Fonts& /*f*/) const
{
    Geometry g;
    g.card = cardRect(rowRect);
    g.handle = handleRect(rowRect);
    g.menu = menuButtonRect(rowRect);
    const int cy = g.card.center().y() + 1;
    const bool leading = !item.badge.isEmpty() || item.icon;
    int left = leadingLeft(g.card, leading);
    if (checkable_ && !leading) {
        g.check = QRect(left, g.card.top(), kLeadingColumn, g.card.height());
        left += kLeadingColumn + kLeadingGap;
    }
    if (leading) {
        const int size = item.badge.isEmpty() ? kBadgeMin : kCodeBadge;
        // In selection mode the tick box takes the badge's place, so the
        // texts stay where they were.
        if (checkable_)
            g.check = QRect(left, g.card.top(), size, g.card.height());
        else
            g.badge = QRect(left, cy - size / 2, size, size);
        left += size + kBadgeSpacing;
    }
    int right = partsRight(g.card);
    if (rowMenu_)
        right -= kMenuButton + kLineSpacing;
    else
        right -= kSpacing;
    if (const int trailing = trailingWidth(item); trailing > 0) {
        g.trailing = QRect(right - trailing, g.card.top(), trailing, g.card.height());
        right -= trailing + kSpacing;
    }
    if (!item.thumbnail.isEmpty()) {
        g.thumbnail = QRect(right - kThumb, cy - kThumb / 2, kThumb, kThumb);
        right -= kThumb + kSpacing;
    }
    g.text = QRect(left, g.card.top() + kPadY, std::max(1, right - left), std::max(0, g.card.height() - 2 * kPadY));
    return g;
}

// No lines for no text, else one, or two when it is wider than the line.
int CardDelegate::lineCount(const QString& text, const LineFit& fit, int width)
{
    if (text.isEmpty())
        return 0;
    return fit.wider(flattened(text), kMeasureLimit, width) ? 2 : 1;
}

namespace {

// A register's number before the title ("12."): it never stands on a line alone.
bool isNumberLead(QStringView head)
{
    if (head.size() < 2 || !head.endsWith(QLatin1Char('.')))
        return false;
    const QStringView digits = head.chopped(1);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

// A word that never stands alone on a title's last line: a number sign with
// its number ("#1"), or a word without letters or digits (an emoji, a sign).
bool isLoneTail(QStringView word)
{
    if (word.isEmpty())
        return false;
    if (word.size() >= 2 && word.front() == QLatin1Char('#')) {
        const QStringView digits = word.mid(1);
        if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            return true;
    }
    const QList<uint> points = word.toUcs4();
    return std::none_of(points.begin(), points.end(), [](uint c) { return QChar::isLetterOrNumber(char32_t(c)); });
}

// One line of a title that does not fit: a lone "#1" or emoji at its end
// stays whole after the ellipsis ("Noodverl… #4"), since it tells rows apart.
QString elidedKeepingTail(const QString& text, const QFontMetrics& m, int width)
{
    if (m.horizontalAdvance(text) <= width)
        return text;
    const qsizetype cut = text.lastIndexOf(QLatin1Char(' '));
    if (cut > 0 && isLoneTail(QStringView(text).mid(cut + 1))) {
        const QString tail = text.mid(cut);
        const int room = width - m.horizontalAdvance(tail);
        if (room >= m.horizontalAdvance(QStringLiteral("MM\u2026")))
            return m.elidedText(text.left(cut), Qt::ElideRight, room) + tail;
    }
    return m.elidedText(text, Qt::ElideRight, width);
}

} // namespace

// A title wraps between words only where its last line keeps more than a
// lone "#1" or emoji, and a number keeps its first word ("12. Parkeerkelder"):
// a title without such a place keeps to one line.
int CardDelegate::titleLineCount(const QString& title, const LineFit& fit, int width)
{
    const int lines = std::max(1, lineCount(title, fit, width));
    if (lines < 2)
        return lines;
    const QString flat = flattened(title).left(kMeasureLimit);
    const QStringList words = flat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype firstBreak = !words.isEmpty() && isNumberLead(words.front()) ? 2 : 1;
    const qsizetype lastBreak = words.size() - 1; // before the last word
    const bool wraps = lastBreak >= firstBreak && (lastBreak - 1 >= firstBreak || !isLoneTail(words.back()));
    return wraps ? 2 : 1;
}

int CardDelegate::shownTitleLines(const QString& title, const LineFit& fit, int width) const
{
    return std::min(titleLineCount(title, fit, width), maxTitleLines_);
}

QStringList CardDelegate::titleLines(const QString& title, const QFont& font, int width, int lines)
{
    const QFontMetrics m(font);
    const QString text = flattened(title).left(kPaintLimit);
    if (lines < 2)
        return {elidedKeepingTail(text, m, width)};
    // Word wrap alone puts a word wider than the line on the line whole; the
    // ellipsis then ends it, instead of a break inside the word.
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const int length = first.isValid() ? first.textLength() : int(text.size());
    layout.endLayout();
    QString head = text.left(length).trimmed();
    QString rest = text.mid(length).trimmed();
    // A short first line ("NV-1") before a word that fits no line takes that
    // word, cut by the ellipsis, when more follows it for the second line; a
    // number ("12.") always keeps the word after it.
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    const QString next = blank < 0 ? rest : rest.left(blank);
    const bool widowedNumber = isNumberLead(head) && !next.isEmpty();
    if (widowedNumber || (blank > 0 && m.horizontalAdvance(head) < width / 2 && m.horizontalAdvance(next) > width)) {
        head += QLatin1Char(' ') + next;
        rest = rest.mid(next.size()).trimmed();
    }
    // A lone "#1" or emoji takes the word before it down with it; where that
    // would leave the first line empty or a bare number, the title keeps to one line.
    if (!rest.contains(QLatin1Char(' ')) && isLoneTail(rest)) {
        const qsizetype cut = head.lastIndexOf(QLatin1Char(' '));
        if (cut <= 0 || isNumberLead(QStringView(head).left(cut).trimmed()))
            return {elidedKeepingTail(text, m, width)};
        rest = head.mid(cut + 1) + QLatin1Char(' ') + rest;
        head = head.left(cut).trimmed();
    }
    return {m.elidedText(head, Qt::ElideRight, width), elidedKeepingTail(rest, m, width)};
}

int CardDelegate::textHeight(const RegisterItem& item, const Fonts& f, int textWidth, int* subtitleLineCount) const
{
    int h = 0;
    for (const QString& line : item.overline) {
        if (!line.isEmpty())
            h += f.overlineM.height() + kLineSpacing;
    }
    // A title that does not fit beside the row's parts wraps onto a second line.
    h += shownTitleLines(item.title, f.titleFit, textWidth) * f.titleM.height();
    // A mark stands on the subtitle's line, also when there is no subtitle text.
    const int markRoom = item.subtitleMark ? kSubtitleMarkRoom : 0;
    int lines = std::min(lineCount(item.subtitle, f.subtitleFit, std::max(1, textWidth - markRoom)), maxSubtitleLines_);
    if (item.subtitleMark)
        lines = std::max(lines, 1);
    if (lines > 0)
        h += kLineSpacing + lines * f.subtitleM.height();
    if (hasChipLine(item))
        h += kChipLineSpacing + std::max(f.asideM.height(), f.chipM.height() + 2 * kChipPadY);
    if (subtitleLineCount)
        *subtitleLineCount = lines;
    return h;
}

int CardDelegate::textWidthFor(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    std::optional<RegisterItem> copy;
    const RegisterItem* inPlace = cardItemInPlace(index);
    const RegisterItem& item = inPlace ? *inPlace : copy.emplace(itemOf(index));
    const Fonts& f = fonts(option.font);
    const int width = std::max(kOuterX * 2 + 200, textWidthFor(option) - indentOf(item));
    const Geometry g = geometry(QRect(0, 0, width, 0), item, f);
    int content = textHeight(item, f, g.text.width(), nullptr);
    if (!item.badge.isEmpty())
        content = std::max(content, kCodeBadge);
    else if (item.icon)
        content = std::max(content, kBadgeMin);
    if (!item.thumbnail.isEmpty())
        content = std::max(content, kThumb);
    if (rowMenu_)
        content = std::max(content, kMenuButton);
    // The list stretches each row to its width, so a narrow hint never makes
    // it scroll sideways.
    return {1, 2 * kOuterY + 2 * kPadY + content};
}

void CardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RegisterItem item = itemOf(index);
    const Fonts& f = fonts(option.font);
    const ThemeColors& c = Theme::colors();
    // Only the left edge moves: the trailing parts, hit-tested on the full
    // row, stay where they are.
    const Geometry g = geometry(option.rect.adjusted(indentOf(item), 0, 0, 0), item, f);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card.
    const bool dragged = draggedId_ && *draggedId_ == item.id;
    // The record open beside the list, or ticked in selection mode, is tinted
    // rather than outlined: the outline stays the keyboard's.
    const bool chosen = (option.state & QStyle::State_Selected) || (checkable_ && isChecked_ && isChecked_(item.id));
    // The keyboard's row shows a clear ring, so Enter and the menu key never
    // act on a row nobody can see; on a focused button of the row the ring
    // goes round that button instead.
    const bool focused = Theme::ringsRow(option);
    const QRect focusedPart = focused ? partRect(option.rect, item, focusedPartKey(item.id)) : QRect();
    QColor border = c.outlineVariant;
    qreal borderWidth = 1.0;
    if (dragged || (focused && focusedPart.isEmpty())) {
        border = c.primary;
        borderWidth = 2.0;
    } else if (option.state & QStyle::State_MouseOver) {
        border = c.outline;
    }
    painter->setPen(QPen(border, borderWidth));
    painter->setBrush(item.marked ? c.primaryContainer : chosen ? chosenCardColour() : c.surface);
    const qreal inset = borderWidth / 2;
    painter->drawRoundedRect(QRectF(g.card).adjusted(inset, inset, -inset, -inset), 12, 12);

    // Leading controls.
    if (!g.check.isEmpty()) {
        // Drawn here rather than by the style, so it looks the same on every
        // desktop and under the application's style sheet.
        QRectF box(0, 0, kCheckBox, kCheckBox);
        box.moveCenter(QRectF(g.check).center());
        const bool checked = isChecked_ && isChecked_(item.id);
        if (checked) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(c.primary);
            painter->drawRoundedRect(box, 3, 3);
            checkIcon_.paint(painter, box.toAlignedRect());
        } else {
            painter->setPen(QPen(c.onSurfaceVariant, 2.0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
    }
    if (!g.handle.isEmpty()) {
        QRect icon(0, 0, kHandleIcon, kHandleIcon);
        icon.moveCenter(g.handle.center());
        handleIcon_.paint(painter, icon);
    }

    // The badge.
    if (!g.badge.isEmpty() && !item.badge.isEmpty()) {
        const QColor fill = item.badgeColour.isValid() ? item.badgeColour : c.primary;
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(g.badge);
        painter->setPen(item.badgeTextColour.isValid() ? item.badgeTextColour : badgeTextColour(fill));
        painter->setFont(f.badge);
        painter->drawText(g.badge, Qt::AlignCenter,
                          f.badgeM.elidedText(item.badge, Qt::ElideRight, g.badge.width() - 4));
    } else if (!g.badge.isEmpty() && item.icon && item.badgeColour.isValid()) {
        // A status shown by colour: a filled circle with the icon on it.
        painter->setPen(Qt::NoPen);
        painter->setBrush(item.badgeColour);
        painter->drawEllipse(g.badge);
        QRect icon(0, 0, 24, 24);
        icon.moveCenter(g.badge.center());
        Icons::icon(*item.icon, c.onPrimary, 24).paint(painter, icon);
    } else if (!g.badge.isEmpty() && item.icon) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.primaryContainer);
        painter->drawRoundedRect(g.badge, 8, 8);
        QRect icon(0, 0, 24, 24);
        icon.moveCenter(g.badge.center());
        Icons::icon(*item.icon, c.primary, 24).paint(painter, icon);
    }

    // The texts, centred as one block when the card is taller than they are.
    int subtitleLineCount = 0;
    const int block = textHeight(item, f, g.text.width(), &subtitleLineCount);
    int y = g.text.top() + std::max(0, (g.text.height() - block) / 2);
    int x = g.text.left();
    int w = g.text.width();
    auto line = [&](const QString& text, const QFont& font, const QFontMetrics& m, const QColor& colour) {
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(x, y, w, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          m.elidedText(text.left(kPaintLimit), Qt::ElideRight, w));
        y += m.height();
    };
    for (const QString& over : item.overline) {
        if (over.isEmpty())
            continue;
        line(flattened(over), f.overline, f.overlineM, c.secondaryText);
        y += kLineSpacing;
    }
    // One line, or two: the first breaks where the text wraps, the second
    // takes the rest and ends in an ellipsis when it is longer still.
    auto lines = [&](const QString& flat, int count, const QFont& font, const QFontMetrics& m, const QColor& colour) {
        const QString text = flat.left(kPaintLimit);
        if (count == 1) {
            line(text, font, m, colour);
            return;
        }
        auto firstLineLength = [&](QTextOption::WrapMode mode) {
            QTextLayout layout(text, font);
            QTextOption wrap;
            wrap.setWrapMode(mode);
            layout.setTextOption(wrap);
            layout.beginLayout();
            QTextLine first = layout.createLine();
            first.setLineWidth(w);
            const int length = first.isValid() ? first.textLength() : int(text.size());
            layout.endLayout();
            return length;
        };
        int firstLength = firstLineLength(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // A long word that would leave the first line nearly empty and still
        // be cut on the second ("2." over "Hoofdgebo…") fills the first line.
        if (m.horizontalAdvance(text.left(firstLength)) < w / 2
            && m.horizontalAdvance(text.mid(firstLength).trimmed()) > w)
            firstLength = firstLineLength(QTextOption::WrapAnywhere);
        line(text.left(firstLength).trimmed(), font, m, colour);
        line(text.mid(firstLength).trimmed(), font, m, colour);
    };
    for (const QString& titleLine : titleLines(item.title, f.title, w, shownTitleLines(item.title, f.titleFit, w)))
        line(titleLine, f.title, f.titleM, c.onSurface);
    if (subtitleLineCount > 0) {
        y += kLineSpacing;
        if (item.subtitleMark) {
            const RegisterRowPart& mark = *item.subtitleMark;
            Icons::icon(mark.icon, mark.colour, kSubtitleMark).paint(painter, subtitleMarkIn(g, item, f));
            x += kSubtitleMarkRoom;
            w = std::max(1, w - kSubtitleMarkRoom);
        }
        lines(flattened(item.subtitle), subtitleLineCount, f.subtitle, f.subtitleM, c.onSurfaceVariant);
        x = g.text.left();
        w = g.text.width();
    }
    if (hasChipLine(item)) {
        y += kChipLineSpacing;
        const int chipHeight = f.chipM.height() + 2 * kChipPadY;
        const int lineHeight = std::max(f.asideM.height(), chipHeight);
        const int chipWidth = item.chip.isEmpty() ? 0 : f.chipM.horizontalAdvance(item.chip) + 2 * kChipPadX;
        int cx = x;
        if (!item.aside.isEmpty()) {
            const int room = std::max(0, w - (chipWidth ? chipWidth + kAsideChipSpacing : 0));
            const QString aside = f.asideM.elidedText(flattened(item.aside).left(kPaintLimit), Qt::ElideRight, room);
            painter->setFont(f.aside);
            painter->setPen(c.tertiaryText);
            const QRect asideRect(cx, y, room, lineHeight);
            painter->drawText(asideRect, Qt::AlignLeft | Qt::AlignVCenter, aside);
            cx += f.asideM.horizontalAdvance(aside) + kAsideChipSpacing;
        }
        if (chipWidth > 0) {
            const QColor tone = item.chipColour.isValid() ? item.chipColour : c.onSurfaceVariant;
            QColor fill = tone;
            fill.setAlphaF(0.15f);
            const QRect chip(cx, y + (lineHeight - chipHeight) / 2, std::min(chipWidth, x + w - cx), chipHeight);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(chip, 4, 4);
            painter->setFont(f.chip);
            painter->setPen(tone);
            const QString text = chip.width() < chipWidth
                                     ? f.chipM.elidedText(item.chip, Qt::ElideRight, chip.width() - 2 * kChipPadX)
                                     : item.chip;
            painter->drawText(chip, Qt::AlignCenter, text);
        }
    }

    // The photo, when the cache has it; a neutral box meanwhile.
    if (!g.thumbnail.isEmpty()) {
        QPainterPath clip;
        clip.addRoundedRect(g.thumbnail, 8, 8);
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.surfaceVariant);
        painter->drawPath(clip);
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap photo = ThumbnailCache::instance().get(item.thumbnail, (QSizeF(thumbnailSize()) * dpr).toSize());
        if (!photo.isNull()) {
            photo.setDevicePixelRatio(dpr);
            QRectF target(QPointF(), photo.deviceIndependentSize());
            target.moveCenter(QRectF(g.thumbnail).center());
            painter->setClipPath(clip);
            painter->drawPixmap(target, photo, QRectF(photo.rect()));
            painter->setClipping(false);
        }
    }

    if (!g.trailing.isEmpty())
        paintTrailing(painter, g.trailing, item);

    if (!g.menu.isEmpty()) {
        QRect icon(0, 0, kMenuIcon, kMenuIcon);
        icon.moveCenter(g.menu.center());
        moreIcon_.paint(painter, icon);
    }
    if (!focusedPart.isEmpty()) {
        painter->setPen(QPen(c.primary, 2.0));
        painter->setBrush(Qt::NoBrush);
        const qreal radius = std::min(12, focusedPart.height() / 2);
        painter->drawRoundedRect(QRectF(focusedPart).adjusted(1, 1, -1, -1), radius, radius);
    }
    painter->restore();
}

// Where paint puts the subtitle's line: below the overlines and the title of
// the text block, centred in the card as paint centres it.
QRect CardDelegate::subtitleMarkIn(const Geometry& g, const RegisterItem& item, const Fonts& f) const
{
    if (!item.subtitleMark)
        return {};
    const int block = textHeight(item, f, g.text.width(), nullptr);
    int y = g.text.top() + std::max(0, (g.text.height() - block) / 2);
    for (const QString& over : item.overline) {
        if (!over.isEmpty())
            y += f.overlineM.height() + kLineSpacing;
    }
    y += shownTitleLines(item.title, f.titleFit, g.text.width()) * f.titleM.height() + kLineSpacing;
    return {g.text.left(), y + (f.subtitleM.height() - kSubtitleMark) / 2, kSubtitleMark, kSubtitleMark};
}

QRect CardDelegate::subtitleMarkRect(const QRect& rowRect, const RegisterItem& item) const
{
    const Fonts& f = fonts_ ? *fonts_ : fonts(QFont());
    return subtitleMarkIn(geometry(rowRect.adjusted(indentOf(item), 0, 0, 0), item, f), item, f);
}

QStringList CardDelegate::focusableParts(const RegisterItem& /*item*/) const
{
    if (!rowMenu_)
        return {};
    return {QLatin1String(menuPartKey)};
}

QRect CardDelegate::partRect(const QRect& rowRect, const RegisterItem& /*item*/, const QString& key) const
{
    return key == QLatin1String(menuPartKey) ? menuButtonRect(rowRect) : QRect();
}

void CardDelegate::setFocusedPart(std::int64_t id, const QString& key)
{
    focusedPartId_ = id;
    focusedPartKey_ = key;
}

QColor CardDelegate::chosenCardColour()
{
    const ThemeColors& c = Theme::colors();
    const QColor card = c.surface;
    const QColor tint = c.primaryContainer;
    constexpr qreal kTint = 0.4;
    auto mix = [](float under, float over) { return under + (over - under) * float(kTint); };
    return QColor::fromRgbF(mix(card.redF(), tint.redF()), mix(card.greenF(), tint.greenF()),
                            mix(card.blueF(), tint.blueF()));
}

RegisterItem CardDelegate::itemAt(const QModelIndex& index)
{
    return itemOf(index);
}

int CardDelegate::trailingWidth(const RegisterItem& /*item*/) const
{
    return 0;
}

void CardDelegate::paintTrailing(QPainter* /*painter*/, const QRect& /*area*/, const RegisterItem& /*item*/) const
{
}

QRect CardDelegate::trailingRect(const QRect& rowRect, const RegisterItem& item) const
{
    return fonts_ ? geometry(rowRect, item, *fonts_).trailing : geometry(rowRect, item, fonts(QFont())).trailing;
}

bool CardDelegate::handlesPressAt(const QRect& /*rowRect*/, const QModelIndex& /*index*/, const QPoint& /*pos*/) const
{
    return false;
}

bool CardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && view) {
        const AppLocalizations l10n = AppLocalizations::of(view);
        const QRect handle = handleRect(option.rect);
        const QRect menu = menuButtonRect(option.rect);
        if (handle.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), l10n.dragToReorder(), view->viewport(), handle);
            return true;
        }
        if (menu.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), l10n.moreOptions(), view->viewport(), menu);
            return true;
        }
        if (const RegisterItem item = itemOf(index); item.subtitleMark && !item.subtitleMark->toolTip.isEmpty()) {
            if (const QRect mark = subtitleMarkRect(option.rect, item); mark.contains(event->pos())) {
                QToolTip::showText(event->globalPos(), item.subtitleMark->toolTip, view->viewport(), mark);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace dovalek
