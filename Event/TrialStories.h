// What the stories of the trial stages share: their table row (stage,
// deadline, stage-over bit, the leading person, the group's guide and the
// hidden scene), the story flag word, the registry bits of the endings, the
// found scenes and the finales, and the scenes every stage plays alike.
// The story classes of the four group headers derive from CTrialStory; the
// script helpers here are for the stories' own files.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "Event/TrialStory.h"
#include "platform/win32/Types.h"

class CForceData;
class CIkkiScript;
class CPersonList;
class CUnitData;

namespace TrialStories {

// A line of a dialogue: the message and its speaker's number.
struct Line {
    DWORD message;
    int person;
};
using Lines = std::initializer_list<Line>;

constexpr int kNarrator = 670;
// FacilityCheck's any facility type; a story row's place when it has none.
constexpr int kAnyType = 11;
constexpr int kNoPlace = -1;

// A story's row of its stage table.
struct Row {
    const char* name;
    int stage;
    int deadline[3]; // year, month, day
    WORD stageOverBit;
    int leader; // whose force the player commands
    int guide;
    DWORD goal; // the goal message: the opening box, then the prompt
    // The hidden scene: a unit of the leader's side entering the place
    // plays it when the needed found bit (-1 none) is set and its own is not.
    int hiddenPlace;
    int neededBit;
    int foundBit;
    DWORD hiddenLines;
    int item;
    WORD hiddenFlag; // 0: none
};

// A line a story adds to its duels: for the duel kind (-1 any), at the
// challenge (0), the answer (1), or the end when side A (2) or side B (3)
// wins, spoken by side 0 (A) or 1 (B).
struct DuelLineRow {
    int kind;
    int moment;
    int side;
    DWORD message;
};

// The stories of the built stages; null for another stage.
CEvtTrialBase* CreateGroupStory(int stage, CTask* parent);
CEvtTrialBase* CreateFirstGroupStory(int stage, CTask* parent);
CEvtTrialBase* CreateSecondGroupStory(int stage, CTask* parent);
CEvtTrialBase* CreateThirdGroupStory(int stage, CTask* parent);
CEvtTrialBase* CreateFourthGroupStory(int stage, CTask* parent);

template <class Story> CEvtTrialBase* MakeStory(CTask* parent)
{
    return new Story(parent);
}

class CTrialStory : public CEvtTrialBase {
public:
    CTrialStory(CTask* parent, const Row& row);

    LPCSTR GetName() override { return m_row.name; }
    int Condition() override;
    bool IsStageOver() override;
    void SetStageOver() override;
    // The leader no longer rules.
    bool IsDefeated() override;
    // The hidden scene, played once its place is entered by the leader's
    // side with the needed found bit and without its own.
    void OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override;
    // The story's duel lines when it has them, else the base's.
    void OnDuelChallenge(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) override;
    void OnDuelAnswer(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) override;
    void OnDuelEndA(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) override;
    void OnDuelEndB(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) override;

protected:
    const Row& GetRow() const { return m_row; }
    template <size_t N> void SetDuelLines(const DuelLineRow (&rows)[N])
    {
        m_duelLines = rows;
        m_duelLineCount = N;
    }
    static bool Flag(WORD flag);
    static void SetFlag(WORD flag);
    // The leader's side holds the facility (map id).
    bool Holds(int mapId) const;

    // The opening box and flag 1 on the first turn.
    void OpeningBox();
    // The goal in the prompt line.
    void Prompt();
    // An ending: the ending picture and picture narration (none for message
    // 0), the dialogue, the narration, the ending bit and the stage's end.
    int EndingScene(DWORD pictureMessage, Lines lines, DWORD narration, int endingBit, bool endingPicture = true);
    // The finale's ending: the finale bit of the group, the group's found
    // bits cleared when all three were set.
    int FinaleEnding(Lines lines, DWORD pictureMessage);
    // The finale's rally on the first turn when the group's three found
    // bits are set.
    void FinaleRally(DWORD first);
    // The group's first found bit: three bits per group.
    int FirstFoundBit() const { return GetStageGroup(GetRow().stage) * 3; }
    // Who speaks the hidden scene's lines beside the guide when it is not
    // the leader.
    void SetHiddenSpeaker(int person) { m_hiddenSpeaker = person; }
    bool AllFound() const;
    // The hidden scene's lines: by default the guide's dialogue with the
    // leader (or the hidden speaker) and the row's item.
    virtual void PlayHiddenScene();

private:
    // Adds the story's lines of the moment; false when it has none for it.
    bool AddDuelLines(int moment, int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) const;

    const Row& m_row;
    const DuelLineRow* m_duelLines = nullptr;
    size_t m_duelLineCount = 0;
    int m_hiddenSpeaker = 0;
};

// --- script helpers
void Say(Lines lines);
void Narrate(DWORD message);
// A picture narration on the listed picture with the values 170 and 27.
void PictureNarration(DWORD message, int picture);
void ScrollTo(int mapId);
void CenterOn(int mapId);
// The force of the person; null when the person or the force is missing.
CForceData* ForceOfPerson(int number);
// The persons by number, in order (missing persons are left out).
void ListPersons(CPersonList& list, std::initializer_list<int> numbers);
// An offensive: when the source passes the check for the owner, a unit of
// the persons marches with an attack order on the target.
CUnitData* Offensive(int owner, std::initializer_list<int> persons, int source, int checkTroops, int target,
    int troops, int formation, int secondFormation);
CUnitData* OffensiveOf(int owner, const CPersonList& persons, int source, int checkTroops, int target, int troops,
    int formation, int secondFormation);
// The person's side holds the facility (map id).
bool AlliedWith(int person, int mapId);
// Morale up by the amount for one side and down for the other.
void SideMorale(int raised, int lowered, int amount);
// The unit holds the person.
bool Carries(const CMapObjectData* unit, int personNumber);
// A duel line of side 0 (A speaks) or side 1 (B speaks).
void DuelLine(CIkkiScript* script, int side, DWORD message, CPersonData* a, CPersonData* b);
// The valid facility of the map id; null otherwise.
CChiikiBuildingData* Facility(int mapId);
// The facility is valid and has the map id.
bool IsFacility(const CChiikiBuildingData* facility, int mapId);

} // namespace TrialStories
