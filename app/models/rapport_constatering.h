#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One entry of the library of standard findings, one row of
// `rapport_constateringen`.
struct RapportConstatering {
    std::optional<std::int64_t> id; // the only field meant to change: set from the insert
    QString groep;
    QString beschrijving;
    QString tekst;
    QString kwalificatie = QStringLiteral("Ge"); // "Er", "Or", "Ge", "Bl" or "NO"
    QString norm;
    QString toelichting;

    static RapportConstatering fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const RapportConstatering&) const = default;
};

} // namespace dovalek
