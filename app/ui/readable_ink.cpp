/*
 * Finds a shade of a colour that stands out enough from its background. Transparency is blended
 * away first, because contrast is computed from opaque colours; after that only the lightness is
 * lowered.
 */
#include "app/ui/readable_ink.h"

#include <algorithm>
#include <cmath>

namespace dovalek {

namespace {

double linearChannel(double value)
{
    // Undoes the sRGB transfer curve, as luminance weights apply to linear light.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& c)
{
    return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) + 0.0722 * linearChannel(c.blueF());
}

} // namespace

double ReadableInk::contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableInk::on(const QColor& ink, const QColor& ground, double ratio)
{
    const double a = ink.alphaF();
    QColor shown = QColor::fromRgbF(float(ink.redF() * a + ground.redF() * (1 - a)),
                                    float(ink.greenF() * a + ground.greenF() * (1 - a)),
                                    float(ink.blueF() * a + ground.blueF() * (1 - a)));
    if (contrast(shown, ground) >= ratio)
        return shown;
    float h = 0, s = 0, l = 0;
    // Hue and saturation stay fixed in the loop. A lightness of 0.505 starts at step 50, so 0.50
    // is tried first; if no step reaches the ratio, black is returned whatever its contrast.
    shown.getHslF(&h, &s, &l);
    // Darker by a hundredth of the lightness at a time: the first shade that reads.
    for (int step = int(std::floor(l * 100)); step >= 0; --step) {
        const QColor shade = QColor::fromHslF(h, s, float(step) / 100.0f);
        if (contrast(shade, ground) >= ratio)
            return shade;
    }
    return Qt::black;
}

} // namespace dovalek
