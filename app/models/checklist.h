#pragma once

#include "app/models/checklist_item_entry.h"
#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// A named checklist of an inspection, one row of `checklists`; its lines are kept
// as JSON in `items_json`.
struct Checklist {
    std::optional<std::int64_t> id;
    std::int64_t inspectionId = 0;
    QString name;
    std::vector<ChecklistItemEntry> items;
    std::int64_t sortOrder = 0; // kept: set by the database service

    static Checklist fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Checklist&) const = default;
};

} // namespace dovalek
