#pragma once

class QComboBox;
class QString;
class QWidget;

namespace dovalek {

// Gives `combo` the program's one choice list: it drops below its field
// (`field`, the outlined frame around the box, or the box itself) and is at
// least as wide, inside the window (placePopupInWindow), with every entry in
// sight as far as the window allows, in the look of the form fields' lists;
// long entries end in "…", in the list and in the closed box. Every drop-down
// of the program opens so, instead of Qt's compact list that shows ten.
void useChoiceList(QComboBox* combo, QWidget* field = nullptr);

// What the closed box of such a drop-down shows: its current text, ended in
// "…" where the box is too narrow for it.
QString closedChoiceText(const QComboBox* combo);

} // namespace dovalek
