#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringView>

namespace dovalek {

struct DefectAnnotation;

// Where the marks of a defect photo go, for the screen and the report alike:
// marks are fractions of the photo's own rectangle, so both place them on the
// same spot of the photo whatever box the photo is shown in.
class AnnotationGeometry {
public:
    enum class Fit {
        ContainTopLeft, // the whole photo, at the box's top-left (print)
        ContainCentred, // the whole photo, centred (the annotation editor)
        CoverCentred, // the box filled, the photo centred and cropped (the photo slot)
    };

    // Exactly "arrow" or "double_arrow"; every other shape is a rectangle.
    static bool isArrowShape(QStringView shape);

    // The photo's rectangle when an image of `image` size is shown in `box`.
    // An empty image size fills the box.
    static QRectF photoRect(const QSizeF& image, const QRectF& box, Fit fit);
    // A point in the photo's rectangle as fractions of it (0..1 inside).
    static QPointF toFractions(const QPointF& point, const QRectF& photo);

    // A rectangle mark on the photo's rectangle (normalised).
    static QRectF markRect(const DefectAnnotation& annotation, const QRectF& photo);
    // An arrow's start and end on the photo's rectangle.
    static QPointF arrowStart(const DefectAnnotation& annotation, const QRectF& photo);
    static QPointF arrowEnd(const DefectAnnotation& annotation, const QRectF& photo);

    // The closed, filled outline of an arrow head with its point at `tip`,
    // pointing away from `tail`: each side `length` long at ±0.5 rad from the
    // shaft (6 pt in print, 16 px on screen). Coinciding points point right.
    static QPainterPath arrowHeadPath(const QPointF& tip, const QPointF& tail, double length);
};

} // namespace dovalek
