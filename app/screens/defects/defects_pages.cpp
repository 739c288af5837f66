/*
 * Hands the entry points one factory each for the defect register, the defect detail page, the
 * annotation screen and the melding page, so that callers can open them through EntryPoints
 * without including their headers. Nothing is built at registration: a page is made only when its
 * factory is called.
 */
#include "app/screens/areas.h"

#include "app/forms/record_page.h"
#include "app/screens/defects/defect_annotation_screen.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/entry_points.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerDefectsPages(EntryPoints& entries)
{
    // Added here so that the styles are registered before a page can be made through the entries
    // set below.
    StyleFragments::add(QStringLiteral(":/styles/defects.qss"));
    entries.setPage(PageEntry::DefectsList,
                    [](std::int64_t inspectionId) -> Page* { return new DefectsListPage(inspectionId); });
    entries.setDefectDetailPage([](std::int64_t defectId, std::int64_t inspectionId) -> Page* {
        return DefectDetailView::makePage(defectId, inspectionId);
    });
    entries.setDefectAnnotationScreen(
        [](std::int64_t defectId, int photoNumber, const QString& photoPath, const QString& classification) -> Page* {
            return new DefectAnnotationScreen(defectId, photoNumber, photoPath, classification);
        });
    entries.setMeldingPage([](std::int64_t inspectionId, const Defect& defect, const QString& displayNumber) -> Page* {
        return new MeldingGevaarlijkeSituatiePage(inspectionId, defect, displayNumber);
    });
}

} // namespace dovalek
