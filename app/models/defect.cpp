/*
 * Converts a finding to and from its database row and tells whether two findings are the same one.
 * Both conversions go through a single schema table of column names and members. The duplicate
 * test joins the three location levels and then compares normalised text, so it works on the
 * objects' current values and needs no database.
 */
#include "app/models/defect.h"

#include "app/models/classification.h"
#include "app/models/location_text.h"
#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// The fallback for classification is Classification::standard(), "Ge", the same code the struct
// starts with.
const RecordSchema<Defect>& defectSchema()
{
    using S = RecordSchema<Defect>;
    // has_annotations is wrapped in readOnly because the database service keeps that flag; writing
    // it back from an object read earlier could undo a newer value.
    static const S s(QStringLiteral("Defect"),
                     {
                         S::id(&Defect::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &Defect::inspectionId),
                         S::text(QStringLiteral("location"), &Defect::location),
                         S::text(QStringLiteral("location_a"), &Defect::locationA),
                         S::text(QStringLiteral("location_b"), &Defect::locationB),
                         S::text(QStringLiteral("installation_component"), &Defect::installationComponent),
                         S::text(QStringLiteral("naam_code"), &Defect::naamCode),
                         S::text(QStringLiteral("classification"), &Defect::classification, Classification::standard()),
                         S::text(QStringLiteral("description"), &Defect::description),
                         S::optionalText(QStringLiteral("photo1_path"), &Defect::photo1Path),
                         S::optionalText(QStringLiteral("photo2_path"), &Defect::photo2Path),
                         S::readOnly(S::flag(QStringLiteral("has_annotations"), &Defect::hasAnnotations)),
                         S::flag(QStringLiteral("scope8"), &Defect::scope8),
                         S::flag(QStringLiteral("scope10"), &Defect::scope10),
                         S::flag(QStringLiteral("scope12"), &Defect::scope12),
                         S::flag(QStringLiteral("scope_eos"), &Defect::scopeEos),
                         S::text(QStringLiteral("toelichting"), &Defect::toelichting),
                         S::text(QStringLiteral("melding_naam_klant"), &Defect::meldingNaamKlant),
                         S::text(QStringLiteral("melding_handtekening_klant"), &Defect::meldingHandtekeningKlant),
                         S::counter(QStringLiteral("sort_order"), &Defect::sortOrder, 0),
                         S::optionalInt(QStringLiteral("defect_number"), &Defect::defectNumber),
                         S::flag(QStringLiteral("is_gemarkeerd"), &Defect::isGemarkeerd),
                     });
    return s;
}

} // namespace

Defect Defect::fromMap(const Row& row)
{
    return defectSchema().read(row);
}

Row Defect::toMap() const
{
    return defectSchema().write(*this);
}

QString Defect::locationFull() const
{
    return LocationText::full(location, locationA, locationB);
}

// Looser than operator==, which compares all members: id, inspection, classification and photos
// play no part, so a copy in another inspection still matches.
bool Defect::matchesForDuplicate(const Defect& other) const
{
    // Levels are compared after joining, so "Hal" with "Kast 1" equals "Hal Kast" with "1". All
    // three parts must agree, and two empty parts count as equal.
    return LocationText::normalized(locationFull()) == LocationText::normalized(other.locationFull())
           && LocationText::normalized(naamCode) == LocationText::normalized(other.naamCode)
           && LocationText::normalized(description) == LocationText::normalized(other.description);
}

} // namespace dovalek
