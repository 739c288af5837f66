#include "app/screens/areas.h"

#include "app/screens/entry_points.h"

namespace dovalek {

// Until this area's pages exist, its entries open the page that says so.
void registerSolarPages(EntryPoints& /*entries*/)
{
}

} // namespace dovalek
