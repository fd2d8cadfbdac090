// The worlds of stages 16-23.
#include "tests/support/TrialStageTable.h"

namespace trialstages {

const Stage* ThirdGroupStage(int)
{
    return nullptr;
}

} // namespace trialstages
