#pragma once

#include "app/models/annotation_gestures.h"

#include <QPointF>

class QPainter;

namespace dovalek {

// The mark being drawn, before it exists: always in the preview blue, without
// label or handles, from the press point to the pointer (pixels).
class MarkPreviewPainter {
public:
    static void paint(QPainter& painter, const QPointF& from, const QPointF& to, AnnotationShape tool);
};

} // namespace dovalek
