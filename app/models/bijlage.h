#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// A PDF attachment of an inspection, stored as a file, one row of `bijlagen`. Only
// the name is meant to change after the attachment was added.
struct Bijlage {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString naam;
    QString bestandPad; // kept: never absent

    static Bijlage fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Bijlage&) const = default;
};

} // namespace dovalek
