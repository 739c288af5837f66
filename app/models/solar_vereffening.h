#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One equipotential-bonding row of a solar installation, one row of
// `solar_vereffeningsrijen`.
struct SolarVereffening {
    std::optional<std::int64_t> id;
    std::int64_t solarInstallationId = 0;
    std::int64_t volgnummer = 1;
    QString omschrijving;
    QString leidingType;
    QString leidingMm2;
    QString rlow;

    static SolarVereffening fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const SolarVereffening&) const = default;
};

} // namespace dovalek
