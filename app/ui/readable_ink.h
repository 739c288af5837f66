#pragma once

#include <QColor>

namespace dovalek {

// Text and icons in a colour that means something (a classification's yellow,
// orange or red) on a light ground: the colour as it shows, or, where it would
// read too faintly, the same hue darkened until it reads.
class ReadableInk {
public:
    // The contrast of small text that still reads (4.5 : 1).
    static constexpr double textContrast = 4.5;

    // The ratio of the lighter colour's luminance to the darker one's, each
    // plus 0.05: 1 for equal colours, 21 for black on white.
    static double contrast(const QColor& a, const QColor& b);
    // `ink` (its transparency laid over `ground` first) when it has at least
    // `ratio` against the opaque `ground`, else the darkest-needed shade of
    // its hue that has.
    static QColor on(const QColor& ink, const QColor& ground, double ratio = textContrast);
};

} // namespace dovalek
