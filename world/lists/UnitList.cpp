// Predicates, keys and queries of the unit list.
#include "world/lists/TypedLists.h"

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

using Unit = CUnitData;

// The states in which IsAimingAt lets a unit count as a striker; any other state rules it out.
bool IsStrikingState(int state)
{
    return state == Unit::kStateNormal || state == Unit::kStateNoFormation || state == Unit::kStateElated;
}

// A null base counts as not working, so a caller that gets true may use the base without a null
// test of its own.
bool IsWorkingBase(const CChiikiBuildingData* base)
{
    return base && !base->IsVacant() && !base->IsUnderConstruction();
}

bool IsInFieldUnit(const Unit& u)
{
    return !u.TestFlags(Unit::kFlagGarrison | Unit::kFlagAgent);
}

// Both ends of the code range are inclusive, and a missing unit answers 0.
int OrderCodeIn(CListBlock* block, int first, int last)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetOrderCode() >= first && u->GetOrderCode() <= last;
}

// The target unit of an attack order (code 38), null for any other code.
CMapObjectData* AttackTargetOf(const Unit& u)
{
    if (u.GetOrderCode() != 38)
        return nullptr;
    // The code is checked first because the record is read as an attack order.
    CKougekiOrderRecord order;
    u.GetOrderRecord(order, TRUE);
    return DowncastGameObject<CMapObjectData>(order.GetTargetUnit());
}

// The force's units that are not agents, attack, and whose target unit
// passes the test.
template <class Test> int FillAttackersOf(CUnitList& list, CForceData* force, Test test)
{
    // Collects the force's non-agent units first, then keeps those whose target passes. It only
    // adds to the list and never clears it, so callers empty it beforehand. The test receives a
    // target that is not null, though it must check validity itself.
    CUnitList own;
    CListRefTest of(force);
    own.FillWhereWithArgs(&CUnitList::IsOwnFieldUnit, &of);
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        Unit* u = static_cast<Unit*>(CGameDataList::GetNext(pos));
        CMapObjectData* target = AttackTargetOf(*u);
        if (target && test(*target))
            list.Add(u);
    }
    return list.GetCount();
}

// The reference facility's city or one of the cities around it.
bool IsNearCityOf(const CCityData* city, CListBlock* block)
{
    CChiikiBuildingData* reference = GetListReference<CChiikiBuildingData>(block);
    CCityData* own = reference ? reference->GetOwningCity() : nullptr;
    if (!own || !city)
        return false;
    // The unit's own city is settled before the list of surrounding cities is built.
    if (city == own)
        return true;
    CCityList around;
    own->GetAroundCities(around);
    return around.Contains(city);
}

// Finds the city through the building local to the unit. IsFriendlyNear uses this, while
// IsHostileNear asks the unit for its city directly.
const CCityData* LocalCityOf(const Unit& u)
{
    const CChiikiBuildingData* local = u.GetLocalChiikiBuilding();
    return local ? local->GetOwningCity() : nullptr;
}

CPersonData* LeaderOf(Unit& u)
{
    return DowncastGameObject<CPersonData>(u.GetLeader());
}

} // namespace

// --- predicates ----------------------------------------------------------------------

int CUnitList::IsPlayerUnit(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->IsPlayerForce();
}

int CUnitList::IsOnFieldOrder(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->IsOnFieldOrder();
}

int CUnitList::IsEngaged(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    return u && u->IsEngaged();
}

int CUnitList::IsAttacking(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->TestFlags(Unit::kFlagAttacking);
}

int CUnitList::IsAttacked(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->TestFlags(Unit::kFlagAttacked);
}

int CUnitList::IsPersonAgent(CListBlock* block)
{
    return OrderCodeIn(block, 21, 37);
}

int CUnitList::IsSpecialOrder(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    if (!u)
        return 0;
    const int code = u->GetOrderCode();
    return code == 21 || code == 22 || code == 37 || code == 39 || code == 51 || code == 52;
}

int CUnitList::IsOrder24To32(CListBlock* block)
{
    return OrderCodeIn(block, 24, 32);
}

int CUnitList::IsFieldWorks(CListBlock* block)
{
    return OrderCodeIn(block, 40, 50);
}

// The block must be a CListTest, as the cast is unchecked; low holds the wanted code.
int CUnitList::HasOrderCode(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetOrderCode() == static_cast<CListTest*>(block)->low;
}

int CUnitList::IsInRegionOf(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    const CSquareData* square = u ? u->GetSquare() : nullptr;
    return IsGameObjectValid(square) && square->GetRegionFacilityId() == static_cast<CListTest*>(block)->low;
}

int CUnitList::IsNearRect(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    const CMapObjectData* reference = GetListReference<CMapObjectData>(block);
    if (!u || !reference)
        return 0;
    // Only the reference's rectangle is grown, by high; the unit's own is used as it is.
    return DoMapRectsMeet(u->GetMapRect(), GrowMapRect(reference->GetMapRect(), static_cast<CListTest*>(block)->high));
}

int CUnitList::IsAimingAt(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    CGameData* reference = GetListReferenceRecord(block);
    // Rules out the reference itself, units without troops, states that cannot strike, and
    // garrisons and agents, before the order is looked at.
    if (!u || !reference || u == reference || u->GetTroops() <= 0 || !IsStrikingState(u->GetState())
        || u->TestFlags(Unit::kFlagGarrison | Unit::kFlagAgent))
        return 0;
    // A stationed unit is aimed at through its facility.
    const Unit* stationed = DynamicDowncast<Unit>(reference);
    // A stationed reference is replaced by its base, so the order is compared with the facility's
    // id. If it has no base, the unit's own id is used.
    if (stationed && stationed->IsGarrison() && stationed->GetBase())
        reference = stationed->GetBase();
    return u->IsOrderSecondId(reference->GetTypedId());
}

int CUnitList::IsFieldWorksInSameRegion(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    const Unit* reference = GetListReference<Unit>(block);
    if (!u || !reference || u == reference || !u->HasKousakuOrder() || !reference->HasKousakuOrder())
        return 0;
    // The region comes from the square the order targets, not from where the unit stands now.
    auto regionOf = [](const Unit& unit) -> CChiikiBuildingData* {
        CShuuiOrderRecord order;
        unit.GetOrderRecord(order, TRUE);
        const CSquareData* square = order.GetTargetSquareData();
        return IsGameObjectValid(square) ? square->GetChiikiBuilding() : nullptr;
    };
    CChiikiBuildingData* region = regionOf(*u);
    // A missing region fails outright; otherwise two units with no region would match each other
    // as equal nulls.
    return region && region == regionOf(*reference);
}

int CUnitList::IsBasedAt(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    // Compares record pointers, so a null reference would match units that have no base.
    return u && u->GetBase() == GetListReferenceRecord(block);
}

// Measures from the unit's square to the reference square and leaves the range check to the bounds
// in the block. A unit without a valid square fails.
int CUnitList::IsSquareDistanceBetween(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    const CSquareData* square = u ? u->GetSquare() : nullptr;
    return IsGameObjectValid(square)
        && IsWithinListBounds(block, square->GetDistanceTo(GetListReference<CSquareData>(block)));
}

int CUnitList::IsOfForce(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetForce() == GetListReferenceRecord(block);
}

int CUnitList::IsOfCorps(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetCorps() == GetListReferenceRecord(block);
}

// Not the plain opposite of IsOfForce: a missing unit fails both tests.
int CUnitList::IsNotOfForce(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetForce() != GetListReferenceRecord(block);
}

// A unit that is not a garrison passes whatever its base; a garrison needs a base that is neither
// vacant nor under construction.
int CUnitList::IsFreeOrInWorkingFacility(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && (!u->IsGarrison() || IsWorkingBase(u->GetBase()));
}

int CUnitList::IsInField(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && IsInFieldUnit(*u);
}

int CUnitList::IsInWorkingFacility(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    // IsWorkingBase has already ruled out a null base when the last test uses it. Garrisons of
    // city facilities are left out.
    return u && u->IsGarrison() && IsWorkingBase(u->GetBase()) && !u->GetBase()->IsCityFacility();
}

int CUnitList::IsAgentOrOnField(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && (u->IsAgent() || u->IsOnFieldOrder());
}

int CUnitList::WasOnField(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->TestFlags(Unit::kFlagOnField);
}

// Needs a unit on the field, not engaged and not sent out, in a valid formation other than
// disorder. After that, one member holding either 28 or 29 is enough.
int CUnitList::CanUseFormationTactic(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    if (!u || !u->TestFlags(Unit::kFlagOnField) || u->IsEngaged()
        || u->TestFlags(Unit::kFlagSentOutA | Unit::kFlagSentOutB))
        return 0;
    const CJinkeiData* formation = u->GetFormation();
    if (!IsGameObjectValid(formation) || formation->GetIndex() == Unit::kDisorderFormation)
        return 0;
    return u->AnyMemberHoldsHeihou(28) || u->AnyMemberHoldsHeihou(29);
}

// Filters by force and place first, then by relations between the two forces. The unit must be on
// the field, in the reference's city or one around it, and of another force.
int CUnitList::IsHostileNear(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    const CChiikiBuildingData* reference = GetListReference<CChiikiBuildingData>(block);
    if (!u || !reference || !u->TestFlags(Unit::kFlagOnField) || u->IsSameForceAs(reference))
        return 0;
    if (!IsNearCityOf(u->GetCity(), block))
        return 0;
    const CForceData* g = reference->GetForce();
    const CForceData* f = u->GetForce();
    // If either side has no valid force there are no relations to excuse it, so the unit counts as
    // hostile.
    if (!IsGameObjectValid(g) || !IsGameObjectValid(f))
        return 1;
    // Two coalition members are not hostile, nor are linked forces. One member facing an outsider
    // it is not linked with is hostile.
    return !(g->IsCoalitionMember() && f->IsCoalitionMember()) && !g->IsLinkedWith(f);
}

int CUnitList::IsHostileNearMobile(CListBlock* block)
{
    if (!IsHostileNear(block))
        return 0;
    // The element is used without a null test because IsHostileNear answers 0 for a missing unit.
    // A unit with no valid formation still counts as mobile.
    const CJinkeiData* formation = GetListElement<Unit>(block)->GetFormation();
    return !IsGameObjectValid(formation) || formation->GetIndex() != Unit::kDisorderFormation;
}

int CUnitList::IsFriendlyNear(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    const CGameData* reference = GetListReference<CChiikiBuildingData>(block);
    return u && reference && u->TestFlags(Unit::kFlagOnField) && u->IsSameForceAs(reference)
        && IsNearCityOf(LocalCityOf(*u), block);
}

int CUnitList::IsFriendlyNearNeedy(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    if (!u || !IsFriendlyNear(block))
        return 0;
    // Either condition is enough: morale 99 in the normal state passes, morale 100 in the normal
    // state fails, and morale 100 without formation passes.
    return u->GetMorale() < 100 || (u->GetState() != Unit::kStateNormal && u->GetState() != Unit::kStateElated);
}

// Like IsOfForce but without agents. It does not ask for the on-field flag, so garrisons can pass.
int CUnitList::IsOwnFieldUnit(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetForce() == GetListReferenceRecord(block) && !u->IsAgent();
}

int CUnitList::IsOwnedBy(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    const CForceData* force = GetListReference<CForceData>(block);
    return u && force && u->TestFlags(Unit::kFlagOnField) && force->IsOwnerOf(u);
}

int CUnitList::IsCorpsFieldUnit(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetCorps() == GetListReferenceRecord(block) && !u->IsAgent();
}

// Asks for the on-field flag but does not exclude agents, where IsCorpsFieldUnit does the reverse.
int CUnitList::IsCorpsMember(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->TestFlags(Unit::kFlagOnField) && u->GetCorps() == GetListReferenceRecord(block);
}

int CUnitList::IsOtherForceInField(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u && u->GetForce() != GetListReferenceRecord(block) && IsInFieldUnit(*u);
}

int CUnitList::IsAtCity(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    const CChiikiBuildingData* local = u ? u->GetLocalChiikiBuilding() : nullptr;
    // A local building exists only if the unit did, so the unit can be used here without another
    // null test.
    return local && local->GetOwningCity() == GetListReferenceRecord(block) && !u->IsAgent();
}

int CUnitList::IsInFieldAtCity(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    // IsAtCity must come first: its success proves the unit is not null before it is dereferenced.
    return IsAtCity(block) && IsInFieldUnit(*u);
}

// --- keys ------------------------------------------------------------------------------

int CUnitList::KeyTroops(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    return u ? u->GetTroops() : 0;
}

int CUnitList::KeyTroopsAndWounded(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    return u ? u->GetTroops() + u->GetWounded() : 0;
}

int CUnitList::KeyMorale(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    return u ? u->GetMorale() : 0;
}

// Power times troops, so a unit without troops gets 0. For a ruler, limsub with 20 is applied to
// the power before the multiplication, so its effect grows with the size of the unit.
int CUnitList::KeyCombatValue(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    if (!u)
        return 0;
    int v = u->GetPower(1);
    const CPersonData* leader = LeaderOf(*u);
    if (leader && leader->IsRuler())
        v = limsub(v, 20);
    return v * u->GetTroops();
}

// Picks the leader ability that matters for order codes 24 to 32: politics for 24, leadership for
// 28, war for 30 and 31, intelligence for 25 to 27, 29 and 32. Any other code, or no leader, gives
// 0.
int CUnitList::KeyAgentAbility(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    if (!u)
        return 0;
    const int code = u->GetOrderCode();
    if (code < 24 || code > 32)
        return 0;
    const CPersonData* leader = LeaderOf(*u);
    if (!leader)
        return 0;
    switch (code) {
    case 24:
        return leader->GetAbility(kAbilityPolitics);
    case 28:
        return leader->GetAbility(kAbilityLeadership);
    case 30:
    case 31:
        return leader->GetAbility(kAbilityWar);
    default:
        return leader->GetAbility(kAbilityIntelligence);
    }
}

// Packs three sort levels into one number: travel days times 10000, order group times 1000, then
// 115 less the ability, so abler leaders come first in ascending order. Three days, code 28 and
// leadership 90 give 30000 + 2000 + 25 = 32025.
int CUnitList::KeyAgentOrder(CListBlock* block)
{
    Unit* u = GetListElement<Unit>(block);
    if (!u)
        return 0;
    const int m = u->GetTravelDays();
    const int code = u->GetOrderCode();
    // Orders outside the agent range sort after agent orders with the same days: three days give
    // 39999.
    if (code < 21 || code > 37)
        return m * 10000 + 9999;
    // Group 3 is the default and is left for codes 33 to 36.
    int g = 3;
    if (code == 21 || code == 22 || code == 37)
        g = 1;
    else if (code == 23)
        g = 4;
    else if (code >= 24 && code <= 32)
        g = 2;
    int key = m * 10000 + g * 1000;
    // Group 1 gets no ability part, so its units tie when their days are equal. In groups 3 and 4
    // a missing leader counts as ability 0 and adds the full 115.
    if (g == 2) {
        key += 115 - KeyAgentAbility(block);
    } else if (g >= 3) {
        const CPersonData* leader = LeaderOf(*u);
        key += 115 - (leader ? leader->GetAbility(kAbilityPolitics) : 0);
    }
    return key;
}

// The value in low is handed on to the unit, so the sort must be given a CListTest block, as for
// KeyProvisionsUse.
int CUnitList::KeySalary(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u ? u->GetMembersValue(static_cast<CListTest*>(block)->low) : 0;
}

int CUnitList::KeyProvisionsUse(CListBlock* block)
{
    const Unit* u = GetListElement<Unit>(block);
    return u ? u->GetProvisionsNeed(static_cast<CListTest*>(block)->low) : 0;
}

// --- queries ---------------------------------------------------------------------------

int CUnitList::FillForceUnits(CForceData* force, ListPredicate predicate, CListBlock* block, bool append)
{
    // Gathers the force's units, agents included, in a temporary list, then filters that into this
    // one. Append is applied only in the second step.
    CUnitList ofForce;
    CListRefTest test(force);
    ofForce.FillWhereWithArgs(&CUnitList::IsOfForce, &test);
    CListBlock bare;
    // Without a block the predicate gets an empty plain one instead of null. Predicates that read
    // low, high or a reference must be given a block of their own.
    return FilterFromWithArgs(ofForce, predicate, block ? block : &bare, append);
}

int CUnitList::FillPlayerAgents()
{
    RemoveAll();
    // Walks the unit table directly by unit index, not the map object ids that GetElement takes.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* u = GetUnitByIndex(i);
        if (IsGameObjectValid(u) && u->IsAgent() && u->IsPlayerForce() && u->GetTravelDays() > 0)
            Add(u);
    }
    // Sorting must come before the cut to five, so that the agents kept are those with the
    // smallest keys, the soonest to arrive.
    SortByKey(&CUnitList::KeyAgentOrder, 1);
    return TruncateTo(5);
}

int CUnitList::FillOrder38UnitsOn(CForceData* force, CForceData* targetForce)
{
    // Cleared here because FillAttackersOf only adds.
    RemoveAll();
    return FillAttackersOf(*this, force, [targetForce](CMapObjectData& target) {
        return IsGameObjectValid(&target) && target.GetForce() == targetForce;
    });
}

int CUnitList::FillOrder38OnCoalition(CForceData* force)
{
    RemoveAll();
    // A force that is invalid or outside a coalition gets an empty list, not the previous
    // contents, since the clearing comes first.
    if (!IsGameObjectValid(force) || !force->IsInCoalition())
        return 0;
    return FillAttackersOf(*this, force, [](CMapObjectData& target) {
        const CForceData* f = target.GetForce();
        return IsGameObjectValid(f) && f->IsInCoalition();
    });
}

int CUnitList::FillOrder38OnLinked(CForceData* force)
{
    RemoveAll();
    // The force must itself be in a coalition here too, although the test on each target is only
    // whether its force is linked.
    if (!IsGameObjectValid(force) || !force->IsInCoalition())
        return 0;
    return FillAttackersOf(*this, force, [force](CMapObjectData& target) {
        const CForceData* f = target.GetForce();
        // The target's force is checked for validity before it is passed to IsLinkedWith, so
        // targets without an owner are left out.
        return IsGameObjectValid(f) && force->IsLinkedWith(f);
    });
}
