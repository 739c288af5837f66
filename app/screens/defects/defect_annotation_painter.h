#pragma once

#include "app/models/defect_annotation.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace dovalek {

// Paints the marks of one defect photo over the photo on screen: rectangles
// tinted and outlined, arrows with filled heads, a numbered label at each and,
// for the selected mark while editing, its handles. Every position comes from
// AnnotationGeometry on the photo's own rectangle, as the report places them.
class DefectAnnotationPainter {
public:
    static constexpr double headLength = 16.0;

    // "3. label", or the number alone for an empty label.
    static QString labelText(const DefectAnnotation& annotation);
    // The widest the label text may run against the box `anchor`.
    static double labelWidthLimit(const QRectF& anchor);
    // Where the label box goes for a text of `text` size against `anchor`:
    // 4 px above it, or below the photo's top edge when it would leave the
    // photo at the top.
    static QRectF labelBox(const QRectF& anchor, const QSizeF& text, const QRectF& photo);
    // The label font: 11 px bold in the program's font (sizes are pixels).
    static QFont labelFont(const QFont& base);

    // Paints the marks in list order (later ones on top) for a photo shown at
    // `photo` (device-independent pixels of the painter).
    static void paint(QPainter& painter, const QRectF& photo, const std::vector<DefectAnnotation>& annotations,
                      std::optional<int> selected = std::nullopt, bool editing = false);
};

} // namespace dovalek
