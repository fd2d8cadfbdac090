// The first stage group (stages 0-7): the player leads person 60's force,
// person 496 guides. Stages 0-4 each have a goal, enemy offensives, a hidden
// scene and two endings; stages 5-7 are the finales.
#pragma once

#include "Event/TrialStories.h"
#include "world/lists/UnitList.h"

class CEvtTrial01 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial01(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
};

class CEvtTrial02 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial02(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    CUnitList m_units;
};

class CEvtTrial03 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial03(CTask* parent);
    // The victory test runs before the deadline's: holding city 9 on the
    // last day wins.
    bool IsVictory() override;
    bool IsDefeatedOther() override;
    int OnVictory() override;
    int RunTurn() override;
    int OnForceDestroyed(int value, CPersonData* ruler, CForceData*) override;

private:
    // The person leaves his unit for the garrison of its base as he is: his
    // status, title and service stay his own (the garrison only takes him
    // in as a member).
    static void StayAtBase(CPersonData* person);
};

class CEvtTrial04 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial04(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    // Three of 678's men march on city 9 from facility 79, two more from 85.
    void RaidFromTheHills();

    CPersonData* m_challenger;
    CPersonData* m_raider;
};

class CEvtTrial05 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial05(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    CPersonData* m_challenger;
    CPersonData* m_rival;
    int m_secondDuelDay = 0;
};

class CEvtTrial06 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial06(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    CPersonData* m_ally;
    CPersonData* m_first;
    CPersonData* m_second;
};

class CEvtTrial07 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial07(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;
    int OnForceDestroyed(int value, CPersonData* ruler, CForceData*) override;

private:
    // Two units of 5's side march on city 9 from the source when it holds
    // both lists and the troops; each formed sets the flag. Whether one was.
    bool Muster(int source, std::initializer_list<int> first, std::initializer_list<int> second, int check,
        int firstTroops, int secondTroops, WORD flag);

    CPersonData* m_challenger;
    CPersonData* m_waverer;
};

class CEvtTrial08 : public TrialStories::CTrialStory {
public:
    explicit CEvtTrial08(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    // Person 680 and his four men march on city 13 from facility 102.
    static bool March(int check);

    CPersonData* m_ally;
    CPersonData* m_rival;
};
