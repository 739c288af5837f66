#include "app/ui/spinner.h"

#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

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

void Spinner::paintRing(QPainter& p, const QRectF& box, const QColor& color, int angle)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, box.width() / 10.0);
    const QRectF r = box.adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = color;
    track.setAlphaF(0.15f);
    p.setPen(QPen(track, stroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, -angle * 16, 100 * 16);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintRing(p, QRectF(rect()), color_, angle_);
}

namespace {

const char* const kRingName = "ButtonBusyRing";

// Turns the ring in a button's icon: the button keeps its place and size.
class ButtonRing : public QObject {
public:
    ButtonRing(QAbstractButton* button, const QColor& color)
        : QObject(button)
        , button_(button)
        , resting_(button->icon())
        , color_(color.isValid() ? color : Theme::colors().primary)
    {
        setObjectName(QLatin1String(kRingName));
        // A button of text alone shows the ring in place of its text, at the
        // size it had, so the row of buttons does not move.
        if (resting_.isNull() && !button->text().isEmpty()) {
            restingText_ = button->text();
            restingMinimum_ = button->minimumSize();
            button->setMinimumSize(button->sizeHint().expandedTo(button->size()).expandedTo(restingMinimum_));
            button->setText(QString());
        }
        // A new icon each frame: a few frames a second read as turning
        // without relaying out the button sixty times a second.
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 24) % 360;
            showFrame();
        });
        timer_.start();
        showFrame();
    }
    // Not from the destructor: when the button itself goes, it is past use then.
    void restore()
    {
        button_->setIcon(resting_);
        if (!restingText_.isEmpty()) {
            button_->setText(restingText_);
            button_->setMinimumSize(restingMinimum_);
        }
    }

private:
    void showFrame()
    {
        const QSize size = button_->iconSize();
        const qreal ratio = button_->devicePixelRatioF();
        QPixmap frame(size * ratio);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        const int side = std::min(size.width(), size.height());
        Spinner::paintRing(p, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side), color_,
                           angle_);
        p.end();
        QIcon icon;
        // The button is usually disabled while busy: the ring keeps its colour.
        icon.addPixmap(frame, QIcon::Normal);
        icon.addPixmap(frame, QIcon::Disabled);
        button_->setIcon(icon);
    }

    QAbstractButton* button_;
    QIcon resting_;
    QString restingText_;
    QSize restingMinimum_;
    QColor color_;
    QTimer timer_;
    int angle_ = 0;
};

// Only a ButtonRing carries that name.
ButtonRing* ringOf(const QAbstractButton* button)
{
    return static_cast<ButtonRing*>(button->findChild<QObject*>(QLatin1String(kRingName), Qt::FindDirectChildrenOnly));
}

} // namespace

void Spinner::setButtonBusy(QAbstractButton* button, bool busy, const QColor& color)
{
    if (!button || busy == isButtonBusy(button))
        return;
    if (busy) {
        new ButtonRing(button, color);
    } else {
        ButtonRing* ring = ringOf(button);
        ring->restore();
        delete ring;
    }
}

bool Spinner::isButtonBusy(const QAbstractButton* button)
{
    return button && ringOf(button);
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
