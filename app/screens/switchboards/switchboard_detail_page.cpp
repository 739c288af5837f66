/*
 * Puts a SwitchboardDetailView in a page of its own, with the navigation bar under the app bar and
 * the view as the body; the page sets its own title, while leave() is passed on to the view's
 * finish().
 */
#include "app/screens/switchboards/switchboard_detail_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/ui/app_bar.h"

namespace dovalek {

SwitchboardDetailPage::SwitchboardDetailPage(std::int64_t switchboardId, std::int64_t inspectionId, QWidget* parent)
    : Page(parent)
    , view_(new SwitchboardDetailView(switchboardId, inspectionId))
{
    setObjectName(QStringLiteral("SwitchboardDetailPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));
    setBody(view_);
    retranslate();
}

void SwitchboardDetailPage::leave()
{
    view_->finish();
}

void SwitchboardDetailPage::retranslate()
{
    appBar()->setTitle(AppLocalizations::of(this).switchboard());
}

} // namespace dovalek
