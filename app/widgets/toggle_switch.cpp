/*
 * Paints the whole control from the theme's current colours, so the base class supplies only the
 * state and the input. sizeHint and paintEvent share the track's constants and must change
 * together: the 2 px kept on each side of the track are where the focus ring goes. Each paint
 * reads the enabled, checked and focus state afresh and asks textColour for the text.
 */
#include "app/widgets/toggle_switch.h"

#include "app/ui/theme.h"

#include <QPainter>

namespace dovalek {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : ToggleSwitch(QString(), parent)
{
}

ToggleSwitch::ToggleSwitch(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    setObjectName(QStringLiteral("ToggleSwitch"));
    setCursor(Qt::PointingHandCursor);
}

QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textWidth = text().isEmpty() ? 0 : kSpacing + fm.horizontalAdvance(text());
    // Room for the focus ring around the track.
    return {kTrackWidth + 4 + textWidth, std::max(kTrackHeight + 4, fm.height())};
}

void ToggleSwitch::setTextColour(const QColor& colour)
{
    if (textColour_ == colour)
        return;
    textColour_ = colour;
    update();
}

QColor ToggleSwitch::textColour() const
{
    if (!isEnabled())
        return Theme::colors().mutedText;
    return textColour_.isValid() ? textColour_ : Theme::colors().onSurface;
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    // The base class takes clicks where the style would put its own box and label, which is not
    // where paintEvent draws them; here the whole widget counts.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(2, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const bool on = isChecked();
    QColor fill = on ? c.primary : c.outline;
    QColor knob = c.card;
    if (!isEnabled()) {
        fill = c.outlineVariant;
        knob = c.surfaceVariant;
    }
    // Keyboard focus only, as the theme rings buttons (focusRing).
    if (hasFocus() && property("focusRing").toBool()) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), (kTrackHeight + 4) / 2.0, (kTrackHeight + 4) / 2.0);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const qreal d = kTrackHeight - 6;
    // The knob is 16 px wide and stays 3 px inside the track: its left edge is at 5 when off and
    // at 42 - 3 - 16 = 23 when on.
    const qreal x = on ? track.right() - 3 - d : track.left() + 3;
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    if (!text().isEmpty()) {
        p.setPen(textColour());
        p.drawText(QRectF(track.right() + kSpacing, 0, width() - track.right() - kSpacing, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace dovalek
