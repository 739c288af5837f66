#pragma once

#include "app/screens/measurements/measurement_list_data.h"

#include <QAbstractItemModel>

#include <cstdint>

namespace dovalek {

// The measurement groups as a tree: each group a top-level row, its readings
// as children and, for a stored group, one last child that adds a reading.
class MeasurementListModel : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeasurementListModel)
public:
    enum class RowKind { Group, Reading, AddReading };

    explicit MeasurementListModel(QObject* parent = nullptr);

    // Replaces everything (one reset).
    void setListData(MeasurementListData data);
    const MeasurementListData& listData() const { return data_; }

    RowKind kind(const QModelIndex& index) const;
    // The group of a row: the group itself or the group of a child row.
    const MeasurementGroup* group(const QModelIndex& index) const;
    // The reading of a reading row, nullptr for other rows.
    const MeasurementReading* reading(const QModelIndex& index) const;
    int readingCount(const MeasurementGroup& group) const;

    QModelIndex groupIndex(std::int64_t groupId) const;
    QModelIndex readingIndex(std::int64_t readingId) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Top-level rows carry 0 as internal id, child rows their group's row + 1.
    const std::vector<MeasurementReading>& readingsAt(int groupRow) const;

    MeasurementListData data_;
};

} // namespace dovalek
