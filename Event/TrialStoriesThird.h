// The third stage group (stages 16-23): the player leads person 36's force in
// stage 16 and person 72's in the others; person 500 guides and person 45
// speaks the hidden scenes beside him. Stages 16-20 each have a goal,
// offensives, scenes and a hidden scene; stages 21-23 are the finales.
#pragma once

#include "Event/TrialStories.h"

namespace TrialStories {

// The group's stories share the hidden scenes' second speaker.
class CThirdGroupStory : public CTrialStory {
public:
    CThirdGroupStory(CTask* parent, const Row& row, int hiddenSpeaker);

protected:
    // The opening's dialogue and box (flag 1), then the goal's prompt.
    void Opening(int place, bool clearMarks, Lines lines);
    // A formed march's scene: the view on its source, the dialogue, the
    // marchers' side heartened and the other disheartened by 20, the flag.
    static void MarchScene(int source, Lines lines, int raised, int lowered, WORD flag);
    // The finales' opening: the rally after the box.
    void FinaleOpening(int place, bool clearMarks, Lines lines, DWORD rally);
};

} // namespace TrialStories

class CEvtTrial17 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial17(CTask* parent);
    // The victory test runs before the deadline's: the last day is a win.
    bool IsVictory() override;
    bool IsDefeatedOther() override;
    int OnVictory() override;
    int RunTurn() override;
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;

private:
    static constexpr std::initializer_list<int> kFirstHost = {17, 346, 233, 141, 46};
    static constexpr std::initializer_list<int> kSecondHost = {125, 226, 249, 445, 94};

    // 117 throws the men of 23, 427 and 136 into confusion, and two hosts
    // march on city 37 unchecked; the day passes once whatever formed.
    void Ambush();

    CPersonData* m_leader;
    CPersonData* m_rival;
    CPersonData* m_champion;
    CPersonData* m_foe;
};

class CEvtTrial18 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial18(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData* victor) override;
};

class CEvtTrial19 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial19(CTask* parent);
    bool IsVictory() override;
    // Both endings set the same bit.
    int OnVictory() override;
    int RunTurn() override;
};

class CEvtTrial20 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial20(CTask* parent);
    // Once 29 has been beaten seven times, city 49 is no longer needed.
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData* victor) override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
};

class CEvtTrial21 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial21(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
};

class CEvtTrial22 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial22(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;

private:
    // 59's men march on city 37 from facility 141 on a field order.
    static bool Sally(std::initializer_list<int> persons, int formation);
};

class CEvtTrial23 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial23(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The attack always goes on.
    bool OnUnitEngages(CMapObjectData* unit, CMapObjectData* target) override;

private:
    static constexpr std::initializer_list<int> kHostA = {64, 117, 214, 249, 94};
    static constexpr std::initializer_list<int> kHostB = {125, 124, 346, 226};

    // 64's host from city 30 on city 37, keeping a reserve.
    static bool Advance(std::initializer_list<int> persons, int troops, int check);

    CPersonData* m_rival;
    CPersonData* m_foe;
};

class CEvtTrial24 : public TrialStories::CThirdGroupStory {
public:
    explicit CEvtTrial24(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner) override;
};
