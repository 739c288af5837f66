/*
 * Adds the lighting style sheet and registers a factory that makes a new fittings list page for
 * the inspection id it is given.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerLightingPages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/lighting.qss"));
    entries.setPage(PageEntry::NoodverlichtingList,
                    [](std::int64_t inspectionId) -> Page* { return new NoodverlichtingListPage(inspectionId); });
}

} // namespace dovalek
