#pragma once

#include "app/forms/editable_table.h"
#include "app/forms/record_table.h"
#include "app/models/solar_vereffening.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;

namespace dovalek {

// The equipotential-bonding rows of one installation, as an editable table
// that scrolls sideways. The rows are a RecordTable: typed cells are written
// once per pause, a refused write keeps them, and its group numbers read 1..n
// in list order, numbered inside each queued add, duplicate, delete and move
// from the rows stored then.
class SolarVereffeningTable : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SolarVereffeningTable)
public:
    // `core` is the installation editor's: its failure policy serves the writes.
    SolarVereffeningTable(std::int64_t installationId, EditCore* core, QWidget* parent = nullptr);

    // After a load; the rows in volgnummer order.
    void setRows(std::vector<SolarVereffening> rows) { records_->refresh(std::move(rows)); }
    std::vector<SolarVereffening> rows() const { return records_->records(); }
    RecordTable<SolarVereffening>* records() const { return records_; }
    // The table shows a row per record; its columns are named after theirs.
    EditableTableView* view() const { return view_; }
    EditableTableModel* model() const { return model_; }
    int rowOf(std::int64_t id) const { return model_->rowOf(id); }

    void addRow();
    void duplicateRow(std::int64_t id) { records_->duplicate(id); }
    void deleteRow(std::int64_t id) { records_->remove(id); }
    // Places the row at group `group` (1..n); its own group writes nothing.
    void moveRow(std::int64_t id, int group) { records_->move(id, group); }
    void pickDescription(std::int64_t id);

private:
    std::int64_t installationId_;
    EditableTableModel* model_ = nullptr;
    EditableTableView* view_ = nullptr;
    RecordTable<SolarVereffening>* records_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace dovalek
