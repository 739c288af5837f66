#pragma once

// No Qt: shared by the host and its Win32 module.

namespace dovalek {

// A window's outer frame in physical pixels.
struct PhysicalFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PhysicalFrame&) const = default;
};

// A frame given in 96-DPI units, on a monitor of `dpi` dots per inch: each
// value times dpi / 96, truncated toward zero (12.5 gives 12).
constexpr PhysicalFrame scaleFrame(int x, int y, int width, int height, double dpi)
{
    const double factor = dpi / 96.0;
    return {static_cast<int>(x * factor), static_cast<int>(y * factor), static_cast<int>(width * factor),
            static_cast<int>(height * factor)};
}

} // namespace dovalek
