#include "game/turn/GameEvents.h"

#include "game/task/Event.h"

namespace {

// An event set without numbers: it ends at its first step.
class CEmptyEventSet : public CEventSet {
public:
    explicit CEmptyEventSet(CTask* parent)
        : CEventSet(parent, nullptr, 0)
    {
    }
};

class CStandInEvents : public IGameEvents {
public:
    CTask* CreateTutorialEventSet(CTask* parent) override { return new CEmptyEventSet(parent); }
    CTask* CreateTrialEventSet(CTask* parent) override { return new CEmptyEventSet(parent); }
    void ShowStageLocationPicture() override { }
    // The historical events are not there yet: a set that accepts no number
    // ends at its first step.
    CTask* CreateHistoricalEventSet(CTask* parent, const int* numbers, int count) override
    {
        return new CEventSet(parent, numbers, count);
    }
    void FailTrialStage() override { }
};

CStandInEvents g_standIns;
IGameEvents* g_events = nullptr;

} // namespace

IGameEvents* SetGameEvents(IGameEvents* events)
{
    IGameEvents* previous = g_events;
    g_events = events;
    return previous;
}

IGameEvents& GetGameEvents()
{
    return g_events ? *g_events : g_standIns;
}
