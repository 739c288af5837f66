/*
 * Registers a factory under PageEntry::SolarInstallationsList, which builds a new list page for
 * the inspection id it is given.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/solar/solar_installations_list_page.h"

namespace dovalek {

void registerSolarPages(EntryPoints& entries)
{
    entries.setPage(PageEntry::SolarInstallationsList,
                    [](std::int64_t inspectionId) { return new SolarInstallationsListPage(inspectionId); });
}

} // namespace dovalek
