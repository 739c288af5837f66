#pragma once

#include "app/models/inspection_summary.h"
#include "app/ui/register_item.h"

#include <vector>

namespace dovalek {

class AppLocalizations;

// How the list of inspections shows one inspection: project number and
// address above the title (each only when set), the title or "Inspectie #id",
// the date beside the status chip.
RegisterItem inspectionItem(const InspectionSummary& summary, const AppLocalizations& texts);
std::vector<RegisterItem> inspectionItems(const std::vector<InspectionSummary>& summaries,
                                          const AppLocalizations& texts);

} // namespace dovalek
