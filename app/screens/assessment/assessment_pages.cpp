/*
 * Loads the style sheet of the assessment area and registers a factory for each of its three
 * pages, which creates the page with new when it is called.
 */
#include "app/screens/areas.h"

#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/entry_points.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerAssessmentPages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/assessment.qss"));
    entries.setPage(PageEntry::Eindbeoordeling,
                    [](std::int64_t inspectionId) { return new EindbeoordelingPage(inspectionId); });
    entries.setPage(PageEntry::ChecklistsList,
                    [](std::int64_t inspectionId) { return new ChecklistsListPage(inspectionId); });
    // This page is not tied to an inspection, so the id is ignored.
    entries.setPage(PageEntry::RapportConstateringen, [](std::int64_t) { return new RapportConstateringenPage; });
}

} // namespace dovalek
