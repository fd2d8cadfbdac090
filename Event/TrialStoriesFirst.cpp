/*
 * Scripts the eight stages of the first group, one class per stage, each working on its own row of
 * kRows. A turn plays the opening while flag 1 is clear, shows the goal prompt and then tries the
 * stage's events, which wait for a date, a distance or a held facility. Other hooks react to units
 * that engage or enter a facility and to destroyed forces. They share the story flag word with the
 * turn, so a bit set in one place can open a later event or choose the ending. Bits above 1 mean
 * something different in each stage and must stay clear of the row's stage-over bit.
 */
#include "Event/TrialStoriesFirst.h"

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

constexpr int kLeader = 60;
constexpr int kGuide = 496;

// Name, stage, deadline, stage-over bit, leader, guide, goal; the hidden scene's
// place, needed and own found bits, first message, item and flag.
const Row kRows[8] = {
    {"EvtTrial01", 0, {194, 1, 1}, 0x20, kLeader, kGuide, 14107, 91, -1, 0, 12929, 96, 2},
    {"EvtTrial02", 1, {194, 10, 1}, 0x40, kLeader, kGuide, 14108, 84, 0, 1, 12962, 90, 2},
    {"EvtTrial03", 2, {194, 10, 1}, 0x10, kLeader, kGuide, 14109, 89, 0, 1, 13000, 90, 0},
    {"EvtTrial04", 3, {199, 4, 1}, 0x10, kLeader, kGuide, 14110, 79, 1, 2, 13033, 81, 2},
    {"EvtTrial05", 4, {197, 11, 1}, 0x40, kLeader, kGuide, 14111, 135, 1, 2, 13076, 81, 0},
    {"EvtTrial06", 5, {201, 6, 1}, 0x20, kLeader, kGuide, 14112, kNoPlace, -1, 0, 0, 0, 0},
    {"EvtTrial07", 6, {201, 6, 1}, 0x80, kLeader, kGuide, 14113, kNoPlace, -1, 0, 0, 0, 0},
    {"EvtTrial08", 7, {200, 10, 1}, 0x10, kLeader, kGuide, 14114, kNoPlace, -1, 0, 0, 0, 0},
};

} // namespace

// --- stage 0 -------------------------------------------------------------------------------

CEvtTrial01::CEvtTrial01(CTask* parent)
    : CTrialStory(parent, kRows[0])
{
}

bool CEvtTrial01::IsVictory()
{
    return !IsPersonRuler(67) && Holds(10);
}

int CEvtTrial01::OnVictory()
{
    // The first five stages have two ending bits each, stage * 2 and the one after it: here 0,
    // with 1 set by the other ending in RunTurn.
    return EndingScene(14164, {{12952, 60}, {12953, 43}, {12954, 60}, {12955, 43}, {12956, 60}}, 12957, 0);
}

int CEvtTrial01::RunTurn()
{
    if (!Flag(1)) {
        ScrollTo(11);
        Say({{12925, 60}, {12926, 67}, {12927, 60}, {12928, 67}});
        OpeningBox();
    }
    Prompt();
    CChiikiBuildingData* crossing = Facility(79);
    // The march needs the leader's side to hold 12 while 79 exists and has no owner. Flag 4 is set
    // only once the unit is really deployed, so a failed check or deployment is tried again on a
    // later turn.
    if (!Flag(4) && Holds(12) && crossing && crossing->IsUnowned()) {
        CPersonList host;
        ListPersons(host, {36, 2, 1, 9, 174});
        if (FacilityCheckById(36, &host, 1, 20000, kAnyType)) {
            // The unit is deployed from 1 to 79 but carries an order on facility 12. Offensive
            // takes only a source and a target, so the order is built by hand here.
            const CKougekiOrderRecord order(Facility(12));
            if (DeployTrialUnit(host, 1, 79, order, 20000, 1, 0, 4, 20, false, false, false, false)) {
                ScrollTo(79);
                Say({{12935, 670}, {12936, 36}, {12937, 60}, {12938, 2}, {12939, 1}, {12940, 9}, {12941, 60},
                    {12942, 67}});
                SideMorale(67, kLeader, 20);
                SetFlag(4);
            }
        }
    }
    // Flag 4 may have been set just above, so the question can follow the march on the same turn
    // if a unit of the leader's side is within 5 of facility 11.
    if (Flag(4) && !Flag(8) && GetNearestSideUnitDistance(kLeader, 11) <= 5) {
        Say({{12943, 44}, {12944, 60}});
        const bool yes = TrialAsk(12945, kTrialStyle);
        // Set before the answer is looked at, so the question is put once whether it is accepted
        // or refused.
        SetFlag(8);
        if (yes) {
            Say({{12947, 60}, {12948, 67}});
            EndingScene(14204, {{12949, 60}, {12950, 7}}, 12951, 1);
            // The stage ends once the story has run once more.
            return 1;
        }
        Say({{12946, 60}});
    }
    return 0;
}

// --- stage 1 -------------------------------------------------------------------------------

CEvtTrial02::CEvtTrial02(CTask* parent)
    : CTrialStory(parent, kRows[1])
{
}

bool CEvtTrial02::IsVictory()
{
    return !IsPersonRuler(32) && Holds(12);
}

int CEvtTrial02::OnVictory()
{
    // Flag 32 comes from the peace in OnUnitEngages and selects ending 2; without it the same
    // picture message leads to ending 3.
    if (Flag(32))
        return EndingScene(14165, {{12986, 60}, {12987, 43}, {12988, 60}}, 12989, 2);
    return EndingScene(14165, {{12990, 60}, {12991, 43}, {12992, 60}}, 12993, 3);
}

int CEvtTrial02::RunTurn()
{
    if (!Flag(1)) {
        ScrollTo(21);
        Say({{12959, 60}, {12960, 44}, {12961, 60}});
        OpeningBox();
    }
    Prompt();
    // The field units are fetched last, so m_units is touched only when the date, facility and
    // morale tests have passed. Flag 4 also arms the scene at facility 121, which gives back the
    // 20 morale taken here.
    if (!Flag(4) && IsDeadlineDateReached(194, 5, 1) && !Holds(121) && CheckSideMorale(kLeader, 50, 0)
        && GetPersonFieldUnits(kLeader, m_units) > 0) {
        Say({{12968, 60}, {12969, 44}, {12970, 60}});
        ChangePersonSideMorale(kLeader, -20);
        SetFlag(4);
    }
    // The two offensives are independent, and each plays its lines only if it marched. The morale
    // loss of person 32's side and flag 16 stand outside both tests, so they follow on this date
    // even when neither unit sets out.
    if (!Flag(16) && IsToday(194, 4, 11)) {
        if (Offensive(3, {3, 104, 14, 268, 328}, 10, 20000, 21, 20000, 9, 20)) {
            ScrollTo(10);
            Say({{12974, 3}, {12975, 32}});
        }
        if (Offensive(63, {63, 91, 161, 19, 153}, 22, 20000, 21, 20000, 5, 22)) {
            ScrollTo(22);
            Say({{12976, 63}, {12977, 60}, {12978, 32}});
        }
        ChangePersonSideMorale(32, -20);
        SetFlag(16);
    }
    return 0;
}

void CEvtTrial02::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    // The base call keeps the row's hidden scene at facility 84 working; this override would
    // otherwise replace it.
    CTrialStory::OnUnitEntersFacility(unit, facility);
    // Flag 4 must come first, from the morale loss in RunTurn, and flag 8 then stops the gain from
    // repeating.
    if (IsGameObjectValid(facility) && facility->GetId() == 121 && Flag(4) && !Flag(8)) {
        Say({{12971, 44}, {12972, 60}, {12973, 670}});
        ChangePersonSideMorale(kLeader, 20);
        SetFlag(8);
    }
}

bool CEvtTrial02::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    // The scene needs person 3 himself in the attacking unit, and facility 21 still on person 32's
    // side. Any other engagement leaves flag 32 clear.
    if (IsPersonAllied(3, unit) && Carries(unit, 3) && !Flag(32) && IsGameObjectValid(facility)
        && facility->GetId() == 21 && IsPersonAllied(32, facility)) {
        Say({{12979, 3}, {12980, 32}, {12981, 3}, {12982, 32}});
        TrialShowItem(79);
        Say({{12983, 3}, {12984, 32}, {12985, 60}});
        MakePeace(3, 32);
        // Remembers the peace for OnVictory and keeps the scene from playing twice.
        SetFlag(32);
    }
    return false;
}

// --- stage 2 -------------------------------------------------------------------------------

CEvtTrial03::CEvtTrial03(CTask* parent)
    : CTrialStory(parent, kRows[2])
{
}

bool CEvtTrial03::IsVictory()
{
    // The date is the row's own deadline, so holding facility 9 to the end wins the stage. The
    // fall of person 3 as ruler wins it at any time, without the date.
    return (IsDeadlineDateReached(194, 10, 1) && Holds(9)) || !IsPersonRuler(3);
}

// Losing facility 9 is a defeat of this stage's own, beside the inherited test that the leader
// still rules.
bool CEvtTrial03::IsDefeatedOther()
{
    return !Holds(9);
}

int CEvtTrial03::OnVictory()
{
    // Flag 8 is set by OnForceDestroyed when person 3's force falls, which gives ending 5; holding
    // out to the deadline without that gives ending 4.
    if (Flag(8))
        return EndingScene(14167, {{13019, 60}, {13020, 44}, {13021, 43}, {13022, 60}}, 13023, 5);
    return EndingScene(14166, {{13024, 60}, {13025, 43}, {13026, 60}}, 13027, 4);
}

int CEvtTrial03::RunTurn()
{
    if (!Flag(1)) {
        ScrollTo(9);
        Say({{12995, 60}, {12996, 44}, {12997, 60}, {12998, 670}, {12999, 60}});
        OpeningBox();
    }
    Prompt();
    // This looks at one date only. If the leader's side already holds 91 then, flag 2 stays clear
    // and the follow-up below, which needs it, does not play either. The row's hidden flag is 0,
    // which leaves flag 2 free for this use.
    if (!Flag(2) && IsToday(194, 4, 11) && !Holds(91)) {
        ScrollTo(91);
        Say({{13006, 43}, {13007, 60}, {13008, 43}, {13009, 13}, {13010, 60}});
        SetFlag(2);
    }
    if (Flag(2) && !Flag(4) && Holds(91)) {
        ScrollTo(91);
        Say({{13011, 43}, {13012, 60}, {13013, 670}, {13014, 12}, {13015, 60}, {13016, 12}});
        StayAtBase(Person(12));
        SetFlag(4);
    }
    // No flag guards these two offensives, so they are tried on every run of the turn and held
    // back only by the facility check.
    CUnitData* first = Offensive(3, {3, 104, 328, 322}, 10, 20000, 9, 20000, 2, 20);
    if (first)
        CenterOn(10);
    // Offensive has to stand before !first: the second unit must march whether or not the first
    // did, and only the repeated centering is skipped.
    if (Offensive(3, {14, 268, 369, 269}, 10, 15000, 9, 15000, 2, 20) && !first)
        CenterOn(10);
    return 0;
}

// The incoming value is handed back unchanged in every case; the override only adds scenes and
// effects. An invalid ruler is turned away before his number is read.
int CEvtTrial03::OnForceDestroyed(int value, CPersonData* ruler, CForceData*)
{
    if (!IsGameObjectValid(ruler))
        return value;
    if (ruler->GetPersonNumber() == 3) {
        Say({{13017, 3}, {13018, 104}});
        ShowFaceNarration(ruler->GetFaceNumber(), DisplayText(7192, {ruler}), 4, EventScript::kPictureStyle);
        SetFlag(8);
    } else if (ruler->GetPersonNumber() == 526) {
        KillFreePersons();
    }
    return value;
}

// Moves a person out of his unit into the garrison of that unit's base. Nothing changes when he is
// missing, has no valid unit, or the unit has no valid base.
void CEvtTrial03::StayAtBase(CPersonData* person)
{
    CUnitData* unit = person ? person->GetUnitData() : nullptr;
    // The base is looked up through the unit, so this must happen before the person is removed
    // from it.
    CChiikiBuildingData* base = IsGameObjectValid(unit) ? unit->GetBase() : nullptr;
    if (!IsGameObjectValid(base))
        return;
    person->RemoveFromUnit();
    base->GetGarrison().AddMember(person, false);
}

// --- stage 3 -------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel04[] = {{-1, 0, 0, 13043}, {-1, 1, 1, 13044}, {-1, 2, 1, 13048}, {-1, 2, 0, 13049}};

} // namespace

CEvtTrial04::CEvtTrial04(CTask* parent)
    : CTrialStory(parent, kRows[3])
    , m_challenger(Person(12))
    , m_raider(Person(678))
{
    // Only a pointer to the rows and their count are kept, so the table must outlive the story, as
    // a constant at namespace scope does.
    SetDuelLines(kDuel04);
}

bool CEvtTrial04::IsVictory()
{
    return !IsPersonRuler(3) && Holds(9) && Holds(10);
}

int CEvtTrial04::OnVictory()
{
    // Flag 8 records that the duel in OnUnitEngages took place and gives ending 6; otherwise the
    // stage closes with ending 7.
    if (Flag(8))
        return EndingScene(14168,
            {{13056, 60}, {13057, 44}, {13058, 43}, {13059, 60}, {13060, 43}, {13061, 60}}, 13062, 6);
    return EndingScene(14168, {{13063, 60}, {13064, 44}, {13065, 60}, {13066, 43}, {13067, 60}}, 13068, 7);
}

int CEvtTrial04::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        ScrollTo(11);
        Say({{13029, 60}, {13030, 43}, {13031, 60}, {13032, 43}});
        OpeningBox();
    }
    Prompt();
    // From this date on the raid is tried on each turn until RaidFromTheHills gets a unit out and
    // sets flag 4 itself.
    if (!Flag(4) && IsDeadlineDateReached(198, 11, 1) && Holds(9) && AlliedWith(678, 79))
        RaidFromTheHills();
    // The check asks for 3000 while the order names 20000 troops, so this march can go ahead with
    // far less at the source than the order asks for.
    if (Offensive(36, {36, 2, 174, 1, 105}, 12, 3000, 11, 20000, 5, 20))
        CenterOn(12);
    return 0;
}

// The clash of persons 12 and 678 first strips the force of 678 and then plays the duel. Flag 8
// lets this happen once, and OnVictory reads it.
bool CEvtTrial04::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (Flag(8) || !UnitsMayClash(unit, target, m_challenger, m_raider))
        return false;
    CForceData* force = ForceOfPerson(678);
    // A null force ends the loop before its first pass. The ruler is spared, while the others who
    // serve the force die before the duel starts.
    for (int i = 0; force && i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (EventScript::ServesIn(person, force) && person->GetStatus() != kPersonRuler)
            person->Die(true, false, false);
    }
    if (CUnitData* unit678 = GetPersonUnit(678)) {
        unit678->SetTroops(0, 60000);
        unit678->SetWounded(0, 50000);
    }
    TrialDuel(0, 12, 678, 0, 2);
    SetFlag(8);
    return true;
}

// Sends the raid from 79, with a second party from 85 if one can be formed. Each early return
// leaves flag 4 clear, so the caller tries again on a later turn.
void CEvtTrial04::RaidFromTheHills()
{
    CPersonList three;
    // The count also fills the list that the check and the deployment use, so it has to run first.
    // Exactly three persons must be found at 79.
    if (CountFacilityPersons(three, 678, 679, 79) != 3 || !FacilityCheckById(678, &three, 79, 5000, kAnyType))
        return;
    if (!DeployAttackUnitById(three, 79, 9, 20000, 1, 0, 16, 26, false, false, false, false))
        return;
    CPersonList two;
    // The second party is optional: if any of these tests fails, the raid from 79 still stands and
    // the scene still plays.
    if (AlliedWith(678, 85) && CountFacilityPersons(two, 678, 679, 85) == 2
        && FacilityCheckById(678, &two, 85, 5000, kAnyType)
        && DeployAttackUnitById(two, 85, 9, 10000, 1, 0, 16, 26, false, false, false, false))
        ScrollTo(85);
    // Comes after the scroll to 85, so the map ends at 79 for the dialogue.
    ScrollTo(79);
    Say({{13039, 60}, {13040, 678}, {13041, 3}, {13042, 43}, {14202, 12}});
    SideMorale(3, kLeader, 20);
    SetFlag(4);
}

// --- stage 4 -------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel05[] = {{0, 0, 0, 13092}, {0, 1, 1, 13093}, {0, 1, 0, 13094}, {0, 1, 1, 13095}, {0, 2, 1, 13096},
    {0, 2, 0, 13097}, {1, 0, 0, 13104}, {1, 1, 1, 13105}, {1, 1, 0, 13106}, {1, 2, 1, 13109}, {1, 2, 0, 13110}};

} // namespace

CEvtTrial05::CEvtTrial05(CTask* parent)
    : CTrialStory(parent, kRows[4])
    , m_challenger(Person(292))
    , m_rival(Person(13))
{
    // The table keeps separate rows for kinds 0 and 1, so the lines of the first duel do not turn
    // up in the second.
    SetDuelLines(kDuel05);
}

bool CEvtTrial05::IsVictory()
{
    return Holds(27) && Holds(13);
}

int CEvtTrial05::OnVictory()
{
    // Flag 32 is set after the second duel and gives ending 9. Without that duel, even if the
    // first was fought, the ending is 8.
    if (Flag(32))
        return EndingScene(14169,
            {{13116, 43}, {13117, 60}, {13118, 43}, {13119, 60}, {13120, 43}, {13121, 60}}, 13122, 9);
    return EndingScene(14169, {{13123, 44}, {13124, 60}, {13125, 43}, {13126, 60}}, 13127, 8);
}

int CEvtTrial05::RunTurn()
{
    if (!Flag(1)) {
        ScrollTo(27);
        Say({{13070, 670}, {13071, 60}, {13072, 670}, {13073, 60}, {13074, 160}, {13075, 60}});
        OpeningBox();
        Say({{13082, 187}, {13083, 292}, {13084, 187}, {13085, 292}, {13086, 187}, {13087, 60}});
        // Person 187 speaks in the lines just before, so his death has to follow them. The flag 1
        // guard keeps it to the first turn.
        KillPerson(187, true, true, true);
    }
    Prompt();
    // The date matches once, and Offensive stands last so that it marches only then. If it fails
    // on that day, flag 8 stays clear and the later offensives below do not start.
    if (!Flag(8) && IsToday(197, 6, 1)
        && Offensive(74, {74, 87, 290, 40, 250}, 29, 20000, 13, 20000, 2, 21)) {
        ScrollTo(29);
        Say({{13088, 670}, {13089, 60}, {13090, 74}, {13091, 160}});
        SideMorale(160, kLeader, 20);
        SetFlag(8);
    }
    // This already runs on the turn that sets flag 8. The threshold is now 3000 instead of 20000,
    // so later marches start more easily.
    if (Flag(8)) {
        if (Offensive(74, {74, 87, 290, 40, 250}, 29, 3000, 13, 20000, 2, 21))
            CenterOn(29);
        if (Offensive(74, {179, 311, 17, 41, 23}, 137, 3000, 13, 20000, 5, 23))
            CenterOn(137);
    }
    return 0;
}

// The same pair meets twice. The first clash sets flag 16 and a waiting day, the second needs that
// day to be reached, kills person 13 and sets flag 32. Only the second returns true.
bool CEvtTrial05::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (!UnitsMayClash(unit, target, m_challenger, m_rival))
        return false;
    // The waiting day is the next multiple of ten after today: day 123 gives (12 + 1) * 10 = 130,
    // and day 120 also gives 130, so it is never the same day.
    const int today = GetGameProgress().GetDayCount();
    if (!Flag(16)) {
        TrialDuel(0, 292, 13, 0, 1);
        // The second duel waits for the next turn.
        m_secondDuelDay = (today / 10 + 1) * 10;
        SetFlag(16);
        return false;
    }
    if (Flag(32) || today < m_secondDuelDay)
        return false;
    TrialDuel(1, 292, 13, 0, 2);
    KillPerson(13, true, true, true);
    SetFlag(32);
    return true;
}

// --- stage 5 -------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel06[] = {{0, 0, 0, 13152}, {1, 0, 0, 13164}, {0, 1, 1, 13153}, {1, 1, 1, 13165}, {0, 3, 0, 13158},
    {0, 3, 1, 13159}, {1, 3, 1, 13169}, {1, 3, 0, 13170}};

} // namespace

CEvtTrial06::CEvtTrial06(CTask* parent)
    : CTrialStory(parent, kRows[5])
    , m_ally(Person(2))
    , m_first(Person(10))
    , m_second(Person(11))
{
    // Both duels have their closing lines at moment 3, side B's win. There is no row for moment 2,
    // so an end with side A winning falls back to the base's lines.
    SetDuelLines(kDuel06);
}

bool CEvtTrial06::IsVictory()
{
    // Facilities 3 and 4 may each be held by the leader's side or by that of person 36, in any
    // mix, but 8 must be held by the leader's.
    return (Holds(3) || AlliedWith(36, 3)) && (Holds(4) || AlliedWith(36, 4)) && Holds(8);
}

int CEvtTrial06::OnVictory()
{
    return FinaleEnding({{13176, 60}, {13177, 44}, {13178, 60}, {13179, 43}, {13180, 60}}, 13181);
}

int CEvtTrial06::RunTurn()
{
    if (!Flag(1)) {
        ScrollTo(3);
        Say({{13129, 5}, {13130, 177}, {13131, 5}, {13132, 79}, {13133, 5}});
        OpeningBox();
        // On the first turn the prompt is set between the goal box and the rally, so the goal
        // already stands there while the long dialogue runs; later turns only refresh it.
        Prompt();
        FinaleRally(13134);
        Say({{13148, 670}, {13149, 60}, {13150, 35}, {13151, 60}});
    } else {
        Prompt();
    }
    if (!Flag(4) && IsToday(200, 9, 11)) {
        CPersonList first, second, both;
        ListPersons(first, {19, 161, 212, 90, 153});
        ListPersons(second, {63, 91, 22, 64, 379});
        ListPersons(both, {19, 161, 212, 90, 153, 63, 91, 22, 64, 379});
        // One check covers both units: 35000 is the sum of the 15000 and 20000 sent below, and the
        // ten persons are tested together.
        if (FacilityCheckById(63, &both, 54, 35000, kAnyType)) {
            if (DeployAttackUnitById(first, 54, 8, 15000, 1, 0, 5, 23, false, false, false, false))
                SetFlag(4);
            if (DeployAttackUnitById(second, 54, 8, 20000, 1, 0, 5, 23, false, false, false, false))
                SetFlag(4);
        }
        // Either unit is enough to set flag 4, so the scene and the morale changes come once even
        // if only one of the two marched.
        if (Flag(4)) {
            ScrollTo(54);
            Say({{13144, 44}, {13145, 60}, {13146, 5}, {13147, 60}});
            ChangePersonSideMorale(kLeader, -20);
            ChangePersonSideMorale(5, 100);
        }
    }
    return 0;
}

// Two separate duels of person 2, against 10 under flag 8 and against 11 under flag 16. They can
// come in either order, and one call plays at most one of them.
bool CEvtTrial06::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (!Flag(8) && UnitsMayClash(unit, target, m_ally, m_first)) {
        TrialDuel(0, 10, 2, 2, 2);
        KillPerson(10, true, true, true);
        SetFlag(8);
        return true;
    }
    if (!Flag(16) && UnitsMayClash(unit, target, m_ally, m_second)) {
        TrialDuel(1, 11, 2, 2, 2);
        KillPerson(11, true, true, true);
        SetFlag(16);
        return true;
    }
    return false;
}

// --- stage 6 -------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel07[] = {{-1, 0, 0, 13202}, {-1, 1, 1, 13203}, {-1, 2, 1, 13207}, {-1, 2, 0, 13208}, {-1, 2, 1, 13209},
    {-1, 2, 0, 13210}, {-1, 2, 1, 13211}};

} // namespace

CEvtTrial07::CEvtTrial07(CTask* parent)
    : CTrialStory(parent, kRows[6])
    , m_challenger(Person(12))
    , m_waverer(Person(25))
{
    SetDuelLines(kDuel07);
}

bool CEvtTrial07::IsVictory()
{
    return Holds(5) && Holds(9);
}

int CEvtTrial07::OnVictory()
{
    return FinaleEnding({{13220, 44}, {13221, 60}, {13222, 43}, {13223, 60}}, 13224);
}

int CEvtTrial07::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        CenterOn(5);
        Say({{13183, 5}, {13184, 107}, {13185, 36}, {13186, 100}, {13187, 5}});
        OpeningBox();
        Prompt();
        // The rally uses messages 13188 to 13197 when all found bits are set; the next scene
        // starts at 13198.
        FinaleRally(13188);
    } else {
        Prompt();
    }
    // The distance test can hold on many turns, so a raid that fails to form is tried again while
    // a unit stays within 5 of facility 69. The date gives a chance on its one day.
    if (!Flag(4) && (GetNearestSideUnitDistance(kLeader, 69) <= 5 || IsToday(200, 10, 1))) {
        CPersonList raiders;
        if (CountFacilityPersons(raiders, 678, 679, 67) && FacilityCheckById(678, &raiders, 67, 20000, kAnyType)
            && DeployAttackUnitById(raiders, 67, 9, 20000, 1, 0, 16, 26, false, false, false, false)) {
            ScrollTo(67);
            Say({{13198, 678}, {13199, 670}, {13200, 60}, {13201, 5}});
            ChangePersonSideMorale(kLeader, -20);
            ChangePersonSideMorale(5, 20);
            SetFlag(4);
        }
    }
    // Both musters wait until person 5's side holds 98 and 69. Each has its own flag, so one can
    // fail and be tried again without repeating the other.
    if (AlliedWith(5, 98) && AlliedWith(5, 69)) {
        if (!Flag(32) && Muster(69, {96, 464, 562, 449}, {25}, 60000, 35000, 25000, 32))
            ScrollTo(69);
        if (!Flag(64) && Muster(5, {5, 33, 158, 350, 112}, {35, 186}, 75000, 40000, 35000, 64))
            ScrollTo(5);
    }
    return 0;
}

void CEvtTrial07::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    // The base is not called here. The row has no hidden place, so no hidden scene is lost.
    if (Flag(16) || !IsGameObjectValid(facility) || facility->GetId() != 65 || !IsPersonAllied(kLeader, unit))
        return;
    Say({{13214, 177}, {13215, 60}, {13216, 177}, {13217, 34}, {13218, 5}});
    ConfuseSideUnits(kLeader, 5, -1);
    Say({{13219, 34}});
    SetFlag(16);
}

bool CEvtTrial07::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (Flag(8) || !UnitsMayClash(unit, target, m_challenger, m_waverer))
        return false;
    TrialDuel(0, 12, 25, 0, 0);
    // Person 25 changes sides only after the duel has been played, and flag 8 keeps the defection
    // and the morale changes from coming again.
    PersonDefects(25, kLeader, 100);
    ChangePersonSideMorale(kLeader, 15);
    ChangePersonSideMorale(5, -15);
    SetFlag(8);
    return true;
}

int CEvtTrial07::OnForceDestroyed(int value, CPersonData* ruler, CForceData*)
{
    if (IsGameObjectValid(ruler) && ruler->GetPersonNumber() == 36)
        KillFreePersons();
    return value;
}

// Checks the source for both groups together, then sends each as its own unit against facility 9.
// For source 69 the check is 60000, the sum of 35000 and 25000. One unit formed is enough to set
// the flag, so the other is not tried again later.
bool CEvtTrial07::Muster(int source, std::initializer_list<int> first, std::initializer_list<int> second, int check,
    int firstTroops, int secondTroops, WORD flag)
{
    CPersonList a, b, both;
    ListPersons(a, first);
    ListPersons(b, second);
    ListPersons(both, first);
    ListPersons(both, second);
    if (!FacilityCheckById(5, &both, source, check, kAnyType))
        return false;
    bool formed = false;
    if (DeployAttackUnitById(a, source, 9, firstTroops, 1, 0, 2, 20, false, false, false, false))
        formed = true;
    if (DeployAttackUnitById(b, source, 9, secondTroops, 1, 0, 2, 20, false, false, false, false))
        formed = true;
    if (formed)
        SetFlag(flag);
    return formed;
}

// --- stage 7 -------------------------------------------------------------------------------

namespace {

// The lines of its duels.
const DuelLineRow kDuel08[] = {{-1, 0, 0, 13247}, {-1, 1, 1, 13248}, {-1, 2, 1, 13252}, {-1, 2, 0, 13253}};

} // namespace

CEvtTrial08::CEvtTrial08(CTask* parent)
    : CTrialStory(parent, kRows[7])
    , m_ally(Person(160))
    , m_rival(Person(7))
{
    SetDuelLines(kDuel08);
}

bool CEvtTrial08::IsVictory()
{
    return Holds(13) && Holds(28) && Holds(31);
}

int CEvtTrial08::OnVictory()
{
    return FinaleEnding({{13259, 60}, {13260, 43}, {13261, 60}}, 13262);
}

int CEvtTrial08::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        ScrollTo(28);
        Say({{13226, 60}, {13227, 44}, {13228, 60}});
        OpeningBox();
        FinaleRally(13229);
    }
    Prompt();
    if (!Flag(4) && IsToday(200, 1, 1)) {
        ScrollTo(31);
        Say({{13243, 44}, {13244, 60}, {13245, 7}, {13246, 60}});
        SetFlag(4);
    }
    // Stands before the block that sets flag 2, so the first large march is not followed by a
    // second attempt on the same turn.
    if (Flag(2) && March(3000))
        CenterOn(102);
    // March has to be the last operand because it deploys the unit as it tests. Flag 2 is set only
    // on success, so a failed march is tried again while the leader's units are near facility 28.
    if (!Flag(2) && (GetNearestSideUnitDistance(kLeader, 28) <= 5 || IsToday(200, 2, 11)) && March(20000)) {
        ScrollTo(102);
        Say({{13239, 44}, {13240, 60}, {13241, 74}, {13242, 60}});
        SideMorale(74, kLeader, 20);
        SetFlag(2);
    }
    return 0;
}

bool CEvtTrial08::OnUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    if (Flag(8) || !UnitsMayClash(unit, target, m_ally, m_rival))
        return false;
    TrialDuel(0, 7, 160, 0, 2);
    SetFlag(8);
    return true;
}

// Needs exactly five persons found at 102, person 680 among them. The argument changes only the
// threshold of the check, 20000 for the first march and 3000 afterwards; the order names 20000
// troops both times.
bool CEvtTrial08::March(int check)
{
    CPersonList five;
    if (CountFacilityPersons(five, 680, 681, 102) != 5 || !five.Contains(Person(680))
        || !FacilityCheckById(680, &five, 102, check, kAnyType))
        return false;
    return DeployAttackUnitById(five, 102, 13, 20000, 1, 0, 17, 26, false, false, false, false) != nullptr;
}

namespace TrialStories {

// The stage is the index into the makers, so their order must match the rows of kRows. A stage
// outside 0 to 7 gives null, which lets CreateGroupStory go on to the next group.
CEvtTrialBase* CreateFirstGroupStory(int stage, CTask* parent)
{
    using Maker = CEvtTrialBase* (*)(CTask*);
    static const Maker kMakers[8] = {&MakeStory<CEvtTrial01>, &MakeStory<CEvtTrial02>, &MakeStory<CEvtTrial03>,
        &MakeStory<CEvtTrial04>, &MakeStory<CEvtTrial05>, &MakeStory<CEvtTrial06>, &MakeStory<CEvtTrial07>, &MakeStory<CEvtTrial08>};
    return stage >= 0 && stage < 8 ? kMakers[stage](parent) : nullptr;
}

} // namespace TrialStories
