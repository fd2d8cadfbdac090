// The finders, counters and whole-table passes of the world store.
#include <cstring>

#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {
// Both hooks stay null until their setters run, so the cache functions at the end test each one
// before using it. Passing null to a setter turns that hook off again.
IMapCaches* g_caches = nullptr;
RegionShareUpdater g_regionShares = nullptr;

constexpr int kFirstMapObject = kMapObjectFirstCity;
// This bound is inclusive, which is why the loops over new persons use <= where the other table
// loops use <.
constexpr int kLastNewPerson = kPersonCount - 1;

} // namespace

void SetMapCaches(IMapCaches* caches)
{
    g_caches = caches;
}

void SetRegionShareUpdater(RegionShareUpdater updater)
{
    g_regionShares = updater;
}

// --- finders and counters --------------------------------------------------

CUnitData* FindFreeUnitSlot()
{
    // The lowest dormant slot wins and nothing is reserved, so a second call returns the same
    // record until the first has been put to use.
    for (int i = 0; i < kUnitCount; ++i)
        if (GetUnitByIndex(i)->IsDormant())
            return GetUnitByIndex(i);
    return nullptr;
}

int FindFreeNewPersonIndex()
{
    for (int i = kFirstNewPerson; i <= kLastNewPerson; ++i)
        if (!GetPersonByIndex(i)->IsValid())
            return i;
    // A full range gives kPersonCount, one past the last person, instead of -1 or null. Callers
    // must test for it before using the result as an index.
    return kPersonCount;
}

int CountUsedNewPersonSlots()
{
    int count = 0;
    for (int i = kFirstNewPerson; i <= kLastNewPerson; ++i)
        if (!GetPersonByIndex(i)->IsDormant())
            ++count;
    return count;
}

int CountNewPersonsOfForce(const CForceData* force)
{
    int count = 0;
    for (int i = kFirstNewPerson; i <= kLastNewPerson; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        // Forces are compared by address, so the argument must be the table's own record and not a
        // copy.
        if (person->IsValid() && person->GetForce() == force)
            ++count;
    }
    return count;
}

CPersonData* FindPersonByNumber(int n)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (person->IsValid() && person->GetPersonNumber() == n)
            return person;
    }
    return nullptr;
}

int FindFreeNewOfficerNumber()
{
    int n = kFirstNewOfficerNumber;
    // Each candidate costs a walk of the person table. Only valid persons hold a number, so one
    // becomes available again when its holder stops being valid.
    while (n < kLastNewOfficerNumber && FindPersonByNumber(n))
        ++n;
    return n;
}

CForceData* FindForceByStateTitle(int n)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (force->IsValid() && force->GetStateTitleIndex() == n)
            return force;
    }
    return nullptr;
}

bool IsStateTitleTaken(int n)
{
    // Titles 4..8 are never handed out.
    if (n >= 4 && n <= 8)
        return true;
    return FindForceByStateTitle(n) != nullptr;
}

CForceData* FindFreeForceSlot()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        // Being dormant is not enough: a record that still carries a state title is passed over,
        // so the title it holds is not lost to reuse.
        if (force->IsDormant() && force->GetStateTitleIndex() == -1)
            return force;
    }
    return nullptr;
}

CForceData* FindMainForceByStateTitle(int n, bool any)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        // The any flag lifts only the validity test. The record must still be a main force and
        // hold the title.
        if ((any || force->IsValid()) && force->IsMainForce() && force->GetStateTitleIndex() == n)
            return force;
    }
    return nullptr;
}

// --- whole-table passes ----------------------------------------------------

void UpdateAllForceRulers()
{
    // A record whose leader is settled is left as it is: its check would
    // change nothing. The leaders of every record are counted in one walk
    // of the persons, and counted again once a check has acted.
    static_assert(CForceData::kForceSlots == kForceCount);
    int leaders[kForceCount];
    bool counted = false;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!force->IsValid())
            continue;
        // Counting waits until a valid force needs it, so a table without one costs no walk of the
        // persons.
        if (!counted) {
            CForceData::CountLeadersOfEachSlot(leaders);
            counted = true;
        }
        // The argument says whether the slot has more than one leader: a count of 1 passes false,
        // a count of 2 passes true.
        if (force->IsLeaderSettled(leaders[i] > 1))
            continue;
        force->ReplaceMissingLeader();
        // The replacement may have changed the persons, so the old counts can't be used for later
        // slots. If slot 3 acts, the recount happens at the next valid slot, and not at all if
        // none follows.
        counted = false;
    }
}

void ResetAllFriendships()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (force->IsValid() && force->IsMainForce())
            force->ResetFriendship();
    }
}

void ResetPersonsForceValue(const CForceData* force)
{
    // The lambda reads the force's index for each person it changes, so null has to be stopped
    // here.
    if (!force)
        return;
    ForEachValidPerson([force](CPersonData& person) {
        const int status = person.GetStatus();
        if (status != kPersonStandby && status != kPersonDead && status != kPersonNpc)
            person.SetLoyaltyByIndex(force->GetIndex(), 0);
    });
}

void RandomizeScenarioPersons()
{
    for (int i = 0; i < kScenarioPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (person->IsValid())
            person->RandomizeGenericTraits();
    }
}

void RebuildCorpsUnitLists()
{
    ForEachValidUnit([](CUnitData& unit) {
        CForceData* corps = unit.GetCorps();
        // Units without a valid corps join no list but still get their leader chosen below.
        // Nothing here empties the lists first; this pass only adds to them.
        if (IsGameObjectValid(corps))
            corps->AddUnit(&unit);
        unit.ChooseLeader(false);
    });
}

void UpdateAllCommanders(bool announce)
{
    for (int id = kFirstMapObject; id < kMapObjectEnd; ++id) {
        CUnitData* unit = GetMapUnitById(id);
        // The id range covers facilities as well as units, so garrisons get a commander too. Those
        // with no members are skipped, as there is nobody to choose from.
        if (IsGameObjectValid(unit) && unit->GetMemberList().GetCount() > 0)
            unit->ChooseLeader(announce);
    }
}

void RehomeStrayUnits()
{
    ForEachValidUnit([](CUnitData& unit) { unit.Rehome(); });
}

void RepositionAllUnits()
{
    ForEachValidUnit([](CUnitData& unit) { unit.MoveOutOfLocalFacility(); });
}

void RunUnitPassA()
{
    ForEachValidUnit([](CUnitData& unit) { unit.CheckEnemyApproach(); });
}
void RunUnitPassB()
{
    ForEachValidUnit([](CUnitData& unit) { unit.CheckAutoRetreat(); });
}
void RunUnitPassC()
{
    ForEachValidUnit([](CUnitData& unit) { unit.CheckPursuit(); });
}

void NotifyAllMapObjects(CGameData* record)
{
    if (!IsGameObjectValid(record))
        return;
    // The cast decides the message for the whole walk: a force goes out as a pointer through
    // OnForceGone, and other records go out by typed id.
    CForceData* force = DynamicDowncast<CForceData>(record);
    for (int id = kFirstMapObject; id < kMapObjectEnd; ++id) {
        CUnitData* unit = GetMapUnitById(id);
        if (!IsGameObjectValid(unit))
            continue;
        if (force)
            unit->OnForceGone(force);
        else
            unit->OnObjectGone(record->GetTypedId(), true);
    }
}

void BroadcastToOtherMapObjects(int value, CGameData* record, int flag)
{
    for (int id = kFirstMapObject; id < kMapObjectEnd; ++id) {
        // A facility is told through its garrison; neither stands for the
        // record itself.
        CUnitData* unit = GetMapUnitById(id);
        if (!IsGameObjectValid(unit) || unit == record
            || (id < kMapObjectFirstUnit && GetMapRecordById(id) == record))
            continue;
        // The record serves only to pick who is left out; what the others receive is value. The
        // cast turns a negative value into a large unsigned one, so -1 arrives as 0xFFFFFFFF.
        unit->OnObjectGone(static_cast<DWORD>(value), flag != 0);
    }
}

void RefreshAllTerritorySquares()
{
    // The mark is cleared on the whole table before any building runs. Merging the two loops could
    // wipe squares that an earlier building had just set. Other flags are kept.
    for (int i = 0; i < kSquareCount; ++i) {
        CSquareData* square = GetSquareByIndex(i);
        square->SetFlags(square->GetFlags() & ~CSquareData::kFlagFacilityMark);
    }
    for (int id = kFirstMapObject; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* building = GetRegionalBuildingByMapId(id);
        if (building)
            building->BuildInfluenceSquares();
    }
}

// --- map caches ------------------------------------------------------------

void InvalidateFrontierCaches(const CForceData* force)
{
    if (!g_caches)
        return;
    g_caches->MarkForceAdjacencyStale();
    // Adjacency is marked stale in either case, but a valid force limits the frontier work to
    // itself. Otherwise every frontier is marked dirty.
    if (IsGameObjectValid(force))
        g_caches->MarkForceFrontierDirty(force);
    else
        g_caches->MarkAllFrontiersDirty();
}

void InvalidateAllMapCaches()
{
    if (g_caches) {
        g_caches->MarkAllAdjacencyStale();
        g_caches->MarkAllFrontiersDirty();
    }
    // The two hooks are independent, so the region shares are updated even when no caches are set.
    // With both set, the caches are marked first.
    if (g_regionShares)
        g_regionShares();
}
