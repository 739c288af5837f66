#include "app/screens/areas.h"

#include "app/screens/entry_points.h"

namespace dovalek {

// Until this area's pages exist, its entries open the page that says so.
void registerDefectsPages(EntryPoints& /*entries*/)
{
}

} // namespace dovalek
