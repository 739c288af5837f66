#pragma once

#include "app/models/ordered_string_map.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

namespace dovalek {

class EditableTableModel;
class EditableTableView;

// The grid of electrical measurements of a switchboard, per conductor or
// conductor pair: five rows (Un, Zcir with its unit, Ik with its unit, I,
// Riso) over eleven columns, 38 of the 55 positions editable, the others grey.
// Keys are "<quantity>_<pair>" ("zcir_l1_n"); the units are "zcir_unit" and
// "ik_unit". Values are the texts as typed: nothing is parsed (a text that is
// no number shows in the error colour, and is kept). The grid takes the values
// once, when made; `changed` reports every keystroke with the cell's whole
// text and every unit chosen. It scrolls sideways where it is narrower than
// its columns.
class ElectricalMeasurementsTable : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElectricalMeasurementsTable)
public:
    static constexpr int labelWidth = 72;
    static constexpr int unitWidth = 50;
    static constexpr int cellWidth = 52;

    // "un", "zcir", "ik", "i", "riso".
    static const QStringList& quantities();
    // The eleven pairs in column order, "l1" to "n_pe".
    static const QStringList& pairs();
    static bool isEditable(const QString& quantity, const QString& pair);
    // The keys of the editable cells, row by row.
    static QStringList cellKeys();

    explicit ElectricalMeasurementsTable(const OrderedStringMap& values, QWidget* parent = nullptr);

    EditableTableView* view() const { return view_; }
    EditableTableModel* model() const { return model_; }
    // The cell of a measurement key or of a unit key; invalid for any other.
    QModelIndex indexOf(const QString& key) const;
    // What the grid shows for a key (a unit key: the unit in use).
    QString text(const QString& key) const;

Q_SIGNALS:
    void changed(const QString& key, const QString& text);

private:
    EditableTableModel* model_ = nullptr;
    EditableTableView* view_ = nullptr;
};

} // namespace dovalek
