#pragma once

// Win32 only, no Qt: placing the top-level window at its physical frame.

#include "host/frame_scaling.h"

#include <windows.h>

namespace veltrano_win32 {

// The DPI of the monitor nearest to `point` (the unscaled origin), from the
// per-monitor query where the system has it; 96 when nothing answers.
UINT MonitorDpiAt(POINT point);

// The frame for a window whose origin and size are given in 96-DPI units, on
// the monitor nearest to that origin.
dovalek::PhysicalFrame ScaledFrameAt(POINT origin, SIZE size);

// Moves and sizes the window's outer frame (title bar and borders included)
// to `frame`, without changing its place in the z-order or activating it.
// Logical coordinates cannot name every physical pixel at a fractional scale
// (12 at 1.25 is 9.6), so this is done on the native window. False when the
// system refuses.
bool PlaceWindowFrame(HWND window, const dovalek::PhysicalFrame& frame);

} // namespace veltrano_win32
