#pragma once

#include "app/forms/editable_table.h"
#include "app/models/solar_vereffening.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;

namespace dovalek {

// The equipotential-bonding rows of one installation, as an editable table
// that scrolls sideways. Its group numbers always read 1..n in list order:
// adding and duplicating append (the number taken in the write itself, so two
// quick adds never share one), deleting and choosing a group renumber every
// row in one transaction. A field's edit writes only that change, measured
// against the row as the list holds it.
class SolarVereffeningTable : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SolarVereffeningTable)
public:
    static const QStringList descriptions;
    static const QStringList conductorTypes;
    static const QStringList crossSections;

    explicit SolarVereffeningTable(std::int64_t installationId, QWidget* parent = nullptr);

    // After a load; the rows in volgnummer order.
    void setRows(std::vector<SolarVereffening> rows);
    const std::vector<SolarVereffening>& rows() const { return rows_; }
    // The table shows a row per record; its columns are named after theirs.
    EditableTableView* view() const { return view_; }
    EditableTableModel* model() const { return model_; }
    int rowOf(std::int64_t id) const { return model_->rowOf(id); }

    void addRow();
    void duplicateRow(std::int64_t id);
    void deleteRow(std::int64_t id);
    // Places the row at group `group` (1..n); its own group writes nothing.
    void moveRow(std::int64_t id, int group);
    void pickDescription(std::int64_t id);
    void setText(std::int64_t id, QString SolarVereffening::*member, const QString& text);

Q_SIGNALS:
    // A write failed: the owner shows it and reads the rows again.
    void failed(const QString& error);
    // The rows were stored in a new order (after a delete or a move).
    void reordered();

private:
    void showRows();
    void renumberShown();
    void insertStored(const SolarVereffening& row);
    void renumberAndStore(std::vector<SolarVereffening> ordered);
    template <typename Job, typename Done>
    void write(Job job, Done done);

    std::int64_t installationId_;
    std::vector<SolarVereffening> rows_;
    EditableTableModel* model_ = nullptr;
    EditableTableView* view_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace dovalek
