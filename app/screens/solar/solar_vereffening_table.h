#pragma once

#include "app/models/solar_vereffening.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QVBoxLayout;

namespace dovalek {

// The equipotential-bonding rows of one installation, as a table of row
// widgets that scrolls sideways. Its group numbers always read 1..n in list
// order: adding and duplicating append, deleting and choosing a group
// renumber every row in one transaction. A field's edit writes only that
// change, measured against the row as the list holds it.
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
    // The row widget of a record (its fields are named after their columns).
    QWidget* rowWidget(std::int64_t id) const;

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
    // The table was built anew (after a load, an add, a delete or a move).
    void rebuilt();

private:
    void rebuild();
    void renumberAndStore(std::vector<SolarVereffening> ordered);
    template <typename Job, typename Done>
    void write(Job job, Done done);

    std::int64_t installationId_;
    std::vector<SolarVereffening> rows_;
    QVBoxLayout* body_ = nullptr;
};

} // namespace dovalek
