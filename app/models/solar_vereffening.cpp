/*
 * Converts an equipotential-bonding record to and from its row with a single list of columns used
 * both ways.
 */
#include "app/models/solar_vereffening.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// volgnummer is the one counter column. Its 1 repeats the member initialiser in the header, so a
// change of the starting number has to be made in both places.
const RecordSchema<SolarVereffening>& solarVereffeningSchema()
{
    using S = RecordSchema<SolarVereffening>;
    static const S s(
        QStringLiteral("SolarVereffening"),
        {
            S::id(&SolarVereffening::id),
            S::requiredInt(QStringLiteral("solar_installation_id"), &SolarVereffening::solarInstallationId),
            S::counter(QStringLiteral("volgnummer"), &SolarVereffening::volgnummer, 1),
            S::text(QStringLiteral("omschrijving"), &SolarVereffening::omschrijving),
            S::text(QStringLiteral("leiding_type"), &SolarVereffening::leidingType),
            S::text(QStringLiteral("leiding_mm2"), &SolarVereffening::leidingMm2),
            S::text(QStringLiteral("rlow"), &SolarVereffening::rlow),
        });
    return s;
}

} // namespace

SolarVereffening SolarVereffening::fromMap(const Row& row)
{
    return solarVereffeningSchema().read(row);
}

Row SolarVereffening::toMap() const
{
    return solarVereffeningSchema().write(*this);
}

} // namespace dovalek
