#pragma once

#include "app/models/defect_annotation.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// The drawing tools of the annotation editor.
enum class AnnotationShape { Rectangle, Arrow, DoubleArrow };

// The grab handles: an arrow's two ends, a rectangle's four corners.
enum class AnnotationHandle { Start, End, TopLeft, TopRight, BottomLeft, BottomRight };

// What the editor's gestures do to marks, as pure functions of pixel points on
// a photo shown at a display size (its top-left at 0,0) and fractions of it.
class AnnotationGestures {
public:
    static constexpr double handleRadius = 22.0;
    static constexpr double arrowHitDistance = 14.0;
    static constexpr double rectHitMargin = 8.0;
    // The smallest side (or arrow length) a drawn mark needs, and the
    // smallest side a rectangle keeps while resized.
    static constexpr double minimumSize = 0.02;

    // The stored shape text of a tool: "rect", "arrow" or "double_arrow".
    static QString shapeOf(AnnotationShape tool);

    // The size at which a photo of `photo` pixels is shown, as large as fits
    // in `area`; an undecoded photo (zero size) takes the whole area.
    static QSizeF displaySize(const QSizeF& photo, const QSizeF& area);

    static double distanceToSegment(const QPointF& point, const QPointF& start, const QPointF& end);
    // The handle of `annotation` within 22 px of `point` (inclusive): an
    // arrow's start before its end, the corners in the order tl, tr, bl, br.
    static std::optional<AnnotationHandle> hitTestHandle(const DefectAnnotation& annotation, const QPointF& point,
                                                         const QSizeF& display);
    // An arrow within 14 px of its line; a rectangle grown by 8 px on every
    // side (left and top edges in, right and bottom out).
    static bool hitTestBody(const DefectAnnotation& annotation, const QPointF& point, const QSizeF& display);
    // The index of the topmost mark (the last in the list) whose body is hit.
    static std::optional<int> topmostBody(const std::vector<DefectAnnotation>& annotations, const QPointF& point,
                                          const QSizeF& display);

    // `start` moved by the fractions (dx, dy): an arrow keeps its start point
    // on the photo, a rectangle stays wholly on it.
    static DefectAnnotation applyMove(const DefectAnnotation& start, double dx, double dy);
    // `start` with `handle` dragged to `pointer` (fractions, clamped to the
    // photo): the opposite corner or end stays, and a rectangle keeps sides
    // of at least 0.02.
    static DefectAnnotation applyResize(const DefectAnnotation& start, AnnotationHandle handle, QPointF pointer);

    // A mark drawn from `from` to `to` (fractions, clamped to the photo):
    // a rectangle as its top-left and bottom-right corner, an arrow as its
    // two ends; nothing when it is 0.02 or smaller.
    struct NewShape {
        QPointF start;
        QPointF end;
        QString shape;
        bool operator==(const NewShape&) const = default;
    };
    static std::optional<NewShape> newShape(AnnotationShape tool, QPointF from, QPointF to);

    // `value` within lo..hi; an upper bound below the lower one gives the
    // lower (a rectangle at x above 0.98 keeps its 0.02).
    static double clampLow(double value, double lo, double hi);
};

// One press-drag-release of the editor on a list of marks, as a state
// machine: the press decides whether it resizes the selected mark, moves the
// mark under it or draws a new one; the updates keep a working copy computed
// from the mark as it was at the press; the release says what to report.
class AnnotationGesture {
public:
    enum class Mode { None, Drawing, Moving, Resizing };

    struct Start {
        // The selection to report (resizing reports none); an empty inner
        // value selects nothing.
        std::optional<std::optional<std::int64_t>> selection;
    };
    struct End {
        std::optional<DefectAnnotation> changed;
        std::optional<AnnotationGestures::NewShape> created;
    };

    // Begins at pixel `point`. Handles count only on the selected mark, and
    // before any body above it. A zero display size starts nothing.
    Start press(const QPointF& point, const std::vector<DefectAnnotation>& annotations,
                std::optional<std::int64_t> selectedId, const QSizeF& display);
    void move(const QPointF& point);
    // Ends the gesture; a move or resize without any update reports nothing.
    End release(AnnotationShape tool);
    void cancel();

    Mode mode() const { return mode_; }
    // The mark as moved or resized so far, while that is in progress.
    const std::optional<DefectAnnotation>& working() const { return working_; }
    QPointF drawFrom() const { return drawFrom_; }
    QPointF drawTo() const { return drawTo_; }

private:
    Mode mode_ = Mode::None;
    QSizeF display_;
    std::optional<AnnotationHandle> handle_;
    QPointF dragStart_;
    QPointF drawFrom_;
    QPointF drawTo_;
    std::optional<DefectAnnotation> startRecord_;
    std::optional<DefectAnnotation> working_;
};

} // namespace dovalek
