#pragma once

class QWidget;

namespace dovalek {

// Makes a choice (combo box, spin box, slider) leave the mouse wheel to the
// page: turning the wheel over it scrolls the nearest scroll area that can
// still move the way the wheel turns, and never changes the value. The user
// still changes it by opening it or with the keyboard while it has focus; the
// wheel no longer gives it focus.
void passWheelToPage(QWidget* control);

} // namespace dovalek
