/*
 * Draws photo marks with a QPainter: for each one the shape, then its handles if it is selected
 * while editing, then its label on a coloured box. The shape step yields an anchor rectangle, from
 * which the label's wrap width and place are worked out. Painter state is saved and restored
 * around the whole run, so the caller's pen, brush and font survive.
 */
#include "app/screens/defects/defect_annotation_painter.h"

#include "app/models/annotation_geometry.h"
#include "app/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace dovalek {

namespace {

constexpr double kHandleRadius = 6.0;

void drawHandle(QPainter& p, const QPointF& at, const QColor& colour)
{
    // The disc goes first so that the coloured ring stays visible on top of it.
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::colors().card);
    p.drawEllipse(at, kHandleRadius, kHandleRadius);
    p.setPen(QPen(colour, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, kHandleRadius, kHandleRadius);
}

} // namespace

QString DefectAnnotationPainter::labelText(const DefectAnnotation& a)
{
    const QString number = QString::number(a.orderNumber);
    return a.label.isEmpty() ? number : number + QStringLiteral(". ") + a.label;
}

double DefectAnnotationPainter::labelWidthLimit(const QRectF& anchor)
{
    // An upright arrow has an anchor with almost no width, which would break the label into
    // slivers, so 20 px or less gives 100. A width of 21 gives 17.
    return anchor.width() > 20.0 ? anchor.width() - 4.0 : 100.0;
}

QRectF DefectAnnotationPainter::labelBox(const QRectF& anchor, const QSizeF& text, const QRectF& photo)
{
    QRectF box(anchor.left(), anchor.top() - text.height() - 4.0, text.width() + 8.0, text.height() + 4.0);
    const double top = box.top() - photo.top();
    // The box moves to the photo's top edge, then down by the anchor's height and 4 px. A 14 px
    // text over a 50 px anchor at the photo's top starts at -18 and ends up at 54.
    if (top < 0)
        box.translate(0, -top + anchor.height() + 4.0);
    return box;
}

QFont DefectAnnotationPainter::labelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    return font;
}

void DefectAnnotationPainter::paint(QPainter& p, const QRectF& photo, const std::vector<DefectAnnotation>& annotations,
                                    std::optional<int> selected, bool editing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont(p.font());
    const QFontMetricsF metrics(font);
    for (int i = 0; i < int(annotations.size()); ++i) {
        const DefectAnnotation& a = annotations[std::size_t(i)];
        // The selection is a position in this list, not a mark's id.
        const bool isSelected = selected && *selected == i;
        const QColor colour = DefectAnnotation::getColorForClassification(a.color);
        QRectF anchor;
        if (AnnotationGeometry::isArrowShape(a.shape)) {
            const QPointF start = AnnotationGeometry::arrowStart(a, photo);
            const QPointF end = AnnotationGeometry::arrowEnd(a, photo);
            p.setPen(QPen(colour, isSelected ? 4.0 : 3.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(start, end);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPath(AnnotationGeometry::arrowHeadPath(end, start, headLength));
            if (a.shape == u"double_arrow")
                p.drawPath(AnnotationGeometry::arrowHeadPath(start, end, headLength));
            // An arrow may run left or up; normalizing gives its box a positive width and height,
            // which the label placement needs.
            anchor = QRectF(start, end).normalized();
            if (isSelected && editing) {
                drawHandle(p, start, colour);
                drawHandle(p, end, colour);
            }
        } else {
            anchor = AnnotationGeometry::markRect(a, photo);
            QColor fill = colour;
            fill.setAlphaF(0.15f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRect(anchor);
            p.setPen(QPen(colour, isSelected ? 3.0 : 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(anchor);
            if (isSelected && editing) {
                for (const QPointF& corner :
                     {anchor.topLeft(), anchor.topRight(), anchor.bottomLeft(), anchor.bottomRight()})
                    drawHandle(p, corner, colour);
            }
        }
        const QString text = labelText(a);
        const double limit = labelWidthLimit(anchor);
        // The huge height leaves the width as the only limit, so the text wraps into as many lines
        // as it needs.
        const QRectF textRect = metrics.boundingRect(QRectF(0, 0, limit, 1e6), Qt::TextWordWrap, text);
        const QRectF box = labelBox(anchor, textRect.size(), photo);
        QColor back = colour;
        back.setAlphaF(0.85f);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(box, 2, 2);
        p.setFont(font);
        p.setPen(Theme::colors().card);
        // The 4 and 2 px offsets are half the padding added in labelBox. The extra 1 px of width
        // keeps rounding from wrapping the text differently than it was measured.
        p.drawText(QRectF(box.left() + 4, box.top() + 2, textRect.width() + 1, textRect.height()), Qt::TextWordWrap,
                   text);
    }
    p.restore();
}

} // namespace dovalek
