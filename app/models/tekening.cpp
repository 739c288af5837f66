/*
 * Converts a drawing record to and from its row through one column list used both ways.
 */
#include "app/models/tekening.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// The row carries the file's path and type, not its content. Nothing here opens or copies the
// file, so writing a record does not write the drawing.
const RecordSchema<Tekening>& tekeningSchema()
{
    using S = RecordSchema<Tekening>;
    static const S s(QStringLiteral("Tekening"),
                     {
                         S::id(&Tekening::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &Tekening::inspectionId),
                         S::text(QStringLiteral("naam"), &Tekening::naam),
                         S::text(QStringLiteral("bestand_pad"), &Tekening::bestandPad),
                         S::text(QStringLiteral("bestand_type"), &Tekening::bestandType),
                     });
    return s;
}

} // namespace

Tekening Tekening::fromMap(const Row& row)
{
    return tekeningSchema().read(row);
}

Row Tekening::toMap() const
{
    return tekeningSchema().write(*this);
}

} // namespace dovalek
