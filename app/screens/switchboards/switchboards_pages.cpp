#include "app/screens/areas.h"

#include "app/screens/entry_points.h"
#include "app/screens/switchboards/measurement_instrument_page.h"

namespace dovalek {

void registerSwitchboardsPages(EntryPoints& entries)
{
    entries.setMeasurementInstrumentPage([](const std::optional<MeasurementInstrument>& instrument) -> Page* {
        return new MeasurementInstrumentPage(instrument);
    });
}

} // namespace dovalek
