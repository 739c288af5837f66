/*
 * Takes Qt's point and size apart for scaleFrame, which does the arithmetic, and packs its result
 * into a QRect.
 */
#include "host/window_geometry.h"

#include "host/frame_scaling.h"

namespace dovalek {

QRect scaleFrameForDpi(QPoint origin, QSize size, double dpi)
{
    const PhysicalFrame f = scaleFrame(origin.x(), origin.y(), size.width(), size.height(), dpi);
    return QRect(f.x, f.y, f.width, f.height);
}

} // namespace dovalek
