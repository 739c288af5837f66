#include "app/models/solar_vereffening.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

using S = RecordSchema<SolarVereffening>;

const S& schema()
{
    static const S s(QStringLiteral("SolarVereffening"),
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
    return schema().read(row);
}

Row SolarVereffening::toMap() const
{
    return schema().write(*this);
}

} // namespace dovalek
