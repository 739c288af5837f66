#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace dovalek {

class TextField;

// The form row of one location: a one-line text field and beside it a button
// with a pin ("Kies " + label) that runs onPick. Without onPick the button is
// disabled; typing still works.
class LocationRow : public QWidget {
    Q_OBJECT
public:
    explicit LocationRow(const QString& label, QWidget* parent = nullptr);

    TextField* field() const { return field_; }
    QToolButton* pickButton() const { return pick_; }
    QString text() const;
    void setText(const QString& text);
    void setOnChanged(std::function<void(const QString&)> onChanged);
    void setOnPick(std::function<void()> onPick);

private:
    TextField* field_ = nullptr;
    QToolButton* pick_ = nullptr;
    std::function<void()> onPick_;
};

} // namespace dovalek
