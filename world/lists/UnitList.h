// Lists of units (field armies, garrisons and one-person agents). They draw
// from the whole map-object id space, so a fill over the table walks ids
// 0..1099 and keeps the units.
#pragma once

#include "world/lists/MapLists.h"

class CForceData;
class CUnitData;

class CUnitList : public CMapObjectList {
    DECLARE_DYNAMIC(CUnitList)
public:
    CUnitList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 1100; }

    // --- predicates
    static int IsPlayerUnit(CListBlock* block);
    static int IsOnFieldOrder(CListBlock* block);
    static int IsEngaged(CListBlock* block);
    static int IsAttacking(CListBlock* block);
    static int IsAttacked(CListBlock* block);
    // Order codes 21..37.
    static int IsPersonAgent(CListBlock* block);
    // Order codes 21, 22, 37, 39, 51, 52.
    static int IsSpecialOrder(CListBlock* block);
    static int IsOrder24To32(CListBlock* block);
    // Order codes 40..50.
    static int IsFieldWorks(CListBlock* block);
    // CListTest (low the order code).
    static int HasOrderCode(CListBlock* block);
    // CListTest (low a map-object id): the unit's square is in its region.
    static int IsInRegionOf(CListBlock* block);
    // CListRefTest with a map object; high grows its rectangle.
    static int IsNearRect(CListBlock* block);
    // CListRefTest with a map object: a striking field unit whose order's
    // second id names the reference.
    static int IsAimingAt(CListBlock* block);
    // CListRefTest with a unit: both build in the region of one facility.
    static int IsFieldWorksInSameRegion(CListBlock* block);
    static int IsBasedAt(CListBlock* block);
    // CListRefTest with a square.
    static int IsSquareDistanceBetween(CListBlock* block);
    static int IsOfForce(CListBlock* block);
    static int IsOfCorps(CListBlock* block);
    static int IsNotOfForce(CListBlock* block);
    static int IsFreeOrInWorkingFacility(CListBlock* block);
    // Flags 0x1 and 0x2 both clear.
    static int IsInField(CListBlock* block);
    static int IsInWorkingFacility(CListBlock* block);
    static int IsAgentOrOnField(CListBlock* block);
    // Flag 0x8: on the field this turn.
    static int WasOnField(CListBlock* block);
    static int CanUseFormationTactic(CListBlock* block);
    // CListRefTest with a facility: units on the field in its city or the
    // cities around it, hostile (not of its force, not both coalition
    // members, not linked; Mobile: not in formation 27) or of its force
    // (Needy: short of morale or out of order).
    static int IsHostileNear(CListBlock* block);
    static int IsHostileNearMobile(CListBlock* block);
    static int IsFriendlyNearNeedy(CListBlock* block);
    static int IsFriendlyNear(CListBlock* block);
    // CListRefTest with a force or a corps.
    static int IsOwnFieldUnit(CListBlock* block);
    static int IsOwnedBy(CListBlock* block);
    static int IsCorpsFieldUnit(CListBlock* block);
    static int IsCorpsMember(CListBlock* block);
    static int IsOtherForceInField(CListBlock* block);
    // CListRefTest with a city.
    static int IsAtCity(CListBlock* block);
    static int IsInFieldAtCity(CListBlock* block);

    // --- keys
    static int KeyTroops(CListBlock* block);
    static int KeyTroopsAndWounded(CListBlock* block);
    static int KeyMorale(CListBlock* block);
    static int KeyCombatValue(CListBlock* block);
    static int KeyAgentAbility(CListBlock* block);
    static int KeyAgentOrder(CListBlock* block);
    // Value block (days).
    static int KeySalary(CListBlock* block);
    static int KeyProvisionsUse(CListBlock* block);

    // --- reach (UnitReachList.cpp)
    // CListRefTest with a map object: the unit reaches it (a garrison through
    // its facility's range).
    static int CanReach(CListBlock* block);
    // CListRefTest with a unit: a unit on the field that the reference may
    // engage.
    static int IsEngageableBy(CListBlock* block);
    // CListRefTest with a unit: not stationed, and of the side of the
    // reference's targets or hostile to the reference.
    static int IsAllyOfTargetsOf(CListBlock* block);
    // CListRefTest with a map object: of another force, from a working owned
    // facility when stationed, and reaching the reference.
    static int IsEnemyInReach(CListBlock* block);
    // CListRefTest with a facility: on a field order, hostile to the facility
    // and within its range.
    static int IsThreatTo(CListBlock* block);

    // --- queries (each answers the count)
    // The units with troops, in a state to strike (1, 5 or 8), other than
    // the unit, that it reaches and that reach it, in map-object order.
    int FillUnitsInReach(CUnitData* unit);
    // The units aiming at the target that reach it, in table order.
    int FillStrikersAt(CMapObjectData* target);
    int FillForceUnits(CForceData* force, ListPredicate predicate, CListBlock* block, bool append);
    // At most five agents of the player force still travelling, by
    // KeyAgentOrder ascending.
    int FillPlayerAgents();
    // The force's non-agent units attacking (order 38) a unit of the target
    // force, of a coalition party, or of a force linked with it.
    int FillOrder38UnitsOn(CForceData* force, CForceData* targetForce);
    int FillOrder38OnCoalition(CForceData* force);
    int FillOrder38OnLinked(CForceData* force);
};
