// The last two stage groups (stages 24-31). In stages 24-27 the player leads
// person 3's force and person 667 guides; in stages 28-31 person 4's force
// and person 666. Each group has three hidden scenes and ends in a finale
// that rallies the side when all three were found and clears them when won;
// the finales set no ending bit and no finale bit.
#pragma once

#include "Event/TrialStories.h"

namespace TrialStories {

// What the stories of both groups share: the hero of the row and the finale
// that sets no bit of its own.
class CLateStory : public CTrialStory {
public:
    CLateStory(CTask* parent, const Row& row);

protected:
    // The opening's box and, when the group's three found bits are set, the
    // short rally of the hero's force.
    void FinaleOpening();
    // The finale's ending: the finale picture and music, the lines, the
    // picture narration, the found bits cleared only when all three are set.
    int FinaleWin(Lines lines, DWORD pictureMessage, int picture);

    CPersonData* m_hero;
    DWORD m_rallyFirst = 0;
};

// Stories 29-31 are lost only when the hero is gone: a captured hero plays
// on, a dead one does not (his record stays, and the victory scene would
// have him speak).
class CLastGroupStory : public CLateStory {
public:
    CLastGroupStory(CTask* parent, const Row& row, int companion);
    bool IsDefeated() override;

protected:
    void PlayHiddenScene() override;

private:
    int m_companion;
};

} // namespace TrialStories

class CEvtTrial25 : public TrialStories::CLateStory {
public:
    explicit CEvtTrial25(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;

protected:
    void PlayHiddenScene() override;

private:
    static bool RivalsFallen();
};

class CEvtTrial26 : public TrialStories::CLateStory {
public:
    explicit CEvtTrial26(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;
    // Every fall of a city whose scene has played kills the free persons,
    // the first and any later one.
    void OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner) override;

protected:
    void PlayHiddenScene() override;

private:
    // The lord losing his city, the narration of his fall, and the heart
    // the other lord takes from it.
    static void Fall(int lord, CPersonData* record, DWORD first, int other);

    CPersonData* m_first;
    CPersonData* m_second;
};

class CEvtTrial27 : public TrialStories::CLateStory {
public:
    explicit CEvtTrial27(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The ambush when the enemy takes facility 65: every unit of the hero's
    // side marching in the field is confused; without one nothing happens
    // and a later fall may still spring it.
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;

protected:
    void PlayHiddenScene() override;
};

class CEvtTrial28 : public TrialStories::CLateStory {
public:
    explicit CEvtTrial28(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The trap at facility 123: the hero's side is confused, and the attack
    // goes on.
    bool OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target) override;
    void OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner) override;
};

class CEvtTrial29 : public TrialStories::CLastGroupStory {
public:
    explicit CEvtTrial29(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    int OnUnitDestroyed(CUnitData* unit, CMapObjectData*) override;
    // Nobody of the rival's unit is captured or escapes.
    bool ShowMemberFateReport(int value, int, CUnitData*, CPersonData*) override;
    int OnUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*) override;

private:
    // Person 680 and exactly four men of number 681 at city 47 march on
    // city 18; whether their unit formed.
    static bool BandMarches();
};

class CEvtTrial30 : public TrialStories::CLastGroupStory {
public:
    explicit CEvtTrial30(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The hero's attack on facility 157 opens the talks with its officer.
    bool OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target) override;

private:
    // Bought with 20,000 of the hero's funds; without them he refuses, and
    // says so once.
    void Defection();
};

class CEvtTrial31 : public TrialStories::CLastGroupStory {
public:
    explicit CEvtTrial31(CTask* parent);
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The duel with the rival: he dies whatever its outcome, and the attack
    // ends with it.
    bool OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target) override;

private:
    CPersonData* m_rival;
};

class CEvtTrial32 : public TrialStories::CLateStory {
public:
    explicit CEvtTrial32(CTask* parent);
    // Lost only at the deadline.
    bool IsDefeated() override;
    bool IsVictory() override;
    int OnVictory() override;
    int RunTurn() override;
    // The duel with the rival: he is left wounded whatever its outcome, the
    // hero's side takes heart, and the attack ends with it.
    bool OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target) override;

private:
    // The fleet of city 45 sails from facility 80 on city 16: the admiral
    // with at most two men of number 677 first, the rest after them.
    static void Fleet();

    CPersonData* m_rival;
};
