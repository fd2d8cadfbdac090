/*
 * Plays what the trial stages have in common from one table row per stage: the stage test,
 * deadline, defeat, hidden scene, duel lines and endings. Progress inside a stage sits in the
 * story flag word of the game progress, while found scenes, endings and clears go to the game
 * configuration. A derived story opens with OpeningBox and Prompt on its turns and closes through
 * EndingScene or FinaleEnding, which both set the stage-over bit that IsStageOver reads. The free
 * functions at the end turn person and map numbers into objects for those scripts.
 */
#include "Event/TrialStories.h"

#include <algorithm>
#include <iterator>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "game/display/DisplayRequests.h"
#include "ui/dialog/DialogSound.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace TrialStories {

namespace {

constexpr int kEndingMusic = 23;
constexpr int kFinalePicture = 26;
constexpr int kFinaleMusic = 21;
constexpr int kEndingListedPicture = 28;
constexpr int kMusicFade = 30;
constexpr int kPictureStyle = EventScript::kPictureStyle;

} // namespace

// Asks the group makers in order and takes the first story offered. A maker answers null for a
// stage outside its group, so two groups must not claim the same stage, or the earlier one hides
// the later.
CEvtTrialBase* CreateGroupStory(int stage, CTask* parent)
{
    using Maker = CEvtTrialBase* (*)(int, CTask*);
    for (Maker make : {&CreateFirstGroupStory, &CreateSecondGroupStory, &CreateThirdGroupStory, &CreateFourthGroupStory})
        if (CEvtTrialBase* story = make(stage, parent))
            return story;
    return nullptr;
}

// --- the story base ------------------------------------------------------------------

CTrialStory::CTrialStory(CTask* parent, const Row& row)
    : CEvtTrialBase(parent, kFirstTrialEventNumber + row.stage)
    , m_row(row)
{
    // The row is kept by reference, so it has to outlive the story. The deadline is copied from it
    // here as year, month, day.
    SetDeadline(row.deadline[0], row.deadline[1], row.deadline[2]);
}

int CTrialStory::Condition()
{
    // The && binds before the ?:, so the result is 1 only when the base agrees and the loaded
    // scenario is this row's stage.
    return CEvtTrialBase::Condition() && GetWorldHeader().scenarioNumber == m_row.stage ? 1 : 0;
}

bool CTrialStory::IsStageOver()
{
    return Flag(m_row.stageOverBit);
}

void CTrialStory::SetStageOver()
{
    SetFlag(m_row.stageOverBit);
}

bool CTrialStory::IsDefeated()
{
    return !IsPersonRuler(m_row.leader);
}

void CTrialStory::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    const CGameConfig& config = GetGameConfig();
    if (!IsFacility(facility, m_row.hiddenPlace) || !IsGameObjectValid(unit) || !IsPersonAllied(m_row.leader, unit))
        return;
    // A negative needed bit skips the first test. Stage 1's row, for example, needs bit 0, which
    // stage 0's hidden scene sets, so the scenes unlock one after another.
    if ((m_row.neededBit >= 0 && !config.TestStoryEvent(m_row.neededBit)) || config.TestStoryEvent(m_row.foundBit))
        return;
    PlayHiddenScene();
    if (m_row.hiddenFlag)
        SetFlag(m_row.hiddenFlag);
    GetGameConfig().SetStoryEvent(m_row.foundBit, TRUE);
}

void CTrialStory::PlayHiddenScene()
{
    TrialGuideDialogue(m_hiddenSpeaker ? m_hiddenSpeaker : m_row.leader, m_row.guide, m_row.hiddenLines, m_row.item);
}

// The result tells whether the table has a row for the moment, not whether a line was added. With
// rows for kinds 0 and 1 only, a duel of kind 2 adds nothing and still returns true, which keeps
// the base's lines out as well.
bool CTrialStory::AddDuelLines(int moment, int kind, CIkkiScript* script, CPersonData* a, CPersonData* b) const
{
    bool own = false;
    for (size_t i = 0; i < m_duelLineCount; ++i) {
        const DuelLineRow& row = m_duelLines[i];
        if (row.moment != moment)
            continue;
        own = true;
        if (row.kind < 0 || row.kind == kind)
            DuelLine(script, row.side, row.message, a, b);
    }
    return own;
}

void CTrialStory::OnDuelChallenge(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    // The four duel hooks pass the moment numbers that DuelLineRow uses: 0 challenge, 1 answer, 2
    // side A's win, 3 side B's win. The base speaks only when the table has no row for that
    // moment.
    if (!AddDuelLines(0, kind, script, a, b))
        CEvtTrialBase::OnDuelChallenge(kind, script, a, b);
}

void CTrialStory::OnDuelAnswer(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (!AddDuelLines(1, kind, script, a, b))
        CEvtTrialBase::OnDuelAnswer(kind, script, a, b);
}

void CTrialStory::OnDuelEndA(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (!AddDuelLines(2, kind, script, a, b))
        CEvtTrialBase::OnDuelEndA(kind, script, a, b);
}

void CTrialStory::OnDuelEndB(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (!AddDuelLines(3, kind, script, a, b))
        CEvtTrialBase::OnDuelEndB(kind, script, a, b);
}

bool CTrialStory::Flag(WORD flag)
{
    // The argument is a bit mask, not an index: 1, 2, 4, 8 and so on name separate flags.
    return (GetGameProgress().GetStoryFlags() & flag) != 0;
}

void CTrialStory::SetFlag(WORD flag)
{
    GetGameProgress().SetStoryFlag(flag, TRUE);
}

bool CTrialStory::Holds(int mapId) const
{
    return IsPersonAllied(m_row.leader, Facility(mapId));
}

void CTrialStory::OpeningBox()
{
    TrialMessageBox(m_row.goal, kTrialStyle);
    // Flag 1 is what the stories test before their opening, so leaving it clear would replay the
    // opening on the next turn.
    SetFlag(1);
}

void CTrialStory::Prompt()
{
    TrialSetPrompt(m_row.goal);
}

int CTrialStory::EndingScene(DWORD pictureMessage, Lines lines, DWORD narration, int endingBit, bool endingPicture)
{
    if (endingPicture)
        ShowEndingPicture(kEndingMusic);
    if (pictureMessage)
        PictureNarration(pictureMessage, kEndingListedPicture);
    Say(lines);
    Narrate(narration);
    // The ending is recorded and the stage closed only after the scenes have played. The returned
    // 0 is what the victory handlers pass on.
    GetGameConfig().SetStoryCleared(endingBit, TRUE);
    SetStageOver();
    return 0;
}

bool CTrialStory::AllFound() const
{
    const CGameConfig& config = GetGameConfig();
    const int first = FirstFoundBit();
    // Each group owns three consecutive bits: group 0 has 0 to 2, group 1 has 3 to 5.
    return config.TestStoryEvent(first) && config.TestStoryEvent(first + 1) && config.TestStoryEvent(first + 2);
}

int CTrialStory::FinaleEnding(Lines lines, DWORD pictureMessage)
{
    ShowEndingPicture(kFinalePicture);
    GetDialogSound().PlayMusic(kFinaleMusic, TRUE);
    Say(lines);
    // The finale's listed picture of each group; a later group without its
    // own takes the last.
    constexpr int kFinaleListedPictures[] = {30, 31, 33};
    constexpr int kLast = static_cast<int>(std::size(kFinaleListedPictures)) - 1;
    // The clamp keeps the index inside the array: group 3 gives min(3, 2) = 2 and so picture 33.
    PictureNarration(pictureMessage, kFinaleListedPictures[std::min(GetStageGroup(m_row.stage), kLast)]);
    // Clearing a full set lets the group's hidden scenes play again, since each is blocked by its
    // own found bit. An incomplete set is kept, so the missing scenes can still be added.
    if (AllFound())
        for (int bit = FirstFoundBit(); bit < FirstFoundBit() + 3; ++bit)
            GetGameConfig().SetStoryEvent(bit, FALSE);
    GetDialogSound().StopMusic(kMusicFade, 0);
    SetStageOver();
    // Whole-number division gives one clear bit per eight stages: stages 5, 6 and 7 all set bit 0.
    GetGameConfig().SetStoryClear(m_row.stage / 8, TRUE);
    return 0;
}

void CTrialStory::FinaleRally(DWORD first)
{
    CForceData* force = ForceOfPerson(m_row.leader);
    switch (GetStageGroup(m_row.stage)) {
    case 0:
        // The first group's rally changes the side between its two
        // narrations, so that the units are shown rallied before the last
        // three lines are spoken.
        if (AllFound()) {
            for (DWORD line = first; line < first + 5; ++line)
                TrialSpeak(line, (line - first) % 2 == 0 ? m_row.guide : m_row.leader, kTrialStyle);
            PlayRallySound();
            TrialNarrate(first + 5, kTrialStyle, kPictureStyle);
            RaiseSideTactics(m_row.leader, 1000);
            PlayRallySound();
            TrialNarrate(first + 6, kTrialStyle, kPictureStyle);
            ChangePersonSideMorale(m_row.leader, 100);
            TrialSpeak(first + 7, m_row.leader, kTrialStyle);
            TrialSpeak(first + 8, m_row.guide, kTrialStyle);
            TrialSpeak(first + 9, m_row.leader, kTrialStyle);
        }
        break;
    case 1:
        RallySideIfSeenA(force, first);
        break;
    case 2:
        // Person 45 rallies his own force, whoever leads the player's.
        RallySideIfSeenB(ForceOfPerson(45), first);
        break;
    default:
        break;
    }
}

// --- script helpers ------------------------------------------------------------------

void Say(Lines lines)
{
    for (const Line& line : lines)
        TrialSpeak(line.message, line.person, kTrialStyle);
}

void Narrate(DWORD message)
{
    TrialNarrate(message, kTrialStyle, kPictureStyle);
}

void PictureNarration(DWORD message, int picture)
{
    ShowListedPictureNarration(picture, DisplayText(message), kTrialStyle, kPictureStyle);
}

void ScrollTo(int mapId)
{
    ScrollMapToFacility(mapId);
}

void CenterOn(int mapId)
{
    CenterMapOnFacility(mapId);
}

CForceData* ForceOfPerson(int number)
{
    CForceData* force = EventScript::ForceOf(EventScript::Person(number));
    return EventScript::IsValidForce(force) ? force : nullptr;
}

void ListPersons(CPersonList& list, std::initializer_list<int> numbers)
{
    for (int number : numbers)
        if (CPersonData* person = EventScript::Person(number))
            list.Add(person);
}

// checkTroops is only the threshold of the source check, while troops is what the unit is ordered
// out with; the two may differ. Null means that nothing marched, which callers use to decide
// whether to show the scene.
CUnitData* OffensiveOf(int owner, const CPersonList& persons, int source, int checkTroops, int target, int troops,
    int formation, int secondFormation)
{
    if (!FacilityCheckById(owner, &persons, source, checkTroops, kAnyType))
        return nullptr;
    return DeployAttackUnitById(
        persons, source, target, troops, 1, 0, formation, secondFormation, false, false, false, false);
}

CUnitData* Offensive(int owner, std::initializer_list<int> persons, int source, int checkTroops, int target,
    int troops, int formation, int secondFormation)
{
    CPersonList list;
    ListPersons(list, persons);
    return OffensiveOf(owner, list, source, checkTroops, target, troops, formation, secondFormation);
}

bool AlliedWith(int person, int mapId)
{
    return IsPersonAllied(person, Facility(mapId));
}

void SideMorale(int raised, int lowered, int amount)
{
    ChangePersonSideMorale(raised, amount);
    ChangePersonSideMorale(lowered, -amount);
}

bool Carries(const CMapObjectData* object, int personNumber)
{
    // An object that is not a unit becomes null in the downcast, and the validity test has to come
    // before HasMember is called on it.
    const auto* unit = DynamicDowncast<const CUnitData>(object);
    CPersonData* person = EventScript::Person(personNumber);
    return IsGameObjectValid(unit) && person && unit->HasMember(person);
}

void DuelLine(CIkkiScript* script, int side, DWORD message, CPersonData* a, CPersonData* b)
{
    // The speaker is passed both first and last, with the opponent between, so side 1 swaps the
    // two persons.
    if (side == 0)
        AddTrialDuelLine(script, 0, message, a, b, a);
    else
        AddTrialDuelLine(script, 1, message, b, a, b);
}

bool IsFacility(const CChiikiBuildingData* facility, int mapId)
{
    return IsGameObjectValid(facility) && facility->GetId() == mapId;
}

CChiikiBuildingData* Facility(int mapId)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(static_cast<MapObjectId>(mapId));
    return IsGameObjectValid(facility) ? facility : nullptr;
}

} // namespace TrialStories
