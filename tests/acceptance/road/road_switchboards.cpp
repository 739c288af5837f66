// 3. Switchboards: main switches, the measurement grid, measurement groups
// with readings, and instrument files.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

namespace dovalek::road {

void switchboardsWithMainSwitchesAndMeasurements()
{
    QSKIP("the switchboards are not walked yet");
}

void instrumentFilesImported()
{
    QSKIP("the instrument-file import is not walked yet");
}

} // namespace dovalek::road
