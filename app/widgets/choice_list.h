#pragma once

class QComboBox;

namespace dovalek {

// Gives `combo` the program's one choice list: it drops below the box with
// every entry in sight (a list taller than the screen scrolls), in the look
// of the form fields' lists, and long entries end in "…". Every drop-down of
// the program opens so, instead of Qt's compact list that shows ten.
void useChoiceList(QComboBox* combo);

} // namespace dovalek
