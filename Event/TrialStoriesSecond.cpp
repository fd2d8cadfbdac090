/*
 * Runs the scripted events of stages 8 to 15, one class per stage, each built on a row of kRows
 * and picked by CreateSecondGroupStory. RunTurn plays the opening once, then tests dates,
 * ownership and earlier events to send out armies and play scenes, while the hooks for clashes,
 * destroyed units and falling facilities react between turns. Hooks, RunTurn and OnVictory share
 * state through flag bits whose meaning is private to each story: a bit keeps a scene from
 * repeating, opens a later one or picks the ending. Stages 8 to 12 close with EndingScene, stages
 * 13 to 15 are finales and use FinaleRally and FinaleEnding.
 */
#include "Event/TrialStoriesSecond.h"

#include <climits>

#include "Event/EventScript.h"
#include "Event/TrialDuel.h"
#include "Event/TrialScript.h"
#include "Event/TrialStories.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

using namespace TrialStories;

namespace {

using EventScript::Person;

constexpr int kLeader = 64;
constexpr int kGuide = 498;
constexpr int kConfused = 6;

// Rows are positional and stand in stage order, and each constructor takes its own by index: stage
// 11 is CEvtTrial12 and uses kRows[11 - 8], which is kRows[3]. Moving a row means changing that
// index too. The three finales carry kNoPlace and zeros at the end, and show the row's goal
// themselves instead of calling OpeningBox.
const Row kRows[8] = {
    {"EvtTrial09", 8, {209, 4, 1}, 0x20, kLeader, kGuide, 14115, 133, -1, 3, 13271, 85, 0},
    {"EvtTrial10", 9, {209, 10, 30}, 0x20, kLeader, kGuide, 14116, 121, 3, 4, 13314, 84, 0},
    {"EvtTrial11", 10, {209, 10, 1}, 0x20, kLeader, kGuide, 14117, 141, 3, 4, 13343, 84, 0},
    {"EvtTrial12", 11, {214, 10, 30}, 0x20, kLeader, kGuide, 14118, 166, 4, 5, 13391, 83, 0},
    {"EvtTrial13", 12, {220, 1, 1}, 0x40, kLeader, kGuide, 14119, 137, 4, 5, 13435, 83, 0},
    {"EvtTrial14", 13, {220, 9, 30}, 0x04, kLeader, kGuide, 14120, kNoPlace, -1, 3, 0, 0, 0},
    {"EvtTrial15", 14, {222, 2, 1}, 0x20, kLeader, kGuide, 14121, kNoPlace, -1, 3, 0, 0, 0},
    {"EvtTrial16", 15, {222, 10, 1}, 0x40, kLeader, kGuide, 14122, kNoPlace, -1, 3, 0, 0, 0},
};

// Takes any map object so that the engagement hooks can pass an attacker or target as it came. A
// facility fails the cast and is left alone, which relies on IsGameObjectValid rejecting the null
// pointer.
void DestroyUnit(CMapObjectData* object)
{
    if (auto* unit = DynamicDowncast<CUnitData>(object); IsGameObjectValid(unit))
        unit->CheckDestroyed(true, nullptr, nullptr, false);
}

} // namespace

// --- stage 8 -------------------------------------------------------------------------------

CEvtTrial09::CEvtTrial09(CTask* parent)
    : CTrialStory(parent, kRows[0])
{
}

bool CEvtTrial09::IsVictory()
{
    // Three separate ways to win: the peace of flag 16, facility 29 in the hands of person 36's
    // side, or 29 and 26 both held. When 36's side has 29, facility 26 does not matter.
    return Flag(16) || AlliedWith(36, 29) || (Holds(29) && Holds(26));
}

int CEvtTrial09::OnVictory()
{
    // Peace is tested first, so its ending plays even when the facilities have been won as well.
    if (Flag(16))
        return EndingScene(14198, {{13300, 91}, {13301, 64}, {13302, 91}, {13303, 64}}, 13304, 11);
    return EndingScene(14170, {{13305, 64}, {13306, 91}, {13307, 64}}, 13308, 10);
}

int CEvtTrial09::RunTurn()
{
    if (!Flag(1)) {
        Say({{13265, 64}, {13266, 45}, {13267, 91}, {13268, 19}, {13269, 91}, {13270, 45}});
        OpeningBox();
    }
    Prompt();
    // Flag 4, set when a unit carrying person 60 is destroyed, lets this march start before 1
    // February 209. Offensive stands last because it sends the army out; if it fails, flag 8 stays
    // clear and the march is tried again next turn.
    if (!Flag(8) && (IsDeadlineDateReached(209, 2, 1) || Flag(4))
        && Offensive(36, {2, 18, 20}, 149, 1, 30, 20000, 5, 21)) {
        ScrollTo(149);
        Say({{13284, 670}, {13285, 64}, {13287, 60}});
        ChangeSideMorale(ForceOfPerson(64), 20);
        ChangeSideMorale(ForceOfPerson(60), -20);
        SetFlag(8);
    }
    bool centred = false;
    // The person lists are std::initializer_list views over arrays that live only as long as
    // hosts, so a list must not be kept beyond this call.
    const struct {
        std::initializer_list<int> persons;
        int troops, formation;
    } hosts[] = {{{14, 166, 78, 42, 51}, 30000, 2}, {{37, 25, 195, 106, 263}, 30000, 2},
        {{76, 97, 98, 167, 168}, 30000, 2}, {{60, 12, 44, 262, 111}, 40000, 5}};
    // Offensive has to stay to the left of !centred. The other way round, short-circuiting would
    // stop the remaining hosts from marching once the first had moved the camera. No flag guards
    // the loop, so each host is tried again every turn.
    for (const auto& host : hosts)
        if (Offensive(60, host.persons, 134, 3000, 26, host.troops, host.formation, 20) && !centred) {
            CenterOn(134);
            centred = true;
        }
    return 0;
}

int CEvtTrial09::OnUnitDestroyed(CUnitData* unit, CMapObjectData*)
{
    // Only notes the defeat; RunTurn reads the bit on its next pass. Once flag 8 is set the march
    // has already happened and the bit would serve nothing.
    if (!Flag(8) && Carries(unit, 60))
        SetFlag(4);
    return 0;
}

// Settles the meetings that lead to peace before looking at the confusion scene. True is returned
// only when a unit has been destroyed here; the peace made at facility 30 and the confusion scene
// leave both sides standing and return false.
bool CEvtTrial09::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (!Carries(unit, 2) && !Carries(unit, 19))
        return false;
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    // Person 2 must be in a unit of his own side, so merely being carried by another force's unit
    // does not count, and person 60 must himself be inside facility 30. If the target is a unit,
    // the cast gives null and IsFacility stops the chain before facility is used further.
    if (IsPersonAllied(2, unit) && Carries(unit, 2) && !Flag(16) && IsFacility(facility, 30)
        && IsPersonAllied(60, facility) && IsPersonAtFacility(60, 30)) {
        Peace();
        return false;
    }
    if (DynamicDowncast<CUnitData>(target) && !Flag(16)) {
        if (Carries(unit, 2) && Carries(target, 60)) {
            Peace();
            DestroyUnit(target);
            return true;
        }
        if (Carries(target, 2) && Carries(unit, 60)) {
            Peace();
            DestroyUnit(unit);
            return true;
        }
    }
    if (!Flag(2)
        && ((Carries(unit, 19) && IsPersonAllied(60, target)) || (Carries(target, 19) && IsPersonAllied(60, unit)))) {
        Say({{13277, 44}, {13278, 60}, {13279, 106}, {13280, 19}});
        SetSideUnitsState(91, 60, kConfused, 30);
        Say({{13281, 60}, {13282, 19}, {13283, 670}});
        SetFlag(2);
    }
    return false;
}

// Flag 16 makes IsVictory true and selects the peace ending. The callers test that the bit is
// clear first, so the talks are held once.
void CEvtTrial09::Peace()
{
    Say({{13288, 60}, {13289, 2}, {13290, 60}, {13291, 2}, {13292, 60}, {13293, 2}, {13294, 670}, {13295, 2},
        {13296, 60}, {13297, 64}, {13298, 91}, {13299, 64}});
    MakePeace(36, 60);
    SetFlag(16);
}

// --- stage 9 -------------------------------------------------------------------------------

namespace {

// The battle scene of person 22's sacrifice at facility 119.
constexpr int kSacrificeBattle = 9;

} // namespace

CEvtTrial10::CEvtTrial10(CTask* parent)
    : CTrialStory(parent, kRows[1])
{
}

bool CEvtTrial10::IsVictory()
{
    return Holds(21) && Holds(119) && Holds(23);
}

int CEvtTrial10::OnVictory()
{
    // Flag 8 records the sacrifice of person 22; without it the ending uses the same narration but
    // other lines.
    if (Flag(8))
        return EndingScene(14171, {{13328, 64}, {13329, 91}, {13330, 64}, {13331, 91}}, 13332, 12);
    return EndingScene(14171, {{13333, 64}, {13334, 91}, {13335, 64}, {13336, 91}}, 13337, 13);
}

int CEvtTrial10::RunTurn()
{
    if (!Flag(1)) {
        CenterOn(119);
        Say({{13310, 64}, {13311, 22}, {13312, 91}, {13313, 22}});
        OpeningBox();
    }
    Prompt();
    // From 11 May 209 both armies are tried every turn, with no flag to stop them. On that very
    // day the camera scrolls to an army that sets out, and on later days it just centres there.
    if (IsDeadlineDateReached(209, 5, 11)) {
        const bool firstDay = IsToday(209, 5, 11);
        if (Offensive(60, {42, 167}, 85, 1, 23, 25000, 4, 21))
            firstDay ? ScrollTo(85) : CenterOn(85);
        if (Offensive(60, {14, 166}, 122, 1, 23, 30000, 4, 21))
            firstDay ? ScrollTo(122) : CenterOn(122);
    }
    return 0;
}

// The first attack by the leader's side on facility 119, while others still hold it, decides which
// of two scenes plays. Flags 4 and 8 shut out both from then on, so sending person 22 later has no
// effect if someone else attacked first.
bool CEvtTrial10::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    if (Flag(4) || Flag(8) || !IsFacility(facility, 119) || IsPersonAllied(kLeader, facility)
        || !IsPersonAllied(kLeader, unit))
        return false;
    if (Carries(unit, 22)) {
        // Sets the garrison outright, whatever it was: 5000 when person 22 attacks, 20000 below
        // when he does not. The first case makes the facility weak for those who follow him, the
        // second makes the attack now under way a hard one.
        facility->SetTroops(5000, INT_MAX);
        Say({{13320, 22}, {13321, 670}, {13322, 78}});
        // The battle scene is queued while the attacking unit still exists, so this has to come
        // before DestroyUnit.
        QueueTrialBattleScene(facility, unit, kSacrificeBattle);
        DestroyUnit(unit);
        KillPerson(22, true, true, true);
        Say({{13326, 91}});
        ConfuseSideUnits(60, kLeader, -1);
        Say({{13327, 64}});
        SetFlag(8);
        return true;
    }
    facility->SetTroops(20000, INT_MAX);
    Say({{14199, 670}, {14200, 14}, {14201, 64}});
    SetFlag(4);
    return false;
}

// --- stage 10 ------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel11[] = {{-1, 0, 0, 13353}, {-1, 1, 1, 13354}};

} // namespace

CEvtTrial11::CEvtTrial11(CTask* parent)
    : CTrialStory(parent, kRows[2])
    , m_champion(Person(538))
    , m_rival(Person(1))
{
    // The lines are set once here, ahead of any clash that could start the duel.
    SetDuelLines(kDuel11);
}

bool CEvtTrial11::IsVictory()
{
    return Holds(30) && Holds(26);
}

int CEvtTrial11::OnVictory()
{
    if (Flag(4))
        return EndingScene(14172, {{13374, 91}, {13375, 64}, {13376, 91}, {13377, 64}}, 13378, 14);
    return EndingScene(14172, {{13379, 64}, {13380, 30}, {13381, 64}, {13382, 30}}, 13383, 15);
}

int CEvtTrial11::RunTurn()
{
    if (!Flag(1)) {
        Say({{13339, 64}, {13340, 538}, {13341, 91}, {13342, 538}});
        OpeningBox();
    }
    Prompt();
    // Sally comes last in the condition because it sends the unit out. If it fails, flag 8 stays
    // clear and the sally is tried again next turn.
    if (!Flag(8) && IsDeadlineDateReached(209, 4, 11) && Sally({1, 45, 298, 159, 162}, 146, 25000, 4, 22)) {
        ScrollTo(146);
        Say({{14150, 670}, {14151, 1}, {14152, 538}});
        SetFlag(8);
    }
    if (!Flag(16) && IsDeadlineDateReached(209, 5, 11) && GetPersonUnit(1)) {
        Say({{14153, 538}});
        SetFlag(16);
    }
    // Two triggers for one sally: the date 1 May 209, or person 36's side holding facility 142
    // with a unit of the leader's side at distance 5 or less from it. The second can bring it on
    // before May, at distance 4 for instance, but not at 6.
    if (!Flag(2)
        && (IsDeadlineDateReached(209, 5, 1)
            || (AlliedWith(36, 142) && GetNearestSideUnitDistance(kLeader, 142) <= 5))
        && Sally({120, 31, 109, 18, 334}, 149, 5000, 5, 23)) {
        ScrollTo(149);
        Say({{13349, 670}, {13350, 64}, {13351, 120}, {13352, 36}});
        SideMorale(36, kLeader, 20);
        SetFlag(2);
    }
    return 0;
}

bool CEvtTrial11::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (Flag(4) || !UnitsMayClash(unit, target, m_champion, m_rival))
        return false;
    TrialDuel(0, 538, 1, 2, 0);
    Say({{13365, 1}, {13366, 538}, {13367, 1}, {13368, 36}, {13369, 1}, {13370, 36}, {13371, 538}, {13372, 36},
        {13373, 538}});
    DestroyUnit(unit);
    SetFlag(4);
    return true;
}

// Checks the named persons at the source, then sends them as one unit against 26. The unit asks
// for 20000 men whatever check says: the callers pass 25000 for 146 and 5000 for 149, so check
// only decides whether the sally may start.
bool CEvtTrial11::Sally(std::initializer_list<int> persons, int source, int check, int formation, int second)
{
    CPersonList list;
    ListPersons(list, persons);
    return FacilityCheckById(36, &list, source, check, kAnyType)
        && DeployAttackUnitById(list, source, 26, 20000, 1, 0, formation, second, true, false, true, true);
}

// --- stage 11 ------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel12[] = {{-1, 0, 0, 13405}, {-1, 1, 1, 13406}};

} // namespace

CEvtTrial12::CEvtTrial12(CTask* parent)
    : CTrialStory(parent, kRows[3])
    , m_champion(Person(538))
    , m_rival(Person(61))
{
    SetDuelLines(kDuel12);
}

bool CEvtTrial12::IsVictory()
{
    // Facility 29 may belong to the player or to person 36's side, but 26 has to be the player's
    // own.
    return (Holds(29) || AlliedWith(36, 29)) && Holds(26);
}

int CEvtTrial12::OnVictory()
{
    if (Flag(16))
        return EndingScene(14173, {{13423, 64}, {13424, 123}, {13425, 64}}, 13426, 16);
    return EndingScene(14173, {{13427, 64}, {13428, 30}}, 13429, 17);
}

int CEvtTrial12::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        ScrollTo(37);
        Say({{13385, 538}, {13386, 9}, {13387, 538}, {13388, 9}, {13389, 538}, {13390, 9}});
        OpeningBox();
    }
    Prompt();
    if (!Flag(2)) {
        Say({{13397, 17}, {13398, 64}, {13399, 17}, {13400, 64}});
        SetFlag(2);
    }
    // The pair from 138 hunts person 538's unit itself, not a facility. That unit must exist and
    // be on a field order, so while he stays inside a facility the ambush waits and is tested
    // again each turn.
    if (!Flag(4) && IsDeadlineDateReached(214, 5, 21)) {
        CPersonList pair;
        ListPersons(pair, {61, 111});
        CUnitData* champion = GetPersonUnit(538);
        if (FacilityCheckById(61, &pair, 138, 5000, kAnyType) && champion && champion->IsOnFieldOrder()
            && DeployAttackUnitAny(pair, 138, champion, 25000, 1, 0, 0, 20, true, true, true, true)) {
            ScrollTo(138);
            Say({{14154, 61}});
            SetFlag(4);
        }
    }
    if (!Flag(8) && IsDeadlineDateReached(214, 6, 21) && MarchFrom131()) {
        ScrollTo(131);
        Say({{13401, 17}, {13402, 64}, {13403, 17}, {13404, 64}});
        SideMorale(60, kLeader, 20);
        SetFlag(8);
    }
    return 0;
}

bool CEvtTrial12::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    // Looked up before the duel because this unit is destroyed afterwards. Using champion instead
    // of unit makes the result the same whichever side attacked. The duel's outcome is not
    // consulted: person 538 dies in any case, and flag 16 leads to the matching ending.
    CUnitData* champion = GetPersonUnit(538);
    if (Flag(16) || !champion || !UnitsMayClash(unit, target, m_champion, m_rival))
        return false;
    TrialDuel(0, 538, 61, 0, 0);
    Say({{13417, 538}, {13418, 61}, {13419, 64}, {13420, 670}, {13421, 538}});
    DestroyUnit(champion);
    KillPerson(538, true, true, true);
    Say({{13422, 64}});
    ChangePersonSideMorale(kLeader, 100);
    SetFlag(16);
    return true;
}

// Sends the men at 131 on 26 in up to two units. Nothing moves unless the split returns 3 and the
// first group has person 682 in it.
bool CEvtTrial12::MarchFrom131()
{
    CPersonList all, first, second;
    CountFacilityPersons(all, 682, 683, 131);
    if (SplitPersonsByNumber(all, first, second, 682, 683) != 3 || !first.Contains(Person(682)))
        return false;
    if (!FacilityCheckById(682, &first, 131, 5000, kAnyType)
        || !DeployAttackUnitById(first, 131, 26, 20000, 1, 0, 18, 26, false, false, false, false))
        return false;
    // The second unit is optional: it goes only with exactly two persons, and its failure is
    // ignored. The march counts as begun once the first unit is out, so RunTurn sets flag 8 and
    // does not send it again.
    if (second.GetCount() == 2)
        DeployAttackUnitById(second, 131, 26, 10000, 1, 0, 18, 26, false, false, false, false);
    return true;
}

// --- stage 12 ------------------------------------------------------------------------------

CEvtTrial13::CEvtTrial13(CTask* parent)
    : CTrialStory(parent, kRows[4])
{
}

bool CEvtTrial13::IsVictory()
{
    return Holds(22) && Holds(31);
}

int CEvtTrial13::OnVictory()
{
    // Flag 32 means that the relief of AdvanceOn31 set out, and person 2 then lives through the
    // ending. Otherwise picture and narration are shown here first, so that his death scene can
    // come before the last lines; EndingScene therefore gets 0 where the narration would be.
    if (Flag(32))
        return EndingScene(14174, {{13462, 64}, {13463, 30}, {13464, 64}}, 13465, 18);
    ShowEndingPicture(23);
    PictureNarration(14174, 28);
    Say({{14139, 670}, {14140, 117}, {14141, 2}, {14142, 64}, {14143, 2}, {14144, 64}, {14145, 2}});
    KillPerson(2, true, true, true);
    return EndingScene(
        0, {{13466, 64}, {13467, 117}, {13468, 670}, {13469, 117}, {13470, 64}}, 13471, 19, false);
}

int CEvtTrial13::RunTurn()
{
    if (!Flag(1)) {
        CenterOn(22);
        ClearForceMarks();
        Say({{13431, 30}, {13432, 117}, {13433, 30}, {13434, 117}});
        OpeningBox();
    }
    Prompt();
    // Both persons must be at facility 31 on the same turn, as the scene kills them together. If
    // either is elsewhere, the scene stays open for a later turn.
    if (!Flag(2) && IsPersonAtFacility(163, 31) && IsPersonAtFacility(429, 31)
        && IsDeadlineDateReached(219, 7, 11)) {
        ScrollTo(31);
        Say({{13441, 429}, {13442, 163}});
        KillPerson(163, true, false, false);
        KillPerson(429, true, false, false);
        Say({{13443, 18}, {13444, 2}});
        if (CChiikiBuildingData* city = Facility(31))
            city->RefreshMapPictures();
        SetFlag(2);
    }
    if (!Flag(4)) {
        Say({{13445, 2}, {13446, 121}, {13447, 2}, {13448, 670}, {13449, 117}});
        SetFlag(4);
    }
    // The 40000 men required cover the two units of 20000 and 10000 that MarchFrom131 sends, with
    // 10000 to spare.
    if (IsDeadlineDateReached(219, 7, 21) && AlliedWith(682, 131) && GetFacilityTroops(131) >= 40000
        && IsPersonAtFacility(682, 131) && Flag(4) && !Flag(8) && MarchFrom131()) {
        ScrollTo(131);
        Say({{13450, 117}, {13451, 64}, {13452, 117}});
        SideMorale(36, kLeader, 20);
        SetFlag(8);
    }
    // Flag 16 says that person 121 has reached 37 or that 37 has been taken; flag 32 says that the
    // advance is out. Between the two, AdvanceOn31 is tried every turn.
    if (!Flag(32) && Flag(16))
        AdvanceOn31();
    return 0;
}

void CEvtTrial13::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    CTrialStory::OnUnitEntersFacility(unit, facility);
    if (!Flag(16) && IsFacility(facility, 37) && IsPersonAllied(36, facility) && IsPersonAllied(36, unit)
        && Carries(unit, 121))
        Reinforced();
}

// Facility 37 passing to person 36's force counts as the reinforcement by itself, whether or not
// person 121 took part. Flag 16 keeps this path and the arrival in OnUnitEntersFacility from both
// playing the scene.
void CEvtTrial13::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (!Flag(16) && IsFacility(facility, 37) && IsPersonInForce(36, newOwner))
        Reinforced();
}

int CEvtTrial13::OnUnitDestroyed(CUnitData* unit, CMapObjectData*)
{
    if (!Flag(4) || Flag(16) || Flag(32) || !Carries(unit, 121))
        return 0;
    Say({{14187, 117}, {14188, 121}, {14189, 670}, {14190, 18}, {14191, 2}});
    if (CChiikiBuildingData* city = Facility(31)) {
        // The city loses three tenths of its garrison, rounded down: 50000 men lose 15000 and keep
        // 35000. Multiplying before dividing matters, since 3 / 10 alone would be zero in
        // integers.
        city->SubTroops(city->GetTroops() * 3 / 10);
        city->RefreshMapPictures();
    }
    return 0;
}

void CEvtTrial13::Reinforced()
{
    Say({{13453, 121}, {13454, 670}, {13455, 2}, {13456, 117}});
    SetFlag(16);
}

bool CEvtTrial13::MarchFrom131()
{
    if (AlliedWith(682, 22))
        return false;
    CPersonList group;
    if (!CountFacilityPersons(group, 682, 683, 131) || !FacilityCheckById(682, &group, 131, 1000, kAnyType))
        return false;
    if (GetFacilityTroops(131) < 20000)
        return DeployAttackUnitById(group, 131, 22, 20000, 1, 0, 18, 26, false, false, false, false) != nullptr;
    CPersonList first, second;
    if (SplitPersonsByNumber(group, first, second, 682, 683) != 5)
        return false;
    return DeployAttackUnitById(first, 131, 22, 20000, 1, 0, 18, 26, false, false, false, false)
        && DeployAttackUnitById(second, 131, 22, 10000, 1, 0, 18, 26, false, false, false, false);
}

// Relieves facility 31 from 37 with two units. The check asks for 105000 men, the sum of the 55000
// and 50000 they take, and for all eight persons together. Nothing happens unless 31 belongs to
// person 36's side.
void CEvtTrial13::AdvanceOn31()
{
    CPersonList first, second, both;
    ListPersons(first, {36, 45, 23, 4, 9});
    ListPersons(second, {1, 113, 15});
    ListPersons(both, {36, 45, 23, 4, 9, 1, 113, 15});
    CChiikiBuildingData* city = Facility(31);
    if (!FacilityCheckById(36, &both, 37, 105000, kAnyType) || !city || !IsPersonAllied(36, city))
        return;
    // The goal is a city of the marching side, so both units are given an order for it and do not
    // go through the attack helper. The city was tested for null above, before the order is built
    // from it.
    const CShingunOrderRecord order(city);
    // The units are sent independently, and either one is enough to set flag 32. If both fail, the
    // method leaves without a scene and RunTurn tries again next turn.
    if (DeployTrialUnitEx(order, first, 37, 31, 55000, 1, 0, 6, 20, false, false, false, false))
        SetFlag(32);
    if (DeployTrialUnitEx(order, second, 37, 31, 50000, 1, 0, 6, 20, false, false, false, false))
        SetFlag(32);
    if (!Flag(32))
        return;
    ScrollTo(37);
    Say({{13457, 670}, {13458, 36}, {13459, 2}, {13460, 117}});
    SideMorale(36, kLeader, 20);
}

// --- stage 13 ------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel14[] = {{-1, 0, 0, 13485}, {-1, 1, 1, 13486}, {-1, 2, 1, 13490}, {-1, 2, 0, 13491}};

} // namespace

CEvtTrial14::CEvtTrial14(CTask* parent)
    : CTrialStory(parent, kRows[5])
    , m_leader(Person(64))
    , m_rival(Person(61))
{
    SetDuelLines(kDuel14);
}

bool CEvtTrial14::IsVictory()
{
    return (Holds(13) || AlliedWith(36, 13)) && Holds(31);
}

int CEvtTrial14::OnVictory()
{
    return FinaleEnding({{13497, 64}, {13498, 117}, {13499, 64}}, 13500);
}

int CEvtTrial14::RunTurn()
{
    // Kept in a variable because the camera choice further down needs it after the opening scene
    // has played.
    const bool opening = !Flag(1);
    if (opening) {
        Say({{13473, 64}, {13474, 36}, {13475, 117}, {13476, 64}});
        TrialMessageBox(GetRow().goal, kTrialStyle);
        FinaleRally(13477);
    }
    Prompt();
    CPersonList host;
    ListPersons(host, {36, 45, 4, 23, 9});
    // The number 36 is used here both for a person, whose force marches, and for the facility the
    // host leaves from. No flag limits the march, so it is repeated whenever the check allows.
    if (FacilityCheckById(36, &host, 36, 1, kAnyType)) {
        if (!opening)
            CenterOn(36);
        if (DeployAttackUnitById(host, 36, 13, 40000, 1, 0, 5, 22, false, false, false, false))
            opening ? ScrollTo(36) : CenterOn(36);
    }
    SetFlag(1);
    return 0;
}

bool CEvtTrial14::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    // The rival's unit is fetched by person, so it is the one destroyed whether he attacked or was
    // attacked. He dies whatever the duel brings, since its outcome is not consulted.
    CUnitData* rivalUnit = GetPersonUnit(61);
    if (Flag(2) || !rivalUnit || !UnitsMayClash(unit, target, m_leader, m_rival))
        return false;
    TrialDuel(0, 64, 61, 0, 2);
    DestroyUnit(rivalUnit);
    KillPerson(61, true, true, true);
    ChangePersonSideMorale(kLeader, 100);
    SetFlag(2);
    return true;
}

// --- stage 14 ------------------------------------------------------------------------------

CEvtTrial15::CEvtTrial15(CTask* parent)
    : CTrialStory(parent, kRows[6])
    , m_rival(Person(60))
    , m_leader(Person(64))
{
}

bool CEvtTrial15::IsVictory()
{
    return Holds(34) && Holds(26) && Holds(28);
}

int CEvtTrial15::OnVictory()
{
    return FinaleEnding({{13537, 64}, {13538, 117}, {13539, 64}}, 13540);
}

int CEvtTrial15::RunTurn()
{
    // Read before SetFlag(1) below, or the first turn's marches would be treated as later ones and
    // centre the camera instead of scrolling.
    const bool opening = !Flag(1);
    if (opening) {
        Say({{13502, 64}, {13503, 117}, {13504, 64}, {13505, 117}});
        TrialMessageBox(GetRow().goal, kTrialStyle);
        FinaleRally(13506);
        SetFlag(1);
    }
    Prompt();
    if (!Flag(16) && !Flag(2) && IsDeadlineDateReached(221, 5, 11) && AlliedWith(36, 34)) {
        Say({{14160, 117}, {14161, 45}, {14162, 117}});
        SetFlag(16);
    }
    // The second falling scene opens one turn after the first.
    if (Flag(4) && !Flag(64))
        SetFlag(64);
    const struct {
        std::initializer_list<int> persons;
        int troops;
    } hosts[] = {{{60, 42, 12, 97, 21}, 55000}, {{25, 14, 37, 166, 167}, 50000}, {{7, 24, 77, 206, 106}, 50000},
        {{98, 49, 47, 380, 168}, 45000}};
    for (const auto& host : hosts)
        if (Offensive(60, host.persons, 129, 3000, 26, host.troops, 2, 20))
            opening ? ScrollTo(129) : CenterOn(129);
    return 0;
}

// Plays two scenes in a fixed order, one fall at a time. The first needs 134 to go to person 60's
// force while 122 is not the leader's; if 122 is his, no bit is set and a later fall of 134 can
// still play it. The early return keeps the same fall from reaching the second scene.
void CEvtTrial15::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (!Flag(4)) {
        CChiikiBuildingData* fort = Facility(122);
        if (IsFacility(facility, 134) && IsGameObjectValid(newOwner) && newOwner->IsForceOf(m_rival) && fort
            && !fort->IsSameForceAs(m_leader)) {
            Say({{13517, 60}, {13518, 567}, {13519, 60}, {13520, 568}, {13521, 60}, {13522, 670}, {13523, 567},
                {13524, 568}, {13525, 670}, {13526, 60}, {13527, 64}, {13528, 117}, {13529, 64}});
            SetFlag(4);
        }
        return;
    }
    // Flag 64 is set by RunTurn after flag 4, so taking 122 before that turn comes does not play
    // the scene.
    if (!Flag(8) && Flag(64) && IsGameObjectValid(newOwner) && newOwner->IsForceOf(m_leader)
        && IsFacility(facility, 122)) {
        Say({{13530, 117}, {13531, 567}, {13532, 568}, {13533, 117}, {13534, 567}, {13535, 117}, {13536, 64}});
        ChangePersonSideMorale(kLeader, 100);
        SetFlag(8);
    }
}

void CEvtTrial15::OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner)
{
    // The trap needs a unit of person 60's side in the field when 34 is lost by passing to a force
    // other than person 36's. Without one, flag 2 stays clear and another fall of 34 can spring
    // it.
    if (Flag(2) || !IsFacility(facility, 34) || IsPersonInForce(36, newOwner) || !RivalInTheField())
        return;
    Say({{13514, 117}});
    ConfuseSideUnits(117, 60, 30);
    Say({{13515, 60}, {13516, 670}});
    SetFlag(2);
}

bool CEvtTrial15::RivalInTheField()
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // Slots may hold no valid unit, so validity is tested before the unit's order and state
        // are read.
        if (IsGameObjectValid(unit) && unit->IsOnFieldOrder() && unit->GetState() == 1
            && IsPersonAllied(60, unit))
            return true;
    }
    return false;
}

// --- stage 15 ------------------------------------------------------------------------------

CEvtTrial16::CEvtTrial16(CTask* parent)
    : CTrialStory(parent, kRows[7])
{
}

bool CEvtTrial16::IsVictory()
{
    // Facility 30 must be the player's, but 145, 37 and 39 need only be out of the hands of person
    // 36's side; losing them to a third force counts as well.
    return Holds(30) && !AlliedWith(36, 145) && !AlliedWith(36, 37) && !AlliedWith(36, 39);
}

int CEvtTrial16::OnVictory()
{
    return FinaleEnding({{13577, 64}, {13578, 117}, {13579, 64}, {13580, 117}}, 13581);
}

int CEvtTrial16::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        CenterOn(30);
        Say({{13542, 64}, {13543, 117}, {13544, 64}, {13545, 117}, {13546, 64}});
        TrialMessageBox(GetRow().goal, kTrialStyle);
        FinaleRally(13547);
        SetFlag(1);
    }
    Prompt();
    if (!Flag(4) && IsDeadlineDateReached(222, 3, 11) && AlliedWith(36, 39)) {
        CPersonList pair;
        ListPersons(pair, {36, 109});
        if (FacilityCheckById(36, &pair, 37, 3000, kAnyType) && ReliefMarch(pair, 37, 39)) {
            ScrollTo(37);
            Say({{13561, 45}, {13562, 36}, {13563, 45}, {13564, 670}, {13565, 117}});
            SetFlag(4);
        }
    }
    // Person 36 entering 39 sets flag 16 and can bring this march on before 21 May 222.
    // CountFacilityPersons must come first in the inner condition, as it fills the list that the
    // check and the deployment use.
    if (!Flag(32) && (Flag(16) || IsDeadlineDateReached(222, 5, 21))) {
        CPersonList men;
        if (CountFacilityPersons(men, 684, 685, 173) && FacilityCheckById(684, &men, 173, 3000, kAnyType)
            && DeployAttackUnitById(men, 173, 39, 20000, 1, 0, 19, 26, false, false, false, false)) {
            ScrollTo(173);
            Say({{13572, 36}, {13573, 684}, {13574, 45}, {13575, 64}, {13576, 117}});
            SideMorale(kLeader, 36, 20);
            SetFlag(32);
        }
    }
    return 0;
}

void CEvtTrial16::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    if (Flag(16) || !IsFacility(facility, 39) || !IsPersonAllied(36, unit) || !Carries(unit, 36))
        return;
    Say({{13568, 36}, {13569, 64}, {13570, 117}, {13571, 64}});
    SetFlag(16);
}

// Person 23 meets his end either here, when 145 falls with him inside, or when his unit is
// destroyed. Flag 2 is shared by both paths, so FallOf23 plays once.
void CEvtTrial16::OnFacilityFalling(CChiikiBuildingData* facility, CForceData*)
{
    if (Flag(2) || !IsFacility(facility, 145) || !IsPersonAtFacility(23, 145))
        return;
    FallOf23();
    SetFlag(2);
}

// Returns 1 to mark the destruction as person 23's. That value comes back in ShowMemberFateReport,
// which then hides the fate reports, and in OnUnitDestroyedAfter, which plays the scene. With 0
// the reports appear and no scene follows. Setting the flag already here keeps a fall of 145 from
// playing it in between.
int CEvtTrial16::OnUnitDestroyed(CUnitData* unit, CMapObjectData*)
{
    if (Flag(2) || !Carries(unit, 23))
        return 0;
    SetFlag(2);
    return 1;
}

int CEvtTrial16::OnUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*)
{
    if (value == 1)
        FallOf23();
    return value;
}

bool CEvtTrial16::ShowMemberFateReport(int value, int, CUnitData*, CPersonData*)
{
    return value != 1;
}

// Moves persons between two occupied facilities of the same force, and refuses if either is
// missing, vacant or the two differ in owner. A failed deployment returns before garrisons or map
// pictures are touched.
bool CEvtTrial16::ReliefMarch(const CPersonList& persons, int sourceId, int targetId)
{
    CChiikiBuildingData* source = Facility(sourceId);
    CChiikiBuildingData* target = Facility(targetId);
    if (!source || !target || source->IsVacant() || target->IsVacant() || !source->IsSameForceAs(target))
        return false;
    const CShingunOrderRecord order(target);
    CUnitData* unit
        = DeployTrialUnit(persons, sourceId, targetId, order, 20000, 1, 0, 6, 20, false, false, false, false);
    if (!unit)
        return false;
    // The marchers have left the source, and its leader may have been among them, so leaders are
    // chosen again before the pictures are redrawn.
    source->GetGarrison().ChooseLeader(true);
    target->GetGarrison().ChooseLeader(true);
    unit->RefreshMapPictures();
    source->RefreshMapPictures();
    target->RefreshMapPictures();
    return true;
}

void CEvtTrial16::FallOf23()
{
    Say({{13555, 23}, {13556, 36}, {13557, 23}, {13558, 36}, {13559, 23}});
    KillPerson(23, true, true, true);
    Say({{13560, 36}});
    ChangePersonSideMorale(36, -20);
    // Without person 117 the scene still kills person 23 and lowers morale, but no unit is
    // confused. Of persons 427 and 136, one who has no unit is skipped.
    if (!Person(117))
        return;
    CUnitData* actor = GetPersonUnit(117);
    for (int number : {427, 136})
        if (CUnitData* unit = GetPersonUnit(number))
            unit->ChangeState(actor, kConfused, 20);
}

namespace TrialStories {

// Returns null for a stage outside 8 to 15, which the caller has to expect. The makers stand in
// stage order: stage 8 takes entry 0 and stage 15 entry 7.
CEvtTrialBase* CreateSecondGroupStory(int stage, CTask* parent)
{
    using Maker = CEvtTrialBase* (*)(CTask*);
    static const Maker kMakers[8] = {&MakeStory<CEvtTrial09>, &MakeStory<CEvtTrial10>, &MakeStory<CEvtTrial11>,
        &MakeStory<CEvtTrial12>, &MakeStory<CEvtTrial13>, &MakeStory<CEvtTrial14>, &MakeStory<CEvtTrial15>, &MakeStory<CEvtTrial16>};
    return stage >= 8 && stage < 16 ? kMakers[stage - 8](parent) : nullptr;
}

} // namespace TrialStories
