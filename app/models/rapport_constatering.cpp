/*
 * Converts a standard finding to and from its database row. Both directions go through one schema,
 * built on first use, so the column names and their order are defined once.
 */
#include "app/models/rapport_constatering.h"

#include "app/models/classification.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<RapportConstatering>& rapportConstateringSchema()
{
    using S = RecordSchema<RapportConstatering>;
    // The fallback for kwalificatie is given to the reader here; the default in the struct serves
    // records created in code.
    static const S s(
        QStringLiteral("RapportConstatering"),
        {
            S::id(&RapportConstatering::id),
            S::text(QStringLiteral("groep"), &RapportConstatering::groep),
            S::text(QStringLiteral("beschrijving"), &RapportConstatering::beschrijving),
            S::text(QStringLiteral("tekst"), &RapportConstatering::tekst),
            S::text(QStringLiteral("kwalificatie"), &RapportConstatering::kwalificatie, Kwalificatie::standard()),
            S::text(QStringLiteral("norm"), &RapportConstatering::norm),
            S::text(QStringLiteral("toelichting"), &RapportConstatering::toelichting),
        });
    return s;
}

} // namespace

RapportConstatering RapportConstatering::fromMap(const Row& row)
{
    return rapportConstateringSchema().read(row);
}

Row RapportConstatering::toMap() const
{
    // A record without an id gives a row of six columns instead of seven.
    return rapportConstateringSchema().write(*this);
}

} // namespace dovalek
