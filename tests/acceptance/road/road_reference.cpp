// 1. First start on an empty data folder: the company, its inspectors and
// instrument, the standards and the findings library, before any inspection.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include <QLabel>

namespace dovalek::road {

void firstStartShowsTheEmptyHome()
{
    HomePage* page = road().waitForTop<HomePage>();
    QVERIFY(page);
    auto* empty = page->findChild<QLabel*>(QStringLiteral("RegisterEmptyText"));
    QVERIFY(empty && empty->isVisible());
    road().shot(QStringLiteral("01-empty-home"));
}

void companyDetailsInspectorsInstrumentAndLogo()
{
    QSKIP("the company details are not walked yet");
}

void standardsEntryAdded()
{
    QSKIP("the standards are not walked yet");
}

void findingsLibraryImportedFromAWorkbook()
{
    QSKIP("the findings library import is not walked yet");
}

} // namespace dovalek::road
