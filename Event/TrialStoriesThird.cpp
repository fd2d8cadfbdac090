// The stories of stages 16-23.
#include "Event/TrialStories.h"

namespace TrialStories {

CEvtTrialBase* CreateThirdGroupStory(int, CTask*)
{
    return nullptr;
}

} // namespace TrialStories
