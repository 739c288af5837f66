// 4 and 5. Drawings and attachments, the final assessment, completing the
// inspection and the repair.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

namespace dovalek::road {

void drawingWithPinsAndAttachment()
{
    QSKIP("the drawings and attachments are not walked yet");
}

void finalAssessmentSigned()
{
    QSKIP("the final assessment is not walked yet");
}

void inspectionCompleted()
{
    QSKIP("completing the inspection is not walked yet");
}

void repairRecordsPushedAndFetched()
{
    QSKIP("the repair pages are not walked yet");
}

} // namespace dovalek::road
