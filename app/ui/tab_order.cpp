#include "app/ui/tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

namespace dovalek {

namespace {

QWidget* deepestProxy(const QWidget* w)
{
    QWidget* proxy = w->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy;
}

// A field that hands its focus to an editor inside it (an outlined field) is
// one stop with its editor: Qt's Tab takes the field wherever it stands in
// the chain, so the field, not its editor, takes the place on the screen.
bool isCompound(const QWidget* w)
{
    const QWidget* proxy = deepestProxy(w);
    return proxy && w->isAncestorOf(proxy) && (proxy->focusPolicy() & Qt::TabFocus);
}

bool isTabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && (!w->focusProxy() || isCompound(w));
}

class ScreenOrder {
public:
    std::vector<QWidget*> stops;

    void visit(QWidget* w, bool root = false)
    {
        if (!root && (w->isWindow() || !w->isVisibleTo(w->window())))
            return;
        if (!seen_.insert(w).second)
            return;
        if (!root && isTabStop(w)) {
            stops.push_back(w);
            // A list or a table moves among its own cells; so does any other
            // stop with controls inside (a drop-down's editor).
            if (!qobject_cast<QScrollArea*>(w))
                return;
        }
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget())
                visit(area->widget());
            return;
        }
        if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractItemView*>(w))
            return;
        if (QLayout* layout = w->layout())
            visitLayout(layout);
        // What no layout holds (a floating button, an overlay) comes after.
        for (QObject* child : w->children()) {
            if (child->isWidgetType())
                visit(static_cast<QWidget*>(child));
        }
    }

private:
    void visitItem(QLayoutItem* item)
    {
        if (QWidget* widget = item->widget())
            visit(widget);
        else if (QLayout* inner = item->layout())
            visitLayout(inner);
    }

    void visitLayout(QLayout* layout)
    {
        std::vector<QLayoutItem*> items;
        for (int i = 0; i < layout->count(); ++i)
            items.push_back(layout->itemAt(i));
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> placed;
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                placed.push_back({{row, column}, grid->itemAt(i)});
            }
            std::stable_sort(placed.begin(), placed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            items.clear();
            for (const auto& p : placed)
                items.push_back(p.second);
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            const bool reversed = box->direction() == QBoxLayout::RightToLeft
                                  || box->direction() == QBoxLayout::BottomToTop;
            if (reversed)
                std::reverse(items.begin(), items.end());
        }
        for (QLayoutItem* item : items)
            visitItem(item);
    }

    std::set<QWidget*> seen_;
};

} // namespace

void followScreenOrder(QWidget* root)
{
    if (!root)
        return;
    ScreenOrder order;
    order.visit(root, true);
    for (std::size_t i = 1; i < order.stops.size(); ++i)
        QWidget::setTabOrder(order.stops[i - 1], order.stops[i]);
}

QList<QWidget*> screenOrderStops(QWidget* root)
{
    if (!root)
        return {};
    ScreenOrder order;
    order.visit(root, true);
    return QList<QWidget*>(order.stops.begin(), order.stops.end());
}

QWidget* nextTabStop(QWidget* from, bool forward)
{
    if (!from)
        return nullptr;
    const QList<QWidget*> stops = screenOrderStops(from->window());
    // The innermost stop holding `from` (a scroll area's stop holds others).
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops[i] == from || stops[i]->isAncestorOf(from))
            at = i;
    }
    if (at < 0)
        return nullptr;
    const qsizetype count = stops.size();
    for (qsizetype step = 1; step < count; ++step) {
        QWidget* w = stops[((forward ? at + step : at - step) % count + count) % count];
        const QWidget* editor = deepestProxy(w);
        if (w->isEnabled() && (!editor || editor->isEnabled()) && !w->isAncestorOf(from))
            return w;
    }
    return nullptr;
}

bool takesTyping(const QWidget* stop)
{
    if (!stop)
        return false;
    const QWidget* editor = deepestProxy(stop);
    if (!editor)
        editor = stop;
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(editor))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(editor))
        return !text->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->isEditable();
    return false;
}

QWidget* firstTabStop(QWidget* root)
{
    if (!root)
        return nullptr;
    ScreenOrder order;
    order.visit(root, true);
    // A scroll area hands its focus on to what it holds; a field to type in
    // comes before a closed list and the buttons above it (a section's fold
    // button).
    QWidget* firstOther = nullptr;
    QWidget* firstButton = nullptr;
    for (QWidget* w : order.stops) {
        if (!w->isEnabled() || qobject_cast<QScrollArea*>(w))
            continue;
        if (takesTyping(w))
            return w;
        if (qobject_cast<QAbstractButton*>(w)) {
            if (!firstButton)
                firstButton = w;
        } else if (!firstOther) {
            firstOther = w;
        }
    }
    return firstOther ? firstOther : firstButton;
}

} // namespace dovalek
