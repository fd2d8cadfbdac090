// The scripted events as the turn loop sees them: the tutorial's and the
// trial story's event sets that run every turn, the historical event sets
// the month task starts, and the trial story's stage (its pictures, and its
// failure when the game is lost). The events subsystem installs its answer;
// until then the stand-ins run no event and show nothing.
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
    virtual void ShowStageLocationPicture() = 0;
    // A trial-story game's turn loop starts (a new stage or a loaded one):
    // the stage's resident story object is made unless it is there.
    virtual void EnsureTrialStoryObject() { }
    // The program ends: the resident story object goes.
    virtual void DeleteTrialStoryObject() { }
    // The historical event set under parent over the list of event numbers
    // (a static table; the count includes a trailing -1 where there is
    // one); null when none could be made.
    virtual CTask* CreateHistoricalEventSet(CTask* parent, const int* numbers, int count) = 0;
    // The game was lost during a trial story: the resident story object
    // plays its defeat (nothing without one).
    virtual void FailTrialStage() = 0;
};

// Installs the events (null: the stand-ins) and answers the ones replaced.
IGameEvents* SetGameEvents(IGameEvents* events);
// The installed events, or the stand-ins; never null.
IGameEvents& GetGameEvents();
