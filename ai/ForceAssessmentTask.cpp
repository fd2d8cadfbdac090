/*
 * Refreshes the marks kept in the spare words of forces and facilities, then hands control back to
 * the parent task. One Step clears the conscription stops, ranks the forces when the period is due
 * and marks the facilities that units in the field will soon reach. The ranking sorts by strength
 * to give out points, then divides the computer's forces by troops into shielded and restrained
 * ones. Both sorts go through the records' work values, and changes to the marks go through
 * ChangeWord.
 */
#include "ai/ForceAssessmentTask.h"

#include <algorithm>
#include <vector>

#include "ai/GeigekiPlanner.h"
#include "ai/Planner.h"
#include "world/lists/ForceList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kRankingPeriod = 45;
constexpr int kTopRankingPoints = 50;
constexpr int kThreatDays = 5;

// Reads the whole word, lets the change touch its own part and writes it back, so the other marks
// in the same word survive.
template <class Change> void ChangeWord(CGameData* record, Change change)
{
    CPolicyWord word(record->GetSpareWord());
    change(word);
    record->SetSpareWord(word.GetWord());
}

// The rulers whose forces the computer's stratagems always leave alone.
bool HasShieldedRuler(const CForceData* force)
{
    const CPersonData* ruler = force->GetRuler();
    if (!ruler)
        return false;
    const int number = ruler->GetPersonNumber();
    return number == 36 || (number >= 59 && number <= 64);
}

// Overwrites the work values, so the strength keys of RankForces are gone after this; whatever
// depends on that order has to be stored before.
void SortByTroops(CGameDataList& list, int mode)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        record->SetWorkValue(GetForceTroopsKey(static_cast<CForceData*>(record)));
    }
    list.SortByKey(KeyWorkValue, mode);
}

// Appends without clearing, so the caller has to pass an empty list.
int FillUsableForces(CForceList& list)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force))
            list.Add(force);
    }
    return list.GetCount();
}

} // namespace

void CForceAssessmentTask::Step()
{
    ForgetInterceptionRoutes();
    ClearForceTurnMarks();
    RankForces();
    MarkThreatenedFacilities();
    SetNext(GetParent(), FALSE);
}

// Prestige plus a bonus for some ruling families: prestige 700 gives 800 under family 347 and 900
// under 326. Without a ruler it is the prestige alone.
int GetForceStrengthKey(const CForceData* force)
{
    int key = force->GetPrestige();
    if (const CPersonData* ruler = force->GetRuler()) {
        const int family = ruler->GetFamilyId();
        if (family == 326)
            key += 200;
        else if (family == 347 || family == 621)
            key += 100;
    }
    return key;
}

int GetForceTroopsKey(const CForceData* force)
{
    return force->GetTotalTroops();
}

// Runs on every Step, unlike the ranking, so a conscription stop does not outlast the next
// assessment.
void ClearForceTurnMarks()
{
    CForceList forces;
    FillUsableForces(forces);
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos;)
        ChangeWord(CGameDataList::GetNext(pos), [](CPolicyWord& word) { word.SetConscriptionStop(false); });
}

void RankForces()
{
    // Until the period is due again, the points and flags of the last ranking stay as they are.
    if (!IsCommandPeriodDue(0, kRankingPeriod, 0))
        return;
    CForceList forces;
    FillUsableForces(forces);
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        record->SetWorkValue(GetForceStrengthKey(static_cast<CForceData*>(record)));
    }
    forces.SortByKey(KeyWorkValue, 0);

    CForceList marked, players, computers;
    int points = kTopRankingPoints;
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos; --points) {
        CForceData* force = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        // Both flags are dropped for every force before the early return below, so with too few
        // forces none stays shielded or restrained from an earlier ranking. The strongest force
        // gets 50 points, the next 49 and so on.
        ChangeWord(force, [points](CPolicyWord& word) {
            word.SetForceFlag(false);
            word.SetRestrained(false);
            word.SetRankingPoints(points);
        });
        // The order of the tests matters: a marked force goes to the first list even if a later
        // test would fit, and so does not count towards the four needed below. A force that fits
        // none keeps its points but gets no flag.
        if (force->IsForceMarked())
            marked.Add(force);
        else if (force->IsPlayerForce())
            players.Add(force);
        else if (force->IsMainForce())
            computers.Add(force);
    }
    if (computers.GetCount() + players.GetCount() < 4)
        return;

    for (CGameDataList::Position pos = marked.GetHeadPosition(); pos;)
        ChangeWord(CGameDataList::GetNext(pos), [](CPolicyWord& word) {
            word.SetForceFlag(true);
            word.SetRestrained(false);
        });
    CForceList ordinary;
    for (CGameDataList::Position pos = computers.GetHeadPosition(); pos;) {
        CForceData* force = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        if (HasShieldedRuler(force))
            ChangeWord(force, [](CPolicyWord& word) { word.SetForceFlag(true); });
        else
            ordinary.Add(force);
    }
    if (!ordinary.IsEmpty()) {
        // The stronger half is shielded, the rest (a single one too) restrained.
        SortByTroops(ordinary, 0);
        // The division rounds down: of five forces two are shielded and three restrained.
        const int shielded = ordinary.GetCount() / 2;
        int position = 0;
        for (CGameDataList::Position pos = ordinary.GetHeadPosition(); pos; ++position) {
            const bool shield = position < shielded;
            ChangeWord(CGameDataList::GetNext(pos), [shield](CPolicyWord& word) {
                if (shield)
                    word.SetForceFlag(true);
                else
                    word.SetRestrained(true);
            });
        }
    } else if (!computers.IsEmpty()) {
        // Here every computer force has a shielded ruler and was flagged above. Mode 1 puts the
        // fewest troops first, and that force trades its shield for restraint, so one is
        // restrained even in this case.
        SortByTroops(computers, 1);
        ChangeWord(computers.GetHead(), [](CPolicyWord& word) {
            word.SetForceFlag(false);
            word.SetRestrained(true);
        });
    }
}

void MarkThreatenedFacilities()
{
    // The old marks are cleared in a pass of their own, because several units may be ordered to
    // the same facility and clearing inside the unit loop could wipe a mark just set.
    for (int id = 0; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id))
            ChangeWord(facility, [](CPolicyWord& word) { word.SetEnemyNear(false); });
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !(unit->GetFlagWord() & CUnitData::kFlagOnField))
            continue;
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(GetUnitOrderFacility(unit));
        if (!IsOrdinaryFacility(facility))
            continue;
        // A base value of 0 or less is raised to 1, so the travel time is worked out from a
        // positive speed. A time of 4 sets the mark, a time of 5 does not.
        const int speed = std::max(1, unit->GetFormationBaseValue());
        if (GetTravelTimeBetweenObjects(unit, facility, speed) < kThreatDays)
            ChangeWord(facility, [](CPolicyWord& word) { word.SetEnemyNear(true); });
    }
}
