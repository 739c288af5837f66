/*
 * Serves groups and their readings to a view as a two-level tree with one column. An index holds
 * its place in the tree in its internal id, so parent(), kind(), group() and reading() work from
 * the index and the data alone. Rows are addressed by position, and groupIndex() and
 * readingIndex() turn a stored id back into a position. Every index and pointer handed out lasts
 * until the next setListData().
 */
#include "app/screens/measurements/measurement_list_model.h"

namespace dovalek {

MeasurementListModel::MeasurementListModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

void MeasurementListModel::setListData(MeasurementListData data)
{
    beginResetModel();
    data_ = std::move(data);
    endResetModel();
}

const std::vector<MeasurementReading>& MeasurementListModel::readingsAt(int groupRow) const
{
    return data_.readingsOf(data_.groups[std::size_t(groupRow)]);
}

MeasurementListModel::RowKind MeasurementListModel::kind(const QModelIndex& index) const
{
    // An invalid index also gives Group; group() tells the two apart by returning nullptr for it.
    if (!index.isValid() || index.internalId() == 0)
        return RowKind::Group;
    const int groupRow = int(index.internalId()) - 1;
    // The row past the last reading is the add row: with 3 readings, rows 0 to 2 are readings and
    // row 3 adds one.
    return index.row() < int(readingsAt(groupRow).size()) ? RowKind::Reading : RowKind::AddReading;
}

const MeasurementGroup* MeasurementListModel::group(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const int groupRow = index.internalId() == 0 ? index.row() : int(index.internalId()) - 1;
    if (groupRow < 0 || groupRow >= int(data_.groups.size()))
        return nullptr;
    return &data_.groups[std::size_t(groupRow)];
}

const MeasurementReading* MeasurementListModel::reading(const QModelIndex& index) const
{
    // kind() has already ruled out invalid indexes, so past this check the internal id is at least
    // 1.
    if (kind(index) != RowKind::Reading)
        return nullptr;
    return &readingsAt(int(index.internalId()) - 1)[std::size_t(index.row())];
}

int MeasurementListModel::readingCount(const MeasurementGroup& group) const
{
    return int(data_.readingsOf(group).size());
}

QModelIndex MeasurementListModel::groupIndex(std::int64_t groupId) const
{
    for (std::size_t row = 0; row < data_.groups.size(); ++row) {
        // A group without an id matches no number and is never found.
        if (data_.groups[row].id == groupId)
            return createIndex(int(row), 0, quintptr(0));
    }
    return {};
}

QModelIndex MeasurementListModel::readingIndex(std::int64_t readingId) const
{
    for (std::size_t row = 0; row < data_.groups.size(); ++row) {
        const auto& readings = readingsAt(int(row));
        for (std::size_t child = 0; child < readings.size(); ++child) {
            if (readings[child].id == readingId)
                return createIndex(int(child), 0, quintptr(row + 1));
        }
    }
    return {};
}

QModelIndex MeasurementListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, quintptr(0));
    // The + 1 keeps 0 free for top-level rows: a child of group row 4 carries 5, and parent()
    // takes the 1 off again.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex MeasurementListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int MeasurementListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(data_.groups.size());
    // Children have no children, which ends the tree at two levels.
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    const MeasurementGroup& g = data_.groups[std::size_t(parent.row())];
    // Readings can only be added to a stored group.
    return int(readingsAt(parent.row()).size()) + (g.id ? 1 : 0);
}

int MeasurementListModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QVariant MeasurementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    switch (kind(index)) {
    case RowKind::Group: return group(index)->omschrijving;
    case RowKind::Reading: return reading(index)->metingType;
    case RowKind::AddReading: return {};
    }
    return {};
}

} // namespace dovalek
