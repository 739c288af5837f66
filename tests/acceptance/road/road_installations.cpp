// 3. The solar installation, the emergency lighting and a checklist.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

namespace dovalek::road {

void solarInstallation()
{
    QSKIP("the solar installation is not walked yet");
}

void emergencyLightingFittings()
{
    QSKIP("the emergency lighting is not walked yet");
}

void checklistAnswered()
{
    QSKIP("the checklists are not walked yet");
}

} // namespace dovalek::road
