/*
 * Maps a row of report texts and installation data to an InspectionDetail and back. One schema
 * lists the columns with their members, and fromMap and toMap are thin calls into its read and
 * write. Nothing here fills the placeholders in inleiding or splits the joined values of
 * gebouwfunctie and bijzondere_installatie; code that needs the finished text or the separate
 * values has to do that itself.
 */
#include "app/models/inspection_detail.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<InspectionDetail>& inspectionDetailSchema()
{
    using S = RecordSchema<InspectionDetail>;
    // bouwjaar, oppervlakte and gebouwhoogte are registered as text although their content may
    // look numeric, because their members are QString; turning one into a number means changing
    // the member's type and its entry together. The integers in this record are id and
    // inspection_id.
    static const S s(
        QStringLiteral("InspectionDetail"),
        {
            S::id(&InspectionDetail::id),
            S::requiredInt(QStringLiteral("inspection_id"), &InspectionDetail::inspectionId),
            S::text(QStringLiteral("scope_description"), &InspectionDetail::scopeDescription),
            S::text(QStringLiteral("not_inspected_parts"), &InspectionDetail::notInspectedParts),
            S::text(QStringLiteral("not_inspected_reason"), &InspectionDetail::notInspectedReason),
            S::text(QStringLiteral("inspection_reason"), &InspectionDetail::inspectionReason),
            S::text(QStringLiteral("performed_according_to"), &InspectionDetail::performedAccordingTo),
            S::text(QStringLiteral("tested_against"), &InspectionDetail::testedAgainst),
            S::text(QStringLiteral("type_rapport"), &InspectionDetail::typeRapport),
            S::text(QStringLiteral("inleiding"), &InspectionDetail::inleiding),
            S::text(QStringLiteral("methode_visuele_inspectie"), &InspectionDetail::methodeVisueleInspectie),
            S::text(QStringLiteral("methode_metingen"), &InspectionDetail::methodeMetingen),
            S::text(QStringLiteral("methode_aanvullend_onderzoek"), &InspectionDetail::methodeAanvullendOnderzoek),
            S::text(QStringLiteral("methode_criteria"), &InspectionDetail::methodeCriteria),
            S::text(QStringLiteral("inleiding_toelichting"), &InspectionDetail::inleidingToelichting),
            S::text(QStringLiteral("herstel_verklaring"), &InspectionDetail::herstelVerklaring),
            S::text(QStringLiteral("aardingsstelsel"), &InspectionDetail::aardingsstelsel),
            S::text(QStringLiteral("netaansluiting"), &InspectionDetail::netaansluiting),
            S::text(QStringLiteral("hoofdaansluiting"), &InspectionDetail::hoofdaansluiting),
            S::text(QStringLiteral("gebouwfunctie"), &InspectionDetail::gebouwfunctie),
            S::text(QStringLiteral("bijzondere_installatie"), &InspectionDetail::bijzondereInstallatie),
            S::text(QStringLiteral("bouwjaar"), &InspectionDetail::bouwjaar),
            S::text(QStringLiteral("oppervlakte"), &InspectionDetail::oppervlakte),
            S::text(QStringLiteral("gebouwhoogte"), &InspectionDetail::gebouwhoogte),
        });
    return s;
}

} // namespace

// Of all the columns, inspection_id is the one registered as required, so a detail record cannot
// be read without its parent key.
InspectionDetail InspectionDetail::fromMap(const Row& row)
{
    return inspectionDetailSchema().read(row);
}

Row InspectionDetail::toMap() const
{
    return inspectionDetailSchema().write(*this);
}

} // namespace dovalek
