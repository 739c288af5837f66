#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// One inspection, one row of `inspections`. The rows are written only by the
// database service's own statements, so the record has no toMap; the table's
// `sync_status` column is not part of it.
struct Inspection {
    std::optional<std::int64_t> id;
    QString createdAt; // ISO 8601, local time; kept as text
    QString updatedAt;
    QString status = QStringLiteral("draft"); // "draft", "completed" or "exported"

    static Inspection fromMap(const Row& row);

    bool operator==(const Inspection&) const = default;
};

} // namespace dovalek
