#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One sampling line of an inspection, one row of `steekproef_items`. The three
// counts belong to the batch size in the sampling table; the record only keeps them.
struct SteekproefItem {
    std::optional<std::int64_t> id; // the only field meant to change: set from the insert
    std::int64_t inspectionId = 0;
    QString beschrijving;
    std::int64_t omvangPartij = 0; // batch size
    std::int64_t steekproef = 0; // sample size
    std::int64_t g = 0; // report column "G"
    std::int64_t f = 0; // report column "F"

    static SteekproefItem fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const SteekproefItem&) const = default;
};

} // namespace dovalek
