/*
 * Reads an inspection row into an Inspection through a schema built on first use; there is no
 * write direction.
 */
#include "app/models/inspection.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<Inspection>& inspectionSchema()
{
    using S = RecordSchema<Inspection>;
    // Both timestamps are required, while status falls back to "draft", the value the member also
    // starts with; keep those two equal.
    static const S s(QStringLiteral("Inspection"),
                     {
                         S::id(&Inspection::id),
                         S::requiredText(QStringLiteral("created_at"), &Inspection::createdAt),
                         S::requiredText(QStringLiteral("updated_at"), &Inspection::updatedAt),
                         S::text(QStringLiteral("status"), &Inspection::status, QStringLiteral("draft")),
                     });
    return s;
}

} // namespace

Inspection Inspection::fromMap(const Row& row)
{
    return inspectionSchema().read(row);
}

} // namespace dovalek
