/*
 * Converts a photo mark to and from its database row and turns its stored fractions into positions
 * on a photo of a given size. Row conversion goes through one schema table. The geometry methods
 * only read the members, so one mark can be drawn at several sizes, and its colour comes from the
 * shared annotation palette.
 */
#include "app/models/defect_annotation.h"

#include "app/models/classification.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// The fallbacks "Ge", 1 and "rect" match the struct's own defaults; the four geometry columns are
// given none.
const RecordSchema<DefectAnnotation>& defectAnnotationSchema()
{
    using S = RecordSchema<DefectAnnotation>;
    static const S s(QStringLiteral("DefectAnnotation"),
                     {
                         S::id(&DefectAnnotation::id),
                         S::requiredInt(QStringLiteral("defect_id"), &DefectAnnotation::defectId),
                         S::requiredInt(QStringLiteral("photo_number"), &DefectAnnotation::photoNumber),
                         S::number(QStringLiteral("x"), &DefectAnnotation::x),
                         S::number(QStringLiteral("y"), &DefectAnnotation::y),
                         S::number(QStringLiteral("width"), &DefectAnnotation::width),
                         S::number(QStringLiteral("height"), &DefectAnnotation::height),
                         S::text(QStringLiteral("label"), &DefectAnnotation::label),
                         S::text(QStringLiteral("color"), &DefectAnnotation::color, Classification::standard()),
                         S::counter(QStringLiteral("order_number"), &DefectAnnotation::orderNumber, 1),
                         S::text(QStringLiteral("shape"), &DefectAnnotation::shape, QStringLiteral("rect")),
                     });
    return s;
}

} // namespace

DefectAnnotation DefectAnnotation::fromMap(const Row& row)
{
    return defectAnnotationSchema().read(row);
}

Row DefectAnnotation::toMap() const
{
    return defectAnnotationSchema().write(*this);
}

QRectF DefectAnnotation::getDisplayRect(const QSizeF& shown) const
{
    const double left = x * shown.width();
    const double top = y * shown.height();
    // Built from two corners: on a photo 800 wide, x 0.25 and width 0.5 give a left of 200 and a
    // right of 600.
    return QRectF(QPointF(left, top), QPointF(left + width * shown.width(), top + height * shown.height()));
}

QPointF DefectAnnotation::getStartOffset(const QSizeF& shown) const
{
    return QPointF(x * shown.width(), y * shown.height());
}

QPointF DefectAnnotation::getEndOffset(const QSizeF& shown) const
{
    // Adding the signed vector lets an arrow point left or up: x 0.75 with width -0.5 on a photo
    // 400 wide starts at 300 and ends at 100.
    return QPointF((x + width) * shown.width(), (y + height) * shown.height());
}

QColor DefectAnnotation::getColorForClassification(QStringView code)
{
    return ClassificationColors::annotation().colorFor(code);
}

} // namespace dovalek
