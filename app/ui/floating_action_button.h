#pragma once

#include "app/ui/icons.h"

#include <QPushButton>

class QAbstractButton;

namespace dovalek {

// One click, one record: the second press of a double click is no second
// click of `button`. For every button whose click makes a record (the floating
// "new" buttons do it themselves); a press after the double-click interval is
// a click again.
void takeSingleClicksOnly(QAbstractButton* button);

// The page's floating button: round with an icon, or extended with a label.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    FloatingActionButton(IconKind icon, const QString& label, QWidget* parent = nullptr);
    // An empty label makes the round form.
    void setLabel(const QString& label);
    bool isExtended() const { return !text().isEmpty(); }
};

} // namespace dovalek
