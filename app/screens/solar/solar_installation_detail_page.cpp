/*
 * Wraps the installation editor in a page: the navigation bar gets the inspection id, the editor
 * both ids, and leaving the page hands over to the editor's finish.
 */
#include "app/screens/solar/solar_installation_detail_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/ui/app_bar.h"

namespace dovalek {

SolarInstallationDetailPage::SolarInstallationDetailPage(std::int64_t installationId, std::int64_t inspectionId, QWidget* parent)
    : Page(parent)
    , view_(new SolarInstallationDetailView(installationId, inspectionId))
{
    setObjectName(QStringLiteral("SolarInstallationDetailPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));
    setBody(view_);
    retranslate();
}

// The page holds no edits of its own, so leaving it only has to finish the editor.
void SolarInstallationDetailPage::leave()
{
    view_->finish();
}

void SolarInstallationDetailPage::retranslate()
{
    appBar()->setTitle(AppLocalizations::of(this).solarInstallation());
}

} // namespace dovalek
