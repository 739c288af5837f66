/*
 * Registers a factory for each of the two file lists, drawings and attachments; each call makes a
 * new page from the id given.
 */
#include "app/screens/areas.h"

#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/entry_points.h"

namespace dovalek {

void registerDrawingsPages(EntryPoints& entries)
{
    entries.setPage(PageEntry::TekeningenList, [](std::int64_t id) { return new TekeningenListPage(id); });
    entries.setPage(PageEntry::BijlagenList, [](std::int64_t id) { return new BijlagenListPage(id); });
}

} // namespace dovalek
