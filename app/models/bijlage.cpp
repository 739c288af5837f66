/*
 * Converts a Bijlage to and from a database row through one shared schema, so reading and writing
 * use the same columns.
 */
#include "app/models/bijlage.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<Bijlage>& bijlageSchema()
{
    using S = RecordSchema<Bijlage>;
    // Built on the first call and then reused; a new column needs a line here as well as a member.
    static const S s(QStringLiteral("Bijlage"),
                     {
                         S::id(&Bijlage::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &Bijlage::inspectionId),
                         S::text(QStringLiteral("naam"), &Bijlage::naam),
                         S::text(QStringLiteral("bestand_pad"), &Bijlage::bestandPad),
                     });
    return s;
}

} // namespace

Bijlage Bijlage::fromMap(const Row& row)
{
    return bijlageSchema().read(row);
}

Row Bijlage::toMap() const
{
    return bijlageSchema().write(*this);
}

} // namespace dovalek
