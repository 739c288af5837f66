/*
 * Adds the stylesheet of the switchboard screens and hands the entry points a factory for the
 * register and one for the measurement instrument page, so other screens can open them without
 * knowing their classes.
 */
#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/style_fragments.h"

namespace dovalek {

void registerSwitchboardsPages(EntryPoints& entries)
{
    StyleFragments::add(QStringLiteral(":/styles/switchboards.qss"));
    entries.setPage(PageEntry::SwitchboardsList,
                    [](std::int64_t inspectionId) -> Page* { return new SwitchboardsListPage(inspectionId); });
    entries.setMeasurementInstrumentPage([](const std::optional<MeasurementInstrument>& instrument) -> Page* {
        return new MeasurementInstrumentPage(instrument);
    });
}

} // namespace dovalek
