#pragma once

#include <QCheckBox>

namespace dovalek {

// An on/off choice drawn as a sliding switch, with its text after it. It is a
// QCheckBox underneath, so `toggled`, keyboard use and accessibility are Qt's own.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    explicit ToggleSwitch(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The text's colour while enabled (a state the text names); invalid: the
    // theme's text colour.
    void setTextColour(const QColor& colour);
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int kTrackWidth = 40;
    static constexpr int kTrackHeight = 22;
    static constexpr int kSpacing = 10;
    QColor textColour_;
};

} // namespace dovalek
