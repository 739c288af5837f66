/*
 * Maps an emergency-lighting fitting to and from a database row and derives two texts from it.
 * fromMap and toMap run through one schema that pairs column names with members. The full location
 * and the re-inspection date have no column: they are worked out from the members at each call,
 * through LocationText and ReinspectionDate, so they follow an edit without being stored.
 */
#include "app/models/noodverlichting_installation.h"

#include "app/models/location_text.h"
#include "app/models/record_schema.h"
#include "app/models/reinspection_date.h"

namespace dovalek {

namespace {

// Returns the one schema object that fromMap and toMap share. A new member needs an entry here as
// well as in the struct, otherwise it keeps its initial value on reading and is left out on
// writing.
const RecordSchema<NoodverlichtingInstallation>& noodverlichtingInstallationSchema()
{
    using S = RecordSchema<NoodverlichtingInstallation>;
    // Built at the first call and kept after it. The default texts for typeInstallatie,
    // installatieOnderdeel, componentFunctie and status repeat the initial values in the struct,
    // so a change must be made in both places to keep them equal. The photo paths use optionalText
    // because their members can be absent, which is not the same as an empty path.
    static const S s(
        QStringLiteral("NoodverlichtingInstallation"),
        {
            S::id(&NoodverlichtingInstallation::id),
            S::requiredInt(QStringLiteral("inspection_id"), &NoodverlichtingInstallation::inspectionId),
            S::optionalInt(QStringLiteral("component_nr"), &NoodverlichtingInstallation::componentNr),
            S::text(QStringLiteral("name"), &NoodverlichtingInstallation::name),
            S::text(QStringLiteral("name_code"), &NoodverlichtingInstallation::nameCode),
            S::text(QStringLiteral("location"), &NoodverlichtingInstallation::location),
            S::text(QStringLiteral("location_a"), &NoodverlichtingInstallation::locationA),
            S::text(QStringLiteral("location_b"), &NoodverlichtingInstallation::locationB),
            S::text(QStringLiteral("merk"), &NoodverlichtingInstallation::merk),
            S::text(QStringLiteral("lichtbron"), &NoodverlichtingInstallation::lichtbron),
            S::text(QStringLiteral("accu_type"), &NoodverlichtingInstallation::accuType),
            S::text(QStringLiteral("type_noodverlichting"), &NoodverlichtingInstallation::typeNoodverlichting),
            S::text(QStringLiteral("type_steker"), &NoodverlichtingInstallation::typeSteker),
            S::text(QStringLiteral("hoogte"), &NoodverlichtingInstallation::hoogte),
            S::text(QStringLiteral("functie"), &NoodverlichtingInstallation::functie),
            S::text(QStringLiteral("montage"), &NoodverlichtingInstallation::montage),
            S::text(QStringLiteral("chemie_van_de_accu"), &NoodverlichtingInstallation::chemieVanDeAccu),
            S::text(QStringLiteral("type_installatie"), &NoodverlichtingInstallation::typeInstallatie,
                    QStringLiteral("Noodverlichtingsinstallatie")),
            S::text(QStringLiteral("installatie_onderdeel"), &NoodverlichtingInstallation::installatieOnderdeel,
                    QStringLiteral("Noodverlichting")),
            S::text(QStringLiteral("component_functie"), &NoodverlichtingInstallation::componentFunctie,
                    QStringLiteral("Noodverlichting")),
            S::text(QStringLiteral("jaar_van_aanleg"), &NoodverlichtingInstallation::jaarVanAanleg),
            S::text(QStringLiteral("inspectie_datum"), &NoodverlichtingInstallation::inspectieDatum),
            S::text(QStringLiteral("inspectie_interval"), &NoodverlichtingInstallation::inspectieInterval),
            S::optionalText(QStringLiteral("photo_accu_path"), &NoodverlichtingInstallation::photoAccuPath),
            S::optionalText(QStringLiteral("photo_stekker_aansluiting_path"),
                            &NoodverlichtingInstallation::photoStekkerAansluitingPath),
            S::optionalText(QStringLiteral("photo_afbeelding_path"), &NoodverlichtingInstallation::photoAfbeeldingPath),
            S::optionalText(QStringLiteral("photo_type_plaatje_path"),
                            &NoodverlichtingInstallation::photoTypePlaatjePath),
            S::optionalText(QStringLiteral("photo_gebruikt_pictogram_path"),
                            &NoodverlichtingInstallation::photoGebruiktPictogramPath),
            S::optionalText(QStringLiteral("photo_afbeelding_detail_path"),
                            &NoodverlichtingInstallation::photoAfbeeldingDetailPath),
            S::text(QStringLiteral("status"), &NoodverlichtingInstallation::status, QStringLiteral("G")),
            S::text(QStringLiteral("opmerking_optie"), &NoodverlichtingInstallation::opmerkingOptie),
            S::text(QStringLiteral("opmerking"), &NoodverlichtingInstallation::opmerking),
            S::counter(QStringLiteral("sort_order"), &NoodverlichtingInstallation::sortOrder, 0),
        });
    return s;
}

} // namespace

NoodverlichtingInstallation NoodverlichtingInstallation::fromMap(const Row& row)
{
    return noodverlichtingInstallationSchema().read(row);
}

Row NoodverlichtingInstallation::toMap() const
{
    return noodverlichtingInstallationSchema().write(*this);
}

QString NoodverlichtingInstallation::locationFull() const
{
    // The levels "Gang", "" and "K2" give "Gang K2"; the order is location, locationA, locationB.
    return LocationText::full(location, locationA, locationB);
}

QString NoodverlichtingInstallation::herinspectieDatum() const
{
    // The date "15-03-2023" with the interval "2" gives "15-03-2025". "29-02-2024" with "1" gives
    // the empty text, as 2025 has no 29 February, so callers must be ready for an empty result.
    return ReinspectionDate::compute(inspectieDatum, inspectieInterval);
}

} // namespace dovalek
