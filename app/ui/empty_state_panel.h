#pragma once

#include "app/ui/icons.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace dovalek {

// The face of a list that holds nothing yet: a large grey icon, a first line,
// a grey hint under it and a button that adds the first entry. The owner sets
// the texts in its retranslate() and connects the button.
class EmptyStatePanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyStatePanel)
public:
    enum class Button { Flat, Raised };

    EmptyStatePanel(IconKind icon, Button button, QWidget* parent = nullptr);

    void setTexts(const QString& text, const QString& hint, const QString& add);
    QLabel* icon() const { return icon_; }
    QLabel* text() const { return text_; }
    QLabel* hint() const { return hint_; }
    QPushButton* addButton() const { return add_; }

private:
    QLabel* icon_;
    QLabel* text_;
    QLabel* hint_;
    QPushButton* add_;
};

} // namespace dovalek
