/*
 * Draws one numbered pin centred on the item's own origin, so placing it means setting its
 * position to the pin's centre. setLook and setSelected only change state; paint reads that state,
 * with the animated diameter driving both circle and glow.
 */
#include "app/screens/drawings/pin_marker_item.h"

#include "app/ui/theme.h"

#include <QPainter>

namespace dovalek {

namespace {
constexpr double kGlow = 5.0;
} // namespace

PinMarkerItem::PinMarkerItem(std::int64_t id, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , id_(id)
{
    grow_.setDuration(150);
    connect(&grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        diameter_ = value.toDouble();
        update();
    });
}

void PinMarkerItem::setLook(const QColor& colour, std::int64_t number)
{
    colour_ = colour;
    number_ = QString::number(number);
    update();
}

void PinMarkerItem::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    grow_.stop();
    // Starts from the present diameter, so a change of selection halfway through the animation
    // turns back without a jump.
    grow_.setStartValue(diameter_);
    grow_.setEndValue(selected ? kSelectedDiameter : kDiameter);
    grow_.start();
}

QRectF PinMarkerItem::boundingRect() const
{
    // Sized for the largest look, 8 + 5 + 1 = 14 to each side, so the rectangle stays constant
    // while the diameter animates.
    const double r = kSelectedDiameter / 2 + kGlow + 1;
    return {-r, -r, 2 * r, 2 * r};
}

void PinMarkerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double r = diameter_ / 2;
    if (selected_) {
        QColor glow = colour_;
        glow.setAlphaF(0.55);
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        // The glow widens with the growth: nothing at diameter 14, 2.5 at 15 and the full 5 at 16.
        painter->drawEllipse(QPointF(0, 0), r + kGlow * (diameter_ - kDiameter) / (kSelectedDiameter - kDiameter),
                             r + kGlow * (diameter_ - kDiameter) / (kSelectedDiameter - kDiameter));
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::colors().softShadow);
        painter->drawEllipse(QPointF(0, 1), r + 1, r + 1);
    }
    painter->setBrush(colour_);
    painter->setPen(QPen(Qt::white, 1.2));
    painter->drawEllipse(QPointF(0, 0), r - 0.6, r - 0.6);
    QFont f = painter->font();
    f.setPixelSize(number_.size() > 2 ? 6 : 8);
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(Qt::white);
    painter->drawText(QRectF(-r, -r, 2 * r, 2 * r), Qt::AlignCenter, number_);
}

} // namespace dovalek
