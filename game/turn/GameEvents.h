// The scripted events as the turn loop sees them: the tutorial's and the
// trial story's event sets that run every turn, and the pictures of a trial
// story's stage. The events subsystem installs its answer; until then the
// stand-ins run no event and show nothing.
#pragma once

class CTask;

class IGameEvents {
public:
    virtual ~IGameEvents() = default;
    // The tutorial's event set under parent (the tutorial's events check
    // the world themselves; outside a tutorial they run none).
    virtual CTask* CreateTutorialEventSet(CTask* parent) = 0;
    // The trial story's event set under parent.
    virtual CTask* CreateTrialEventSet(CTask* parent) = 0;
    // The location pictures of the running trial-story stage.
    virtual void ShowTrialStageLocation() = 0;
};

// Installs the events (null: the stand-ins) and answers the ones replaced.
IGameEvents* SetGameEvents(IGameEvents* events);
// The installed events, or the stand-ins; never null.
IGameEvents& GetGameEvents();
