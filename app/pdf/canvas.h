#pragma once

#include "app/pdf/display_list.h"

#include <vector>

namespace dovalek {

class TextMeasurer;

// Where blocks paint: appends primitives in page coordinates to one page,
// each cut by the innermost clip in force.
class Canvas {
public:
    Canvas(DisplayPage& page, TextMeasurer& measurer);

    TextMeasurer& measurer() { return measurer_; }

    void add(DisplayPrimitive primitive);
    // Clips nest: the new clip is the intersection with the current one.
    void pushClip(const QRectF& clip);
    void popClip();

private:
    DisplayPage& page_;
    TextMeasurer& measurer_;
    std::vector<QRectF> clips_;
};

} // namespace dovalek
