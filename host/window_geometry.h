#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dovalek {

// The main window's start-up values, in units of 96 DPI.
struct HostWindowDefaults {
    static constexpr const char* title = "veltrano";
    static constexpr QPoint origin{10, 10};
    static constexpr QSize size{1280, 720};
};

// Scales a frame given in 96-DPI units to a monitor of `dpi` dots per inch:
// each value times dpi / 96, truncated toward zero.
QRect scaleFrameForDpi(QPoint origin, QSize size, double dpi);

} // namespace dovalek
