#pragma once

class QWidget;

namespace dovalek {

// Tab follows the screen: the controls of `root` are put in the focus chain
// in the order their layouts place them, top to bottom and left to right,
// whenever they were made. Qt's own chain follows the order of creation, so a
// control added later (a main-switch card, a value row of a dialog) would
// otherwise come after everything made before it. A control that takes Tab
// itself (a field, a list, a table) counts as one stop; hidden controls keep
// their place until they show.
void followScreenOrder(QWidget* root);
// The first control of `root` that the keyboard can type into, else the
// first it can press; nullptr when there is none.
QWidget* firstTabStop(QWidget* root);

} // namespace dovalek
