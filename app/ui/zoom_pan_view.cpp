/*
 * Zooms and pans a graphics view through its transform and its hidden scroll bars. Wheel input
 * goes to setZoom(), which clamps the scale, refreshes the scene rectangle and scrolls to hold the
 * anchor still. Mouse input runs from press to release through pressed_ and panning_, and ends as
 * either a pan or a tap. The scene rectangle depends on content, margin and zoom, so a change to
 * one of them must be followed by updateSceneRect().
 */
#include "app/ui/zoom_pan_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace dovalek {

ZoomPanView::ZoomPanView(QWidget* parent)
    : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setZoom() does its own anchoring; an anchor applied by Qt as well would scroll the view a
    // second time.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

void ZoomPanView::setScaleRange(double minimum, double maximum)
{
    min_ = minimum;
    // std::clamp in setZoom() needs a minimum that is not above the maximum.
    max_ = std::max(minimum, maximum);
    // Brings the current zoom into the new range; zoomChanged is emitted even when the value stays
    // the same.
    setZoom(zoom());
}

void ZoomPanView::setPanMargin(int viewPixels)
{
    margin_ = std::max(0, viewPixels);
    updateSceneRect();
}

void ZoomPanView::setContentRect(const QRectF& rect)
{
    content_ = rect;
    updateSceneRect();
}

double ZoomPanView::zoom() const
{
    return transform().m11();
}

// A margin of 80 view pixels is 40 content units at zoom 2 and 160 at zoom 0.5. The lower bound on
// the zoom prevents a division by zero.
void ZoomPanView::updateSceneRect()
{
    // The margin is in view pixels, so in content units it shrinks as the zoom grows.
    const double m = margin_ / std::max(zoom(), 1e-6);
    setSceneRect(content_.adjusted(-m, -m, m, m));
}

void ZoomPanView::setZoom(double wanted, QPointF anchor)
{
    const double target = std::clamp(wanted, min_, max_);
    // Has to be read before the transform changes, while the anchor still maps to the old content
    // point.
    const QPointF fixed = viewportTransform().inverted().map(anchor);
    setTransform(QTransform::fromScale(target, target));
    updateSceneRect();
    // Scroll so that the content point under the anchor stays there.
    const QPointF now = viewportTransform().map(fixed);
    // If the point has moved from x 100 to x 130, the shift is 30, and scrolling 30 further brings
    // it back to 100.
    const QPointF shift = now - anchor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(shift.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(shift.y())));
    Q_EMIT zoomChanged(target);
}

void ZoomPanView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // The factor is exponential, so equal turns back and forth cancel out within the range: a
    // delta of 120 gives about 1.2, and -120 its inverse.
    setZoom(zoom() * std::pow(1.0015, delta), event->position());
    event->accept();
}

void ZoomPanView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    panning_ = false;
    pressPos_ = lastPos_ = event->position().toPoint();
    event->accept();
}

void ZoomPanView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!panning_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        panning_ = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    if (panning_) {
        const QPoint delta = pos - lastPos_;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    }
    // Updated before panning starts too, so the first pan step covers just the latest move and the
    // content does not jump by the whole drag distance.
    lastPos_ = pos;
    event->accept();
}

void ZoomPanView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    const bool tap = !panning_
                     && (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance();
    panning_ = false;
    viewport()->unsetCursor();
    event->accept();
    // Emitted last, when the press state is already reset for whatever a receiver does.
    if (tap)
        Q_EMIT tapped(viewportTransform().inverted().map(event->position()));
}

void ZoomPanView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    updateSceneRect();
}

} // namespace dovalek
