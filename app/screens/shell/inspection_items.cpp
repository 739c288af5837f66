/*
 * Builds the register rows for a list of inspections, one row per summary in the order given. Each
 * row holds finished strings and colours taken from the texts and the theme at the time of the
 * call, so the rows have to be built again when the language changes.
 */
#include "app/screens/shell/inspection_items.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

namespace dovalek {

RegisterItem inspectionItem(const InspectionSummary& summary, const AppLocalizations& texts)
{
    RegisterItem item;
    // An inspection without an id counts as 0, and that number also reaches the fallback title
    // below.
    item.id = summary.inspection.id.value_or(0);
    // Empty parts are skipped, so the overline gets zero to two lines, with the project number
    // first.
    for (const QString& line : {summary.projectNumber, summary.addressName})
        if (!line.isEmpty())
            item.overline << line;
    item.title = summary.title.isEmpty() ? texts.inspectionNumber(item.id) : summary.title;
    item.aside = summary.inspectionDate;
    const ThemeColors& colors = Theme::colors();
    const QString& status = summary.inspection.status;
    if (status == QLatin1String("completed")) {
        item.chip = texts.statusCompleted();
        item.chipColour = colors.success;
    } else if (status == QLatin1String("exported")) {
        item.chip = texts.statusExported();
        item.chipColour = colors.info;
    } else {
        // Any status the program does not know reads as a draft.
        item.chip = texts.statusDraft();
        item.chipColour = colors.warningStrong;
    }
    return item;
}

std::vector<RegisterItem> inspectionItems(const std::vector<InspectionSummary>& summaries,
                                          const AppLocalizations& texts)
{
    std::vector<RegisterItem> items;
    items.reserve(summaries.size());
    for (const InspectionSummary& summary : summaries)
        items.push_back(inspectionItem(summary, texts));
    return items;
}

} // namespace dovalek
