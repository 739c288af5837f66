/*
 * Reads and writes a defect's repair record by way of one shared schema, so that fromMap and toMap
 * agree on the column names and on the kind of each field.
 */
#include "app/models/herstel.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<Herstel>& herstelSchema()
{
    using S = RecordSchema<Herstel>;
    // The photo paths and herstel_token use optionalText because their members are std::optional,
    // which keeps an absent value apart from an empty text. datum, naam and toelichting are plain
    // QString members without an absent state.
    static const S s(QStringLiteral("Herstel"),
                     {
                         S::id(&Herstel::id),
                         S::requiredInt(QStringLiteral("defect_id"), &Herstel::defectId),
                         S::flag(QStringLiteral("is_hersteld"), &Herstel::isHersteld),
                         S::text(QStringLiteral("datum"), &Herstel::datum),
                         S::text(QStringLiteral("naam"), &Herstel::naam),
                         S::optionalText(QStringLiteral("photo1_path"), &Herstel::photo1Path),
                         S::optionalText(QStringLiteral("photo2_path"), &Herstel::photo2Path),
                         S::text(QStringLiteral("toelichting"), &Herstel::toelichting),
                         S::optionalText(QStringLiteral("herstel_token"), &Herstel::herstelToken),
                     });
    return s;
}

} // namespace

Herstel Herstel::fromMap(const Row& row)
{
    return herstelSchema().read(row);
}

Row Herstel::toMap() const
{
    return herstelSchema().write(*this);
}

} // namespace dovalek
