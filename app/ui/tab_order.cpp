#include "app/ui/tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QScrollArea>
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

QWidget* firstTabStop(QWidget* root)
{
    if (!root)
        return nullptr;
    ScreenOrder order;
    order.visit(root, true);
    // A scroll area hands its focus on to what it holds; a field to type in
    // comes before the buttons above it (a section's fold button).
    QWidget* firstButton = nullptr;
    for (QWidget* w : order.stops) {
        if (!w->isEnabled() || qobject_cast<QScrollArea*>(w))
            continue;
        if (!qobject_cast<QAbstractButton*>(w))
            return w;
        if (!firstButton)
            firstButton = w;
    }
    return firstButton;
}

} // namespace dovalek
