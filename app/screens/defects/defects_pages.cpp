#include "app/screens/areas.h"

#include "app/screens/defects/defect_detail_page.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/entry_points.h"

namespace dovalek {

void registerDefectsPages(EntryPoints& entries)
{
    entries.setPage(PageEntry::DefectsList, [](std::int64_t inspectionId) -> Page* {
        return new DefectsListPage(inspectionId);
    });
    entries.setDefectDetailPage([](std::int64_t defectId, std::int64_t inspectionId) -> Page* {
        return new DefectDetailPage(defectId, inspectionId);
    });
}

} // namespace dovalek
