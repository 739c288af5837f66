/*
 * Converts a Checklist to and from a database row through one shared schema, with its lines packed
 * into a single JSON column.
 */
#include "app/models/checklist.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<Checklist>& checklistSchema()
{
    using S = RecordSchema<Checklist>;
    // Built once, on the first call. The items are given listFromJson() and listToJson() as a
    // pair, so a change to the format of one needs the matching change in the other.
    static const S s(QStringLiteral("Checklist"),
                     {
                         S::id(&Checklist::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &Checklist::inspectionId),
                         S::text(QStringLiteral("name"), &Checklist::name),
                         S::json<std::vector<ChecklistItemEntry>>(QStringLiteral("items_json"), &Checklist::items,
                                                                  &ChecklistItemEntry::listFromJson,
                                                                  &ChecklistItemEntry::listToJson),
                         S::counter(QStringLiteral("sort_order"), &Checklist::sortOrder, 0),
                     });
    return s;
}

} // namespace

Checklist Checklist::fromMap(const Row& row)
{
    return checklistSchema().read(row);
}

Row Checklist::toMap() const
{
    return checklistSchema().write(*this);
}

} // namespace dovalek
