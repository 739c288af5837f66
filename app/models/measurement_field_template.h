#pragma once

#include <QString>

#include <vector>

namespace dovalek {

// One field of a built-in reading template: its label and the units offered,
// the first being the default.
struct MeasurementFieldTemplate {
    QString label;
    std::vector<QString> units;

    QString defaultUnit() const { return units.empty() ? QString() : units.front(); }
    // A stored unit when it is one of the field's units, otherwise the default.
    QString unitOrDefault(const QString& stored) const
    {
        for (const QString& u : units) {
            if (u == stored)
                return stored;
        }
        return defaultUnit();
    }
};

} // namespace dovalek
