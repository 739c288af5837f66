#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// A drawing of an inspection, stored as a file, one row of `tekeningen`. Only the
// name is meant to change after the drawing was added.
struct Tekening {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString naam;
    QString bestandPad; // kept: never absent
    QString bestandType; // kept: "pdf" or "jpeg"

    static Tekening fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Tekening&) const = default;
};

} // namespace dovalek
