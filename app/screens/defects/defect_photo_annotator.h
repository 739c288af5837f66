#pragma once

#include "app/models/annotation_gestures.h"
#include "app/models/defect_annotation.h"
#include "app/ui/zoom_pan_view.h"

#include <QHash>
#include <QSizeF>

#include <cstdint>
#include <optional>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

namespace dovalek {

class AnnotationDocument;
class AnnotationMarkItem;

// The photo of the annotation screen with one item per mark. In edit mode a
// press that moves past the drag distance resizes the selected mark by a
// handle, moves the mark under it or draws a new one, and a shorter press is
// a tap that selects; it never zooms. In view mode the wheel zooms 1 to 4
// times about the cursor and a drag pans, and nothing is selected or changed.
// The canvas never writes: it asks its owner through its signals.
class DefectPhotoAnnotator : public ZoomPanView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DefectPhotoAnnotator)
public:
    static constexpr double minZoom = 1.0;
    static constexpr double maxZoom = 4.0;
    static constexpr int decodeLimit = 4096;

    explicit DefectPhotoAnnotator(AnnotationDocument* document, QWidget* parent = nullptr);
    ~DefectPhotoAnnotator() override;

    // Decodes the photo off the UI thread, upright as the report prints it.
    void setPhoto(const QString& path);
    bool isPhotoReady() const { return !photoSize_.isEmpty(); }
    QSizeF photoSize() const { return photoSize_; }
    // The photo's size on screen, unzoomed; its top-left is the scene's origin.
    QSizeF displaySize() const { return displaySize_; }

    void setEditing(bool editing);
    bool isEditing() const { return editing_; }
    void setTool(AnnotationShape tool) { tool_ = tool; }
    AnnotationShape tool() const { return tool_; }

    const AnnotationGesture& gesture() const { return gesture_; }
    // The mark as it is to be drawn: the working copy while it is moved or resized.
    const DefectAnnotation* shown(std::int64_t id) const;
    AnnotationMarkItem* markItem(std::int64_t id) const { return items_.value(id); }
    // A photo point (display pixels) in the viewport's coordinates, for tests.
    QPoint viewPoint(const QPointF& photoPoint) const;

Q_SIGNALS:
    void photoReady();
    void photoFailed(const QString& error);
    // A tap or the start of a drag hit a mark, or nothing.
    void selectionRequested(std::optional<std::int64_t> id);
    // A move or resize ended with this mark.
    void changeRequested(const dovalek::DefectAnnotation& annotation);
    // A drawing ended with a large enough shape (fractions of the photo).
    void createRequested(QPointF start, QPointF end, const QString& shape);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPhoto();
    void rebuildItems();
    void refreshItems();

    AnnotationDocument* document_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsPixmapItem* photo_ = nullptr;
    // The shape being drawn lies over the photo and under the marks.
    QGraphicsItem* preview_ = nullptr;
    QHash<std::int64_t, AnnotationMarkItem*> items_;
    QSizeF photoSize_;
    QSizeF displaySize_;
    bool editing_ = true;
    AnnotationShape tool_ = AnnotationShape::Rectangle;
    AnnotationGesture gesture_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressPos_;
    int photoGeneration_ = 0;
};

} // namespace dovalek
