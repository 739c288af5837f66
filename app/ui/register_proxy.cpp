/*
 * Filters and sorts the rows of a RegisterModel by reading its items directly instead of going
 * through roles. Each setter that can change whether dragging is allowed reads that permission
 * first, makes its change and lets notifyReorder signal only a real difference. Opening or closing
 * tiles runs the filter again but leaves the permission alone.
 */
#include "app/ui/register_proxy.h"

#include "app/ui/register_model.h"

namespace dovalek {

RegisterProxy::RegisterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void RegisterProxy::setSourceModel(QAbstractItemModel* model)
{
    // A model of another type becomes null here, and the base class is then given no source at
    // all.
    model_ = qobject_cast<RegisterModel*>(model);
    Q_ASSERT(model_ || !model);
    QSortFilterProxyModel::setSourceModel(model_);
}

void RegisterProxy::setSearchText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == search_)
        return;
    const bool wasAllowed = reorderAllowed();
    search_ = trimmed;
    invalidateFilter();
    notifyReorder(wasAllowed);
}

void RegisterProxy::setSortModes(std::vector<SortMode> modes)
{
    const bool wasAllowed = reorderAllowed();
    modes_ = std::move(modes);
    // The old index meant a place in the old list, so a new list starts in the model's order.
    mode_ = -1;
    sort(-1);
    notifyReorder(wasAllowed);
}

void RegisterProxy::setSortMode(int mode)
{
    if (mode < -1 || mode >= int(modes_.size()))
        mode = -1;
    const bool wasAllowed = reorderAllowed();
    mode_ = mode;
    // Sorting by column -1 hands the rows back in the model's order; another
    // mode on column 0 needs a fresh sort, since the column stays the same.
    if (mode_ < 0)
        sort(-1);
    else if (sortColumn() == 0)
        invalidate();
    else
        sort(0);
    notifyReorder(wasAllowed);
}

std::int64_t RegisterProxy::idAt(int row) const
{
    if (!model_ || row < 0 || row >= rowCount())
        return 0;
    return model_->item(mapToSource(index(row, 0)).row()).id;
}

void RegisterProxy::setExpandedIds(const QSet<std::int64_t>& ids)
{
    if (ids == expanded_)
        return;
    expanded_ = ids;
    invalidateFilter();
}

bool RegisterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!model_)
        return true;
    const RegisterItem& it = model_->item(sourceRow);
    // A child row is hidden only while its parent is listed, expandable and closed; a child whose
    // parent is missing stays visible. This comes before the search, so a match inside a closed
    // tile does not show.
    if (it.parentId && !expanded_.contains(*it.parentId)) {
        const int parentRow = model_->rowOf(*it.parentId);
        if (parentRow >= 0 && model_->item(parentRow).expandable)
            return false;
    }
    if (search_.isEmpty())
        return true;
    auto has = [this](const QString& field) { return field.contains(search_, Qt::CaseInsensitive); };
    if (has(it.title) || has(it.subtitle) || has(it.badge) || has(it.aside) || has(it.chip))
        return true;
    for (const QString& line : it.overline) {
        if (has(line))
            return true;
    }
    return false;
}

bool RegisterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (mode_ < 0 || !model_ || !modes_[std::size_t(mode_)].less)
        return left.row() < right.row();
    const RegisterItem& a = model_->item(left.row());
    const RegisterItem& b = model_->item(right.row());
    if (modes_[std::size_t(mode_)].less(a, b))
        return true;
    // Neither side being less means a tie, so the comparison is asked both ways.
    if (modes_[std::size_t(mode_)].less(b, a))
        return false;
    // Equal keys keep the model's order, so a sort never shuffles ties.
    return left.row() < right.row();
}

void RegisterProxy::notifyReorder(bool wasAllowed)
{
    if (reorderAllowed() != wasAllowed)
        Q_EMIT reorderAllowedChanged(reorderAllowed());
}

} // namespace dovalek
