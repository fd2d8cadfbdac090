// The historical event set's factory: the class of each event number.
#include "Event/CourtEvents.h"
#include "Event/HistoricalEvent.h"
#include "Event/StoryEvents.h"

// 2, 3, 4, 6, 7, 9, 17, 19, 28 and 29 are taken but make nothing: a list
// that reaches them ends there.
CTask* CHistoricalEventSet::CreateEvent(int number)
{
    if (CTask* story = CreateStoryEvent(this, number))
        return story;
    return CreateCourtEvent(this, number);
}
