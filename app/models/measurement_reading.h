#pragma once

#include "app/models/measurement_value.h"
#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// One measurement point of a group with its values, one row of
// `measurement_readings`.
struct MeasurementReading {
    std::optional<std::int64_t> id;
    std::int64_t groupId = 0;
    QString puntNummer;
    QString metingType; // for a template reading: template name, blank, variant
    std::vector<MeasurementValue> waarden;
    std::int64_t volgorde = 0; // kept

    static MeasurementReading fromMap(const Row& row);
    Row toMap() const;

    // The values that hold a value, each in its text form, joined by ", ".
    QString displayText() const;

    bool operator==(const MeasurementReading&) const = default;
};

} // namespace dovalek
