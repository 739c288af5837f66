#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

// The sample that belongs to a batch size in the fixed sampling table.
struct SteekproefRow {
    std::int64_t steekproef = 0; // sample size
    std::int64_t g = 0;
    std::int64_t f = 0;
    bool operator==(const SteekproefRow&) const = default;
};

// The row whose bounds hold the batch size; nothing below 2 or above 35000.
std::optional<SteekproefRow> lookupSteekproef(std::int64_t batchSize);
// A batch size as typed: a whole number with blanks around it; anything else
// (letters, an empty text) has no row.
std::optional<SteekproefRow> lookupSteekproef(const QString& batchSize);
// The typed batch size as a whole number, nothing when it is none.
std::optional<std::int64_t> parseBatchSize(const QString& batchSize);

} // namespace dovalek
