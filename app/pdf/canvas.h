#pragma once

#include "app/pdf/display_list.h"

#include <optional>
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
    // A clip that shows one slice of a block cut across pages: a text line
    // belongs to the slice that holds its baseline, so a line is written on
    // exactly one page, never also hidden under the clip of the next.
    void pushSlice(const QRectF& slice);
    void popClip();

private:
    struct Clip {
        QRectF rect;
        std::optional<QRectF> slice; // the innermost slice in force
    };

    DisplayPage& page_;
    TextMeasurer& measurer_;
    std::vector<Clip> clips_;
};

} // namespace dovalek
