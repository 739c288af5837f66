#pragma once

#include <QPushButton>

namespace dovalek {

// A compact rounded label: a filter chip (toggles, shows a check when on), an
// input chip (a value with a delete cross) or a choice chip (one of a group).
class Chip : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Filter, Input, Choice };

    Chip(Kind kind, const QString& text, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }

Q_SIGNALS:
    // The delete cross of an input chip was pressed, or Delete or Backspace
    // while the chip has the keyboard.
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect crossRect() const;
    void updateIcon();

    Kind kind_;
};

} // namespace dovalek
