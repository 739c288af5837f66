/*
 * Turns presses, drags and releases on a shown photo into changed or new marks. AnnotationGesture
 * holds the state of one drag and leaves the arithmetic to the static functions of
 * AnnotationGestures. press() picks the mode and copies the mark it hit, move() computes a working
 * mark from that copy or shifts the end of the drawing, and release() hands over the result and
 * resets. Hit tests work in display pixels, while moving, resizing and creating work in fractions
 * of the photo.
 */
#include "app/models/annotation_gestures.h"

#include "app/models/annotation_geometry.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace dovalek {

namespace {

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Divides by the display size, so both sides must be non-zero; press() starts no gesture
// otherwise. Unlike AnnotationGeometry::toFractions(), it clamps, so a pointer dragged off the
// photo counts as being on its edge.
QPointF toFractions(const QPointF& point, const QSizeF& display)
{
    return {clamp01(point.x() / display.width()), clamp01(point.y() / display.height())};
}

QRectF photoOf(const QSizeF& display)
{
    return QRectF(QPointF(0, 0), display);
}

} // namespace

double AnnotationGestures::clampLow(double value, double lo, double hi)
{
    // std::clamp is undefined when the upper bound is below the lower one, so the upper bound is
    // raised first. With lo 0.02 and hi 0.01, the result is 0.02 for any value.
    return std::clamp(value, lo, std::max(lo, hi));
}

QString AnnotationGestures::shapeOf(AnnotationShape tool)
{
    switch (tool) {
    case AnnotationShape::Arrow: return QStringLiteral("arrow");
    case AnnotationShape::DoubleArrow: return QStringLiteral("double_arrow");
    case AnnotationShape::Rectangle: break;
    }
    return QStringLiteral("rect");
}

QSizeF AnnotationGestures::displaySize(const QSizeF& photo, const QSizeF& area)
{
    if (photo.width() <= 0 || photo.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return area;
    // The larger ratio decides, so that neither side exceeds the area: 4000x3000 in 800x700 gives
    // ratios 5 and about 4.29, so 5 is used and the photo is shown at 800x600.
    const double s = std::max(photo.width() / area.width(), photo.height() / area.height());
    return {photo.width() / s, photo.height() / s};
}

double AnnotationGestures::distanceToSegment(const QPointF& point, const QPointF& start, const QPointF& end)
{
    const QPointF d = end - start;
    const double lengthSquared = QPointF::dotProduct(d, d);
    QPointF closest = start;
    // A segment of zero length has no direction to project on and would divide by zero, so the
    // distance is then taken to its start.
    if (lengthSquared != 0.0) {
        // t is the position of the projection along the segment, 0 at the start and 1 at the end;
        // clamping it makes points beyond an end measure to that end, not to the endless line.
        const double t = std::clamp(QPointF::dotProduct(point - start, d) / lengthSquared, 0.0, 1.0);
        closest = start + t * d;
    }
    return QLineF(point, closest).length();
}

std::optional<AnnotationHandle> AnnotationGestures::hitTestHandle(const DefectAnnotation& a, const QPointF& point,
                                                                  const QSizeF& display)
{
    const QRectF photo = photoOf(display);
    auto near = [&point](const QPointF& at) { return QLineF(point, at).length() <= handleRadius; };
    if (AnnotationGeometry::isArrowShape(a.shape)) {
        if (near(AnnotationGeometry::arrowStart(a, photo)))
            return AnnotationHandle::Start;
        if (near(AnnotationGeometry::arrowEnd(a, photo)))
            return AnnotationHandle::End;
        return std::nullopt;
    }
    // Not normalised, unlike markRect(): each corner must keep the name under which applyResize()
    // changes the stored sides, even if a width or height is negative.
    const QRectF r(photo.left() + a.x * photo.width(), photo.top() + a.y * photo.height(), a.width * photo.width(),
                   a.height * photo.height());
    const std::pair<QPointF, AnnotationHandle> corners[] = {{r.topLeft(), AnnotationHandle::TopLeft},
                                                            {r.topRight(), AnnotationHandle::TopRight},
                                                            {r.bottomLeft(), AnnotationHandle::BottomLeft},
                                                            {r.bottomRight(), AnnotationHandle::BottomRight}};
    // The corners of a small rectangle can all be in reach at once: 0.02 of an 800 px wide photo
    // is only 16 px, less than the handle radius, so the first match wins.
    for (const auto& [corner, handle] : corners) {
        if (near(corner))
            return handle;
    }
    return std::nullopt;
}

bool AnnotationGestures::hitTestBody(const DefectAnnotation& a, const QPointF& point, const QSizeF& display)
{
    const QRectF photo = photoOf(display);
    if (AnnotationGeometry::isArrowShape(a.shape))
        return distanceToSegment(point, AnnotationGeometry::arrowStart(a, photo),
                                 AnnotationGeometry::arrowEnd(a, photo))
               <= arrowHitDistance;
    const QRectF r = AnnotationGeometry::markRect(a, photo).adjusted(-rectHitMargin, -rectHitMargin, rectHitMargin,
                                                                     rectHitMargin);
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

std::optional<int> AnnotationGestures::topmostBody(const std::vector<DefectAnnotation>& annotations,
                                                   const QPointF& point, const QSizeF& display)
{
    // Runs backwards because later marks lie on top. The index is signed so that an empty list
    // starts at -1 and skips the loop.
    for (int i = int(annotations.size()) - 1; i >= 0; --i) {
        if (hitTestBody(annotations[std::size_t(i)], point, display))
            return i;
    }
    return std::nullopt;
}

DefectAnnotation AnnotationGestures::applyMove(const DefectAnnotation& start, double dx, double dy)
{
    DefectAnnotation moved = start;
    if (AnnotationGeometry::isArrowShape(start.shape)) {
        // Only the start is held on the photo; width and height stay as they are, so the end may
        // pass the edge.
        moved.x = clamp01(start.x + dx);
        moved.y = clamp01(start.y + dy);
    } else {
        // The bound leaves room for the width: a rectangle 0.3 wide at x 0.6, moved by 0.5, stops
        // at 0.7. One wider than the photo gets a negative bound, which clampLow() turns into x 0.
        moved.x = clampLow(start.x + dx, 0.0, 1.0 - start.width);
        moved.y = clampLow(start.y + dy, 0.0, 1.0 - start.height);
    }
    return moved;
}

DefectAnnotation AnnotationGestures::applyResize(const DefectAnnotation& start, AnnotationHandle handle,
                                                 QPointF pointer)
{
    const double px = clamp01(pointer.x());
    const double py = clamp01(pointer.y());
    const double x = start.x;
    const double y = start.y;
    const double r = x + start.width;
    const double b = y + start.height;
    DefectAnnotation out = start;
    if (AnnotationGeometry::isArrowShape(start.shape)) {
        if (handle == AnnotationHandle::Start) {
            out.x = px;
            out.y = py;
            // Recomputed from the old end so that the end stays where it was; the value turns
            // negative when the start is dragged past it.
            out.width = r - px;
            out.height = b - py;
        } else if (handle == AnnotationHandle::End) {
            out.width = px - x;
            out.height = py - y;
        }
        return out;
    }
    const bool left = handle == AnnotationHandle::TopLeft || handle == AnnotationHandle::BottomLeft;
    const bool top = handle == AnnotationHandle::TopLeft || handle == AnnotationHandle::TopRight;
    if (left) {
        // The width is settled first and x derived from it, which keeps the right edge in place.
        // With x 0.2, width 0.3 and the pointer at 0.49, the width becomes 0.02 instead of 0.01,
        // and x becomes 0.48.
        out.width = clampLow(r - px, minimumSize, 1.0);
        out.x = clamp01(r - out.width);
    } else {
        out.width = clampLow(px - x, minimumSize, 1.0 - x);
    }
    if (top) {
        out.height = clampLow(b - py, minimumSize, 1.0);
        out.y = clamp01(b - out.height);
    } else {
        out.height = clampLow(py - y, minimumSize, 1.0 - y);
    }
    return out;
}

std::optional<AnnotationGestures::NewShape> AnnotationGestures::newShape(AnnotationShape tool, QPointF from, QPointF to)
{
    const double x1 = clamp01(from.x());
    const double y1 = clamp01(from.y());
    const double x2 = clamp01(to.x());
    const double y2 = clamp01(to.y());
    if (tool == AnnotationShape::Rectangle) {
        const double left = std::min(x1, x2);
        const double topEdge = std::min(y1, y2);
        const double w = std::abs(x1 - x2);
        const double h = std::abs(y1 - y2);
        if (w <= minimumSize || h <= minimumSize)
            return std::nullopt;
        return NewShape{QPointF(left, topEdge), QPointF(left + w, topEdge + h), shapeOf(tool)};
    }
    // Measured in fractions, so the limit in pixels depends on the direction: on an 800x600
    // display it is 16 px across but 12 px down.
    if (std::hypot(x2 - x1, y2 - y1) <= minimumSize)
        return std::nullopt;
    // The ends keep the order in which they were drawn, since an arrow has a direction; the
    // rectangle above is sorted instead.
    return NewShape{QPointF(x1, y1), QPointF(x2, y2), shapeOf(tool)};
}

AnnotationGesture::Start AnnotationGesture::press(const QPointF& point,
                                                  const std::vector<DefectAnnotation>& annotations,
                                                  std::optional<std::int64_t> selectedId, const QSizeF& display)
{
    // Drops whatever an unfinished gesture left behind. The mode is then None, so after the early
    // return below, move() does nothing.
    cancel();
    Start start;
    if (display.width() <= 0 || display.height() <= 0)
        return start;
    display_ = display;
    if (selectedId) {
        for (const DefectAnnotation& a : annotations) {
            if (a.id != selectedId)
                continue;
            if (const auto handle = AnnotationGestures::hitTestHandle(a, point, display)) {
                mode_ = Mode::Resizing;
                handle_ = handle;
                startRecord_ = a;
                return start;
            }
            // The selected mark was found but none of its handles was hit, so it now competes with
            // the other marks by its body.
            break;
        }
    }
    if (const auto hit = AnnotationGestures::topmostBody(annotations, point, display)) {
        const DefectAnnotation& a = annotations[std::size_t(*hit)];
        start.selection = a.id;
        mode_ = Mode::Moving;
        // Kept as unclamped fractions, the same way move() measures the pointer, so that their
        // difference is the distance dragged.
        dragStart_ = QPointF(point.x() / display.width(), point.y() / display.height());
        startRecord_ = a;
        return start;
    }
    // An outer value holding an empty inner one reports that the selection is cleared. Assigning
    // std::nullopt would empty the outer one, which means nothing to report.
    start.selection = std::optional<std::int64_t>();
    mode_ = Mode::Drawing;
    // Both points start equal, so a click without a drag has no size and newShape() returns
    // nothing for it.
    drawFrom_ = drawTo_ = point;
    return start;
}

void AnnotationGesture::move(const QPointF& point)
{
    switch (mode_) {
    case Mode::Drawing: drawTo_ = point; break;
    case Mode::Moving:
        // Always from the mark as it was at the press, never step by step.
        working_ = AnnotationGestures::applyMove(*startRecord_, point.x() / display_.width() - dragStart_.x(),
                                                 point.y() / display_.height() - dragStart_.y());
        break;
    case Mode::Resizing:
        working_ = AnnotationGestures::applyResize(*startRecord_, *handle_, toFractions(point, display_));
        break;
    case Mode::None: break;
    }
}

AnnotationGesture::End AnnotationGesture::release(AnnotationShape tool)
{
    End end;
    if (mode_ == Mode::Drawing)
        end.created = AnnotationGestures::newShape(tool, toFractions(drawFrom_, display_),
                                                   toFractions(drawTo_, display_));
    else if (working_)
        end.changed = working_;
    // Must come after the result is taken, because it clears the mode, the drawn points and the
    // working mark.
    cancel();
    return end;
}

void AnnotationGesture::cancel()
{
    // display_ is left alone: it is read only while a gesture runs, and press() sets it before
    // starting one.
    mode_ = Mode::None;
    handle_.reset();
    startRecord_.reset();
    working_.reset();
    dragStart_ = drawFrom_ = drawTo_ = QPointF();
}

} // namespace dovalek
