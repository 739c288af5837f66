#pragma once

#include <QList>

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
// The stops of `root` in the order Tab reaches them once followScreenOrder
// ran: a field that hands its focus to its editor stands for both.
QList<QWidget*> screenOrderStops(QWidget* root);
// Where Tab (forward) or Shift+Tab goes from the control holding the
// keyboard (`from`, or an editor inside it): the next or previous stop of its
// window in screen order that is enabled, round the window's end, so that
// Shift+Tab retraces Tab exactly. Null when `from` stands in no stop.
QWidget* nextTabStop(QWidget* from, bool forward);
// The stop takes typed text: its editor is a line or text edit (an editable
// drop-down's too) that is not read-only. A closed list, a date's picker
// field and a button do not.
bool takesTyping(const QWidget* stop);
// The first control of `root` that the keyboard can type text into, else the
// first other control that takes a value, else the first it can press;
// nullptr when there is none. A closed list before a name field would take
// the name's first letter as a pick.
QWidget* firstTabStop(QWidget* root);

} // namespace dovalek
