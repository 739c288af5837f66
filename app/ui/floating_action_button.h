#pragma once

#include "app/ui/icons.h"

#include <QPushButton>

namespace dovalek {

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
