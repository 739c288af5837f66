#include "host/window_geometry.h"

namespace dovalek {

QRect scaleFrameForDpi(QPoint origin, QSize size, double dpi)
{
    const double factor = dpi / 96.0;
    auto scale = [factor](int v) { return static_cast<int>(v * factor); };
    return QRect(scale(origin.x()), scale(origin.y()), scale(size.width()), scale(size.height()));
}

} // namespace dovalek
