#pragma once

#include <QGraphicsItem>

#include <cstdint>

namespace dovalek {

class DefectPhotoAnnotator;

// One mark on the annotation canvas, drawn by the annotation painter on the
// photo's rectangle as its canvas shows it (the working copy while dragged).
class AnnotationMarkItem : public QGraphicsItem {
public:
    AnnotationMarkItem(const DefectPhotoAnnotator* canvas, std::int64_t id);

    std::int64_t id() const { return id_; }
    // The photo's size changed.
    void relayout();
    // Drawn as the selected mark (thicker, with handles while editing).
    void setMarked(bool marked);
    bool isMarked() const { return marked_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const DefectPhotoAnnotator* canvas_;
    std::int64_t id_;
    bool marked_ = false;
};

} // namespace dovalek
