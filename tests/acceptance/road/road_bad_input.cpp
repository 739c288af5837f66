// 8 and 9. Duplicating and copying sections, and bad input on the way.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

namespace dovalek::road {

void duplicateAndCopySections()
{
    QSKIP("duplicating and copying sections are not walked yet");
}

void badInputGetsAMessageAndLosesNothing()
{
    QSKIP("the bad input is not walked yet");
}

} // namespace dovalek::road
