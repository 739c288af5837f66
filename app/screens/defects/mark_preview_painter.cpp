/*
 * Draws the shape being dragged: a rectangle as a faint fill under a 2 px outline, any other tool
 * as a round-capped 3 px line with a filled head, and a second head for a double arrow. The
 * painter's state is saved first and restored last, so the caller's pen and brush survive.
 */
#include "app/screens/defects/mark_preview_painter.h"

#include "app/models/annotation_geometry.h"
#include "app/screens/defects/defect_annotation_painter.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QRectF>

namespace dovalek {

void MarkPreviewPainter::paint(QPainter& p, const QPointF& from, const QPointF& to, AnnotationShape tool)
{
    const QColor colour = Theme::colors().annotationPreview;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (tool == AnnotationShape::Rectangle) {
        QColor fill = colour;
        fill.setAlphaF(0.15f);
        // A drag up or left gives a negative size; from (50, 40) to (10, 10) becomes a 40 by 30
        // box at (10, 10).
        const QRectF box = QRectF(from, to).normalized();
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRect(box);
        p.setPen(QPen(colour, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    } else {
        p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(AnnotationGeometry::arrowHeadPath(to, from, DefectAnnotationPainter::headLength));
        if (tool == AnnotationShape::DoubleArrow)
            p.drawPath(AnnotationGeometry::arrowHeadPath(from, to, DefectAnnotationPainter::headLength));
    }
    p.restore();
}

} // namespace dovalek
