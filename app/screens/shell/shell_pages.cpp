/*
 * Adds the shell stylesheet and registers how the home and inspection menu pages are made; the
 * menu page takes the id it is opened with, Home ignores it.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerShellPages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/shell.qss"));
    entries.setPage(PageEntry::Home, [](std::int64_t) { return new HomePage; });
    entries.setPage(PageEntry::InspectionMenu, [](std::int64_t id) { return new InspectionMenuPage(id); });
}

} // namespace dovalek
