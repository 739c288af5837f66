/*
 * Holds a register's rows in a vector in the order they are shown, with a hash from id to row
 * beside it, and serves them to views by role. Replacing, removing and moving rows run between
 * Qt's begin and end calls, and the hash is put right before the end call, so a slot answering the
 * signal can already look a row up by id. Changing one row in place sends dataChanged, after both
 * the hash and the vector hold the new item.
 */
#include "app/ui/register_model.h"

#include <algorithm>

namespace dovalek {

RegisterModel::RegisterModel(QObject* parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<RegisterItem>();
}

int RegisterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RegisterItem& it = items_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return it.title;
    // The cast gives the variant one integer type on platforms where std::int64_t is another type
    // than qint64.
    case IdRole: return QVariant::fromValue(qint64(it.id));
    case BadgeRole: return it.badge;
    case BadgeColourRole: return it.badgeColour;
    case OverlineRole: return it.overline;
    case SubtitleRole: return it.subtitle;
    case ChipRole: return it.chip;
    case ChipColourRole: return it.chipColour;
    case AsideRole: return it.aside;
    case ThumbnailRole: return it.thumbnail;
    case MarkedRole: return it.marked;
    case ItemRole: return QVariant::fromValue(it);
    default: return {};
    }
}

QHash<int, QByteArray> RegisterModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({
        {IdRole, "id"},
        {BadgeRole, "badge"},
        {BadgeColourRole, "badgeColour"},
        {OverlineRole, "overline"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {ChipRole, "chip"},
        {ChipColourRole, "chipColour"},
        {AsideRole, "aside"},
        {ThumbnailRole, "thumbnail"},
        {MarkedRole, "marked"},
        {ItemRole, "item"},
    });
    return names;
}

void RegisterModel::setItems(std::vector<RegisterItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    rows_.clear();
    rows_.reserve(qsizetype(items_.size()));
    reindex(0, int(items_.size()) - 1);
    endResetModel();
}

void RegisterModel::updateItem(std::int64_t id, const RegisterItem& item)
{
    const int row = rowOf(id);
    if (row < 0 || items_[std::size_t(row)] == item)
        return;
    if (item.id != id) {
        // The row keeps its place under a new id, so only its key in the hash changes.
        rows_.remove(id);
        rows_.insert(item.id, row);
    }
    items_[std::size_t(row)] = item;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void RegisterModel::removeItem(std::int64_t id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    items_.erase(items_.begin() + row);
    rows_.remove(id);
    // The rows behind the removed one moved up by one: with row 2 of 5 gone, rows 2 and 3 are
    // indexed again. After the last row there is nothing to do, since first is then past last.
    reindex(row, int(items_.size()) - 1);
    endRemoveRows();
}

void RegisterModel::moveItem(int from, int to)
{
    const int n = int(items_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Qt counts the destination before the move: below the source it is one further.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // With A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
    if (to > from)
        std::rotate(items_.begin() + from, items_.begin() + from + 1, items_.begin() + to + 1);
    else
        std::rotate(items_.begin() + to, items_.begin() + from, items_.begin() + from + 1);
    reindex(std::min(from, to), std::max(from, to));
    endMoveRows();
}

std::vector<std::int64_t> RegisterModel::ids() const
{
    std::vector<std::int64_t> out;
    out.reserve(items_.size());
    for (const RegisterItem& it : items_)
        out.push_back(it.id);
    return out;
}

int RegisterModel::rowOf(std::int64_t id) const
{
    return rows_.value(id, -1);
}

void RegisterModel::reindex(int first, int last)
{
    for (int row = first; row <= last; ++row)
        rows_.insert(items_[std::size_t(row)].id, row);
}

} // namespace dovalek
