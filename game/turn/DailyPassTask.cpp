/*
 * Applies one day's wear and progress to the world's units, persons and facilities, all in a
 * single step between a start and an end notification. Most routines collect their own units from
 * the world and write the changes straight into the records, so a later routine works on what an
 * earlier one left: morale lost to hunger is already gone when the state timers run. Units that
 * break up are first queued for hiding and then put to a destruction check. The task has no fields
 * of its own, so whatever lasts from day to day sits in the records.
 */
#include "game/turn/DailyPassTask.h"

#include "game/app/GameAccessors.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/ValueReports.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The tutorial whose hints name the person of this number's force.
constexpr int kTutorialGuide = 36;
// Training on water counts for this tactic group.
constexpr int kWaterTacticGroup = 4;

// A unit stands on the square its destination object stands on.
bool HasReachedDestination(CUnitData* unit)
{
    // A unit without a valid destination, or without a square of its own, has not arrived
    // anywhere.
    CMapObjectData* destination = unit->GetDestination();
    CSquareData* square = unit->GetSquare();
    if (!IsGameObjectValid(destination) || !IsGameObjectValid(square))
        return false;
    // A destination without a square record still answers a position, so the test compares
    // coordinates and not square pointers.
    CSquareData* target = destination->GetSquare();
    const POINT there = target ? target->GetPosition() : destination->GetSquarePosition();
    const POINT here = square->GetPosition();
    return there.x == here.x && there.y == here.y;
}

} // namespace

void MarkUnitsSpoken(CGameDataList& units)
{
    // This overwrites the unit's work value, so any number kept there for another purpose is lost.
    for (auto pos = units.GetHeadPosition(); pos;)
        CGameDataList::GetNext(pos)->SetWorkValue(kSpokenTodayMark);
}

void ClearUnitMarks(CGameDataList& units)
{
    for (auto pos = units.GetHeadPosition(); pos;)
        CGameDataList::GetNext(pos)->SetWorkValue(0);
}

int CDailyPassTask::Start()
{
    if (!CProcess::Start())
        return 0;
    QueueNotify(kNotifyDailyPassStart);
    return 1;
}

void CDailyPassTask::Step()
{
    ConsumeSupplies();
    ShowTutorialHints();
    CountDownPersons();
    TrainUnits();
    UpdateUnitTimers();
    CountDownAgents();
    RunApproachPass();
    UpdateFacilities();
    SpeakRemarks();
    SetNext(GetParent(), FALSE);
}

int CDailyPassTask::GetResult()
{
    QueueNotify(kNotifyDailyPassEnd);
    return kTaskResultDone;
}

// --- supplies ------------------------------------------------------------------------

void CDailyPassTask::ConsumeSupplies()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force))
            ConsumeForceSupplies(force);
    }
}

void CDailyPassTask::ConsumeForceSupplies(CForceData* force)
{
    // The units on a field order, then the garrisons of the working
    // facilities other than the city facilities.
    CUnitList eaters;
    force->GetCorpsUnits(eaters, CUnitList::IsOnFieldOrder);
    CUnitList ofCorps;
    CListRefTest corps(force);
    ofCorps.FillWhereWithArgs(CUnitList::IsOfCorps, &corps);
    CUnitList stationed;
    stationed.FilterFrom(ofCorps, CUnitList::IsInWorkingFacility);
    eaters.AddFrom(stationed);

    int need = 0;
    for (auto pos = eaters.GetHeadPosition(); pos;)
        need += static_cast<CUnitData*>(CUnitList::GetNext(pos))->GetProvisionsNeed(1);
    // The need of the whole force is summed first because the store is charged once. With nobody
    // to feed the routine ends here, and the day's morale changes below fall away too.
    if (need == 0)
        return;

    // This stays 0 for a force whose store was already empty, so its units starve below without
    // the messages being told again. The charge is made in one piece: a day that uses up the
    // store, even exactly, counts as a day of hunger for every unit in the list.
    int left = 0;
    if (force->GetProvisions() > 0) {
        left = force->SubProvisions(need);
        if (left == 0 && force->IsPlayerForce()) {
            // Only the day the provisions run out is told.
            IDisplayRequests& display = GetDisplayRequests();
            CPersonData* head = force->GetLeader();
            CSquareData* square = IsGameObjectValid(head) ? head->GetSquare() : nullptr;
            display.ShowNarration(DisplayText(6260, {force}), 170, kKeepMusic);
            display.AddMapLog(DisplayText(9905, {force}), 1, square, force);
            display.ShowNarration(DisplayText(7113), 170, kKeepMusic);
            display.AddMapLog(DisplayText(10028), 2, square, force);
        }
    }

    const int day = GetCurrentDay();
    for (auto pos = eaters.GetHeadPosition(); pos;) {
        auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
        // The list was built before the loop began to destroy units, so each one is tested again
        // before use.
        if (!IsGameObjectValid(unit) || !IsGameObjectValid(unit->GetForce()))
            continue;
        // A routed unit goes hungry however full the store is, and because this test comes first,
        // neither a force mark nor its own city region spares a unit from it.
        if (left < 1 || unit->GetState() == CUnitData::kStateRouted) {
            // Starving: a hundredth of the troops, rounded up, and 3 morale.
            unit->SubMorale(3);
            // Rounding up keeps the loss at 1 or more while any troops remain: 250 troops lose 3,
            // 100 lose 1, and a single one is lost as well.
            const int loss = (unit->GetTroops() + 99) / 100;
            // This holds only for a unit of 1 troop or none, since 2 troops still lose just 1. The
            // hiding is queued ahead of the damage that can finish the unit.
            if (unit->GetTroops() <= loss)
                QueueHideUnit(unit, unit);
            // A true answer ends the work on this unit, so the morale test below does not queue a
            // second hiding.
            if (unit->TakeDamage(loss, nullptr, 1, true))
                continue;
        } else if (unit->IsForceMarked()) {
            continue;
        } else if (unit->IsOnFieldOrder()) {
            // At home a field unit neither loses morale nor comes to the test for broken morale
            // below.
            if (unit->IsInOwnCityRegion())
                continue;
            // Away from home a unit loses 1 morale on odd days, and an engaged one 1 more on every
            // fourth day. Over days 1 to 4 that makes 3 points for an engaged unit and 2 for any
            // other.
            if (day % 2 == 1)
                unit->SubMorale(1);
            if (unit->IsEngaged() && day % 4 == 0)
                unit->SubMorale(1);
        } else if (day % 3 == 0 && unit->GetMorale() < force->GetPrestigeLevel()) {
            // Fed garrisons recover 1 point every third day, but only up to the prestige level of
            // the force: at level 70 a unit with 69 rises to 70 and stays there.
            unit->AddMorale(1);
        }
        // A unit without morale is put to the destruction check however many troops it still has.
        if (unit->GetMorale() <= 0) {
            QueueHideUnit(unit, unit);
            unit->CheckDestroyed(true, nullptr, nullptr, false);
        }
    }
}

// --- tutorial hints ------------------------------------------------------------------------

void CDailyPassTask::ShowTutorialHints()
{
    const WorldHeader& header = GetWorldHeader();
    const int day = GetCurrentDay();
    // The double remainder lets the days ending in 1, 4 and 7 through: day 14 gives 4 and then 1,
    // while day 10 gives 0 and is turned away.
    if (header.scenarioKind != WorldHeader::kKindTutorial || (day % 10) % 3 != 1)
        return;
    // Days 1, 4, 7 of tutorial 2 and days 11, 14, 17 of tutorial 3; the
    // first hint of tutorial 3 takes the guide's force colour.
    struct Hint {
        int tutorial;
        int day;
        DWORD first;
        bool coloured;
    };
    static constexpr Hint kHints[] = {
        {2, 1, 10122, false},
        {2, 4, 10125, false},
        {2, 7, 10128, false},
        {3, 11, 10131, true},
        {3, 14, 10134, false},
        {3, 17, 10137, false},
    };
    for (const Hint& hint : kHints) {
        if (hint.tutorial != header.scenarioNumber || hint.day != day)
            continue;
        CPersonData* guide = FindPersonByNumber(kTutorialGuide);
        // Without a valid force both the square and the colour stay null, and the hints are still
        // requested.
        CForceData* force = guide ? guide->GetForce() : nullptr;
        CSquareData* square = IsGameObjectValid(force) ? force->GetRulerSquare() : nullptr;
        // One entry stands for three texts with consecutive numbers, so the hint of day 4 asks for
        // 10125, 10126 and 10127.
        for (DWORD n = 0; n < 3; ++n) {
            GetDisplayRequests().AddMapLogIfQueued(
                DisplayText(hint.first + n), 1, square, hint.coloured ? force : nullptr);
        }
    }
}

// --- persons and units ------------------------------------------------------------------------

void CDailyPassTask::CountDownPersons()
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person))
            person->SubTacticCooldown(1);
    }
}

void CDailyPassTask::TrainUnits()
{
    CUnitList units;
    units.FillWhere(CUnitList::IsOnFieldOrder);
    for (auto pos = units.GetHeadPosition(); pos;) {
        auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
        // Only engaged units learn from the day, and formation index 13 or 14 shuts a unit out
        // altogether.
        if (unit->HasFormationIndex(13) || unit->HasFormationIndex(14) || !unit->IsEngaged())
            continue;
        // On water all members train the same group, whatever tactic each is assigned. On land
        // each trains the group of his own tactic, and a member without a valid one gains nothing.
        if (unit->IsOnWaterSquare()) {
            unit->AddMembersHeihouProficiency(kWaterTacticGroup, 1);
            continue;
        }
        CPersonList members;
        unit->GetMembers(members);
        for (auto p = members.GetHeadPosition(); p;) {
            auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(p));
            CHeihouData* tactic = person ? GetHeihouByIndex(person->GetAssignedTacticIndex()) : nullptr;
            if (IsGameObjectValid(tactic))
                person->GainHeihouProficiency(tactic->GetGroup(), 1);
        }
    }
}

void CDailyPassTask::UpdateUnitTimers()
{
    CUnitList units; // field units, agents and the facilities' garrisons
    units.FillAll();
    for (auto pos = units.GetHeadPosition(); pos;) {
        auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
        if (!IsGameObjectValid(unit) || unit->IsAgent())
            continue;
        if (unit->IsOnFieldOrder()) {
            unit->SetFlag(CUnitData::kFlagOnField, TRUE);
            unit->SetFlag(CUnitData::kFlagTurnedBack, FALSE);
            unit->SubFieldDays(1);
        }
        // A timed state ends on the day its timer goes from 1 to 0. A state found with the timer
        // already at 0 is set back to normal in the else branch, so a state given without a timer
        // lasts no longer than the next pass.
        if (unit->GetStateTimer() > 0) {
            unit->SubStateTimer(1);
            if (unit->GetStateTimer() == 0) {
                const int state = unit->GetState();
                if (state == CUnitData::kStateElated) {
                    // The elation is over: a unit in the field pays for it.
                    if (unit->IsOnFieldOrder()) {
                        CForceData* corps = unit->GetCorps();
                        if (IsGameObjectValid(corps) && corps->IsPlayerForce()) {
                            GetDisplayRequests().AddMapLogIfQueued(
                                DisplayText(10006, {unit->GetLeader()}), 1, unit->GetSquare(), corps);
                        }
                        ChangeUnitValueWithMessage(corps, unit, -30, true);
                    }
                    // Morale is read only after the field unit's penalty, so a unit that has none
                    // left is removed instead of returning to normal.
                    if (unit->GetMorale() > 0) {
                        unit->SetState(CUnitData::kStateNormal);
                    } else {
                        QueueHideUnit(unit, unit);
                        unit->CheckDestroyed(false, nullptr, nullptr, false);
                        // The unit may be gone by now, so the arrival test below must not touch
                        // it.
                        continue;
                    }
                } else if (state >= CUnitData::kStateFalseReport && state <= CUnitData::kStateRouted) {
                    // The range test leans on the order of the state constants: a new state placed
                    // between these two would be ended here as well.
                    unit->EndTimedState();
                }
            }
        } else if (unit->GetState() != CUnitData::kStateNormal) {
            unit->SetState(CUnitData::kStateNormal);
        }
        // Arrival at the destination of a march without an object.
        COrderRecord order;
        unit->GetOrderRecord(order, TRUE);
        if (IsNoTypedGameDataId(order.GetObjectId()) && HasReachedDestination(unit)) {
            CPersonData* leader = unit->GetLeader();
            CForceData* corps = unit->GetCorps();
            IDisplayRequests& display = GetDisplayRequests();
            display.QueueMapMessage(
                DisplayText(11348, {leader}).WithText(0, IsGameObjectValid(leader) ? leader->GetFullName() : ""),
                leader, unit, -1, 0, -1);
            display.AddMapLogIfQueued(DisplayText(10144, {unit}), 1, unit->GetSquare(), corps);
            // Clearing the destination makes the arrival a single event; otherwise a unit that
            // stays on the square would report it again every day.
            unit->SetDestination(nullptr);
        }
    }
}

void CDailyPassTask::CountDownAgents()
{
    CUnitList agents;
    agents.FillWhere(CUnitList::IsPersonAgent);
    for (auto pos = agents.GetHeadPosition(); pos;) {
        auto* unit = static_cast<CUnitData*>(CUnitList::GetNext(pos));
        // The guard keeps the count from being lowered past 0 for an agent who has already
        // arrived.
        if (unit->GetTravelDays() > 0)
            unit->SubTravelDays(1);
    }
}

void CDailyPassTask::RunApproachPass()
{
    RunUnitPassA(); // every unit reacts to enemies coming near
}

void CDailyPassTask::UpdateFacilities()
{
    // The facilities are taken to fill the ids from the first city up to, but not including, the
    // first unit. An id without a record answers null and is passed over.
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (facility && !facility->IsVacant() && !facility->IsUnderConstruction())
            facility->ChooseGarrisonTarget(nullptr);
    }
}
