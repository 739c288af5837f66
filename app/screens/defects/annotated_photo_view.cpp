/*
 * Paints a defect photo cropped to a rounded box with its marks on top, and reports a click on it.
 * setPhoto() only stores the path and the marks; paintEvent() asks the thumbnail cache for the
 * picture and, while there is none, leaves the plain background until the cache's ready signal
 * brings a repaint.
 */
#include "app/screens/defects/annotated_photo_view.h"

#include "app/models/annotation_geometry.h"
#include "app/screens/defects/defect_annotation_painter.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace dovalek {

AnnotatedPhotoView::AnnotatedPhotoView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnnotatedPhoto"));
    setCursor(Qt::PointingHandCursor);
    // The cache is shared, so the signal also comes for photos of other widgets.
    connect(&ThumbnailCache::instance(), &ThumbnailCache::ready, this, [this](const QString& path) {
        if (path == path_)
            update();
    });
}

void AnnotatedPhotoView::setPhoto(const QString& path, std::vector<DefectAnnotation> annotations)
{
    path_ = path;
    annotations_ = std::move(annotations);
    update();
}

QRectF AnnotatedPhotoView::photoRect(const QSize& image) const
{
    return AnnotationGeometry::photoRect(QSizeF(image), QRectF(rect()), AnnotationGeometry::Fit::CoverCentred);
}

void AnnotatedPhotoView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(clip);
    p.fillRect(rect(), Theme::colors().surfaceVariant);
    // The thumbnail is asked for in device pixels: a box of 400 by 300 at ratio 2 needs 800 by 600
    // to stay sharp.
    const qreal dpr = devicePixelRatioF();
    const QPixmap photo = ThumbnailCache::instance().get(path_, (QSizeF(size()) * dpr).toSize(),
                                                         Qt::KeepAspectRatioByExpanding);
    if (photo.isNull())
        return;
    // Marks go on the photo's own rectangle (it may reach past the box).
    const QRectF target = photoRect(photo.size());
    p.drawPixmap(target, photo, QRectF(photo.rect()));
    // The marks as on a photo markFrameWidth wide, reduced with the photo, so
    // a label keeps its size against its mark instead of covering a small photo.
    const double scale = markScale(target.width());
    // From here on the painter works in mark units. A photo 280 wide has scale 0.5, so the marks
    // are laid out on a width of 560 again.
    p.translate(target.topLeft());
    p.scale(scale, scale);
    DefectAnnotationPainter::paint(p, QRectF(QPointF(0, 0), target.size() / scale), annotations_);
}

double AnnotatedPhotoView::markScale(double photoWidth)
{
    // An empty photo gives 1 and not 0, because paintEvent() divides by the result.
    return photoWidth > 0 ? std::min(1.0, photoWidth / markFrameWidth) : 1.0;
}

void AnnotatedPhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace dovalek
