// The trial stories: 32 scripted stages played in game mode 9. A fresh story
// object of the current stage runs every turn (made by the trial set), while
// one resident story object, which has no parent task and lives from the
// start of the stage to the next start or to program end, hears what the
// world's rules do. The stories keep their state in the progress object's
// story flag word because the turn's object is made anew every turn; their
// results are bits of the settings object, which reach the registry when the
// program ends.
#pragma once

#include "Event/HistoricalEvent.h"
#include "platform/win32/Types.h"

class CChiikiBuildingData;
class CForceData;
class CIkkiScript;
class CMapObjectData;
class CPersonData;
class CUnitData;

constexpr int kTrialStageCount = 32;
constexpr int kFirstTrialEventNumber = 73;

// Whether the current date is on or after the date; never for year -1 (no
// deadline). The tutorials share it.
bool IsDeadlineDateReached(int year, int month, int day);

// A duel line on the side: the message about the first and the second
// person and the force of forceOf's unit, added to the script when the script
// exists and both persons and their units are valid.
void AddTrialDuelLine(CIkkiScript* script, int side, DWORD message, CPersonData* first, CPersonData* second,
    const CPersonData* forceOf);

class CEvtTrialBase : public CHistoricalEvent {
public:
    CEvtTrialBase(CTask* parent, int number);
    ~CEvtTrialBase() override;

    // The game mode is 9; every story adds: and the stage is its own.
    int Condition() override;
    // The turn music of the trial player force.
    void Prepare() override;
    // Defeat, victory, the other defeat, the deadline, else the turn's
    // script; the first that holds decides and its answer is Run's.
    int Run() override;
    // A stage that is over reloads the settings and returns to the start-up
    // screens.
    void AfterStep() override;

    // --- what the world's rules tell the resident object
    virtual void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility);
    virtual bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target);
    virtual void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner);
    virtual void OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner);
    virtual int OnUnitDestroyed(CUnitData* unit, CMapObjectData* victor);
    virtual int OnUnitDestroyedAfter(int value, CUnitData* unit, CMapObjectData* victor);
    virtual bool ShowUnitDestroyedReport(int value, int kind, CUnitData* unit, CMapObjectData* victor);
    virtual bool ShowMemberFateReport(int value, int kind, CUnitData* unit, CPersonData* person);
    virtual int OnForceDestroyed(int value, CPersonData* ruler, CForceData* victor);
    virtual void OnUnitEmbarkChanged(CUnitData* unit, POINT position);
    // The duel's lines: each adds its line to the script being built when
    // the script exists and both persons and their units are valid.
    virtual void OnDuelChallenge(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
    virtual void OnDuelAnswer(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
    virtual void OnDuelEndA(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
    virtual void OnDuelEndB(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);

    // --- the stage's course
    // The defeat scene: the music stops, the group's guide speaks, the
    // picture narration, and the stage is over.
    virtual int OnDefeat();
    virtual bool IsStageOver();
    virtual void SetStageOver();
    virtual bool IsDefeated();
    virtual bool IsDefeatedOther();
    virtual int OnTimeUp();
    virtual bool IsVictory();
    virtual int OnVictory();
    virtual int RunTurn();

    void SetDeadline(int year, int month, int day);
    bool IsDeadlineReached() const;
    // The stage group of a stage (0..4; -1 outside 0..31).
    static int GetStageGroup(int stage);

private:
    int m_deadline[3] = {-1, -1, -1};
    int m_spare = 0;
};

// The turn loop's set: one story per turn, the current stage's.
class CEvtTrialSet : public CNumberedEventSet {
public:
    explicit CEvtTrialSet(CTask* parent);
    int Accept(int number) override;
    CTask* CreateEvent(int number) override;
};

// The story of the stage (0..31) under the parent (null for the resident
// object); null for any other stage and for a stage whose story is not
// there.
CEvtTrialBase* CreateTrialStoryEvent(int stage, CTask* parent);
// A maker that answers before the built stories (tests' stories); null
// withdraws it. A maker answering null leaves the stage to the built ones.
using TrialStoryMaker = CEvtTrialBase* (*)(int stage, CTask* parent);
void SetTrialStoryMaker(TrialStoryMaker maker);

// The resident story object: replaced by a new one of the current stage.
void CreateTrialStoryObject();
void DeleteTrialStoryObject();
CEvtTrialBase* GetTrialStoryObject();
// In game mode 9: makes the resident object when there is none or it is
// another stage's (a stage loaded from a save hears the world too).
void EnsureTrialStoryObject();

// The notification entry points: the resident object's slot in game mode 9,
// the default otherwise.
void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility);
bool NotifyTrialUnitEngages(CMapObjectData* unit, CMapObjectData* target);
void NotifyTrialFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner);
void NotifyTrialFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner);
int NotifyTrialUnitDestroyed(CUnitData* unit, CMapObjectData* victor);
int NotifyTrialUnitDestroyedAfter(int value, CUnitData* unit, CMapObjectData* victor);
bool NotifyTrialDestroyedReport(int value, int kind, CUnitData* unit, CMapObjectData* victor);
bool NotifyTrialMemberFate(int value, int kind, CUnitData* unit, CPersonData* person);
int NotifyTrialForceDestroyed(int value, CPersonData* ruler, CForceData* victor);
void NotifyTrialUnitEmbarkChanged(CUnitData* unit, POINT position);
void NotifyTrialDuelChallenge(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
void NotifyTrialDuelAnswer(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
void NotifyTrialDuelEndA(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);
void NotifyTrialDuelEndB(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b);

// Installs the entry points as the world rules' story notifications.
void InstallTrialStoryNotifications();
