// The stories of stages 24-31.
#include "Event/TrialStories.h"

namespace TrialStories {

CEvtTrialBase* CreateFourthGroupStory(int, CTask*)
{
    return nullptr;
}

} // namespace TrialStories
