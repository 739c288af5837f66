/*
 * Paints a tree of measurement groups and their readings as rounded cards and turns mouse clicks
 * on them into clicked() signals. A card spans several rows, so cardRect() works out the slice
 * that belongs to one row, and sizeHint() has to reserve exactly the gaps that cardRect() takes
 * off again. Painting, clicks and tooltips share the geometry of cardRect() and buttonRect(),
 * which keeps a button's picture and its click area in one place. The model tells the kind of a
 * row, while the isOpen_ and keyStop_ callbacks tell whether a group is open and where the
 * keyboard ring goes.
 */
#include "app/screens/measurements/measurement_list_delegate.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/measurement_list_model.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace dovalek {

namespace {

constexpr int kGroupGap = 8; // above each card
constexpr int kGroupHeight = 64;
constexpr int kReadingHeight = 56;
constexpr int kAddHeight = 44;
constexpr int kBottomGap = 4; // below a card's last row
constexpr int kRadius = 12;
constexpr int kPad = 16;
constexpr int kIcon = 24;
// A button less 8 px on both sides leaves the 20 px of kButtonIcon. paint() has that 8 written out
// in its insets, so change these together.
constexpr int kButton = 36;
constexpr int kButtonIcon = 20;
constexpr int kPointColumn = 44;

QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QString groupSubtitle(const AppLocalizations& t, const MeasurementGroup& g, int count)
{
    return g.label + t.measGroupL() + g.groepNummer + t.measGroupP() + g.puntNummer + t.measGroupDot()
           + QString::number(count) + t.measReadingCount();
}

} // namespace

// The icons get their colours and sizes once, here, while paint() reads Theme::colors() again on
// each call.
MeasurementListDelegate::MeasurementListDelegate(MeasurementListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
    , electrical_(Icons::icon(IconKind::Electrical, Theme::colors().primary, kIcon))
    , more_(Icons::icon(IconKind::More, Theme::colors().onSurfaceVariant, kButtonIcon))
    , copy_(Icons::icon(IconKind::Copy, Theme::colors().onSurfaceVariant, kButtonIcon))
    , delete_(Icons::icon(IconKind::Delete, Theme::colors().onSurfaceVariant, kButtonIcon))
    , add_(Icons::icon(IconKind::Add, Theme::colors().primary, kButtonIcon))
    , open_(Icons::icon(IconKind::ChevronUp, Theme::colors().onSurfaceVariant, kButtonIcon))
    , closed_(Icons::icon(IconKind::ChevronDown, Theme::colors().onSurfaceVariant, kButtonIcon))
{
}

// Groups have no valid parent and so give false. Under a group with three children, row 2 is the
// last.
bool MeasurementListDelegate::isLastChild(const QModelIndex& index) const
{
    return index.parent().isValid() && index.row() == model_->rowCount(index.parent()) - 1;
}

// A row's height is its card slice plus its gaps: a closed group takes 8 + 64 + 4 = 76, an open
// one 72, a reading 56, or 60 as last child. The add row gets the bottom gap without a test,
// whereas cardRect() removes it only from a last child, so the two agree as long as the model puts
// that row last.
QSize MeasurementListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const
{
    switch (model_->kind(index)) {
    case MeasurementListModel::RowKind::Group: {
        // A group that is open but has no children counts as closed, since no row below would
        // finish its card. Without a callback groups count as closed too. cardRect() and paint()
        // repeat this test and must stay equal to it.
        const bool open = isOpen_ && isOpen_(index) && model_->rowCount(index) > 0;
        return {200, kGroupGap + kGroupHeight + (open ? 0 : kBottomGap)};
    }
    case MeasurementListModel::RowKind::Reading: return {200, kReadingHeight + (isLastChild(index) ? kBottomGap : 0)};
    case MeasurementListModel::RowKind::AddReading: return {200, kAddHeight + kBottomGap};
    }
    return {};
}

// The part of the card that this row covers, inside the row.
QRect MeasurementListDelegate::cardRect(const QRect& rowRect, const QModelIndex& index) const
{
    // Example: a closed group's row at y 0 is 76 high, so its last pixel is 75. The card then runs
    // from 8 to 75 - 4 = 71, which is 64 high.
    QRect r = rowRect.adjusted(side_, 0, -side_, 0);
    if (model_->kind(index) == MeasurementListModel::RowKind::Group) {
        r.setTop(r.top() + kGroupGap);
        const bool open = isOpen_ && isOpen_(index) && model_->rowCount(index) > 0;
        if (!open)
            r.setBottom(r.bottom() - kBottomGap);
    } else if (isLastChild(index)) {
        r.setBottom(r.bottom() - kBottomGap);
    }
    return r;
}

// The buttons are centred in the card slice, not in the row, so the gaps do not shift them.
// QRect::right() is the last pixel inside, hence the + 1: with card.right() at 391, the outer
// button covers 348 to 383 and the duplicate button 312 to 347, touching but not overlapping. The
// group menu and delete can share a place because they belong to different kinds of row.
QRect MeasurementListDelegate::buttonRect(const QModelIndex& index, const QRect& rowRect, Hit button) const
{
    const QRect card = cardRect(rowRect, index);
    const int top = card.top() + (card.height() - kButton) / 2;
    const int right = card.right() - 8;
    switch (button) {
    case Hit::GroupMenu:
    case Hit::Delete: return {right - kButton + 1, top, kButton, kButton};
    case Hit::Duplicate: return {right - 2 * kButton + 1, top, kButton, kButton};
    default: return {};
    }
}

// The gaps and side margins lie outside the card and hit nothing. The buttons are tested before
// the rest of the row, as they lie on top of it. The chevron has no hit of its own: a click on it
// toggles the group like the rest of the header.
MeasurementListDelegate::Hit MeasurementListDelegate::hitTest(const QModelIndex& index, const QRect& rowRect,
                                                              const QPoint& pos) const
{
    if (!cardRect(rowRect, index).contains(pos))
        return Hit::None;
    switch (model_->kind(index)) {
    case MeasurementListModel::RowKind::Group:
        return buttonRect(index, rowRect, Hit::GroupMenu).contains(pos) ? Hit::GroupMenu : Hit::GroupToggle;
    case MeasurementListModel::RowKind::Reading:
        if (buttonRect(index, rowRect, Hit::Delete).contains(pos))
            return Hit::Delete;
        if (buttonRect(index, rowRect, Hit::Duplicate).contains(pos))
            return Hit::Duplicate;
        return Hit::Reading;
    case MeasurementListModel::RowKind::AddReading: return Hit::AddReading;
    }
    return Hit::None;
}

void MeasurementListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const ThemeColors& c = Theme::colors();
    const AppLocalizations t = AppLocalizations::of(option.widget);
    const auto kind = model_->kind(index);
    const QRect card = cardRect(option.rect, index);
    const bool hover = option.state.testFlag(QStyle::State_MouseOver);

    // Paired with restore() at the end, so that this row's clip, pens and fonts do not reach the
    // next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Each row paints its slice of one rounded card: the outline is drawn past
    // the slice's open edges and clipped there, so the slices join seamlessly.
    QRectF outline = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    // A group continues below when its children show, a child when it is not the last. Above, a
    // child continues the card and a group starts it.
    const bool openBelow = kind == MeasurementListModel::RowKind::Group
                               ? (isOpen_ && isOpen_(index) && model_->rowCount(index) > 0)
                               : !isLastChild(index);
    const bool openAbove = kind != MeasurementListModel::RowKind::Group;
    // With a radius of 12 the edge moves 24 px out. The rounded corner takes up the outer 12 of
    // those, so inside the clip the sides run straight and no cross line shows.
    if (openBelow)
        outline.setBottom(outline.bottom() + 2 * kRadius);
    if (openAbove)
        outline.setTop(outline.top() - 2 * kRadius);
    painter->setClipRect(card);
    QPainterPath path;
    path.addRoundedRect(outline, kRadius, kRadius);
    painter->setPen(QPen(c.outlineVariant, 1));
    // Child rows light up under the mouse; a group header keeps its plain colour.
    painter->setBrush(hover && kind != MeasurementListModel::RowKind::Group ? c.cardHover : c.card);
    painter->drawPath(path);
    if (openAbove) {
        painter->setPen(QPen(c.divider, 1));
        // The half pixel puts the 1 px line on the middle of a pixel row; on a whole coordinate
        // antialiasing would smear it over two.
        painter->drawLine(QPointF(card.left() + kPad, card.top() + 0.5),
                          QPointF(card.right() - kPad, card.top() + 0.5));
    }

    const QFont base = option.font;
    switch (kind) {
    case MeasurementListModel::RowKind::Group: {
        // Relies on the model giving a record for a row whose kind is Group; the same goes for
        // reading() below.
        const MeasurementGroup& g = *model_->group(index);
        const QRect iconRect(card.left() + kPad, card.top() + (card.height() - kIcon) / 2, kIcon, kIcon);
        electrical_.paint(painter, iconRect);
        const QRect menu = buttonRect(index, option.rect, Hit::GroupMenu);
        more_.paint(painter, menu.adjusted(8, 8, -8, -8));
        // Moved 32 px left, so this box overlaps the menu's by 4 px. The icons sit 8 px inside
        // their boxes and stay apart.
        const QRect chevron = menu.translated(-kButton + 4, 0);
        // Follows isOpen_ alone: an open group without children shows the open chevron although
        // its card is closed off below.
        const bool open = isOpen_ && isOpen_(index);
        (open ? open_ : closed_).paint(painter, chevron.adjusted(8, 8, -8, -8));
        // From the card's left edge the icon covers 16 to 39, so the text starts at 40 + 16 = 56.
        // It ends 4 px before the chevron's box.
        const int textLeft = iconRect.right() + 1 + 16;
        const int textWidth = chevron.left() - textLeft - 4;
        const QFont title = pixelFont(base, 15, QFont::Medium);
        const QFont sub = pixelFont(base, 12);
        const QFontMetrics tm(title);
        const QFontMetrics sm(sub);
        // Both lines with 2 px between them form one block, which is centred in the card.
        const int block = tm.height() + 2 + sm.height();
        const int top = card.top() + (card.height() - block) / 2;
        painter->setPen(c.onSurface);
        painter->setFont(title);
        const QString name = g.omschrijving.isEmpty() ? t.measUnnamedGroup() : g.omschrijving;
        painter->drawText(QRect(textLeft, top, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          tm.elidedText(name, Qt::ElideRight, textWidth));
        painter->setPen(c.onSurfaceVariant);
        painter->setFont(sub);
        painter->drawText(QRect(textLeft, top + tm.height() + 2, textWidth, sm.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          sm.elidedText(groupSubtitle(t, g, model_->readingCount(g)), Qt::ElideRight, textWidth));
        break;
    }
    case MeasurementListModel::RowKind::Reading: {
        const MeasurementReading& r = *model_->reading(index);
        const QRect del = buttonRect(index, option.rect, Hit::Delete);
        const QRect dup = buttonRect(index, option.rect, Hit::Duplicate);
        delete_.paint(painter, del.adjusted(8, 8, -8, -8));
        copy_.paint(painter, dup.adjusted(8, 8, -8, -8));
        const QFont point = pixelFont(base, 13, QFont::Medium);
        painter->setFont(point);
        painter->setPen(c.mutedText);
        // The column has a fixed width, so the titles of the readings line up whatever the length
        // of the number; a longer number is elided.
        const QRect pointRect(card.left() + kPad, card.top(), kPointColumn, card.height());
        painter->drawText(pointRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(point).elidedText(u'#' + r.puntNummer, Qt::ElideRight, kPointColumn));
        const int textLeft = pointRect.right() + 1 + 8;
        const int textWidth = dup.left() - textLeft - 4;
        const QFont title = pixelFont(base, 14);
        const QFont sub = pixelFont(base, 12);
        const QFontMetrics tm(title);
        const QFontMetrics sm(sub);
        const int block = tm.height() + 2 + sm.height();
        const int top = card.top() + (card.height() - block) / 2;
        painter->setFont(title);
        painter->setPen(c.onSurface);
        painter->drawText(QRect(textLeft, top, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          tm.elidedText(r.metingType, Qt::ElideRight, textWidth));
        painter->setFont(sub);
        painter->setPen(c.onSurfaceVariant);
        painter->drawText(QRect(textLeft, top + tm.height() + 2, textWidth, sm.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(r.displayText(), Qt::ElideRight, textWidth));
        break;
    }
    case MeasurementListModel::RowKind::AddReading: {
        const QRect iconRect(card.left() + kPad, card.top() + (card.height() - kButtonIcon) / 2, kButtonIcon,
                             kButtonIcon);
        add_.paint(painter, iconRect);
        const QFont label = pixelFont(base, 14, QFont::Medium);
        painter->setFont(label);
        painter->setPen(c.primary);
        // The text starts 16 + 20 + 12 = 48 px into the card, so taking 80 off the width leaves 32
        // px free on the right.
        painter->drawText(QRect(iconRect.right() + 1 + 12, card.top(), card.width() - 80, card.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, t.measAddReading());
        break;
    }
    }
    // Drawn last, so that the ring lies over the icons and text. It goes round the button for the
    // three button stops and round the row's slice of the card for the others.
    if (const Hit stop = keyStop_ ? keyStop_(index) : Hit::None; stop != Hit::None) {
        const bool button = stop == Hit::GroupMenu || stop == Hit::Duplicate || stop == Hit::Delete;
        const QRect ring = button ? buttonRect(index, option.rect, stop) : card.adjusted(2, 2, -2, -2);
        painter->setClipping(false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(c.primary, 2));
        painter->drawRoundedRect(QRectF(ring).adjusted(1, 1, -1, -1), 8, 8);
    }
    painter->restore();
}

bool MeasurementListDelegate::editorEvent(QEvent* event, QAbstractItemModel* /*model*/,
                                          const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        return true; // a second click is no second toggle
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint pos = mouse->position().toPoint();
    const Hit hit = hitTest(index, option.rect, pos);
    // False leaves a click beside the card to the view.
    if (hit == Hit::None)
        return false;
    // The hit goes along with the index, so the receiver need not repeat the geometry.
    Q_EMIT clicked(index, hit, mouse->globalPosition().toPoint());
    return true;
}

bool MeasurementListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const AppLocalizations t = AppLocalizations::of(view);
    QString tip;
    switch (hitTest(index, option.rect, event->pos())) {
    case Hit::Duplicate: tip = t.measDuplicateReading(); break;
    case Hit::Delete: tip = t.measDeleteReading(); break;
    default: break;
    }
    // Only the duplicate and delete buttons have a tip. Elsewhere the tip of a button the mouse
    // has just left is hidden, and the event still counts as handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace dovalek
