#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QVariantAnimation>

#include <cstdint>

namespace dovalek {

// One pin on the drawing: a circle in the pin's colour with a white border, a
// soft shadow and its number; selected, larger and with a glow in its colour.
// Sizes are in drawing units, so the marker zooms with the drawing.
class PinMarkerItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kDiameter = 14.0;
    static constexpr double kSelectedDiameter = 16.0;

    PinMarkerItem(std::int64_t id, QGraphicsItem* parent = nullptr);

    std::int64_t id() const { return id_; }
    void setLook(const QColor& colour, std::int64_t number);
    // Grows or shrinks over 150 ms.
    void setSelected(bool selected);
    bool isSelectedPin() const { return selected_; }
    double diameter() const { return diameter_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::int64_t id_;
    QColor colour_;
    QString number_;
    bool selected_ = false;
    double diameter_ = kDiameter;
    QVariantAnimation grow_;
};

} // namespace dovalek
