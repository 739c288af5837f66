#pragma once

#include "app/models/defect_annotation.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace dovalek {

// The annotated look of a defect photo: the photo covering a box of the
// slot's aspect ratio (cropped, centred, rounded corners) with its marks
// drawn on the photo's own rectangle and clipped to the box. The photo comes
// from the thumbnail cache, upright; it is never decoded here.
class AnnotatedPhotoView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnotatedPhotoView)
public:
    // About the width at which the annotation screen shows a 4:3 photo in the
    // start-up window; a smaller photo shows its marks reduced from there.
    static constexpr double markFrameWidth = 560.0;

    explicit AnnotatedPhotoView(QWidget* parent = nullptr);

    void setPhoto(const QString& path, std::vector<DefectAnnotation> annotations);
    const QString& path() const { return path_; }
    // The photo's rectangle in this widget for an image of `image` size.
    QRectF photoRect(const QSize& image) const;
    // How far the marks are reduced on a photo shown `photoWidth` wide (1 at
    // markFrameWidth and wider).
    static double markScale(double photoWidth);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString path_;
    std::vector<DefectAnnotation> annotations_;
};

} // namespace dovalek
