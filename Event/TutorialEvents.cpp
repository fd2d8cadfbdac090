// The six tutorials: small scripted games in game mode 2. Each turn the
// running tutorial's event looks at the step kept in the progress object,
// shows the step's instructions, tests on later turns whether the player has
// done what it asks, praises or nudges, and at the end sends the player back
// to the start-up screens.
#include "Event/TutorialEvents.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Event/EventScript.h"
#include "Event/HistoricalEvent.h"
#include "Event/TrialScript.h"
#include "game/task/ModeTask.h"
#include "ui/message/MessageText.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/TourokuPersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldStore.h"

using EventScript::Person;

namespace {

constexpr int kFirstTutorialEvent = 67;
constexpr int kStartupMode = 3;
constexpr int kStyle = kTrialStyle;
constexpr int kHomeCity = 28;
constexpr int kAttackOrder = 38;

void Say(DWORD message)
{
    EventScript::Narrate(message, kStyle);
}

void Say(DWORD message, int person)
{
    EventScript::Speak(message, Person(person), kStyle);
}

CForceData* ForceOfPerson(int number)
{
    CForceData* force = EventScript::ForceOf(Person(number));
    return EventScript::IsValidForce(force) ? force : nullptr;
}

bool Serves(int number, CForceData* force)
{
    // A null force means nobody serves it, so a lost force reads as every officer gone.
    return force && EventScript::ServesIn(Person(number), force);
}

CCityData* City(int index)
{
    CCityData* city = GetCityByIndex(index);
    return IsGameObjectValid(city) ? city : nullptr;
}

// The force's units on a field order.
std::vector<CUnitData*> FieldUnitsOf(CForceData* force)
{
    std::vector<CUnitData*> units;
    for (int i = 0; force && i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->IsOnFieldOrder() && unit->GetForce() == force)
            units.push_back(unit);
    }
    return units;
}

// The person's unit while he serves (a captive's unit is his captor's).
CUnitData* ServingUnitOf(int number)
{
    CPersonData* person = Person(number);
    CUnitData* unit = person && person->IsServing() ? person->GetUnitData() : nullptr;
    return IsGameObjectValid(unit) ? unit : nullptr;
}

// The person's unit when it attacks (order 38).
CUnitData* AttackingUnitOf(int number)
{
    CUnitData* unit = ServingUnitOf(number);
    return unit && unit->GetOrderCode() == kAttackOrder ? unit : nullptr;
}

// Person 36, the tutorials' lord, when he rules and the persons and the
// home city he needs are there; null otherwise (the tutorial is lost).
CPersonData* LordWith(std::initializer_list<int> persons)
{
    CPersonData* lord = Person(36);
    if (!lord || !EventScript::IsRuler(lord) || !City(kHomeCity))
        return nullptr;
    for (int number : persons)
        if (!Person(number))
            return nullptr;
    return lord;
}

// The unit's order is aimed at the target.
bool IsAimedAt(CUnitData* unit, const CGameData* target)
{
    // The order holds an id, so the id word is compared and not the pointer. Both arguments must
    // be non-null.
    return unit->GetOrderTargetId() == target->GetIdWord();
}

} // namespace

// A step that raises a value of the home city to the goal: the
// instructions (a narration, then 36 and 39 speak), the praise (the same),
// near the goal a remark by 39 and one by 1, further off 39's remark and the
// hint offer. A goal met at the first visit passes at once.
struct CEarlyTutorial::CityValueStep {
    int hint;
    int goal;
    // Lower bound of the near range. With goal 500 and near 482, a value of 490 gets nearRemarks,
    // and 481 gets farRemark and the hint offer.
    int near;
    DWORD instructions[3];
    DWORD praise[3];
    DWORD nearRemarks[2];
    DWORD farRemark;
};

CEarlyTutorial::CEarlyTutorial(CTask* parent, int number)
    : CTutorialEvent(parent, number)
{
    // The date has no effect by itself: a tutorial ends on it where its CheckCourse or a step asks
    // IsDeadlineReached.
    SetDeadline(207, 7, 1);
}

int CEarlyTutorial::RunCityValueStep(int value, const CityValueStep& step)
{
    // The callbacks hold references to value and step, and the callers pass a temporary step, so
    // they are good only while this call runs and must not be kept.
    return RunGoalStep(
        step.hint, value >= step.goal,
        [&] { Say(step.instructions[0]), Say(step.instructions[1], 36), Say(step.instructions[2], 39); },
        [&] { Say(step.praise[0]), Say(step.praise[1], 36), Say(step.praise[2], 39); },
        [&] {
            if (value >= step.near) {
                Say(step.nearRemarks[0], 39), Say(step.nearRemarks[1], 1);
            } else {
                Say(step.farRemark, 39);
                OfferHint();
            }
        },
        true);
}

// --- tutorial 0: the basics ---------------------------------------------------------------

bool CEventTutorial0::CheckTutorial()
{
    // True means the tutorial is lost. Without the lord nobody can speak the warning, so that case
    // ends without one; a missing officer is first announced by the lord.
    CPersonData* lord = LordWith({2, 1});
    if (!lord)
        return true;
    CForceData* force = ForceOfPerson(36);
    if (Serves(2, force) && Serves(1, force))
        return false;
    WarnOfficerLost(lord);
    return true;
}

void CEventTutorial0::CheckCourse()
{
    if (CheckTutorial())
        SetStep(5);
}

int CEventTutorial0::RunStep(int step)
{
    switch (step) {
    case 0:
        CenterMapOn(City(kHomeCity));
        for (DWORD m : {9888, 9898, 9552})
            Say(m);
        Say(9558, 36), Say(9554), Say(9559, 36), Say(9556), Say(9560, 36), Say(9557);
        return Advance();
    case 1:
        Say(9561), Say(9563), Say(9572, 36), Say(9564), Say(9573, 36), Say(9566), Say(9574, 36), Say(9570);
        Say(9575, 36), Say(9571);
        SetStep(step + 1);
        return 0;
    case 2:
    case 3:
        return 0;
    case 4:
        return EndTutorial(true);
    case 5:
        return EndTutorial(false);
    default:
        SetTutorialFlag(kFlagOver, TRUE);
        return 0;
    }
}

// --- tutorial 1: the city ---------------------------------------------------------------------

bool CEventTutorial1::CheckTutorial()
{
    CPersonData* lord = LordWith({39, 1});
    if (!lord)
        return true;
    CForceData* force = ForceOfPerson(36);
    // Officer 39 is required only from step 1 on, because having him serve the force is the goal
    // of step 0.
    if (GetStep() >= 1 && !Serves(39, force)) {
        WarnLeaderLost(lord);
        return true;
    }
    if (Serves(1, force))
        return false;
    WarnOfficerLost(lord);
    return true;
}

void CEventTutorial1::CheckCourse()
{
    if (CheckTutorial())
        SetStep(5);
}

int CEventTutorial1::RunStep(int step)
{
    // The steps use city without a null test. That holds because Run calls CheckCourse first: when
    // LordWith does not find the home city, the step becomes 5, which does not use it.
    CCityData* city = City(kHomeCity);
    CForceData* force = GetTutorialForce();
    switch (step) {
    case 0:
        return RunGoalStep(
            9431, Serves(39, force),
            [&] {
                CenterMapOn(city);
                Say(9889), Say(9884), Say(9429), Say(9432, 36), Say(9433, 39), Say(9434, 36);
            },
            [] { Say(9792), Say(9435, 36), Say(9436, 39); },
            [this] {
                Say(9437, 36);
                if (TrialAsk(9423, kStyle))
                    ShowHint();
            });
    case 1:
        return RunCityValueStep(
            city->GetPopularSupport(), {9440, 500, 482, {9438, 9441, 9442}, {9793, 9443, 9444}, {9447, 9448}, 9449});
    case 2: {
        const int commerce = city->GetCommerce();
        const int farming = city->GetAgriculture();
        return RunGoalStep(
            9452, commerce >= 200 && farming >= 200, [] { Say(9450), Say(9455, 36), Say(9456, 39); },
            [] { Say(9794), Say(9457, 36), Say(9458, 39); },
            [&] {
                // The first two branches catch one value met and the other short: with commerce
                // 210 and farming 150 the second applies. When both are short, either one close
                // enough avoids the hint offer: commerce 182 or farming 176 is enough, while 181
                // and 175 together bring it.
                if (commerce < 200 && farming >= 200) {
                    Say(9459, 39), Say(9460, 36), Say(9453);
                } else if (commerce >= 200) {
                    Say(9461, 39), Say(9462, 36), Say(9454);
                } else if (commerce > 181 || farming >= 176) {
                    Say(9463, 39);
                } else {
                    Say(9464, 39);
                    OfferHint();
                }
            });
    }
    case 3: {
        // The hint number is set before anything else because ShowHint reads it from the object
        // and says nothing while it is 0.
        SetHintMessage(9479);
        const bool shown = TestTutorialFlag(kFlagShown);
        // This last lesson does without RunGoalStep, since success here sets kFlagOver instead of
        // moving to a next step. If person 9 already serves before the instructions were shown,
        // the praise is left out and just the closing lines come.
        if (Serves(9, force)) {
            if (shown)
                Say(9795), Say(9483, 36), Say(9484, 39);
            Say(9487), Say(9893, 39);
            SetTutorialFlag(kFlagOver, TRUE);
            return 0;
        }
        if (!shown) {
            Say(9477), Say(9481, 36), Say(9482, 39);
            SetTutorialFlag(kFlagShown, TRUE);
            ShowHint();
            return 0;
        }
        CPersonData* found = Person(9);
        // Once 20 or 121 serves, the remark depends on the status of person 9; a status other than
        // these two gets no remark at all.
        if (Serves(20, force) || Serves(121, force)) {
            if (found && found->GetStatus() == kPersonFree)
                Say(9480);
            else if (found && found->GetStatus() == 6)
                Say(9485, 39);
        } else if (city->GetParam(36) > 0) {
            Say(9480);
        } else {
            Say(9486, 39);
            OfferHint();
        }
        return 0;
    }
    case 5:
        return EndTutorial(false);
    default:
        return 0;
    }
}

// --- tutorial 2: the army and diplomacy ----------------------------------------------------------

int CEventTutorial2::Condition()
{
    return CTutorialEvent::Condition() && ForceOfPerson(36) ? 1 : 0;
}

bool CEventTutorial2::CheckTutorial()
{
    CPersonData* lord = LordWith({39});
    // Person 74 must still rule a force, since step 3 measures friendship with it. His loss ends
    // the tutorial without a warning.
    if (!lord || !ForceOfPerson(74) || !EventScript::IsRuler(Person(74)))
        return true;
    if (Serves(39, ForceOfPerson(36)))
        return false;
    WarnLeaderLost(lord);
    return true;
}

void CEventTutorial2::CheckCourse()
{
    // A lost tutorial is judged before the date: it goes to step 4 and EndTutorial(false), while a
    // reached deadline goes to step 5 and EndTutorial(true).
    if (CheckTutorial())
        SetStep(4);
    else if (IsDeadlineReached())
        SetStep(5);
}

int CEventTutorial2::RunStep(int step)
{
    CCityData* city = City(kHomeCity);
    switch (step) {
    case 0: {
        const int troops = city->GetTroops();
        return RunGoalStep(
            9467, troops >= 18000,
            [&] {
                CenterMapOn(city);
                Say(9890), Say(9885), Say(9465), Say(9468, 36), Say(9469, 39);
            },
            [] { Say(9796), Say(9470, 36), Say(9471, 39); },
            [&] {
                if (troops <= 11200) {
                    Say(9476, 39);
                    OfferHint();
                } else {
                    Say(9474, 39), Say(9475, 36);
                }
            });
    }
    case 1: {
        const int morale = city->GetMorale();
        SetHintMessage(9490);
        // The shortcut asks for 100, but the goal handed to RunGoalStep is 95. A morale of 97 on
        // the first visit therefore does not skip the step here, though it is enough once the
        // instructions have been given.
        if (!TestTutorialFlag(kFlagShown) && morale >= 100)
            return Advance();
        return RunGoalStep(
            9490, morale >= 95, [] { Say(9488), Say(9491, 36), Say(9492, 39); },
            [] { Say(9797), Say(9493, 36), Say(9494, 39); },
            [&] {
                if (morale >= 80) {
                    Say(9495, 39);
                } else {
                    Say(9496, 39);
                    OfferHint();
                }
            });
    }
    case 2:
        return RunCityValueStep(
            city->GetDurability(), {9801, 500, 484, {9799, 9803, 9804}, {9802, 9805, 9806}, {9807, 9808}, 9809});
    case 3: {
        CForceData* rival = ForceOfPerson(74);
        CForceData* own = ForceOfPerson(36);
        // Friendship is read from the rival's side, towards the lord's force. If either force is
        // missing, both figures are 0 and the goal counts as not reached.
        const int friendship = rival && own ? rival->GetFriendshipByIndex(own->GetIndex()) : 0;
        const int grade = rival && own ? rival->GetFriendshipGrade(own) : 0;
        SetHintMessage(9660);
        // The instructions come before the goal test, so a grade already at 4 still shows them
        // first and completes the lesson on a later visit.
        if (!TestTutorialFlag(kFlagShown)) {
            Say(9658), Say(9661, 1), Say(9662, 39);
            SetTutorialFlag(kFlagShown, TRUE);
            ShowHint();
            return 0;
        }
        if (grade >= 4) {
            Say(9798), Say(9663, 36), Say(9664, 39), Say(9657), Say(9894, 1);
            SetTutorialFlag(kFlagOver, TRUE);
            return 0;
        }
        if (friendship == 78) {
            Say(9666, 39);
            OfferHint();
        } else {
            Say(9665, 39);
        }
        return 0;
    }
    case 4:
        return EndTutorial(false);
    case 5:
        return EndTutorial(true);
    default:
        return 0;
    }
}

// --- tutorial 3: war -------------------------------------------------------------------------------

bool CEventTutorial3::CheckTutorial()
{
    CPersonData* lord = LordWith({39});
    if (!lord)
        return true;
    CForceData* force = ForceOfPerson(36);
    if (!Serves(39, force)) {
        WarnLeaderLost(lord);
        return true;
    }
    // Losing the home city ends the tutorial, except in step 3, where the step checks for it
    // itself and plays the ending directly.
    return GetStep() != 3 && !EventScript::HoldsCity(force, kHomeCity);
}

void CEventTutorial3::CheckCourse()
{
    if (CheckTutorial())
        SetStep(5);
    if (IsDeadlineReached())
        SetStep(6);
}

int CEventTutorial3::RunStep(int step)
{
    CCityData* city = City(kHomeCity);
    CForceData* force = ForceOfPerson(36);
    // Collected anew on every RunStep call, so a step reached by Advance within the same turn also
    // sees a current list.
    const std::vector<CUnitData*> field = FieldUnitsOf(force);
    switch (step) {
    case 0: {
        SetHintMessage(9500);
        if (!TestTutorialFlag(kFlagShown)) {
            CenterMapOn(city);
            Say(9891), Say(9886), Say(9497), Say(9502, 36), Say(9503, 39);
            SetTutorialFlag(kFlagShown, TRUE);
            ShowHint();
            return 0;
        }
        if (!field.empty()) {
            Say(9899);
            if (AttackingUnitOf(234))
                Say(9506, 36), Say(9507, 39);
            return Advance();
        }
        // An empty field gets one reminder with a hint offer, and kFlagSecondChance records it. On
        // the next visit the lesson goes on even though no unit went out.
        if (!TestTutorialFlag(kFlagSecondChance)) {
            Say(9508, 39);
            SetTutorialFlag(kFlagSecondChance, TRUE);
            OfferHint();
            return 0;
        }
        Say(9509, 39);
        return Advance();
    }
    case 1: {
        SetTutorialFlag(kFlagShown, TRUE);
        CUnitData* enemy = AttackingUnitOf(234);
        if (!enemy) {
            Say(9900), Say(9510, 36), Say(9511, 39);
            return Advance();
        }
        // The enemy still attacks and no own unit is left in the field: the tutorial is lost.
        // Returning 1 lets Run play step 5 in this same turn.
        if (field.empty()) {
            SetStep(5);
            return 1;
        }
        bool aimed = false;
        for (CUnitData* unit : field)
            aimed = aimed || IsAimedAt(unit, enemy);
        if (!aimed)
            Say(9883);
        const int troops = enemy->GetTroops();
        // Upper bounds belong to their range: 1000 gives 9515, 1001 and 3000 give 9514, 5000 gives
        // 9513, and 5001 gives 9512.
        Say(troops <= 1000 ? 9515 : troops <= 3000 ? 9514 : troops <= 5000 ? 9513 : 9512, 39);
        return 0;
    }
    case 2: {
        const bool home = city->HasPersonHere(Person(36)) || city->HasPersonHere(Person(39));
        return RunGoalStep(
            9518, field.empty(),
            [&] {
                Say(9516);
                if (home)
                    Say(9521, 36), Say(9522, 39);
                else
                    Say(9519, 36), Say(9520, 39);
            },
            [] { Say(9901); }, [] { Say(9523, 36), Say(9524, 39); });
    }
    case 3: {
        // AttackingUnitOf gives null both when a unit is gone and when it has another order, so a
        // change of order also meets the goal.
        CUnitData* first = AttackingUnitOf(24);
        CUnitData* second = AttackingUnitOf(167);
        return RunGoalStep(
            9530, !first && !second, [] { Say(9525), Say(9527, 670), Say(9528, 36), Say(9529, 39); },
            [] { Say(9902), Say(9531, 36), Say(9532, 39); },
            [&] {
                if (!EventScript::HoldsCity(force, kHomeCity)) {
                    // The callback returns nothing and so cannot ask Run for another pass; the
                    // ending is therefore played here directly instead of through step 5.
                    SetStep(5);
                    EndTutorial(false);
                    return;
                }
                // ServingUnitOf is used because the unit's order does not matter here, just its
                // strength. A missing unit counts as weak, as does one with 5000 troops or fewer.
                CUnitData* unit24 = ServingUnitOf(24);
                const bool weak = !unit24 || unit24->GetTroops() <= 5000;
                if (weak || city->GetTroops() >= 3000) {
                    // Ready: in the fight (a garrison: under attack).
                    CUnitData* unit167 = ServingUnitOf(167);
                    if (unit167 && unit167->IsEngaged() && !TestTutorialFlag(kFlagSecondChance)) {
                        SetTutorialFlag(kFlagSecondChance, TRUE);
                        Say(9902);
                    } else if (city->GetGarrison().IsEngaged()) {
                        Say(9533, 36), Say(9534, 39);
                    }
                } else {
                    Say(9535, 36), Say(9536, 39);
                }
            });
    }
    case 4: {
        CGameDataList captives;
        const bool held = city->GetCaptivesHere(captives) > 0;
        SetHintMessage(9539);
        const bool shown = TestTutorialFlag(kFlagShown);
        // The goal first: a city already without captives ends the
        // tutorial at once, without the instructions or the praise.
        if (!held) {
            if (shown) {
                Say(9903);
                // When both bits are set, 0x1000 decides the lines; with neither, the last pair is
                // spoken.
                if (TestTutorialFlag(0x1000))
                    Say(9544, 36), Say(9545, 39);
                else if (TestTutorialFlag(0x2000))
                    Say(9546, 36), Say(9547, 39);
                else
                    Say(9548, 36), Say(9549, 39);
            }
            Say(9551), Say(9895, 24);
            SetTutorialFlag(kFlagOver, TRUE);
            return 0;
        }
        if (!shown) {
            Say(9537), Say(9540, 36), Say(9541, 39), Say(9542, 36), Say(9543, 39);
            SetTutorialFlag(kFlagShown, TRUE);
            ShowHint();
            return 0;
        }
        Say(9550, 39);
        OfferHint();
        return 0;
    }
    case 5:
        return EndTutorial(false);
    case 6:
        return EndTutorial(true);
    default:
        return 0;
    }
}

// --- tutorial 4: construction and siege ---------------------------------------------------------

bool CEventTutorial4::CheckTutorial()
{
    CPersonData* lord = LordWith({39, 2, 1});
    if (!lord || !ForceOfPerson(74))
        return true;
    CForceData* force = ForceOfPerson(36);
    if (!Serves(39, force)) {
        WarnLeaderLost(lord);
        return true;
    }
    if (Serves(2, force) && Serves(1, force))
        return false;
    WarnOfficerLost(lord);
    return true;
}

void CEventTutorial4::CheckCourse()
{
    // The deadline is not looked at here; step 3 tests it, after checking whether the city has
    // been taken, so a capture on the last day still completes the tutorial.
    if (CheckTutorial())
        SetStep(4);
}

int CEventTutorial4::RunStep(int step)
{
    CForceData* force = ForceOfPerson(36);
    CCityData* target = City(27);
    const bool taken = target && EventScript::HoldsCity(force, 27);
    // Ready: the garrison is under attack.
    const bool ready = target && target->GetGarrison().IsEngaged();
    const bool shown = TestTutorialFlag(kFlagShown);
    switch (step) {
    case 0:
        return RunFortStep(force);
    case 1:
        // Bit 0x4000 counts only after the instructions have been shown, while ready or taken
        // meets the goal even at the first visit.
        return RunGoalStep(
            9679, ready || taken || (shown && TestTutorialFlag(0x4000)),
            [] { Say(9677), Say(9680, 36), Say(9681, 39); },
            [] {
                Say(9813);
                if (TestTutorialFlag(0x8000))
                    Say(9682, 36), Say(9683, 39);
                else
                    Say(9684, 39);
            },
            [this] {
                if (TestTutorialFlag(0x400)) {
                    Say(9685, 39);
                    OfferHint();
                }
            },
            true);
    case 2:
        return RunGoalStep(
            9689, ready || taken, [] { Say(9686), Say(9691, 36), Say(9692, 1); },
            [] { Say(9814), Say(9693, 36), Say(9694, 2); },
            [&] {
                if (CountAttackers(target, force, true) > 0) {
                    Say(9695, 39);
                } else {
                    Say(9696, 39);
                    OfferHint();
                }
            },
            true);
    case 3:
        // shown was read before this line, so it still tells whether an earlier visit took place.
        // A city already taken at the first visit gets the closing lines without the praise.
        SetTutorialFlag(kFlagShown, TRUE);
        if (taken) {
            if (shown)
                Say(9815), Say(9697, 36), Say(9698, 39);
            Say(9703), Say(9896, 2);
            SetTutorialFlag(kFlagOver, TRUE);
            return 0;
        }
        // Somebody attacks the city but none of the attackers belongs to the force: the tutorial
        // is lost. Two foreign units and no own one lead here; no attackers at all do not.
        if (CountAttackers(target, force, false) > 0 && CountAttackers(target, force, true) == 0) {
            SetStep(4);
            return 1;
        }
        if (IsDeadlineReached()) {
            SetStep(5);
            return 1;
        }
        if (target) {
            const int durability = target->GetDurability();
            // Above 150 there are two remarks; 101 to 150 gives 9700, 51 to 100 gives 9701, and 50
            // or less gives 9702.
            if (durability > 150)
                Say(9699, 39), Say(9690, 39);
            else
                Say(durability > 100 ? 9700 : durability > 50 ? 9701 : 9702, 39);
        }
        return 0;
    case 4:
        return EndTutorial(false);
    case 5:
        return EndTutorial(true);
    default:
        return 0;
    }
}

int CEventTutorial4::RunFortStep(CForceData* force)
{
    static constexpr int kPlaces[] = {136, 135, 90};
    CChiikiBuildingData* built = nullptr;
    bool underway = false;
    // Looks at the three places and keeps the first finished one that belongs to the force. A
    // place under construction is not taken as built but sets underway, which changes the remark
    // below.
    for (int id : kPlaces) {
        CChiikiBuildingData* place = GetRegionalBuildingByMapId(static_cast<MapObjectId>(id));
        if (!IsGameObjectValid(place) || place->IsCityFacility())
            continue;
        underway = underway || place->IsUnderConstruction();
        if (!built && !place->IsVacant() && !place->IsUnderConstruction() && force && place->GetForce() == force)
            built = place;
    }
    return RunGoalStep(
        9669, built != nullptr,
        [&] {
            CenterMapOn(City(kHomeCity));
            Say(9892), Say(9887), Say(9667), Say(9670, 2), Say(9671, 39);
        },
        [&] {
            Say(9810);
            // built is non-null here because the praise belongs to the goal flag built != nullptr.
            // Its garrison may have no leader, and then the line is left out.
            if (CPersonData* leader = built->GetGarrison().GetLeader())
                EventScript::Speak(9672, leader, kStyle);
            Say(9673, 39);
        },
        [&] {
            bool works = false;
            for (CUnitData* unit : FieldUnitsOf(force))
                works = works || (unit->GetOrderCode() >= 40 && unit->GetOrderCode() <= 43);
            // A place under construction outranks a unit on an order from 40 to 43; the hint is
            // offered when there is neither.
            if (underway) {
                Say(9674, 39), Say(9811);
            } else if (works) {
                Say(9675, 39), Say(9812);
            } else {
                Say(9676, 39);
                OfferHint();
            }
        });
}

int CEventTutorial4::CountAttackers(CCityData* city, CForceData* force, bool own)
{
    // With own false the units of any force count; with own true just those of force. A null city
    // gives 0.
    int count = 0;
    for (int i = 0; city && i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetOrderCode() == kAttackOrder && IsAimedAt(unit, city)
            && (!own || unit->GetForce() == force))
            ++count;
    }
    return count;
}

// --- tutorial 5: a whole campaign -------------------------------------------------------------

CEventTutorial5::CEventTutorial5(CTask* parent, int number)
    : CTutorialEvent(parent, number)
{
    // The extension lives in the progress flags, so a newly made event object has to pick the
    // later date again here.
    if (TestTutorialFlag(kFlagExtended))
        SetDeadline(199, 6, 1);
    else
        SetDeadline(198, 12, 1);
}

bool CEventTutorial5::CheckTutorial()
{
    CForceData* force = ForceOfPerson(60);
    CPersonData* lord = Person(60);
    if (!force || !lord || !EventScript::IsRuler(lord))
        return true;
    if (Serves(43, force))
        return false;
    Say(9789, 60);
    return true;
}

void CEventTutorial5::CheckCourse()
{
    CForceData* force = ForceOfPerson(60);
    // Holding city 11 is tested first and wins over both a lost officer and a reached deadline.
    if (force && EventScript::HoldsCity(force, 11)) {
        SetStep(7);
        return;
    }
    if (CheckTutorial()) {
        SetStep(5);
        return;
    }
    if (!IsDeadlineReached())
        return;
    // The offer is made once: a yes sets the flag and moves this object's own deadline too, since
    // its constructor has already run. A no, or reaching the extended date, leads to step 6.
    if (!TestTutorialFlag(kFlagExtended) && TrialAsk(9787, kStyle)) {
        SetTutorialFlag(kFlagExtended, TRUE);
        SetDeadline(199, 6, 1);
        return;
    }
    SetStep(6);
}

int CEventTutorial5::Speaker(int number)
{
    // 43 can stand in for the others because CheckTutorial ends the tutorial as soon as he no
    // longer serves.
    return Serves(number, ForceOfPerson(60)) ? number : 43;
}

int CEventTutorial5::RunStep(int step)
{
    static constexpr int kLines[] = {168, 166, 7, 24, 76, 78, 37, 47, 106, 157, 44, 43, 60};
    static constexpr int kAdvisers[] = {44, 157, 106};
    switch (step) {
    case 0:
        SetHintMessage(9706);
        if (TestTutorialFlag(kFlagShown))
            return Advance();
        CenterMapOn(City(11));
        Say(9704), Say(9707, 60), Say(9708, Speaker(43));
        SetTutorialFlag(kFlagShown, TRUE);
        ShowHint();
        return 0;
    case 1:
    case 2:
    case 3:
        if (TestTutorialFlag(kFlagShown))
            return Advance();
        // Steps 1 to 3 say 9709 to 9711 through persons 44, 157 and 106, or 43 in their place. The
        // flag makes the step wait a turn: the next visit advances and the following step speaks
        // at once.
        Say(9708 + step, Speaker(kAdvisers[step - 1]));
        SetTutorialFlag(kFlagShown, TRUE);
        return 0;
    case 4:
        if (HoldsTerritoryOf(City(11)) || TestTutorialFlag(kFlagShown)) {
            // Jumps over the ending steps 5 to 7, which Advance would run into. The step is
            // changed here and in the progress object together, and the flags are cleared as
            // Advance would do.
            SetStep(8);
            GetGameProgress().SetTutorialStep(8);
            SetTutorialFlag(0xFFFF, FALSE);
            return 1;
        }
        Say(9712, Speaker(6));
        SetTutorialFlag(kFlagShown, TRUE);
        return 0;
    case 5:
        return EndTutorial(false);
    case 6:
        return EndTutorial(true);
    case 7:
        Say(9713);
        Reward();
        SetTutorialFlag(kFlagOver, TRUE);
        return 0;
    default:
        // One line a visit: step 8 says 9774 by person 168, step 20 says 9786 by person 60, or by
        // 43 in his place. Advance is not used: its 1 would bring the next line in the same turn,
        // and it would clear the flags, kFlagExtended included. From step 21 on nothing more is
        // said.
        if (step >= 8 && step <= 20) {
            const int i = step - 8;
            Say(9774 + i, i == 12 ? Speaker(60) : kLines[i]);
            SetStep(step + 1);
            GetGameProgress().NextTutorialStep();
        }
        return 0;
    }
}

bool CEventTutorial5::HoldsTerritoryOf(CCityData* city)
{
    CForceData* force = ForceOfPerson(60);
    if (!force || !city)
        return false;
    for (int id = kMapObjectFirstBuilding; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(static_cast<MapObjectId>(id));
        if (IsGameObjectValid(facility) && facility->GetForce() == force && facility->GetOwningCity() == city)
            return true;
    }
    return false;
}

void CEventTutorial5::Reward()
{
    std::vector<BYTE> records;
    // The file is read first so that the checks below and the save at the end work on the
    // registered persons already stored. If reading fails, the table is used as it stands.
    if (ReadRegisteredPersonsFile(records)) {
        ByteCursor cursor(records.data(), records.size());
        ReadRegisteredPersons(cursor);
    }
    if (TestTutorialFlag(kFlagExtended) || FindRegisteredPersonByNumber(664) || FindRegisteredPersonByNumber(665))
        return;
    // With 98 used entries the reward goes ahead; with 99 it does not.
    if (CountUsedRegisteredPersons() > 98) {
        Say(9714);
        return;
    }
    Say(9788);
    const int sources[] = {664, 665};
    const int models[] = {4, 45};
    for (int i = 0; i < 2; ++i) {
        CTourokuPersonData* slot = FindFreeRegisteredPerson();
        CPersonData* source = Person(sources[i]);
        if (!slot || !source)
            continue;
        // Assign comes first so that the status, biography and model person set afterwards stand,
        // whatever it writes. Person 664 gets model 4, 665 gets model 45.
        slot->Assign(*source);
        slot->SetStatusValue(kPersonStandby);
        slot->SetBiography(GetBiographyText(sources[i]));
        if (CPersonData* model = Person(models[i]))
            slot->SetModelPerson(model->GetIndex());
    }
    SaveRegisteredPersonsFile();
}

// --- the tutorial event ------------------------------------------------------------------------

int CTutorialEvent::Condition()
{
    // The event number selects the tutorial: event 70 runs only for scenario 3.
    return CEvent::Condition() && GetCurrentGameMode() == WorldHeader::kKindTutorial
            && GetWorldHeader().scenarioNumber == GetValue() - kFirstTutorialEvent
        ? 1
        : 0;
}

int CTutorialEvent::Run()
{
    // CheckCourse comes first because it may move the step to an ending. After that each non-zero
    // answer asks for another pass, so a step that returns 1 must have changed m_step, or the loop
    // would not end.
    CheckCourse();
    while (RunStep(m_step) != 0) { }
    return 0;
}

void CTutorialEvent::AfterStep()
{
    if (!TestTutorialFlag(kFlagOver))
        return;
    GetGameConfig().ReloadSettings();
    RequestGameMode(kStartupMode);
}

void CTutorialEvent::ShowHint()
{
    if (m_hint)
        Say(static_cast<DWORD>(m_hint));
}

void CTutorialEvent::OfferHint()
{
    if (TrialAsk(9424, kStyle))
        ShowHint();
}

void CTutorialEvent::CenterMapOn(CMapObjectData* object)
{
    if (!IsGameObjectValid(object))
        return;
    const POINT square = object->GetSquarePosition();
    // Aims four squares further in x and y than the object, kept inside the map: with a width of
    // 100, x 98 gives 99 instead of 102.
    GetTrialMapView().CenterOnSquare(
        CSquarePos(std::min<LONG>(square.x + 4, GetMapWidth() - 1), std::min<LONG>(square.y + 4, GetMapHeight() - 1)));
}

void CTutorialEvent::WarnLeaderLost(CPersonData* person)
{
    EventScript::Speak(9790, person, kStyle);
}

void CTutorialEvent::WarnOfficerLost(CPersonData* person)
{
    EventScript::Speak(9791, person, kStyle);
}

int CTutorialEvent::EndTutorial(bool ok)
{
    // Both endings set kFlagOver, so AfterStep leaves the game either way; ok just chooses the
    // line.
    Say(ok ? 9427 : 9428);
    SetTutorialFlag(kFlagOver, TRUE);
    return 0;
}

int CTutorialEvent::Advance()
{
    // The step is raised in this object and in the progress object, so the two stay in line. All
    // 16 flag bits are cleared, so the next step starts as not yet shown. The 1 makes Run enter it
    // in the same turn.
    ++m_step;
    GetGameProgress().NextTutorialStep();
    GetGameProgress().SetTutorialFlag(0xFFFF, FALSE);
    return 1;
}

bool CTutorialEvent::TestTutorialFlag(WORD mask)
{
    // A mask of several bits counts as set when any one of them is.
    return (GetGameProgress().GetTutorialFlags() & mask) != 0;
}

void CTutorialEvent::SetTutorialFlag(WORD mask, BOOL on)
{
    GetGameProgress().SetTutorialFlag(mask, on);
}

CTask* CTutorialEventSet::CreateEvent(int number)
{
    // These numbers must agree with Condition, which subtracts 67 to get the scenario: 67 to 72
    // are tutorials 0 to 5.
    switch (number) {
    case 67:
        return new CEventTutorial0(this, number);
    case 68:
        return new CEventTutorial1(this, number);
    case 69:
        return new CEventTutorial2(this, number);
    case 70:
        return new CEventTutorial3(this, number);
    case 71:
        return new CEventTutorial4(this, number);
    case 72:
        return new CEventTutorial5(this, number);
    default:
        return nullptr;
    }
}
