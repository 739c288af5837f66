#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace dovalek {

// A row of colour circles, one per code; the current one larger with a dark
// border. With names, each circle has its name under it (bold when current).
// `chosen` fires only when the user picks a circle. The row is one Tab stop:
// Left/Up and Right/Down choose the circle before or after the current one,
// Space or Return the one the ring stands on.
class ColorCirclePicker : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorCirclePicker)
public:
    struct Entry {
        QString code;
        QColor colour;
    };
    explicit ColorCirclePicker(std::vector<Entry> entries, bool withNames = false, QWidget* parent = nullptr);

    // The name under each circle, read again when the language changes.
    void setNames(std::function<QString(const QString& code)> names);
    void setCurrent(const QString& code);
    QString current() const { return current_; }
    // The centre of a code's circle, for tests and hit tests.
    QPoint centreOf(const QString& code) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void chosen(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int slotWidth() const;
    int circleArea() const;
    // The circle the keyboard stands on: the current one, else the first.
    int keyboardIndex() const;
    void choose(int index);

    std::vector<Entry> entries_;
    bool withNames_;
    std::function<QString(const QString&)> names_;
    QString current_;
};

} // namespace dovalek
