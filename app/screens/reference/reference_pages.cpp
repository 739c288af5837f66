/*
 * Hooks the three reference screens into the app's page entries and adds their style sheet.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/reference/standards_page.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerReferencePages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/reference.qss"));
    // The integer argument is ignored by these three factories, and each call gives a new page
    // without a parent.
    entries.setPage(PageEntry::CompanyDetails, [](std::int64_t) { return new CompanyDetailsPage; });
    entries.setPage(PageEntry::Standards, [](std::int64_t) { return new StandardsPage; });
    entries.setPage(PageEntry::ReportTemplates, [](std::int64_t) { return new ReportTemplatesPage; });
}

} // namespace dovalek
