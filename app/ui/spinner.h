#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace dovalek {

// A small indeterminate progress circle. It only animates while visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 24, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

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
