#pragma once

#include <QWidget>

class QToolButton;

namespace dovalek {

class TextField;

// The form row of one location: a one-line text field and beside it a button
// with a pin ("Kies " + label) that asks for the picker (`pickRequested`). The
// button is disabled until setPickEnabled(true); typing always works and is
// reported by `edited`.
class LocationRow : public QWidget {
    Q_OBJECT
public:
    explicit LocationRow(const QString& label, QWidget* parent = nullptr);

    TextField* field() const { return field_; }
    QToolButton* pickButton() const { return pick_; }
    QString text() const;
    // Never emits `edited`.
    void setText(const QString& text);
    void setPickEnabled(bool enabled);

Q_SIGNALS:
    void edited(const QString& text);
    void pickRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString label_;
    TextField* field_ = nullptr;
    QToolButton* pick_ = nullptr;
};

} // namespace dovalek
