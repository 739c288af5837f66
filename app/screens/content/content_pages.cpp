/*
 * Adds the style sheet of the content pages and registers a factory for each of three pages, which
 * builds a new page from an id when asked; the inspection details also register recordOf.
 */
#include "app/screens/areas.h"

#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inleiding_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/entry_points.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerContentPages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/content.qss"));
    entries.setPage(PageEntry::GeneralData, [](std::int64_t id) -> Page* { return new GeneralDataPage(id); });
    entries.setPage(
        PageEntry::InspectionDetails, [](std::int64_t id) -> Page* { return new InspectionDetailsPage(id); },
        &InspectionDetailsPage::recordOf);
    entries.setPage(PageEntry::Inleiding, [](std::int64_t id) -> Page* { return new InleidingPage(id); });
}

} // namespace dovalek
