// Sides and reach: whom a unit counts as hostile, how far it strikes, who is
// still engaged with whom and who attacks it.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/HardRuleValues.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {
// Stands in as the colour of a unit that belongs to no force.
constexpr int kNoForceColor = 50;
constexpr int kPortType = 1;

// A missing square counts as height 0.
int HeightOf(const CSquareData* square)
{
    return square ? square->GetHeight() : 0;
}

bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Grows every side, so the width and height each gain twice the amount.
RECT Grown(RECT rect, LONG by)
{
    rect.left -= by;
    rect.top -= by;
    rect.right += by;
    rect.bottom += by;
    return rect;
}

// Accepts null and objects without a unit, answering null for both.
CUnitData* UnitOf(CMapObjectData* object)
{
    return object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
}

// A target stands on water: a garrison's facility is a port; a field unit
// stands on a water square or in a port.
bool IsWaterTarget(CUnitData* target)
{
    if (target->IsGarrison())
        return target->GetBase() && target->GetBase()->GetFacilityType() == kPortType;
    CSquareData* square = target->GetSquare();
    if (!square)
        return false;
    if (square->IsWater())
        return true;
    // A port counts as water even where its square is not a water square.
    CChiikiBuildingData* facility = square->GetBuildingAt();
    return facility && facility->GetFacilityType() == kPortType;
}
} // namespace

// The force decides, not the unit. Without a valid force the answer is no.
bool CUnitData::IsHostileToForce(const CForceData* force) const
{
    return IsGameObjectValid(force) && force->IsHostileToObject(this);
}

bool CUnitData::IsHostileTo(const CGameData* object) const
{
    return object && IsHostileToForce(object->GetForce());
}

bool CUnitData::IsHostileFacility(const CChiikiBuildingData* facility) const
{
    if (!IsGameObjectValid(facility) || facility->IsVacant())
        return false;
    // City facilities are hostile to every unit, whoever owns them; for the others the owning
    // force decides.
    if (facility->IsCityFacility())
        return true;
    return IsHostileToForce(facility->GetForce());
}

int CUnitData::GetForceColor() const
{
    CForceData* force = GetForce();
    return force ? force->GetColor() : kNoForceColor;
}

void CUnitData::NotifyEncounter(CUnitData* other)
{
    GetDisplayRequests().QueueUnitEncounter(this, other);
}

// Gives the area in which an object can be struck: a garrison takes its facility's rectangle,
// other objects their own. Agents have none. On false the rectangle is left unset.
bool CUnitData::GetReachRect(CMapObjectData* object, RECT& rect)
{
    if (!object)
        return false;
    CUnitData* unit = DynamicDowncast<CUnitData>(object);
    if (unit && unit->IsAgent())
        return false;
    if (unit && unit->IsGarrison()) {
        if (!unit->GetBase())
            return false;
        rect = unit->GetBase()->GetMapRect();
        return true;
    }
    rect = object->GetMapRect();
    return true;
}

// The reach in squares against the given object, with 0 for one that cannot be struck. Null asks
// for the plain reach of the formation, without the height and water rules.
int CUnitData::GetReach(CMapObjectData* other)
{
    if (IsAgent())
        return 0;
    if (IsGarrison())
        return m_base ? m_base->GetReachLevel(UnitOf(other)) : 0;
    CJinkeiData* formation = GetFormation();
    if (!IsGameObjectValid(formation))
        return 0;
    // Formations not named here reach 2 squares and gain from height. 10 reaches 3, 20 and 22 to
    // 25 gain nothing from height, and 21 and 26 reach 1 and strike only targets on water.
    const int index = formation->GetIndex();
    int reach = 2;
    bool heightBonus = true;
    bool waterOnly = false;
    if (index == 10)
        reach = 3;
    else if (index == 20 || (index >= 22 && index <= 25))
        heightBonus = false;
    else if (index == 21 || index == 26) {
        reach = 1;
        heightBonus = false;
        waterOnly = true;
    }
    // The hard rules have their say on the base value, before any height bonus is added.
    reach = HardFormationReach(index, reach);
    if (!other)
        return reach;
    CUnitData* target = UnitOf(other);
    if (target && target->IsAgent())
        return 0;
    if (waterOnly && (!target || !IsWaterTarget(target)))
        return 0;
    if (heightBonus) {
        // Standing one level higher adds 1, two or more add 2, and standing lower costs nothing. A
        // base of 3 at height 3 against height 1 gives 5.
        const int rise = HeightOf(m_square) - HeightOf(target ? target->GetSquare() : other->GetSquare());
        if (rise == 1)
            reach += 1;
        else if (rise > 1)
            reach += 2;
    }
    return reach;
}

// Garrisons ask their facility. Field units grow their own rectangle by the reach and test it
// against the target's.
bool CUnitData::IsInReach(CMapObjectData* other)
{
    if (!IsGameObjectValid(other) || m_troops <= 0 || IsAgent())
        return false;
    CUnitData* target = UnitOf(other);
    if (target && target->IsAgent())
        return false;
    if (IsGarrison())
        return m_base && target && m_base->IsUnitInRange(target);
    const int reach = GetReach(other);
    RECT theirs;
    // The unit found is preferred to the object passed in, so that a garrison is measured by its
    // facility.
    if (reach <= 0 || !GetReachRect(target ? target : other, theirs))
        return false;
    // The overlap is strict: a target exactly the full reach away only touches the grown edge and
    // is out of reach.
    return Meets(Grown(GetMapRect(), reach * kMapUnitsPerSquare), theirs);
}

bool CUnitData::IsFacilityInReach(CChiikiBuildingData* facility)
{
    // The garrison stands for the facility, so IsInReach applies the same unit rules to it.
    return facility && IsInReach(&facility->GetGarrison());
}

bool CUnitData::IsObjectInReach(CMapObjectData* object)
{
    if (!object)
        return false;
    if (object->IsFacility())
        return IsFacilityInReach(DynamicDowncast<CChiikiBuildingData>(object));
    return IsInReach(object);
}

bool CUnitData::IsObjectInReachById(DWORD id)
{
    return IsObjectInReach(GetGameObjectByTypedId(id));
}

// A field unit stays engaged while its second target is in reach. The order's object counts as
// well, but only under order 38.
bool CUnitData::IsStillEngaged()
{
    if (IsGarrison())
        return m_base && m_base->IsTargetInRange();
    if (IsInReach(GetOrderSecondUnit()))
        return true;
    return GetOrderCode() == 38 && IsInReach(GetOrderObjectUnit());
}

// True when this unit can strike the target and the target cannot strike back. A garrison's answer
// is taken from its facility's range.
bool CUnitData::OutReaches(CMapObjectData* target)
{
    CUnitData* unit = UnitOf(target);
    if (!unit || !IsInReach(unit))
        return false;
    if (unit->IsGarrison())
        return !(unit->GetBase() && unit->GetBase()->IsUnitInRange(this));
    return !unit->IsInReach(this);
}

bool CUnitData::CanBombard()
{
    // Only formation 10 on land can bombard.
    if (IsOnWater() || m_formation != 10)
        return false;
    CMapObjectData* target = GetOrderSecondUnit();
    CUnitData* unit = UnitOf(target);
    if (!unit)
        return false;
    if (unit->IsGarrison()) {
        CChiikiBuildingData* facility = unit->GetBase();
        // A garrison is worth it only with at least 1000 troops and a durability of 20.
        if (!facility || facility->GetTroops() < 1000 || facility->GetDurability() < 20)
            return false;
    }
    return OutReaches(unit);
}

bool CUnitData::IsTargetOf(const CUnitData* attacker) const
{
    if (!attacker)
        return false;
    // Orders aim at a facility, not its garrison, so a garrison compares its base's id here.
    const DWORD id = IsGarrison() && m_base ? m_base->GetIdWord() : GetIdWord();
    const DWORD object = attacker->GetOrderObjectId();
    const DWORD second = attacker->GetOrderSecondId();
    // The id for no target is ruled out first, so an empty order matches nobody.
    return (object != 0xFFFFFFFFu && object == id) || (second != 0xFFFFFFFFu && second == id);
}

// Looks for a field unit of another force that has this one as a target and is close enough to act
// on it. One unit can be left out by its id.
bool CUnitData::IsThreatened(DWORD skipId)
{
    if (IsAgent())
        return false;
    CForceData* force = GetForce();
    return AnyValidUnit([&](CUnitData& unit) {
        return &unit != this && unit.GetIdWord() != skipId && unit.IsOnFieldOrder() && unit.GetForce() != force
            && IsTargetOf(&unit) && unit.IsWithinReach(this, 1);
    });
}

// Counts the facilities and field units of the force that have this unit as their second target
// and stand next to it. ScatterMembers passes the count on when it works out each member's chance
// of capture.
int CUnitData::CountAttackers(const CForceData* force)
{
    if (!IsGameObjectValid(force))
        return 0;
    RECT own;
    if (!GetReachRect(this, own))
        return 0;
    // These 2 map units come on top of the square by which each attacker is grown, so a gap
    // smaller than a square plus 2 still counts.
    own = Grown(own, 2);
    const DWORD id = GetIdWord();
    int count = 0;
    for (int mapId = kMapObjectFirstCity; mapId < kMapObjectEnd; ++mapId) {
        // The stored target word of the object's unit first (read inline;
        // the order's own reading answers it or none), then the record.
        CUnitData* mapUnit = GetMapUnitById(mapId);
        if (!mapUnit || mapUnit->GetOrder().GetSecondId() != id)
            continue;
        CMapObjectData* record = GetMapRecordById(mapId);
        if (!IsGameObjectValid(record))
            continue;
        if (CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(record)) {
            if (facility->IsVacant() || facility->IsUnderConstruction() || facility->IsCityFacility()
                || !facility->IsOwnedByForce(force) || facility->GetGarrison().GetOrderSecondId() != id)
                continue;
            if (Meets(Grown(facility->GetMapRect(), kMapUnitsPerSquare), own))
                ++count;
            continue;
        }
        CUnitData* unit = DynamicDowncast<CUnitData>(record);
        // Units are compared with the main force, so a corps may be passed in and its whole force
        // is counted.
        if (!unit || unit == this || !unit->TestFlags(kFlagOnField) || unit->GetForce() != force->GetMainForce()
            || unit->GetOrderSecondId() != id)
            continue;
        if (Meets(Grown(unit->GetMapRect(), kMapUnitsPerSquare), own))
            ++count;
    }
    return count;
}

// Only ever clears the mark, once no target is left in range; it never sets it.
void CMapObjectData::EndEngagementIfFree()
{
    if (!IsEngaged())
        return;
    if (CUnitData* unit = DynamicDowncast<CUnitData>(this)) {
        if (!unit->IsStillEngaged())
            SetEngaged(FALSE);
    } else if (CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(this)) {
        if (!facility->IsTargetInRange())
            SetEngaged(FALSE);
    }
}
