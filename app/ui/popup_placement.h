#pragma once

#include <QRect>

class QWidget;

namespace dovalek {

// Puts `popup` (a menu, a drop-down's list) inside the window it opens over:
// below `anchor` (global coordinates: the button or field it belongs to, or
// the point it was opened at) where it fits, above it where only that fits,
// else on the side with more room and no taller than that; moved left as far
// as its right edge needs. Qt keeps popups on the screen only, so a menu of a
// control near the window's edge would stand half outside the window.
void placePopupInWindow(QWidget* popup, const QRect& anchor, const QWidget* window);

// The window a popup opens over: the main window below it, also for a popup
// of a dialog or a submenu.
const QWidget* popupOwnerWindow(const QWidget* popup);

// The rule for every menu the program pops (the theme's filter calls it as a
// widget is shown; anything but a menu is left alone): inside its window,
// under the button that opened it when one did, else at the point it was
// opened at.
void keepMenuInWindow(QWidget* menu);

} // namespace dovalek
