// The second stage group (stages 8-15): the player leads person 64's force,
// person 498 guides. Stages 8-12 each have a goal, offensives, a hidden
// scene and two endings; stages 13-15 are the finales.
#pragma once

#include "Event/TrialStories.h"

class CEvtTrial09 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial09(CTask* parent);
    // Once the peace scene has run the stage is won, whoever holds the
    // cities.
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData*) override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    static void Peace();
};

class CEvtTrial10 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial10(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;
};

class CEvtTrial11 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial11(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    // 36's men march on city 26, attacking what they meet and pursuing it.
    static bool Sally(std::initializer_list<int> persons, int source, int check, int formation, int second);

    CPersonData* m_champion;
    CPersonData* m_rival;
};

class CEvtTrial12 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial12(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    // 682 and his two men march on city 26 from facility 131; whether his
    // unit was formed.
    static bool MarchFrom131();

    CPersonData* m_champion;
    CPersonData* m_rival;
};

class CEvtTrial13 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial13(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
    // The same scene when facility 37 falls to 36's force (the entering
    // hook's facility).
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData*) override;

private:
    static void Reinforced();
    // 682's men march on city 22 from facility 131: the whole group when
    // the facility is short of troops, else 682's unit and his two men's
    // after it, only when the split places five persons. Whether the last
    // unit of the march was formed.
    static bool MarchFrom131();
    // 36's two hosts advance from facility 37 on city 31.
    static void AdvanceOn31();
};

class CEvtTrial14 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial14(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    CPersonData* m_leader;
    CPersonData* m_rival;
};

class CEvtTrial15 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial15(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;
    void OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner) override;

private:
    static bool RivalInTheField();

    CPersonData* m_rival;
    CPersonData* m_leader;
};

class CEvtTrial16 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial16(CTask* parent);
    // Not won while 36's side holds any of facility 145, city 37 and city 39.
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData*) override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData*) override;
    int OnUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*) override;
    // The members of 23's unit are neither taken nor freed by the usual
    // rules, and only for this story's own value.
    bool ShowMemberFateReport(int value, int, CUnitData*, CPersonData*) override;

private:
    // The march relieving city 39 from facility 37: both held by one force,
    // on an advance order, the garrisons led anew.
    static bool ReliefMarch(const CPersonList& persons, int sourceId, int targetId);
    static void FallOf23();
};
