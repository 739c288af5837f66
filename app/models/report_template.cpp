/*
 * Maps the standard texts of a report type between the struct and its database row. One schema
 * pairs each column with a member, and both fromMap() and toMap() run through it, so neither
 * direction has field code of its own. The schema is built on the first call and is constant
 * afterwards.
 */
#include "app/models/report_template.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

const RecordSchema<ReportTemplate>& reportTemplateSchema()
{
    using S = RecordSchema<ReportTemplate>;
    // A new text needs a member in the struct and a line here. Without the line everything still
    // compiles, but fromMap() leaves the member empty and toMap() drops it. The compiler cannot
    // check the pairing of column and member either, because all 25 texts have the same type: two
    // swapped members would silently exchange their texts.
    static const S s(
        QStringLiteral("ReportTemplate"),
        {
            S::id(&ReportTemplate::id),
            S::text(QStringLiteral("type_rapport"), &ReportTemplate::typeRapport),
            S::text(QStringLiteral("rapporttitel"), &ReportTemplate::rapporttitel),
            S::text(QStringLiteral("subtitel"), &ReportTemplate::subtitel),
            S::text(QStringLiteral("inleiding"), &ReportTemplate::inleiding),
            S::text(QStringLiteral("tekst_rapport_verklaring"), &ReportTemplate::tekstRapportVerklaring),
            S::text(QStringLiteral("herstel_verklaring"), &ReportTemplate::herstelVerklaring),
            S::text(QStringLiteral("visuele_inspectie_titel"), &ReportTemplate::visueleInspectieTitel),
            S::text(QStringLiteral("visuele_inspectie"), &ReportTemplate::visueleInspectie),
            S::text(QStringLiteral("visuele_inspectie_toelichting"), &ReportTemplate::visueleInspectieToelichting),
            S::text(QStringLiteral("metingen_titel"), &ReportTemplate::metingenTitel),
            S::text(QStringLiteral("metingen"), &ReportTemplate::metingen),
            S::text(QStringLiteral("metingen_toelichting"), &ReportTemplate::metingenToelichting),
            S::text(QStringLiteral("aanvullend_onderzoek_titel"), &ReportTemplate::aanvullendOnderzoekTitel),
            S::text(QStringLiteral("aanvullend_onderzoek"), &ReportTemplate::aanvullendOnderzoek),
            S::text(QStringLiteral("aanvullend_onderzoek_toelichting"),
                    &ReportTemplate::aanvullendOnderzoekToelichting),
            S::text(QStringLiteral("lijst4_titel"), &ReportTemplate::lijst4Titel),
            S::text(QStringLiteral("lijst4"), &ReportTemplate::lijst4),
            S::text(QStringLiteral("lijst4_toelichting"), &ReportTemplate::lijst4Toelichting),
            S::text(QStringLiteral("vinklijst_afkeuringscriteria"), &ReportTemplate::vinklijstAfkeuringscriteria),
            S::text(QStringLiteral("inspectie_uitgevoerd_volgens"), &ReportTemplate::inspectieUitgevoerdVolgens),
            S::text(QStringLiteral("elektrisch_materieel_getoetst"), &ReportTemplate::elektrischMaterieelGetoetst),
            S::text(QStringLiteral("inleiding_toelichting"), &ReportTemplate::inleidingToelichting),
            S::text(QStringLiteral("volgend_inspectie"), &ReportTemplate::volgendInspectie),
            S::text(QStringLiteral("eindbeoordeling_oke"), &ReportTemplate::eindbeoordelingOke),
            S::text(QStringLiteral("melding_gevaarlijke_situatie"), &ReportTemplate::meldingGevaarlijkeSituatie),
        });
    return s;
}

} // namespace

ReportTemplate ReportTemplate::fromMap(const Row& row)
{
    // Reading starts from a default record and fills it field by field in schema order. No text
    // has a fallback of its own, so the reader is given an empty one.
    return reportTemplateSchema().read(row);
}

Row ReportTemplate::toMap() const
{
    // Empty texts are written as text, not as NULL. Only a missing id is left out, which makes the
    // row 25 columns instead of 26.
    return reportTemplateSchema().write(*this);
}

} // namespace dovalek
