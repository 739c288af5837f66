#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// A group of measurements of an inspection or of one switchboard, one row of
// `measurement_groups`. Only the group number, description and point number are
// meant to change after it was made.
struct MeasurementGroup {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    std::optional<std::int64_t> switchboardId; // absent for a group of the inspection itself
    QString bronBestand; // instrument file base name, or "Handmatig"
    QString label;
    QString groepNummer;
    QString puntNummer;
    QString omschrijving;
    std::int64_t volgorde = 0;

    static MeasurementGroup fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const MeasurementGroup&) const = default;
};

} // namespace dovalek
