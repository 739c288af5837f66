/*
 * Hands EntryPoints a factory for each remote page and adds the stylesheet they share, so that
 * another screen can open one through EntryPoints without including its header.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/remote/download_page.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerRemotePages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/remote.qss"));
    entries.setPage(PageEntry::HerstelOverview, [](std::int64_t id) -> Page* { return new HerstelOverviewPage(id); });
    entries.setPage(PageEntry::Herstelverklaring,
                    [](std::int64_t id) -> Page* { return new HerstelverklaringPage(id); });
    entries.setPage(PageEntry::Download, [](std::int64_t id) -> Page* { return new DownloadPage(id); });
    // This page needs two ids and a heading, which the single id of a setPage factory cannot
    // carry, hence its own setter.
    entries.setHerstelPage([](std::int64_t defectId, std::int64_t inspectionId, const QString& heading) -> Page* {
        return new HerstelPage(defectId, inspectionId, heading);
    });
}

} // namespace dovalek
