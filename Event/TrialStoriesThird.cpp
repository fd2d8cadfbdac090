/*
 * Scripts the eight stories for stages 16 to 23, from opening dialogue to ending. RunTurn plays
 * the opening, then launches marches as dates, holdings and earlier scenes allow, while the hooks
 * for battles, entered facilities and changes of owner add scenes between turns. Turns and hooks
 * talk through bits of the story flag word: one sets a bit, another skips or unlocks a scene by
 * it, and several OnVictory methods choose their ending from it. Flag 1 guards the opening; the
 * other bits are numbered anew in each story, below the stage-over bit of its row, so a new scene
 * needs a bit its story leaves free.
 */
#include "Event/TrialStoriesThird.h"

#include "Event/EventScript.h"
#include "Event/TrialDuel.h"
#include "Event/TrialScript.h"
#include "Event/TrialStories.h"
#include "game/display/DisplayRequests.h"
#include "ui/dialog/DialogSound.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

using namespace TrialStories;

namespace {

using EventScript::Person;

constexpr int kGuide = 500;
constexpr int kSpeaker = 45;
// Must equal the garrison state that confusion leaves behind: stage 19 compares against it to see
// whether a garrison is still confused, and stage 22 hands it to ConfuseFacilityUnits.
constexpr int kConfused = 6;
constexpr int kNormalState = 1;
constexpr int kFar = kNoTrialDistance;

// Name, stage, deadline, stage-over bit, leader, guide, goal; the hidden scene's
// place, needed and own found bits, first message, item and flag.
const Row kRows[8] = {
    {"EvtTrial17", 16, {222, 10, 1}, 0x20, 36, kGuide, 14123, 146, -1, 6, 13587, 93, 0},
    {"EvtTrial18", 17, {224, 4, 1}, 0x10, 72, kGuide, 14124, 178, 6, 7, 13642, 88, 0},
    {"EvtTrial19", 18, {222, 11, 1}, 0x10, 36, kGuide, 14125, 111, 6, 7, 13679, 88, 0},
    {"EvtTrial20", 19, {224, 9, 1}, 0x40, 72, kGuide, 14126, 176, 7, 8, 13711, 89, 0},
    {"EvtTrial21", 20, {225, 10, 1}, 0x08, 36, kGuide, 14127, 152, 7, 8, 13788, 89, 0},
    {"EvtTrial22", 21, {227, 7, 1}, 0x10, 72, kGuide, 14128, kNoPlace, -1, 6, 0, 0, 0},
    {"EvtTrial23", 22, {226, 10, 1}, 0x20, 72, kGuide, 14129, kNoPlace, -1, 6, 0, 0, 0},
    {"EvtTrial24", 23, {227, 4, 1}, 0x08, 36, kGuide, 14130, kNoPlace, -1, 6, 0, 0, 0},
};

// A march without the check of its source.
CUnitData* March(std::initializer_list<int> persons, int source, int target, int troops, int formation, int second)
{
    CPersonList list;
    // A null result means that no unit formed; Ambush relies on this to choose its lines and to
    // decide whether its flag is set.
    ListPersons(list, persons);
    return DeployAttackUnitById(list, source, target, troops, 1, 0, formation, second, false, false, false, false);
}

// The persons numbered a or b at the source march on the target when there
// are any and the source passes the check for the owner a.
CUnitData* NumberedMarch(int a, int b, int source, int check, int target, int troops, int formation, int second)
{
    CPersonList men;
    // Called both for its count and for the list it fills. When nobody is found the result is
    // null, so in stages 20 and 23 the caller's flag stays clear and a later turn tries again.
    if (!CountFacilityPersons(men, a, b, source))
        return nullptr;
    // Person a doubles as the owner for the source check, so the order of the pair matters:
    // callers pass 680 before 681 and 684 before 685.
    return OffensiveOf(a, men, source, check, target, troops, formation, second);
}

} // namespace

// The row fixes whose force is led: 36 in stages 16, 18, 20 and 23, 72 in the other four. The
// hidden speaker is 36 for stage 16 and 45 for the rest.
TrialStories::CThirdGroupStory::CThirdGroupStory(CTask* parent, const Row& row, int hiddenSpeaker)
    : CTrialStory(parent, row)
{
    SetHiddenSpeaker(hiddenSpeaker);
}

// Flag 1 is tested here but not set in this body. The prompt stands outside the guard, so it runs
// on every call, and every RunTurn of the group starts with this method or with FinaleOpening.
void TrialStories::CThirdGroupStory::Opening(int place, bool clearMarks, Lines lines)
{
    if (!Flag(1)) {
        if (clearMarks)
            ClearForceMarks();
        CenterOn(place);
        Say(lines);
        OpeningBox();
    }
    Prompt();
}

// Call it after the march has formed: it deploys nothing itself, and setting the flag closes the
// scene for good. Callers therefore put the deploying call last in the condition that leads here.
void TrialStories::CThirdGroupStory::MarchScene(int source, Lines lines, int raised, int lowered, WORD flag)
{
    ScrollTo(source);
    Say(lines);
    SideMorale(raised, lowered, 20);
    SetFlag(flag);
}

void TrialStories::CThirdGroupStory::FinaleOpening(int place, bool clearMarks, Lines lines, DWORD rally)
{
    if (!Flag(1)) {
        if (clearMarks)
            ClearForceMarks();
        CenterOn(place);
        Say(lines);
        OpeningBox();
        // The rally sits inside the guard so that it happens with the opening and is not repeated
        // on later turns.
        FinaleRally(rally);
    }
    Prompt();
}

// --- stage 16 ------------------------------------------------------------------------------

namespace {

const DuelLineRow kDuel17[] = {{-1, 0, 0, 13611}, {-1, 1, 1, 13612}, {-1, 2, 1, 13616}, {-1, 2, 0, 13617}};

} // namespace

// Looks up the four persons once, so that the battle hook can compare forces and test for the duel
// between 81 and 224 without searching on each engagement.
CEvtTrial17::CEvtTrial17(CTask* parent)
    : CThirdGroupStory(parent, kRows[0], 36)
    , m_leader(Person(36))
    , m_rival(Person(64))
    , m_champion(Person(81))
    , m_foe(Person(224))
{
    SetDuelLines(kDuel17);
}

// Reaching the deadline wins even without city 30, so this story is one of holding out; taking
// city 30 while keeping 39 wins earlier.
bool CEvtTrial17::IsVictory()
{
    return IsDeadlineDateReached(222, 10, 1) || (Holds(30) && Holds(39));
}

// City 39 must be held throughout: losing it is a defeat on its own, whatever the date.
bool CEvtTrial17::IsDefeatedOther()
{
    return !Holds(39);
}

// Two independent choices are made here: city 30 decides the narration, and flag 16, set when
// facility 37 fell to 64's side, decides the dialogue and the ending.
int CEvtTrial17::OnVictory()
{
    ShowEndingPicture(23);
    Narrate(Holds(30) ? 14176 : 14175);
    if (!Flag(16))
        return EndingScene(0, {{13634, 36}, {13635, 45}, {13636, 36}}, 13637, 21, false);
    Say({{13625, 36}, {13626, 45}, {13627, 36}, {13628, 45}, {13629, 36}, {13630, 45}, {13631, 36}, {13632, 45}});
    if (CPersonData* leader = Person(36))
        ShowFaceNarration(leader->GetFaceNumber(), DisplayText(7192, {leader}), 4, EventScript::kPictureStyle);
    return EndingScene(0, {}, 13633, 20, false);
}

// Hosts come in stages: Ambush sends two towards facility 37, the same two then press on from 37
// to city 39, and three more join from the fifth month. Apart from the ambush no flag limits them,
// so they are tried again every turn while 39 is held.
int CEvtTrial17::RunTurn()
{
    Opening(30, false, {{13584, 36}, {13585, 81}, {13586, 36}});
    // Tests for the exact day, so an ambush in which no host forms leaves flag 2 clear and still
    // gets no second chance later.
    if (!Flag(2) && IsToday(222, 4, 1))
        Ambush();
    if (!Holds(39))
        return 0;
    bool centred = false;
    for (std::initializer_list<int> persons : {kFirstHost, kSecondHost})
        if (Offensive(64, persons, 37, 3000, 39, 20000, 5, 20) && !centred) {
            CenterOn(37);
            centred = true;
        }
    if (!IsDeadlineDateReached(222, 5, 1))
        return 0;
    const struct {
        std::initializer_list<int> persons;
        int source, troops;
    } hosts[]
        = {{{224}, 173, 35000}, {{214, 124, 341, 479, 229}, 165, 40000}, {{153, 122, 375, 347, 423}, 144, 40000}};
    // The view follows each host that forms, so it ends on the last of them.
    for (const auto& host : hosts)
        if (Offensive(64, host.persons, host.source, 1, 39, host.troops, 5, 20))
            CenterOn(host.source);
    return 0;
}

// Handles two separate events: 81's unit attacking facility 144 while 64's force owns it, and the
// duel of 81 with 224. The first returns false so that the attack goes on, and it returns before
// the duel test, so one engagement cannot set off both.
bool CEvtTrial17::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    auto* attacker = DynamicDowncast<CUnitData>(unit);
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    // The attacker is checked for validity before its force is read, since the downcast gives null
    // when the unit is of another class.
    if (!Flag(4) && IsGameObjectValid(attacker) && attacker->IsSameForceAs(m_leader) && Carries(unit, 81)
        && IsFacility(facility, 144) && facility->IsSameForceAs(m_rival)) {
        Say({{13603, 81}, {13604, 163}, {13605, 81}, {13606, 429}, {13607, 81}, {13608, 163}, {13609, 429}});
        TrialShowDeathNotice(163, 64, 4);
        TrialShowDeathNotice(429, 64, 4);
        Say({{13610, 81}});
        ChangePersonSideMorale(36, 20);
        SetFlag(4);
        return false;
    }
    if (Flag(8) || !UnitsMayClash(unit, target, m_champion, m_foe))
        return false;
    TrialDuel(0, 81, 224, 0, 2);
    SetFlag(8);
    return true;
}

// Runs while the old owner still has the facility, which is why Holds(37) can be asked together
// with the new owner. Moving this to the fallen hook would make the two conditions exclude each
// other.
void CEvtTrial17::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (Flag(16) || !IsFacility(facility, 37) || !Holds(37) || !IsPersonInForce(64, newOwner))
        return;
    Say({{13623, 36}, {13624, 45}});
    SetPersonHealth(36, 7, true);
    // OnVictory reads this flag to play the longer ending.
    SetFlag(16);
}

// Confuses the three units, speaks, confuses them again with a smaller value, then launches both
// hosts. Morale and flag 2 change when at least one host has formed.
void CEvtTrial17::Ambush()
{
    ScrollTo(30);
    Say({{13593, 117}});
    GetDialogSound().PlayEffect(0, 106, FALSE);
    ScrollMapToPersonUnit(427);
    const int confused[] = {23, 427, 136};
    for (int person : confused)
        ConfusePersonUnit(117, person, 40);
    Say({{13594, 23}, {13595, 427}, {13596, 136}});
    for (int person : confused)
        ConfusePersonUnit(117, person, 20);
    Say({{13597, 64}});
    // Both hosts are launched before either is shown, because the closing lines depend on the two
    // results together.
    const bool first = March(kFirstHost, 144, 37, 20000, 4, 20) != nullptr;
    const bool second = March(kSecondHost, 165, 37, 20000, 4, 20) != nullptr;
    if (first) {
        ScrollTo(144);
        Say({{13598, 109}});
    }
    if (second) {
        ScrollTo(165);
        Say({{13599, 121}});
    }
    if (!first && !second)
        return;
    Say({{13600, 36}});
    if (first)
        Say({{13601, 17}, {13602, 125}});
    SideMorale(64, 36, 20);
    SetFlag(2);
}

// --- stage 17 ------------------------------------------------------------------------------

CEvtTrial18::CEvtTrial18(CTask* parent)
    : CThirdGroupStory(parent, kRows[1], kSpeaker)
{
}

// Both places must be held by the player's own side at the same moment; having taken one and lost
// it again does not count.
bool CEvtTrial18::IsVictory()
{
    return Holds(180) && Holds(42);
}

int CEvtTrial18::OnVictory()
{
    return EndingScene(14177, {{13669, 232}, {13670, 45}, {13671, 232}, {13672, 45}}, 13673, 22);
}

// Works as a chain: a beaten 480 sets flag 2, the next turn brings the two defections and flag 4,
// and the same call then goes on to the choice below.
int CEvtTrial18::RunTurn()
{
    Opening(40, false, {{13639, 72}, {13640, 45}, {13641, 72}});
    if (Flag(2) && !Flag(4)) {
        Say({{13654, 332}, {13655, 480}, {13656, 332}, {13657, 480}, {13658, 377}, {13659, 439}});
        PersonDefects(332, 72, 100);
        PersonDefects(480, 72, 100);
        SetFlag(4);
    }
    // Flag 8 closes both outcomes below, so either 29's men hold back or they march, never both.
    if (Flag(8))
        return 0;
    // Early defections, up to 223-12-1, cancel 29's offensive. If they come later, this test fails
    // and the march below is still possible. On the day itself both date tests hold, and being
    // first lets the defections win.
    if (Flag(4) && EventScript::IsTodayOnOrBefore(223, 12, 1)) {
        Say({{13660, 29}, {13661, 147}, {13662, 439}, {13663, 15}, {13664, 45}});
        SideMorale(72, 439, 20);
        // A march that cannot form leaves flag 8 clear, so it is tried again each turn after the
        // date.
        SetFlag(8);
    } else if (IsDeadlineDateReached(223, 12, 1)
        && Offensive(29, {29, 147, 137, 139, 145}, 43, 1, 42, 55000, 11, 26)) {
        MarchScene(43, {{13665, 29}, {13666, 147}, {13667, 15}, {13668, 45}}, 439, 72, 8);
    }
    return 0;
}

// Records the defeat and nothing more: the persons change sides in RunTurn, after the battle is
// over. The victor must be allied with 45, so a defeat by a third side does not count.
int CEvtTrial18::OnUnitDestroyed(CUnitData* unit, CMapObjectData* victor)
{
    if (Flag(2) || !Carries(unit, 480) || !IsPersonAllied(45, victor))
        return 0;
    Say({{14205, 670}, {13648, 45}, {13650, 45}, {13651, 670}, {13649, 480}, {13653, 45}, {14206, 45},
        {13652, 480}});
    SetFlag(2);
    return 0;
}

// --- stage 18 ------------------------------------------------------------------------------

CEvtTrial19::CEvtTrial19(CTask* parent)
    : CThirdGroupStory(parent, kRows[2], kSpeaker)
{
}

bool CEvtTrial19::IsVictory()
{
    return Holds(18) && Holds(38);
}

// Flag 8 means 84 has come over, and the ending then gives 84 the lines that otherwise go to 36
// and 9.
int CEvtTrial19::OnVictory()
{
    if (Flag(8))
        return EndingScene(14178, {{13696, 84}, {13697, 45}, {13698, 84}, {13699, 45}}, 13700, 23);
    return EndingScene(14178, {{13701, 36}, {13702, 45}, {13703, 9}, {13704, 36}}, 13705, 23);
}

// 84 attacks city 38 repeatedly from 108 until won over. The first march waits for 222-5-11 and
// brings a scene; later ones just move the view. Flag 8 ends it all.
int CEvtTrial19::RunTurn()
{
    Opening(38, false, {{13675, 36}, {13676, 45}, {13677, 36}, {13678, 45}});
    if (Flag(8))
        return 0;
    if (Holds(38)) {
        if (Flag(2)) {
            if (Offensive(61, {84}, 108, 10000, 38, 10000, 6, 20))
                CenterOn(108);
        } else if (IsDeadlineDateReached(222, 5, 11) && Offensive(61, {84}, 108, 10000, 38, 10000, 6, 20)) {
            ScrollTo(108);
            Say({{13685, 36}, {13686, 45}, {13687, 9}, {13688, 45}});
            SetFlag(2);
        }
    }
    // 84 must have marched at least once, which flag 2 shows. As that flag may have been set just
    // above, the defection can follow in the same turn.
    if (Holds(113) && Flag(2)) {
        Say({{13689, 45}, {13690, 84}, {13691, 45}, {13692, 36}, {13693, 84}});
        PersonDefects(84, 36, 100);
        Say({{13694, 421}, {13695, 278}});
        SetFlag(8);
    }
    return 0;
}

// --- stage 19 ------------------------------------------------------------------------------

namespace {

// How often 29's unit has been beaten by 45's side, in bits 1-3 of the flag
// word: the stage uses those bits for nothing else.
constexpr WORD kCounterMask = 0x0E;
// Also the largest number the three bits can hold, so raising it needs a wider mask and shift, and
// flag 16 lies directly above.
constexpr int kCounterLast = 7;

// Drops flag 1 from the low end and cuts off flags 16 and above: a word of 0x17 gives 0x0B after
// the shift and 3 after the mask.
int Beaten()
{
    return (GetGameProgress().GetStoryFlags() >> 1) & 7;
}

void SetBeaten(int v)
{
    // The old count has to be cleared first, since setting adds bits. Going from 3 (0x06) to 4
    // (0x08) without it would leave 0x0E, which reads as 7 and would end the war at once.
    GetGameProgress().SetStoryFlag(kCounterMask, FALSE);
    GetGameProgress().SetStoryFlag(static_cast<WORD>((v & 7) << 1), TRUE);
}

} // namespace

CEvtTrial20::CEvtTrial20(CTask* parent)
    : CThirdGroupStory(parent, kRows[3], kSpeaker)
{
}

// Cities 40 and 42 are needed on either path; the seventh defeat of 29 replaces city 49 alone.
bool CEvtTrial20::IsVictory()
{
    return Holds(40) && Holds(42) && (Holds(49) || Beaten() >= kCounterLast);
}

// The count is looked at first, so beating 29 seven times gives its own ending even if city 49 is
// held as well.
int CEvtTrial20::OnVictory()
{
    if (Beaten() >= kCounterLast) {
        Say({{13777, 29}, {13779, 29}, {13778, 684}});
        return EndingScene(14207, {}, 13780, 24);
    }
    return EndingScene(14179, {{13781, 108}, {13782, 45}}, 13783, 25);
}

// From 224-3-21, 29's host marches on city 42 each turn the source passes its check, until the
// count reaches seven. The check asks for 15000 at facility 43.
int CEvtTrial20::RunTurn()
{
    Opening(42, true, {{13707, 108}, {13708, 45}, {13709, 108}, {13710, 45}});
    const int v = Beaten();
    if (!IsDeadlineDateReached(224, 3, 21) || v >= kCounterLast)
        return 0;
    CPersonList host;
    ListPersons(host, {29, 147, 137, 139, 145});
    if (!FacilityCheckById(29, &host, 43, 15000, kAnyType)
        || !DeployAttackUnitById(host, 43, 42, 10000, 1, 10000, 11, 26, false, false, false, false))
        return 0;
    v == 0 ? ScrollTo(43) : CenterOn(43);
    // Four lines belong to each count: with three defeats the scene uses 13729 to 13732. The last
    // count, 6, ends at 13744, right before the defeat scenes. The count moves on defeats, not
    // marches, so a host formed again unbeaten repeats its lines.
    const DWORD first = 13717 + 4 * static_cast<DWORD>(v);
    Say({{first, 29}, {first + 1, 147}, {first + 2, 15}, {first + 3, 45}});
    return 0;
}

int CEvtTrial20::OnUnitDestroyed(CUnitData* unit, CMapObjectData* victor)
{
    const int v = Beaten();
    if (v >= kCounterLast || !Carries(unit, 29) || !IsPersonAllied(45, victor))
        return 0;
    // Three lines per defeat, chosen by the count before it is raised: the first uses 13745 to
    // 13747, the seventh 13763 to 13765.
    const DWORD first = 13745 + 3 * static_cast<DWORD>(v);
    Say({{first, 45}, {first + 1, 29}, {first + 2, 45}});
    // True at the seventh defeat, when the count is still 6. Peace is made then, and the count of
    // 7 stored below stops further marches and scenes.
    if (v == kCounterLast - 1)
        MakePeace(72, 29);
    SetBeaten(v + 1);
    return 0;
}

// A scene in two steps: entering 178 before 179 is held lets 684 confuse the garrison there, and
// entering 179 afterwards frees it. Flag 16 marks the first step, flag 32 the second.
void CEvtTrial20::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    CTrialStory::OnUnitEntersFacility(unit, facility);
    if (!IsPersonAllied(72, unit))
        return;
    if (!Flag(16) && IsFacility(facility, 178) && !Holds(179)) {
        ConfuseUnit(684, &facility->GetGarrison(), 30);
        Say({{13766, 82}, {13767, 45}, {13768, 670}, {13769, 684}});
        SetFlag(16);
        return;
    }
    // The cure needs 178 still held and its garrison still confused. If the confusion has worn
    // off, nothing plays and flag 32 stays clear.
    CChiikiBuildingData* outpost = Facility(178);
    if (!Flag(16) || Flag(32) || !IsFacility(facility, 179) || !outpost || !Holds(178)
        || outpost->GetGarrisonState() != kConfused)
        return;
    Say({{13770, 497}, {13771, 45}, {13772, 497}, {13773, 45}, {13774, 497}});
    CUnitData& garrison = outpost->GetGarrison();
    CMapObjectList targets;
    targets.Add(&garrison);
    QueueTacticEffect(&garrison, targets, 29);
    // State and timer are reset together so that no remaining count of the confusion is left on a
    // garrison in its normal state.
    garrison.SetState(kNormalState);
    garrison.SetStateTimer(0);
    Say({{13775, 45}, {13776, 684}});
    SetFlag(32);
}

// --- stage 20 ------------------------------------------------------------------------------

CEvtTrial21::CEvtTrial21(CTask* parent)
    : CThirdGroupStory(parent, kRows[4], kSpeaker)
{
}

// City 16 must be held directly, while for 38 and 18 it is enough that they stand on 72's side.
bool CEvtTrial21::IsVictory()
{
    return Holds(16) && AlliedWith(72, 38) && AlliedWith(72, 18);
}

int CEvtTrial21::OnVictory()
{
    if (Flag(2))
        return EndingScene(14180, {{13803, 565}, {13804, 36}, {13805, 565}}, 13806, 27);
    return EndingScene(14180, {{13807, 36}, {13808, 45}}, 13809, 26);
}

int CEvtTrial21::RunTurn()
{
    Opening(156, true, {{13785, 36}, {13786, 45}, {13787, 36}});
    // NumberedMarch deploys as it is evaluated, so flag and date have to be tested before it.
    if (!Flag(4) && IsDeadlineDateReached(225, 5, 11) && NumberedMarch(680, 681, 47, 40000, 38, 20000, 17, 26)) {
        MarchScene(47, {{13799, 680}, {13800, 681}, {13801, 81}, {13802, 36}}, 61, 36, 4);
    }
    return 0;
}

// The base handler runs first and for every entry, before the tests that may leave early. Flag 2,
// set here, later gives 565 a part in the ending.
void CEvtTrial21::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    CTrialStory::OnUnitEntersFacility(unit, facility);
    if (Flag(2) || !IsFacility(facility, 105) || !IsPersonAllied(36, unit))
        return;
    Say({{13794, 36}, {13795, 565}, {13796, 36}, {13797, 565}, {13798, 36}});
    ChangePersonSideMorale(36, 100);
    SetFlag(2);
}

// --- stage 21 ------------------------------------------------------------------------------

CEvtTrial22::CEvtTrial22(CTask* parent)
    : CThirdGroupStory(parent, kRows[5], kSpeaker)
{
}

// City 30 may be held by the player or stand on the side of 29 or 684, the two who march on it in
// RunTurn.
bool CEvtTrial22::IsVictory()
{
    return Holds(37) && (Holds(30) || AlliedWith(29, 30) || AlliedWith(684, 30));
}

int CEvtTrial22::OnVictory()
{
    return FinaleEnding({{13836, 72}, {13837, 45}, {13838, 72}, {13839, 45}}, 13840);
}

// Three steps that may all fall in one turn: 29 and 684 march on city 30, their scene plays, and
// 59's men answer from 141. Flag 2 opens the third step and flag 4 closes it.
int CEvtTrial22::RunTurn()
{
    FinaleOpening(40, true, {{13811, 45}, {13812, 108}, {13813, 45}}, 13814);
    if (!IsDeadlineDateReached(226, 11, 11))
        return 0;
    if (!Flag(2)) {
        if (Offensive(29, {29, 147, 137, 139, 145}, 155, 20000, 30, 30000, 11, 20)) {
            ScrollTo(155);
            Say({{13827, 29}});
            SetFlag(2);
        }
        // Tried whether or not 29's host formed, as the flag was tested once before both. After
        // this turn one success is enough to stop further tries by either.
        if (NumberedMarch(684, 685, 174, 20000, 30, 20000, 19, 26)) {
            ScrollTo(174);
            Say({{13828, 684}, {13829, 685}});
            SetFlag(2);
        }
        if (Flag(2))
            Say({{13830, 45}, {13831, 64}, {13832, 117}});
    }
    // The second host follows the first; only the first decides the
    // scene.
    if (Flag(2) && !Flag(4) && Sally({49, 37, 25, 80, 238}, 2)) {
        Sally({98, 168, 548, 380, 205}, 8);
        ScrollTo(141);
        Say({{13833, 49}, {13834, 117}, {13835, 45}});
        SetFlag(4);
    }
    return 0;
}

void CEvtTrial22::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    if (Flag(8) || !IsFacility(facility, 146) || !IsPersonAllied(72, unit))
        return;
    Say({{13822, 45}, {13823, 92}, {13824, 45}, {13825, 92}, {13826, 45}});
    TrialShowItem(1);
    ChangePersonSideMorale(72, 100);
    SetFlag(8);
}

bool CEvtTrial22::Sally(std::initializer_list<int> persons, int formation)
{
    CPersonList list;
    ListPersons(list, persons);
    // The check guards the deployment by short circuit: with fewer than the needed troops at 141
    // no unit is attempted and the result is false.
    return FacilityCheckById(59, &list, 141, 5000, kAnyType)
        && DeployAttackUnitById(list, 141, 37, 35000, 1, 0, formation, 20, false, false, false, true);
}

// --- stage 22 ------------------------------------------------------------------------------

CEvtTrial23::CEvtTrial23(CTask* parent)
    : CThirdGroupStory(parent, kRows[6], kSpeaker)
    , m_rival(Person(64))
    , m_foe(Person(61))
{
}

bool CEvtTrial23::IsVictory()
{
    return Holds(37) && (Holds(29) || AlliedWith(36, 29)) && (Holds(30) || AlliedWith(36, 30));
}

// Flag 4 shows that 36 was called into the war, and decides whether 36 or 84 speaks in the ending.
int CEvtTrial23::OnVictory()
{
    if (Flag(4))
        return FinaleEnding({{13867, 45}, {13868, 36}, {13869, 45}}, 13870);
    return FinaleEnding({{13871, 84}, {13872, 45}, {13873, 84}}, 13874);
}

// Everything starts on 226-1-1: 64's two hosts leave city 30, and 36 answers from 142 the same
// day. If 64's hosts fail their checks, flags 2 and 4 stay clear and the later advances and the
// siege scenes do not come.
int CEvtTrial23::RunTurn()
{
    FinaleOpening(40, false, {{13842, 45}, {13843, 72}, {13844, 45}, {13845, 72}, {13846, 45}}, 13847);
    // Placed before the opening march so that it first acts on the turn after flag 2 is set, not
    // on the same one.
    if (Flag(2)) {
        const bool first = Advance(kHostA, 55000, 15000);
        // Advance is written to the left of the or so that the second host marches even when the
        // first has already formed.
        if (Advance(kHostB, 45000, 15000) || first)
            CenterOn(30);
    }
    if (!IsToday(226, 1, 1))
        return 0;
    if (!Flag(2)) {
        CPersonList a, b;
        ListPersons(a, kHostA);
        ListPersons(b, kHostB);
        // Both hosts must pass before either is deployed, so the war does not open with one of
        // them missing from the check.
        if (FacilityCheckById(64, &a, 30, 55000, kAnyType) && FacilityCheckById(64, &b, 30, 45000, kAnyType)) {
            if (DeployAttackUnitById(a, 30, 37, 55000, 1, 0, 5, 23, false, false, false, false))
                SetFlag(2);
            if (DeployAttackUnitById(b, 30, 37, 45000, 1, 0, 5, 23, false, false, false, false))
                SetFlag(2);
        }
        if (Flag(2)) {
            ScrollTo(30);
            Say({{13855, 64}, {13856, 117}, {13857, 84}, {13858, 45}});
        }
    }
    if (Flag(2) && !Flag(4)) {
        CPersonList c, d;
        ListPersons(c, {36, 4, 23});
        ListPersons(d, {2, 1});
        if (FacilityCheckById(36, &c, 142, 20000, kAnyType) && FacilityCheckById(36, &d, 142, 10000, kAnyType)) {
            ScrollTo(142);
            Say({{13860, 15}, {13861, 9}, {13862, 45}});
            // 2 and 1 march if 36's own unit has formed. Flag 4 is set either way once the two
            // checks have passed.
            if (DeployAttackUnitById(c, 142, 29, 60000, 1, 0, 2, 23, false, false, false, false)) {
                Say({{13863, 36}});
                if (DeployAttackUnitById(d, 142, 30, 55000, 1, 0, 2, 23, false, false, false, false))
                    Say({{13864, 2}});
            }
            SetFlag(4);
        }
    }
    return 0;
}

// Plays one scene for each siege once 36 has joined: 2 at city 30 against 64, and 36 at city 29
// against 61. Each confuses the defenders in the field and in their facilities, and each has its
// own flag.
bool CEvtTrial23::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (!Flag(4))
        return false;
    auto* city = DynamicDowncast<CChiikiBuildingData>(target);
    CMapObjectData* attacker = unit;
    // The hook may name the city on either side, so the roles are swapped when the target is no
    // building; the scene then plays whichever of the two opened the fight.
    if (!city) {
        city = DynamicDowncast<CChiikiBuildingData>(unit);
        attacker = target;
    }
    if (!IsGameObjectValid(city) || !IsGameObjectValid(DynamicDowncast<CUnitData>(attacker)))
        return false;
    if (!Flag(8) && Carries(attacker, 2) && IsFacility(city, 30) && city->IsSameForceAs(m_rival)
        && GetObjectDistance(GetPersonUnit(2), city, kFar) <= 5) {
        Say({{14197, 2}});
        ConfuseSideUnits(2, 64, 30);
        ConfuseFacilityUnits(2, 64, kConfused, 30);
        Say({{13866, 670}});
        SetFlag(8);
    }
    if (!Flag(16) && Carries(attacker, 36) && IsFacility(city, 29) && city->IsSameForceAs(m_foe)
        && GetObjectDistance(GetPersonUnit(36), city, kFar) <= 5) {
        Say({{14196, 36}});
        ConfuseSideUnits(36, 61, 30);
        ConfuseFacilityUnits(36, 61, kConfused, 30);
        Say({{13865, 670}});
        SetFlag(16);
    }
    return false;
}

// The later advances ask for 15000 at city 30 instead of the 55000 and 45000 of the first day, so
// they can go on with a much weaker city.
bool CEvtTrial23::Advance(std::initializer_list<int> persons, int troops, int check)
{
    CPersonList list;
    ListPersons(list, persons);
    return FacilityCheckById(64, &list, 30, check, kAnyType)
        && DeployAttackUnitById(list, 30, 37, troops, 1, 10000, 2, 23, false, false, false, false);
}

// --- stage 23 ------------------------------------------------------------------------------

CEvtTrial24::CEvtTrial24(CTask* parent)
    : CThirdGroupStory(parent, kRows[7], kSpeaker)
{
}

// 61 must have lost the rulership, however that came about, and city 16 must stand on 72's side.
bool CEvtTrial24::IsVictory()
{
    return !IsPersonRuler(61) && AlliedWith(72, 16);
}

int CEvtTrial24::OnVictory()
{
    return FinaleEnding({{13902, 565}, {13903, 36}, {13904, 45}, {13905, 565}}, 13906);
}

int CEvtTrial24::RunTurn()
{
    FinaleOpening(16, true, {{13876, 36}, {13877, 565}, {13878, 36}, {13879, 565}}, 13880);
    // Waits on facility 102 instead of a date, so the player's own progress brings the march on
    // city 16.
    if (!Flag(4) && Holds(102) && NumberedMarch(680, 681, 110, 3000, 16, 20000, 17, 26)) {
        MarchScene(110, {{13888, 680}, {13889, 681}, {13890, 36}, {13891, 45}}, 61, 36, 4);
    }
    return 0;
}

// Runs after the change of owner and asks whether 106 now belongs to 36's force. The scene ends
// with 48 dead and 61's units confused.
void CEvtTrial24::OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (Flag(2) || !IsFacility(facility, 106) || !IsPersonInForce(36, newOwner))
        return;
    Say({{13892, 48}, {13893, 61}, {13894, 48}, {13895, 61}, {13896, 48}, {13897, 61}, {13898, 48}});
    // Shown before the death so that the face and name are read from a living person's record;
    // without such a person the narration alone is left out.
    if (CPersonData* traitor = Person(48))
        ShowFaceNarration(traitor->GetFaceNumber(), DisplayText(14149, {traitor}), 4, EventScript::kPictureStyle);
    KillPerson(48, true, false, false);
    Say({{13899, 61}});
    ConfuseSideUnits(45, 61, 40);
    Say({{13900, 670}, {13901, 61}});
    SetFlag(2);
}

namespace TrialStories {

// Maps stage 16 to entry 0 and stage 23 to entry 7, and gives null outside that range. The order
// must match kRows: stage 19 picks entry 3, CEvtTrial20, which reads row 3, marked stage 19.
CEvtTrialBase* CreateThirdGroupStory(int stage, CTask* parent)
{
    using Maker = CEvtTrialBase* (*)(CTask*);
    static const Maker kMakers[8]
        = {&MakeStory<CEvtTrial17>, &MakeStory<CEvtTrial18>, &MakeStory<CEvtTrial19>, &MakeStory<CEvtTrial20>,
            &MakeStory<CEvtTrial21>, &MakeStory<CEvtTrial22>, &MakeStory<CEvtTrial23>, &MakeStory<CEvtTrial24>};
    return stage >= 16 && stage < 24 ? kMakers[stage - 16](parent) : nullptr;
}

} // namespace TrialStories
