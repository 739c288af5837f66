#include "app/ui/scroll_column.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {
// Against the column's large stretch the side spaces only take what the
// column cannot: they centre it once it reached its greatest width.
constexpr int columnStretch = 10000;
} // namespace

ScrollColumn::ScrollColumn(const QMargins& margins, int spacing, int maxWidth, QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollColumnContent"));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(margins);
    centre->setSpacing(0);
    column_ = new QWidget(content);
    column_->setObjectName(QStringLiteral("ScrollColumnBody"));
    column_->setMaximumWidth(maxWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout_ = new QVBoxLayout(column_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    centre->addStretch(1);
    centre->addWidget(column_, columnStretch);
    centre->addStretch(1);
    setWidget(content);
    content->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &ScrollColumn::noteFocusInSight);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollColumn::noteFocusInSight);
}

ScrollColumn::~ScrollColumn()
{
    // The focus moves on while the children go: nothing here follows it any more.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    if (widget())
        widget()->removeEventFilter(this);
}

void ScrollColumn::noteFocusInSight()
{
    QWidget* focused = QApplication::focusWidget();
    const bool inside = focused && widget() && widget()->isAncestorOf(focused) && focused->isVisible();
    const QRect shown = inside ? QRect(focused->mapTo(viewport(), QPoint(0, 0)), focused->size()) : QRect();
    focusInSight_ = inside && shown.intersects(viewport()->rect()) ? focused : nullptr;
}

bool ScrollColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Resize && focusInSight_
        && focusInSight_ == QApplication::focusWidget()) {
        // Once the column's layouts placed everything anew.
        QTimer::singleShot(0, this, [this, focused = focusInSight_] {
            if (!focused || !focused->hasFocus())
                return;
            const QRect shown(focused->mapTo(viewport(), QPoint(0, 0)), focused->size());
            if (!viewport()->rect().contains(shown))
                bringIntoView(focused);
            noteFocusInSight();
        });
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollColumn::fitAround(QWidget* changed)
{
    for (QWidget* w = changed; w; w = w->parentWidget()) {
        if (auto* column = qobject_cast<ScrollColumn*>(w)) {
            // The scroll area sizes its content on a layout request; asked
            // directly, it does so at once.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(column, &request);
            return;
        }
        // Each layout that runs tells the one above that its size changed.
        if (QLayout* layout = w->layout())
            layout->activate();
    }
}

namespace {

// What shows a focused editor: the outermost widget that hands its focus on
// to it (an outlined field, with its floating label and its message line).
QWidget* shownWhole(QWidget* widget)
{
    const auto endOfProxies = [](QWidget* w) {
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    };
    QWidget* whole = widget;
    for (QWidget* p = widget->parentWidget(); p && !p->isWindow() && p->focusProxy() && endOfProxies(p) == widget;
         p = p->parentWidget())
        whole = p;
    return whole;
}

// How far to scroll so that [first, last] shows with `margin` on both sides
// in a view of `view` starting at `shownFrom`; 0 when it does already. A
// span taller than the view shows its start.
int scrollShowing(int shownFrom, int view, int first, int last, int margin)
{
    margin = std::clamp((view - (last - first + 1)) / 2, 0, margin);
    if (first - margin < shownFrom || last - first + 1 + 2 * margin > view)
        return first - margin - shownFrom;
    if (last + margin > shownFrom + view - 1)
        return last + margin - (shownFrom + view - 1);
    return 0;
}

} // namespace

void ScrollColumn::bringIntoView(QWidget* widget)
{
    if (!widget)
        return;
    // A field just shown may still wait for its layout: its place counts only once settled.
    fitAround(widget);
    QWidget* whole = shownWhole(widget);
    // Innermost first: an outer area then finds the field where the inner one moved it.
    for (QWidget* w = whole->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(whole))
            continue;
        // Not at the very edge: the field, its label and its message line
        // stand clear of the viewport's edges. (Qt's ensureWidgetVisible
        // counts a text field's caret only, and leaves a field at the edge.)
        const QRect field(whole->mapTo(area->widget(), QPoint(0, 0)), whole->size());
        const QPoint shown = -area->widget()->pos();
        const QSize view = area->viewport()->size();
        QScrollBar* vertical = area->verticalScrollBar();
        QScrollBar* horizontal = area->horizontalScrollBar();
        vertical->setValue(vertical->value()
                           + scrollShowing(shown.y(), view.height(), field.top(), field.bottom(), kViewMargin));
        horizontal->setValue(horizontal->value()
                             + scrollShowing(shown.x(), view.width(), field.left(), field.right(), kViewMargin));
    }
}

void ScrollColumn::followFocus(QWidget* widget)
{
    bool scrolled = false;
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w && !scrolled; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        scrolled = area && area->widget() && area->widget()->isAncestorOf(widget);
    }
    if (!scrolled)
        return;
    // A cell's editor is placed after it took the focus; the place counts once it stands.
    QTimer::singleShot(0, widget, [field = QPointer<QWidget>(widget)] {
        if (field && field->hasFocus())
            bringIntoView(field);
    });
}

void ScrollColumn::focusInEvent(QFocusEvent* event)
{
    const bool tab = event->reason() == Qt::TabFocusReason;
    if (tab || event->reason() == Qt::BacktabFocusReason) {
        const auto controls = column_->findChildren<QWidget*>();
        const bool any = std::any_of(controls.begin(), controls.end(), [](const QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
        });
        if (any) {
            // Coming from before the area, on to its first control; coming
            // back from its first control, on to what stands before it.
            focusNextPrevChild(tab);
            return;
        }
    }
    QScrollArea::focusInEvent(event);
}

} // namespace dovalek
