#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QPainter;

namespace dovalek {

// A small indeterminate progress circle. It only animates while visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 24, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

    // While `busy`, a small ring turns in place of the button's icon (its
    // text stays where it is), or of its text when it has no icon (the button
    // keeps its size); after, the icon and text are the ones it had before.
    // The caller enables or disables the button itself.
    static void setButtonBusy(QAbstractButton* button, bool busy, const QColor& color = {});
    static bool isButtonBusy(const QAbstractButton* button);

    // One frame of the ring inside `box`, its arc starting at `angle` degrees.
    static void paintRing(QPainter& painter, const QRectF& box, const QColor& color, int angle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    int angle_ = 0;
    QColor color_;
    QTimer timer_;
};

} // namespace dovalek
