/*
 * Turns marks stored as fractions of a photo into points of the box that shows it, and points back
 * into fractions. The caller first gets the photo's rectangle from photoRect() and hands it to the
 * other functions, which keep no state, so one mark follows the photo at any scale.
 */
#include "app/models/annotation_geometry.h"

#include "app/models/defect_annotation.h"

#include <cmath>

namespace dovalek {

namespace {

constexpr double kHeadAngle = 0.5;

} // namespace

bool AnnotationGeometry::isArrowShape(QStringView shape)
{
    return shape == u"arrow" || shape == u"double_arrow";
}

QRectF AnnotationGeometry::photoRect(const QSizeF& image, const QRectF& box, Fit fit)
{
    if (image.width() <= 0 || image.height() <= 0 || box.isEmpty())
        return box;
    // For a 400x300 image in a 200x200 box, keeping the whole photo gives 200x150, while covering
    // gives about 267x200, which sticks out some 33 at the left and right once centred.
    const QSizeF scaled = image.scaled(box.size(),
                                       fit == Fit::CoverCentred ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF rect(box.topLeft(), scaled);
    if (fit != Fit::ContainTopLeft)
        rect.moveCenter(box.center());
    return rect;
}

QPointF AnnotationGeometry::toFractions(const QPointF& point, const QRectF& photo)
{
    if (photo.width() <= 0 || photo.height() <= 0)
        return {};
    return {(point.x() - photo.left()) / photo.width(), (point.y() - photo.top()) / photo.height()};
}

QRectF AnnotationGeometry::markRect(const DefectAnnotation& a, const QRectF& photo)
{
    return QRectF(photo.left() + a.x * photo.width(), photo.top() + a.y * photo.height(), a.width * photo.width(),
                  a.height * photo.height())
        .normalized();
}

QPointF AnnotationGeometry::arrowStart(const DefectAnnotation& a, const QRectF& photo)
{
    return {photo.left() + a.x * photo.width(), photo.top() + a.y * photo.height()};
}

QPointF AnnotationGeometry::arrowEnd(const DefectAnnotation& a, const QRectF& photo)
{
    // An arrow's width and height are signed offsets from its start, so the end may lie left of it
    // or above it; normalising here would lose the direction.
    return {photo.left() + (a.x + a.width) * photo.width(), photo.top() + (a.y + a.height) * photo.height()};
}

QPainterPath AnnotationGeometry::arrowHeadPath(const QPointF& tip, const QPointF& tail, double length)
{
    // Coinciding points give atan2(0, 0) = 0: the head points to the right.
    const double angle = std::atan2(tip.y() - tail.y(), tip.x() - tail.x());
    QPainterPath path;
    path.moveTo(tip);
    // The angle runs from tail to tip, so subtracting steps back from the tip. With the tail at
    // (0, 0), the tip at (100, 0) and length 16, the corners are about (86, 7.7) and (86, -7.7).
    path.lineTo(tip.x() - length * std::cos(angle - kHeadAngle), tip.y() - length * std::sin(angle - kHeadAngle));
    path.lineTo(tip.x() - length * std::cos(angle + kHeadAngle), tip.y() - length * std::sin(angle + kHeadAngle));
    path.closeSubpath();
    return path;
}

} // namespace dovalek
