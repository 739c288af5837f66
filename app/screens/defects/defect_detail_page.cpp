/*
 * Puts the defect editor under an app bar and a navigation bar, and swaps itself for a new page of
 * the same kind when the editor reports a created defect.
 */
#include "app/screens/defects/defect_detail_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"
#include "app/ui/navigator.h"

namespace dovalek {

DefectDetailPage::DefectDetailPage(std::int64_t defectId, std::int64_t inspectionId, QWidget* parent)
    : Page(parent)
    , inspectionId_(inspectionId)
    , view_(new DefectDetailView(defectId, inspectionId))
{
    setObjectName(QStringLiteral("DefectDetailPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));
    setBody(view_);
    // Replacing instead of pushing keeps one defect page on the stack, so going back doesn't lead
    // to the previous defect.
    view_->onDefectCreated = [this](std::int64_t id) {
        if (Navigator* nav = navigator())
            nav->replaceTop(new DefectDetailPage(id, inspectionId_));
    };
    retranslate();
}

void DefectDetailPage::leave()
{
    view_->finish();
}

void DefectDetailPage::retranslate()
{
    appBar()->setTitle(AppLocalizations::of(this).defect());
}

} // namespace dovalek
