#pragma once

#include "app/models/row.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// One line of a checklist, an item of the JSON list in `checklists.items_json`.
struct ChecklistItemEntry {
    std::int64_t id = 0; // unique within its checklist; kept
    QString label; // kept
    QString value = QStringLiteral("N.v.t."); // "Ja", "Nee" or "N.v.t."

    static ChecklistItemEntry fromMap(const Row& row);
    Row toMap() const;

    // A whole JSON column: NULL or "" is an empty list; record and column name it in failures.
    static std::vector<ChecklistItemEntry> listFromJson(const std::optional<QString>& text,
                                                        const QString& record = QStringLiteral("ChecklistItemEntry"),
                                                        const QString& column = QStringLiteral("JSON"));
    // Compact JSON text of the items in list order; an empty list gives "[]".
    static QString listToJson(const std::vector<ChecklistItemEntry>& items);

    // The id for a new line: the highest id of the list plus one (1 for an empty list).
    static std::int64_t nextId(const std::vector<ChecklistItemEntry>& items);

    bool operator==(const ChecklistItemEntry&) const = default;
};

} // namespace dovalek
