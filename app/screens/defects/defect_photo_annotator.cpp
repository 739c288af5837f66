/*
 * Shows a photo in a graphics scene with the document's marks over it, and turns mouse input in
 * edit mode into requests for its owner. A press is only remembered; passing the drag distance
 * hands it to the gesture, later moves update the gesture's working copy, and the release sends
 * the result out as a signal. The document stays untouched here, and its own signals bring the
 * mark items up to date. Scene coordinates are display pixels of the fitted photo, so a new photo
 * or viewport size has to go through layoutPhoto() before points are mapped.
 */
#include "app/screens/defects/defect_photo_annotator.h"

#include "app/pdf/image_decoder.h"
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/annotation_mark_item.h"
#include "app/screens/defects/mark_preview_painter.h"
#include "app/ui/async_job.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>

namespace dovalek {

namespace {

// Paints the shape being drawn; its area is the photo's with room for an arrow head.
class MarkPreviewItem final : public QGraphicsItem {
public:
    explicit MarkPreviewItem(std::function<void(QPainter&)> paint)
        : paint_(std::move(paint))
    {
    }
    void setArea(const QRectF& area)
    {
        // The scene has to hear of a new bounding rectangle before it changes, or it may leave
        // stale traces of the old area.
        prepareGeometryChange();
        area_ = area.adjusted(-24, -24, 24, 24);
    }
    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { paint_(*painter); }

private:
    std::function<void(QPainter&)> paint_;
    QRectF area_;
};

} // namespace

DefectPhotoAnnotator::DefectPhotoAnnotator(AnnotationDocument* document, QWidget* parent)
    : ZoomPanView(parent)
    , document_(document)
{
    setObjectName(QStringLiteral("DefectPhotoAnnotator"));
    scene_ = new QGraphicsScene(this);
    setScene(scene_);
    setScaleRange(minZoom, maxZoom);
    setPanMargin(0);
    setBackgroundBrush(Theme::colors().surfaceVariant);
    // Starts as an empty pixmap that setPhoto() fills later. The z values -1 for the photo, -0.5
    // for the preview and 0 upwards for marks fix the stacking, whatever the order of insertion.
    photo_ = scene_->addPixmap(QPixmap());
    photo_->setTransformationMode(Qt::SmoothTransformation);
    photo_->setZValue(-1);
    // The callback reads the gesture and the tool at paint time, so a repaint is enough to follow
    // the drawing and no copy of the shape has to be kept in step.
    auto* preview = new MarkPreviewItem([this](QPainter& painter) {
        if (gesture_.mode() == AnnotationGesture::Mode::Drawing)
            MarkPreviewPainter::paint(painter, gesture_.drawFrom(), gesture_.drawTo(), tool_);
    });
    preview->setZValue(-0.5);
    scene_->addItem(preview);
    preview_ = preview;
    // A reset may bring other marks, so the items are made anew; a plain change keeps the items
    // and only repaints them.
    connect(document_, &AnnotationDocument::annotationsReset, this, &DefectPhotoAnnotator::rebuildItems);
    connect(document_, &AnnotationDocument::changed, this, [this](std::int64_t) { refreshItems(); });
}

DefectPhotoAnnotator::~DefectPhotoAnnotator() = default;

void DefectPhotoAnnotator::setPhoto(const QString& path)
{
    // Each call takes a new number and its callbacks compare it with the latest. If photo 2 is
    // asked for while photo 1 is still decoding, the result or error of photo 1 is dropped.
    const int generation = ++photoGeneration_;
    runAsync(
        this, [path] { return ImageDecoder::decode(ImageDecoder::fromFile(path), QSize(decodeLimit, decodeLimit)); },
        [this, generation](const QImage& image) {
            if (generation != photoGeneration_)
                return;
            // The size must be set before layoutPhoto(), which derives the pixmap's scale from it.
            photoSize_ = image.size();
            photo_->setPixmap(QPixmap::fromImage(image));
            layoutPhoto();
            Q_EMIT photoReady();
        },
        [this, generation](const QString& error) {
            if (generation == photoGeneration_)
                Q_EMIT photoFailed(error);
        });
}

void DefectPhotoAnnotator::setEditing(bool editing)
{
    if (editing_ == editing)
        return;
    // A half-finished drag is dropped with its flags, so the release that still follows is not
    // taken for the end of a gesture in the new mode.
    gesture_.cancel();
    pressed_ = dragging_ = false;
    editing_ = editing;
    // Editing works on the whole photo at its fitted size.
    if (editing_) {
        setZoom(1.0);
        centerOn(QRectF(QPointF(0, 0), displaySize_).center());
    }
    refreshItems();
}

const DefectAnnotation* DefectPhotoAnnotator::shown(std::int64_t id) const
{
    // While a mark is moved or resized the working copy wins over the stored one. The pointer may
    // be null for an unknown id and should not be kept, as the working copy goes with its gesture.
    if (const auto& working = gesture_.working(); working && working->id == id)
        return &*working;
    return document_->annotation(id);
}

QPoint DefectPhotoAnnotator::viewPoint(const QPointF& photoPoint) const
{
    return mapFromScene(photoPoint);
}

void DefectPhotoAnnotator::resizeEvent(QResizeEvent* event)
{
    ZoomPanView::resizeEvent(event);
    layoutPhoto();
}

void DefectPhotoAnnotator::layoutPhoto()
{
    // The pixmap keeps its decoded size and is scaled to fit: a photo 4000 pixels wide shown 800
    // wide gets a factor of 0.2. The guard avoids dividing by zero before a photo has arrived.
    displaySize_ = AnnotationGestures::displaySize(photoSize_, QSizeF(viewport()->size()));
    if (!photoSize_.isEmpty())
        photo_->setTransform(QTransform::fromScale(displaySize_.width() / photoSize_.width(),
                                                   displaySize_.height() / photoSize_.height()));
    setContentRect(QRectF(QPointF(0, 0), displaySize_));
    static_cast<MarkPreviewItem*>(preview_)->setArea(QRectF(QPointF(0, 0), displaySize_));
    // Only the unzoomed photo is centred again; a zoomed view is not pulled back to the middle by
    // a resize.
    if (qFuzzyCompare(zoom(), 1.0))
        centerOn(QRectF(QPointF(0, 0), displaySize_).center());
    for (AnnotationMarkItem* item : std::as_const(items_))
        item->relayout();
    viewport()->update();
}

void DefectPhotoAnnotator::rebuildItems()
{
    // Deleting a graphics item also takes it out of its scene. The hash is cleared right after, so
    // no pointer to a deleted item remains.
    for (AnnotationMarkItem* item : std::as_const(items_))
        delete item;
    items_.clear();
    // In list order, so a later mark lies above an earlier one.
    qreal z = 0;
    for (const DefectAnnotation& a : document_->annotations()) {
        // Items are found by id, so a mark that has none yet gets no item.
        if (!a.id)
            continue;
        auto* item = new AnnotationMarkItem(this, *a.id);
        item->setZValue(z++);
        scene_->addItem(item);
        items_.insert(*a.id, item);
    }
    refreshItems();
}

void DefectPhotoAnnotator::refreshItems()
{
    const std::optional<std::int64_t> selected = document_->selectedId();
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        // An empty selection equals no key, so with nothing selected every item is unmarked.
        it.value()->setMarked(selected == it.key());
        it.value()->update();
    }
    viewport()->update();
}

void DefectPhotoAnnotator::wheelEvent(QWheelEvent* event)
{
    if (editing_) {
        // An ignored wheel event is passed on to the parent widget, and the fitted size that
        // editing relies on stays as it is.
        event->ignore();
        return;
    }
    ZoomPanView::wheelEvent(event);
}

void DefectPhotoAnnotator::mousePressEvent(QMouseEvent* event)
{
    if (!editing_ || event->button() != Qt::LeftButton) {
        ZoomPanView::mousePressEvent(event);
        return;
    }
    // Whether this becomes a tap or a drag is not known yet, so the gesture is not started here.
    pressed_ = true;
    dragging_ = false;
    pressPos_ = event->position().toPoint();
    event->accept();
}

void DefectPhotoAnnotator::mouseMoveEvent(QMouseEvent* event)
{
    if (!editing_ || !pressed_) {
        ZoomPanView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!dragging_) {
        // Small jitter below the platform's drag distance still counts as a tap. Once dragging_ is
        // set this test is skipped, so moving back near the start does not turn the drag into a
        // tap again.
        if ((pos - pressPos_).manhattanLength() < QApplication::startDragDistance()) {
            event->accept();
            return;
        }
        dragging_ = true;
        // What the drag does is decided where it began, not where it left the tap distance.
        const AnnotationGesture::Start start = gesture_.press(mapToScene(pressPos_), document_->annotations(),
                                                              document_->selectedId(), displaySize_);
        // The gesture may settle on another mark than the selected one, and the owner is told
        // once, at the start of the drag.
        if (start.selection)
            Q_EMIT selectionRequested(*start.selection);
    }
    gesture_.move(mapToScene(pos));
    refreshItems();
    event->accept();
}

void DefectPhotoAnnotator::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button in the middle of a drag does not end it.
    if (!editing_ || !pressed_ || event->button() != Qt::LeftButton) {
        ZoomPanView::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    event->accept();
    if (!dragging_) {
        std::optional<std::int64_t> id;
        // The hit test uses the press position, not the release position. Before a photo has a
        // size nothing can be hit, so the id stays empty and the tap asks for no selection.
        if (!displaySize_.isEmpty()) {
            if (const auto hit = AnnotationGestures::topmostBody(document_->annotations(), mapToScene(pressPos_),
                                                                 displaySize_))
                id = document_->annotations()[std::size_t(*hit)].id;
        }
        Q_EMIT selectionRequested(id);
        return;
    }
    dragging_ = false;
    // release() decides what the drag came to. A created shape is reported before a changed mark
    // is considered, and when neither is set nothing is requested.
    const AnnotationGesture::End end = gesture_.release(tool_);
    refreshItems();
    if (end.created)
        Q_EMIT createRequested(end.created->start, end.created->end, end.created->shape);
    else if (end.changed)
        Q_EMIT changeRequested(*end.changed);
}

} // namespace dovalek
