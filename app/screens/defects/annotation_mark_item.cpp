/*
 * Draws a single mark of the photo canvas as a scene item that stores the mark's id and asks the
 * canvas for the mark and the photo's size at each paint, so the canvas must outlive it.
 */
#include "app/screens/defects/annotation_mark_item.h"

#include "app/screens/defects/defect_annotation_painter.h"
#include "app/screens/defects/defect_photo_annotator.h"

#include <QPainter>

namespace dovalek {

namespace {
// Labels and handles may stand out past the photo's right and bottom edges.
constexpr double kOverhang = 140.0;
} // namespace

AnnotationMarkItem::AnnotationMarkItem(const DefectPhotoAnnotator* canvas, std::int64_t id)
    : canvas_(canvas)
    , id_(id)
{
}

void AnnotationMarkItem::relayout()
{
    prepareGeometryChange();
}

void AnnotationMarkItem::setMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    update();
}

QRectF AnnotationMarkItem::boundingRect() const
{
    // The overhang is added on all four sides: a 400 by 300 photo gives a 680 by 580 rectangle
    // starting at -140, -140.
    return QRectF(QPointF(0, 0), canvas_->displaySize()).adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang);
}

void AnnotationMarkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const DefectAnnotation* a = canvas_->shown(id_);
    if (!a)
        return;
    std::optional<int> index;
    // The list passed below holds this one mark, so its position is 0.
    if (marked_)
        index = 0;
    DefectAnnotationPainter::paint(*painter, QRectF(QPointF(0, 0), canvas_->displaySize()), {*a}, index,
                                   canvas_->isEditing());
}

} // namespace dovalek
