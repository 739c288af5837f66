/*
 * Converts an inverter to and from its database row and derives the two texts that describe it.
 * One schema pairs column names with members, and fromMap and toMap both go through it, so the two
 * directions follow the same list. locationFull hands the three location levels to LocationText,
 * and displayName picks the first usable label from name, brand, type and id.
 */
#include "app/models/solar_inverter.h"

#include "app/models/location_text.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Built at the first call, which C++ makes thread-safe, and alive until the program ends, so the
// returned reference stays valid. The text members share the type QString, so a swapped pair such
// as inverterMaxVdc and inverterMaxIdc would still compile and end up in the wrong columns.
const RecordSchema<SolarInverter>& solarInverterSchema()
{
    using S = RecordSchema<SolarInverter>;
    static const S s(
        QStringLiteral("SolarInverter"),
        {
            S::id(&SolarInverter::id),
            S::requiredInt(QStringLiteral("solar_installation_id"), &SolarInverter::solarInstallationId),
            S::text(QStringLiteral("location"), &SolarInverter::location),
            S::text(QStringLiteral("location_a"), &SolarInverter::locationA),
            S::text(QStringLiteral("location_b"), &SolarInverter::locationB),
            S::text(QStringLiteral("inverter_name"), &SolarInverter::inverterName),
            S::text(QStringLiteral("inverter_brand"), &SolarInverter::inverterBrand),
            S::text(QStringLiteral("inverter_type"), &SolarInverter::inverterType),
            S::text(QStringLiteral("inverter_serial"), &SolarInverter::inverterSerial),
            S::text(QStringLiteral("inverter_ip"), &SolarInverter::inverterIp),
            S::text(QStringLiteral("inverter_isolation_class"), &SolarInverter::inverterIsolationClass),
            S::text(QStringLiteral("inverter_max_vdc"), &SolarInverter::inverterMaxVdc),
            S::text(QStringLiteral("inverter_max_idc"), &SolarInverter::inverterMaxIdc),
            S::text(QStringLiteral("inverter_isc_pv"), &SolarInverter::inverterIscPv),
            S::text(QStringLiteral("inverter_inom"), &SolarInverter::inverterInom),
            S::text(QStringLiteral("panel_brand"), &SolarInverter::panelBrand),
            S::text(QStringLiteral("panel_type"), &SolarInverter::panelType),
            S::text(QStringLiteral("panel_short_circuit_current"), &SolarInverter::panelShortCircuitCurrent),
            S::text(QStringLiteral("panel_open_circuit_voltage"), &SolarInverter::panelOpenCircuitVoltage),
            S::text(QStringLiteral("protection"), &SolarInverter::protection),
            S::text(QStringLiteral("cable"), &SolarInverter::cable),
            S::optionalText(QStringLiteral("photo_path"), &SolarInverter::photoPath),
            S::optionalText(QStringLiteral("type_plaatje_path"), &SolarInverter::typePlaatjePath),
            S::flagUnlessZero(QStringLiteral("show_inverter_fields"), &SolarInverter::showInverterFields),
            S::flagUnlessZero(QStringLiteral("show_panel_fields"), &SolarInverter::showPanelFields),
        });
    return s;
}

} // namespace

SolarInverter SolarInverter::fromMap(const Row& row)
{
    return solarInverterSchema().read(row);
}

Row SolarInverter::toMap() const
{
    return solarInverterSchema().write(*this);
}

QString SolarInverter::locationFull() const
{
    return LocationText::full(location, locationA, locationB);
}

// With an empty name, brand "A" and type "B" give "A B", and brand "A" alone gives "A". A type
// without a brand is passed over, so an inverter with only type "B" and id 7 is shown as "Omvormer
// 7".
QString SolarInverter::displayName() const
{
    if (!inverterName.isEmpty())
        return inverterName;
    if (!inverterBrand.isEmpty() && !inverterType.isEmpty())
        return inverterBrand + u' ' + inverterType;
    if (!inverterBrand.isEmpty())
        return inverterBrand;
    // The test on id guards the dereference; a record without an id gives just "Omvormer ", with
    // the blank kept.
    return QStringLiteral("Omvormer ") + (id ? QString::number(*id) : QString());
}

} // namespace dovalek
