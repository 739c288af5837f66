// The inspection menu's operations that must be all or nothing.
#include "app/db/database_service.h"

#include "app/models/inleiding_placeholders.h"
#include "app/utils/app_exception.h"

namespace dovalek {

// The lock is held around both steps, and the methods called inside take it again on the same
// thread.
void DatabaseService::completeInspection(std::int64_t inspectionId)
{
    std::lock_guard lock(mutex_);
    // Numbers and status together: a completed inspection never has
    // unnumbered defects, and a failed numbering leaves it a draft.
    transaction_([&](SqlDatabase&) {
        freezeDefectNumbers(inspectionId);
        updateInspectionStatus(inspectionId, QStringLiteral("completed"));
    });
}

// Creates the details row when there is none and reads it back, so callers get the record as
// stored and not the object that was inserted. Both callers run it inside their transaction, so a
// later failure also undoes the new row.
InspectionDetail DatabaseService::inspectionDetailOrNew_(std::int64_t inspectionId)
{
    if (std::optional<InspectionDetail> details = getInspectionDetail(inspectionId))
        return *details;
    InspectionDetail empty;
    empty.inspectionId = inspectionId;
    insertInspectionDetail(empty);
    if (std::optional<InspectionDetail> details = getInspectionDetail(inspectionId))
        return *details;
    throw AppException(QStringLiteral("De inspectiegegevens kunnen niet worden aangemaakt."));
}

// Empties only the report type. Texts that an existing details row already holds are passed on
// unchanged.
void DatabaseService::clearReportType(std::int64_t inspectionId)
{
    std::lock_guard lock(mutex_);
    transaction_([&](SqlDatabase&) {
        // The choice leaves a details row behind, its texts and report type empty.
        const InspectionDetail details = inspectionDetailOrNew_(inspectionId);
        // saveChanges takes the state before and after, so the edit is made on a second copy.
        InspectionDetail cleared = details;
        cleared.typeRapport.clear();
        saveChanges(details, cleared);
    });
}

// Title, subtitle and the detail texts are replaced even when the template's text is empty. The
// final assessment is treated differently: there an empty template text leaves the present value
// alone.
void DatabaseService::applyReportTemplate(std::int64_t inspectionId, const ReportTemplate& chosen)
{
    std::lock_guard lock(mutex_);
    transaction_([&](SqlDatabase&) {
        std::optional<InspectionDetail> details = inspectionDetailOrNew_(inspectionId);

        // The title page is updated before the introduction is filled in, because
        // fillInleidingPlaceholders below receives this page and must see the new title and
        // subtitle.
        TitlePage page = getOrCreateTitlePage(inspectionId);
        const TitlePage pageBefore = page;
        page.title = chosen.rapporttitel;
        page.subtitle = chosen.subtitel;
        saveChanges(pageBefore, page);

        const std::optional<GeneralData> general = getGeneralData(inspectionId);
        // Copied before any assignment, as `d` refers to the same object that is changed below.
        const InspectionDetail before = *details;
        InspectionDetail& d = *details;
        d.typeRapport = chosen.typeRapport;
        d.inleiding = fillInleidingPlaceholders(chosen.inleiding, general, page);
        d.performedAccordingTo = chosen.inspectieUitgevoerdVolgens;
        d.testedAgainst = chosen.elektrischMaterieelGetoetst;
        d.inleidingToelichting = chosen.inleidingToelichting;
        d.methodeVisueleInspectie = chosen.visueleInspectie;
        d.methodeMetingen = chosen.metingen;
        d.methodeAanvullendOnderzoek = chosen.aanvullendOnderzoek;
        d.methodeCriteria = chosen.vinklijstAfkeuringscriteria;
        d.herstelVerklaring = chosen.herstelVerklaring;
        saveChanges(before, d);

        // Leaves only the lambda, so the changes above still stand. It also avoids creating an
        // empty assessment for a template that has nothing to put in it.
        if (chosen.tekstRapportVerklaring.isEmpty() && chosen.volgendInspectie.isEmpty())
            return;
        std::optional<FinalAssessment> assessment = getFinalAssessment(inspectionId);
        if (!assessment) {
            FinalAssessment empty;
            empty.inspectionId = inspectionId;
            insertFinalAssessment(empty);
            // Read back after the insert so that the update below works on the stored record.
            assessment = getFinalAssessment(inspectionId);
        }
        if (!assessment)
            return;
        const FinalAssessment assessmentBefore = *assessment;
        // Each text is checked on its own: a template with only volgendInspectie changes that
        // field and keeps the existing eindbeoordeling.
        if (!chosen.tekstRapportVerklaring.isEmpty())
            assessment->eindbeoordeling = chosen.tekstRapportVerklaring;
        if (!chosen.volgendInspectie.isEmpty())
            assessment->volgendInspectie = chosen.volgendInspectie;
        saveChanges(assessmentBefore, *assessment);
    });
}

} // namespace dovalek
