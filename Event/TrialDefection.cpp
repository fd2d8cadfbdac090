// A named person changing sides in a trial story: he takes his whole unit,
// or the base it holds, when he leads it; else he goes alone.
#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kOldForceLoyalty = 45;
constexpr int kBaseChangesPicture = 26;
constexpr int kBaseChangesSound = 12;
constexpr int kLeaveMusic = 27;
constexpr int kLinkEndedMessage = 7392;

CForceData* ValidForce(CForceData* force)
{
    return IsGameObjectValid(force) ? force : nullptr;
}

// The unit A leads for a force: not an agent.
CUnitData* LedUnit(CPersonData* a)
{
    CUnitData* unit = a->GetUnitData();
    if (!IsGameObjectValid(unit) || unit->IsAgent() || !a->TestFlags(CPersonData::kFlagUnitLeader))
        return nullptr;
    return unit;
}

// Whether the force holds a facility other than the one leaving it.
bool KeepsAFacility(const CForceData* force, const CChiikiBuildingData* leaving)
{
    constexpr int kFacilityMapIds = 250;
    for (int id = 0; id < kFacilityMapIds; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(static_cast<MapObjectId>(id));
        if (IsGameObjectValid(facility) && facility != leaving && !facility->IsVacant()
            && facility->GetForce() == force)
            return true;
    }
    return false;
}

void Broadcast(CGameData* record)
{
    BroadcastToOtherMapObjects(-1, record, 0);
}

void DefectWithUnit(CPersonData* a, CUnitData* unit, CForceData* oldForce, CForceData* newForce, int loyalty)
{
    const bool stationed = unit->IsGarrison();
    CChiikiBuildingData* base = stationed && IsGameObjectValid(a->GetBase()) ? a->GetBase() : nullptr;
    if (base)
        ShowListedPictureNarration(
            kBaseChangesPicture, DisplayText(7111, {a, base, newForce}), kBaseChangesSound, kLeaveMusic);

    // The members are walked on a copy: each one who leaves changes the
    // unit's own list. Those who go back to the old force go once the base
    // has left it: before, the nearest place of their corps would be that
    // very base.
    const bool keepsFacility = KeepsAFacility(oldForce, base);
    CForceData* oldCorps = ValidForce(unit->GetCorps());
    CPersonList others;
    others.CopyFrom(unit->GetMemberList());
    CPersonList returning;
    for (CGameDataList::Position pos = others.GetHeadPosition(); pos;) {
        auto* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(member) || member == a)
            continue;
        if (keepsFacility) {
            returning.Add(member);
            continue;
        }
        member->BecomeFree(nullptr, true);
        Broadcast(member);
    }
    unit->ReleaseCaptives(nullptr, nullptr);
    if (base) {
        CChiikiBuildingList places;
        places.Add(base);
        CancelCorpsTasksOnPlaces(places, true);
        base->TransferToCorps(newForce, true);
    } else {
        unit->TransferToCorps(newForce, true, nullptr);
    }
    for (CGameDataList::Position pos = returning.GetHeadPosition(); pos;)
        if (auto* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos))) {
            member->ReturnToForce(oldCorps ? oldCorps : oldForce);
            Broadcast(member);
        }
    a->EnlistInUnit(unit, true, oldForce);
    a->SetLoyaltyTo(loyalty, newForce);
    a->SetLoyaltyTo(kOldForceLoyalty, oldForce);
    oldForce->CheckSurvival(false, nullptr, nullptr);
    UpdateAllForceRulers();
    unit->ChooseLeader(true);
    Broadcast(a);
    Broadcast(base ? static_cast<CGameData*>(base) : unit);
    if (base)
        EndLinksInvolving(base->GetTypedId(), kLinkEndedMessage);
}

void DefectAlone(CPersonData* a, CUnitData* garrison, CForceData* oldForce, CForceData* newForce, int loyalty)
{
    CUnitData* oldUnit = a->GetUnitData();
    CForceData* oldCorps = ValidForce(a->GetCorps());
    a->EnlistInUnit(garrison, true, oldForce);
    a->SetLoyaltyTo(loyalty, newForce);
    if (oldCorps && oldCorps != a->GetCorps()) {
        oldCorps->CheckSurvival(false, nullptr, nullptr);
        oldCorps->ReplaceMissingLeader();
    }
    if (IsGameObjectValid(oldUnit) && oldUnit != garrison) {
        if (oldUnit->GetTroops() <= 0 && !oldUnit->IsGarrison()) {
            oldUnit->RemoveFromCorps();
            oldUnit->Disband();
        } else if (oldUnit->HasMembers()) {
            oldUnit->ChooseLeader(true);
        }
    }
    Broadcast(a);
}

} // namespace

void PersonDefects(int personA, int personB, int loyalty)
{
    CPersonData* a = EventScript::Person(personA);
    CPersonData* b = EventScript::Person(personB);
    if (!a || !b || a == b)
        return;
    CForceData* oldForce = ValidForce(a->GetForce());
    CForceData* newForce = ValidForce(b->GetForce());
    if (!newForce || newForce == oldForce)
        return;
    if (CUnitData* unit = LedUnit(a); unit && oldForce) {
        DefectWithUnit(a, unit, oldForce, newForce, loyalty);
        return;
    }
    // Alone, A joins the garrison of B's base; without one he has nowhere to
    // go and stays as he is.
    CUnitData* bUnit = b->GetUnitData();
    CChiikiBuildingData* base = IsGameObjectValid(bUnit) ? bUnit->GetBase() : nullptr;
    if (!IsGameObjectValid(base) || base->IsVacant() || !IsGameObjectValid(&base->GetGarrison()))
        return;
    DefectAlone(a, &base->GetGarrison(), oldForce, newForce, loyalty);
}
