/*
 * Gives an inverter a page of its own: the editor as its body, a navigation bar that gets the
 * inspection id, and a title that follows the language.
 */
#include "app/screens/solar/solar_inverter_detail_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/ui/app_bar.h"

namespace dovalek {

SolarInverterDetailPage::SolarInverterDetailPage(std::int64_t inverterId, std::int64_t inspectionId, QWidget* parent)
    : Page(parent)
    , view_(new SolarInverterDetailView(inverterId, inspectionId))
{
    setObjectName(QStringLiteral("SolarInverterDetailPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));
    setBody(view_);
    retranslate();
}

// Leaving goes to the editor, since it holds the edits and the page has none.
void SolarInverterDetailPage::leave()
{
    view_->finish();
}

void SolarInverterDetailPage::retranslate()
{
    appBar()->setTitle(AppLocalizations::of(this).solarInverter());
}

} // namespace dovalek
