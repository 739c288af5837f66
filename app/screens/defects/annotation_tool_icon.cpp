/*
 * Draws the tool pictures as vector strokes and packs each into an icon at normal and double pixel
 * density, so that it stays sharp on high-density screens.
 */
#include "app/screens/defects/annotation_tool_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace dovalek {

namespace {

QPixmap draw(AnnotationTool tool, const QColor& color, int size, qreal ratio)
{
    QPixmap pm(QSize(size, size) * ratio);
    // With the ratio set, painter coordinates stay in logical pixels: size 18 at ratio 2 is a
    // 36-pixel image still drawn as 18 wide.
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 18 a grid unit becomes 0.75 px, so the 2-unit pen draws 1.5 px wide.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (tool) {
    case AnnotationTool::Rectangle:
        p.drawRect(QRectF(4.5, 4.5, 15, 15));
        break;
    case AnnotationTool::Arrow:
        p.drawLine(QPointF(5, 19), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(18.5, 5.5), QPointF(18.5, 14)}));
        break;
    case AnnotationTool::DoubleArrow:
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(11, 5.5), QPointF(18.5, 5.5), QPointF(18.5, 13)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(5.5, 18.5), QPointF(13, 18.5)}));
        break;
    }
    return pm;
}

} // namespace

QIcon AnnotationToolIcon::icon(AnnotationTool tool, const QColor& color, int size)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(draw(tool, color, size, ratio));
    return icon;
}

} // namespace dovalek
