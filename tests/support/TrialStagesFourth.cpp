// The worlds of stages 24-31.
#include "tests/support/TrialStageTable.h"

namespace trialstages {

const Stage* FourthGroupStage(int)
{
    return nullptr;
}

} // namespace trialstages
