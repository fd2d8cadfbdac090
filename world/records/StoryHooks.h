// What the running story-stage script is told of, and asked, while the
// world's rules run. The events subsystem installs its scripts here; without
// one (and in every game that is not a story stage) nothing is told and every
// question is answered yes.
#pragma once

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CPersonData;
class CUnitData;

class IStoryHooks {
public:
    virtual ~IStoryHooks() = default;
    // A unit is being destroyed: the script answers a context that the
    // questions and the end carry.
    virtual int OnUnitDestroyed(CUnitData* unit) = 0;
    // Before each group of texts of the destruction (phases 1, 2 and 3):
    // false suppresses that group.
    virtual bool AllowDestructionTexts(int context, int phase) = 0;
    virtual void OnUnitDestructionDone(int context) = 0;
    virtual void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) = 0;
    virtual void OnFacilityCaptured(CChiikiBuildingData* facility, CForceData* taker) = 0;
    virtual void OnFacilityCaptureDone(CChiikiBuildingData* facility, CForceData* taker) = 0;
    // Answers the value it was given when it has nothing to change.
    virtual int OnForceFallen(int value, CPersonData* ruler, CGameData* place) = 0;
    // A new story game: the script of that stage is made.
    virtual void CreateStoryStageScript(int stage) = 0;
};

void SetStoryHooks(IStoryHooks* hooks);
// The installed hooks, or the answers of a game without a script.
IStoryHooks& GetStoryHooks();

// The context of a unit's destruction: told to the script while the world is
// a story stage (scenario kind 9); otherwise every group of texts is allowed.
class CDestructionContext {
public:
    explicit CDestructionContext(CUnitData* unit);
    ~CDestructionContext();
    CDestructionContext(const CDestructionContext&) = delete;
    CDestructionContext& operator=(const CDestructionContext&) = delete;
    bool Allows(int phase) const;

private:
    bool m_story;
    int m_context = 0;
};
