#pragma once

#include "app/models/ordered_string_map.h"

#include <QScrollArea>
#include <QStringList>

#include <array>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;

namespace dovalek {

// The grid of electrical measurements of a switchboard, per conductor or
// conductor pair: five rows (Un, Zcir with its unit, Ik with its unit, I,
// Riso) over eleven columns, 38 of the 55 positions editable, the others grey.
// Keys are "<quantity>_<pair>" ("zcir_l1_n"); the units are "zcir_unit" and
// "ik_unit". Values are the texts as typed: nothing is parsed. The grid takes
// the values once, when made; `changed` reports every keystroke with the
// cell's whole text and every unit chosen.
class ElectricalMeasurementsTable : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElectricalMeasurementsTable)
public:
    static constexpr int labelWidth = 96;
    static constexpr int cellWidth = 52;

    // "un", "zcir", "ik", "i", "riso".
    static const QStringList& quantities();
    // The eleven pairs in column order, "l1" to "n_pe".
    static const QStringList& pairs();
    static bool isEditable(const QString& quantity, const QString& pair);
    // The keys of the editable cells, row by row.
    static QStringList cellKeys();
    static const QStringList& zcirUnits();
    static const QStringList& ikUnits();

    explicit ElectricalMeasurementsTable(const OrderedStringMap& values, QWidget* parent = nullptr);

    QLineEdit* cell(const QString& key) const;
    QComboBox* zcirUnit() const { return zcirUnit_; }
    QComboBox* ikUnit() const { return ikUnit_; }

Q_SIGNALS:
    void changed(const QString& key, const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QComboBox* unitChoice(const QString& key, const QStringList& units, const OrderedStringMap& values);

    std::map<QString, QLineEdit*> cells_;
    std::array<QLabel*, 5> rowLabels_{};
    QComboBox* zcirUnit_ = nullptr;
    QComboBox* ikUnit_ = nullptr;
};

} // namespace dovalek
