#pragma once

#include <QGraphicsView>

namespace dovalek {

// A canvas that zooms and pans its content: the wheel zooms about the cursor
// within a scale range, a drag moves the content up to a margin (in view
// pixels) past each edge, and a press released within the drag distance is a
// tap, delivered in the content's own unzoomed coordinates (the scene's). The
// content occupies contentRect() of the scene.
class ZoomPanView : public QGraphicsView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPanView)
public:
    explicit ZoomPanView(QWidget* parent = nullptr);

    void setScaleRange(double minimum, double maximum);
    double minimumScale() const { return min_; }
    double maximumScale() const { return max_; }
    void setPanMargin(int viewPixels);
    int panMargin() const { return margin_; }
    void setContentRect(const QRectF& rect);
    QRectF contentRect() const { return content_; }

    double zoom() const;
    // Zooms to `zoom` (clamped to the range) keeping the content point under
    // the view point `anchor` where it is.
    void setZoom(double zoom, QPointF anchor);
    void setZoom(double zoom) { setZoom(zoom, QRectF(viewport()->rect()).center()); }

Q_SIGNALS:
    void tapped(QPointF contentPos);
    void zoomChanged(double zoom);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSceneRect();

    double min_ = 0.3;
    double max_ = 10.0;
    int margin_ = 80;
    QRectF content_;
    bool pressed_ = false;
    bool panning_ = false;
    QPoint pressPos_;
    QPoint lastPos_;
};

} // namespace dovalek
