/*
 * Maps a solar installation to and from its database row through one shared schema, and compares
 * installations by place to find duplicates. The full location is put together from its three
 * parts on each call and is not a column, so it cannot get out of step with them. The duplicate
 * test builds on that combined text.
 */
#include "app/models/solar_installation.h"

#include "app/models/location_text.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<SolarInstallation>& solarInstallationSchema()
{
    using S = RecordSchema<SolarInstallation>;
    // The field kind decides how absence is kept. An optional without a value is written as NULL
    // and keeps its column, whereas a missing id leaves its column out, so a new record gives 26
    // columns instead of 27. A plain text such as location has no absent state and is written even
    // when empty. The flag is true for the value 1 alone: NULL counts as 0, and a stored 2 would
    // read as false and be written back as 0.
    static const S s(
        QStringLiteral("SolarInstallation"),
        {
            S::id(&SolarInstallation::id),
            S::requiredInt(QStringLiteral("inspection_id"), &SolarInstallation::inspectionId),
            S::text(QStringLiteral("location"), &SolarInstallation::location),
            S::text(QStringLiteral("location_a"), &SolarInstallation::locationA),
            S::text(QStringLiteral("location_b"), &SolarInstallation::locationB),
            S::text(QStringLiteral("panel_sublocation"), &SolarInstallation::panelSublocation),
            S::optionalInt(QStringLiteral("panel_count"), &SolarInstallation::panelCount),
            S::optionalInt(QStringLiteral("inverter_count"), &SolarInstallation::inverterCount),
            S::optionalInt(QStringLiteral("watt_peak"), &SolarInstallation::wattPeak),
            S::text(QStringLiteral("construction_type"), &SolarInstallation::constructionType),
            S::optionalText(QStringLiteral("building_type"), &SolarInstallation::buildingType),
            S::optionalText(QStringLiteral("roof_type"), &SolarInstallation::roofType),
            S::optionalText(QStringLiteral("orientation"), &SolarInstallation::orientation),
            S::optionalText(QStringLiteral("tilt_angle"), &SolarInstallation::tiltAngle),
            S::optionalText(QStringLiteral("frame"), &SolarInstallation::frame),
            S::optionalText(QStringLiteral("cloud_cover"), &SolarInstallation::cloudCover),
            S::optionalText(QStringLiteral("temperature"), &SolarInstallation::temperature),
            S::optionalText(QStringLiteral("layout_plan"), &SolarInstallation::layoutPlan),
            S::optionalText(QStringLiteral("ballast_plan"), &SolarInstallation::ballastPlan),
            S::optionalText(QStringLiteral("cable_plan"), &SolarInstallation::cablePlan),
            S::optionalText(QStringLiteral("construction_declaration"), &SolarInstallation::constructionDeclaration),
            S::optionalText(QStringLiteral("installation_data"), &SolarInstallation::installationData),
            S::optionalText(QStringLiteral("photo_roof1_path"), &SolarInstallation::photoRoof1Path),
            S::optionalText(QStringLiteral("photo_roof2_path"), &SolarInstallation::photoRoof2Path),
            S::optionalText(QStringLiteral("photo_inverter1_path"), &SolarInstallation::photoInverter1Path),
            S::optionalText(QStringLiteral("photo_inverter2_path"), &SolarInstallation::photoInverter2Path),
            S::flag(QStringLiteral("is_gemarkeerd"), &SolarInstallation::isGemarkeerd),
        });
    return s;
}

} // namespace

SolarInstallation SolarInstallation::fromMap(const Row& row)
{
    return solarInstallationSchema().read(row);
}

Row SolarInstallation::toMap() const
{
    return solarInstallationSchema().write(*this);
}

QString SolarInstallation::locationFull() const
{
    // The order of the arguments matters: all three are texts, so the compiler would not notice a
    // swap.
    return LocationText::full(location, locationA, locationB);
}

bool SolarInstallation::matchesForDuplicate(const SolarInstallation& other) const
{
    // Both the full location and the panel sublocation must agree after normalizing. Nothing else
    // is compared, so installations with different panel counts or inspections still match. The id
    // is ignored too, which means a record matches itself and a caller searching a list that
    // contains it has to skip it. Two records with all these texts empty also match.
    return LocationText::normalized(locationFull()) == LocationText::normalized(other.locationFull())
           && LocationText::normalized(panelSublocation) == LocationText::normalized(other.panelSublocation);
}

} // namespace dovalek
