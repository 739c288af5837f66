#include "app/widgets/wheel_pass_through.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace dovalek {

namespace {

// The scroll area above `control` that the wheel would move: the nearest one
// with room in the wheel's direction, else the outermost. An inner area at
// its end passes the wheel on, as one without room does.
QAbstractScrollArea* wheelScrollTarget(QWidget* control, const QWheelEvent& event)
{
    const QPoint delta = event.angleDelta();
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    // A positive delta (the wheel turned away from the user) scrolls back to the start.
    const bool back = (vertical ? delta.y() : delta.x()) > 0;
    QAbstractScrollArea* outermost = nullptr;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        outermost = area;
        const QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        if (bar && (back ? bar->value() > bar->minimum() : bar->value() < bar->maximum()))
            return area;
    }
    return outermost;
}

class WheelPassThroughFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (QAbstractScrollArea* area = wheelScrollTarget(control, *wheel)) {
            QWidget* viewport = area->viewport();
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent copy(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                             wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(viewport, &copy);
        }
        return true;
    }
};

WheelPassThroughFilter* wheelPassThroughFilter()
{
    // Lives as long as the application; shared by every choice.
    static auto* filter = new WheelPassThroughFilter(QCoreApplication::instance());
    return filter;
}

} // namespace

void passWheelToPage(QWidget* control)
{
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(wheelPassThroughFilter());
}

} // namespace dovalek
