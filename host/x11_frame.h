#pragma once

#include <QRect>

class QWindow;

namespace dovalek {

// On an X11 display: moves and sizes the window's outer frame (the window
// manager's title bar and borders included) to `frame`, in physical pixels,
// through the native window. Logical coordinates cannot name every physical
// pixel at a fractional scale (12 at 1.25 is 9.6), and Qt's resize sets the
// inner size. Call it once the window manager has taken the window (its
// first expose). False when the program runs on no X11 display.
bool placeX11Frame(QWindow* window, const QRect& frame);

} // namespace dovalek
