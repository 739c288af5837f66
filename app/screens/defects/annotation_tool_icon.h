#pragma once

#include "app/utils/annotation_gestures.h"

#include <QColor>
#include <QIcon>

namespace dovalek {

// The pictures of the annotation tools: a square, a diagonal arrow and a
// two-way arrow, drawn on the 24-unit grid of the program's other icons.
class AnnotationToolIcon {
public:
    static QIcon icon(AnnotationTool tool, const QColor& color, int size = 18);
};

} // namespace dovalek
