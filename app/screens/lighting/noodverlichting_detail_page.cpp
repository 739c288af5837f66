/*
 * Wraps the fitting editor in a page with a title and navigation bar; the fitting id goes to the
 * editor, the inspection id only to the bar.
 */
#include "app/screens/lighting/noodverlichting_detail_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"

namespace dovalek {

NoodverlichtingDetailPage::NoodverlichtingDetailPage(std::int64_t fittingId, std::int64_t inspectionId,
                                                     QWidget* parent)
    : Page(parent)
    , view_(new NoodverlichtingDetailView(fittingId))
{
    setObjectName(QStringLiteral("NoodverlichtingDetailPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::EmergencyLighting, inspectionId, this));
    setBody(view_);
    retranslate();
}

// Hands leaving over to the editor's finish(), so the page keeps no form state of its own.
void NoodverlichtingDetailPage::leave()
{
    view_->finish();
}

void NoodverlichtingDetailPage::retranslate()
{
    appBar()->setTitle(AppLocalizations::of(this).lightingTitle());
}

} // namespace dovalek
