/*
 * Links the Meetgegevens entry to a factory that builds a new page for the given id.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/measurements/meetgegevens_page.h"

namespace dovalek {

void registerMeasurementsPages(EntryPoints& entries)
{
    entries.setPage(PageEntry::Meetgegevens, [](std::int64_t id) { return new MeetgegevensPage(id); });
}

} // namespace dovalek
