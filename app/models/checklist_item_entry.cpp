/*
 * Converts checklist lines to and from rows and whole JSON lists through one schema table, so
 * reading and writing share the same keys, and works out the id for a new line.
 */
#include "app/models/checklist_item_entry.h"

#include "app/models/record_schema.h"

#include <algorithm>

namespace dovalek {

namespace {

// Built on the first call and shared by the four conversions below; the 0 and "N.v.t." repeat the
// struct's own member defaults.
const RecordSchema<ChecklistItemEntry>& checklistItemEntrySchema()
{
    using S = RecordSchema<ChecklistItemEntry>;
    static const S s(QStringLiteral("ChecklistItemEntry"),
                     {
                         S::counter(QStringLiteral("id"), &ChecklistItemEntry::id, 0),
                         S::text(QStringLiteral("label"), &ChecklistItemEntry::label),
                         S::text(QStringLiteral("value"), &ChecklistItemEntry::value, QStringLiteral("N.v.t.")),
                     });
    return s;
}

} // namespace

ChecklistItemEntry ChecklistItemEntry::fromMap(const Row& row)
{
    return checklistItemEntrySchema().read(row);
}

Row ChecklistItemEntry::toMap() const
{
    return checklistItemEntrySchema().write(*this);
}

std::vector<ChecklistItemEntry> ChecklistItemEntry::listFromJson(const std::optional<QString>& text,
                                                                 const QString& record, const QString& column)
{
    return checklistItemEntrySchema().readList(text, record, column);
}

QString ChecklistItemEntry::listToJson(const std::vector<ChecklistItemEntry>& items)
{
    return checklistItemEntrySchema().writeList(items);
}

std::int64_t ChecklistItemEntry::nextId(const std::vector<ChecklistItemEntry>& items)
{
    // Starting from 0 gives an empty list the id 1; ids 2, 7 and 4 give 8, so gaps are not filled.
    std::int64_t highest = 0;
    for (const ChecklistItemEntry& item : items)
        highest = std::max(highest, item.id);
    return highest + 1;
}

} // namespace dovalek
