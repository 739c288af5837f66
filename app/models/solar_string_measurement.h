#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One measured string of an inverter, one row of `solar_string_measurements`;
// every value is text as typed.
struct SolarStringMeasurement {
    std::optional<std::int64_t> id;
    std::int64_t solarInverterId = 0;
    QString strang;
    QString panelCount;
    QString irradiation;
    QString cellTemp;
    QString uoc;
    QString isc;
    QString riso;

    static SolarStringMeasurement fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const SolarStringMeasurement&) const = default;
};

} // namespace dovalek
