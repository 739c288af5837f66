#include "app/ui/spinner.h"

#include "app/ui/theme.h"

#include <QPainter>

namespace dovalek {

Spinner::Spinner(int diameter, QWidget* parent)
    : QWidget(parent)
    , diameter_(diameter)
    , color_(Theme::colors().primary)
{
    setFixedSize(diameter, diameter);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 6) % 360;
        update();
    });
}

void Spinner::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, diameter_ / 10.0);
    const QRectF r = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = color_;
    track.setAlphaF(0.15f);
    p.setPen(QPen(track, stroke));
    p.drawEllipse(r);
    p.setPen(QPen(color_, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, -angle_ * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent* event)
{
    timer_.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

} // namespace dovalek
