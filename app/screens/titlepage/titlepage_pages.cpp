/*
 * Adds the title page's style sheet and registers the factory that makes a TitlePageScreen for a
 * given inspection id.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerTitlePagePages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/titlepage.qss"));
    entries.setPage(PageEntry::TitlePage, [](std::int64_t id) { return new TitlePageScreen(id); });
}

} // namespace dovalek
