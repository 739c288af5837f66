#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One entry of a categorised pick list, one row of `standards`. The three texts
// are required: a row without one fails to read.
struct Standard {
    std::optional<std::int64_t> id;
    QString category;
    QString value; // the text stored when chosen
    QString displayName; // for "inverter" and "panel" the brand, with the type as value

    static Standard fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Standard&) const = default;
};

} // namespace dovalek
