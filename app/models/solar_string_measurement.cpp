/*
 * Converts a measured string between record and database row through one column list shared by
 * fromMap and toMap.
 */
#include "app/models/solar_string_measurement.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Built once at the first call and used for both directions afterwards. Only the two ids are
// integers; panel_count and the measured values such as uoc are bound as text, so an entry like
// "12,50" is not turned into a number here and needs parsing before it can be used in a
// calculation.
const RecordSchema<SolarStringMeasurement>& solarStringMeasurementSchema()
{
    using S = RecordSchema<SolarStringMeasurement>;
    static const S s(QStringLiteral("SolarStringMeasurement"),
                     {
                         S::id(&SolarStringMeasurement::id),
                         S::requiredInt(QStringLiteral("solar_inverter_id"), &SolarStringMeasurement::solarInverterId),
                         S::text(QStringLiteral("strang"), &SolarStringMeasurement::strang),
                         S::text(QStringLiteral("panel_count"), &SolarStringMeasurement::panelCount),
                         S::text(QStringLiteral("irradiation"), &SolarStringMeasurement::irradiation),
                         S::text(QStringLiteral("cell_temp"), &SolarStringMeasurement::cellTemp),
                         S::text(QStringLiteral("uoc"), &SolarStringMeasurement::uoc),
                         S::text(QStringLiteral("isc"), &SolarStringMeasurement::isc),
                         S::text(QStringLiteral("riso"), &SolarStringMeasurement::riso),
                     });
    return s;
}

} // namespace

SolarStringMeasurement SolarStringMeasurement::fromMap(const Row& row)
{
    return solarStringMeasurementSchema().read(row);
}

Row SolarStringMeasurement::toMap() const
{
    return solarStringMeasurementSchema().write(*this);
}

} // namespace dovalek
