/*
 * Shows records as card rows that can open and close in place. The proxy holds the set of expanded
 * ids, and the delegate asks for it through a callback, so rows and state cannot disagree.
 */
#include "app/ui/record_list_view.h"

#include "app/ui/card_row_delegate.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"

#include <QListView>

namespace dovalek {

RecordListView::RecordListView(QWidget* parent)
    : RegisterView(parent)
    , rowDelegate_(new CardRowDelegate(this))
{
    setObjectName(QStringLiteral("RecordListView"));
    setCardDelegate(rowDelegate_);
    setLongPressEnabled(true);
    connect(rowDelegate_, &CardRowDelegate::buttonClicked, this, &RecordListView::buttonClicked);
    rowDelegate_->setExpandedTest([this](std::int64_t id) { return isExpanded(id); });
}

bool RecordListView::isExpanded(std::int64_t id) const
{
    return proxy()->expandedIds().contains(id);
}

void RecordListView::setExpanded(std::int64_t id, bool expanded)
{
    // An unchanged state stops here, so expandedChanged is emitted only for real changes.
    if (isExpanded(id) == expanded)
        return;
    // The set is copied, edited and handed back whole, and the signal follows once the proxy has
    // it.
    QSet<std::int64_t> ids = proxy()->expandedIds();
    if (expanded)
        ids.insert(id);
    else
        ids.remove(id);
    proxy()->setExpandedIds(ids);
    listView()->viewport()->update();
    Q_EMIT expandedChanged(id, expanded);
}

// True means the activation is used up: notes and action rows swallow it, expandable rows toggle.
// An unknown id gives false.
bool RecordListView::handleActivation(std::int64_t id)
{
    const int row = model()->rowOf(id);
    if (row < 0)
        return false;
    const RegisterItem& item = model()->item(row);
    if (item.note || item.actions)
        return true;
    if (item.expandable) {
        setExpanded(id, !isExpanded(id));
        return true;
    }
    return false;
}

void RecordListView::setChevron(bool on)
{
    if (rowDelegate_->hasChevron() == on)
        return;
    rowDelegate_->setChevron(on);
    // Rows are laid out again before the repaint.
    listView()->doItemsLayout();
    listView()->viewport()->update();
}

} // namespace dovalek
