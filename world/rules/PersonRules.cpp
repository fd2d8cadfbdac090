// The rules that change a person without moving him: chances, ability
// growth, tactic learning, ordering keys, compatibility, generated traits and
// his items.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/TourokuPersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kFineHorseKind = 0;
constexpr int kTitleLimitForOrder = 10000;

// Holds a value to 0..255 so that it fits its byte in the ordering keys and cannot spill into the
// fields above it.
int ByteOf(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// The title's troop limit in thousands; the given value without title.
int TitleThousands(const CShakuiData* title, int without)
{
    // Whole thousands only: a limit of 12500 gives 12.
    return title ? static_cast<int>(title->GetMaxTroops() / 1000) : without;
}
} // namespace

int CPersonData::GetDefectionChance(const CForceData* other) const
{
    const CForceData* own = GetForce();
    if (!IsGameObjectValid(other) || !IsGameObjectValid(own))
        return 0;
    const int loyalty = GetLoyaltyTo(own);
    if (loyalty >= 100)
        return 0;
    // The prestige lead counts one point per 50, and high righteousness shrinks the whole. With
    // prestige 600 against 100, loyalty 90 and righteousness 11 this is (10 - 90 + 100) * 5 / 2 =
    // 50. The result is not held to 0..100.
    return ((other->GetPrestige() - own->GetPrestige()) / 50 - loyalty + 100) * (16 - m_righteousness) / 2;
}

// The mode picks which influences count: 0 the bare base, 1 with items, 2 reduced by health, 3
// with title, 4 the stored value that RecalcAbilities put together from all of them. Other modes
// give 0.
int CPersonData::GetAbilityFor(int i, int mode) const
{
    const int base = GetBaseAbility(i);
    switch (mode) {
    case 0:
        return base;
    case 1:
        return base + GetItemAbilityBonus(i);
    case 2:
        return max(1, muldiv(base, (10 - m_health) * 10, 100));
    case 3: {
        const CShakuiData* title = GetShakuiData();
        return base + (title && title->GetBonusAmount() > 0 ? title->GetBonus(i) : 0);
    }
    case 4:
        return GetAbility(i);
    default:
        return 0;
    }
}

int CPersonData::GetRoutValue(int n, CMapObjectData* victor) const
{
    if (HasItemOfKind(kFineHorseKind) || n < 1)
        return 0;
    // The division by 3 is done before multiplying by n and drops the remainder: a difference of
    // 50 with n = 4 gives 16 * 4 = 64.
    int v = (limsub(120, AbilityToEffectHigh(GetAbility(kAbilityWar))) / 3) * n;
    if (IsGameObjectValid(victor)) {
        const CJinkeiData* formation = victor->GetFormation();
        if (IsGameObjectValid(formation) && formation->GetIndex() == 1)
            v *= 2;
    }
    // Row 0 gets half as much again and row 2 half, so 64 becomes 96 or 32; any other row keeps
    // the value.
    switch (GetFormationRow()) {
    case 0:
        return muldiv(v, 3, 2);
    case 2:
        return v / 2;
    default:
        return v;
    }
}

int CPersonData::TryRaiseAbility(int i, bool forced)
{
    // A forced raise skips the roll, whose odds depend on the present base value and on whether a
    // player owns the person.
    if (!forced && !kakuritsu(HardAbilityGrowthChance(GetBaseAbility(i), IsPlayerForce() != FALSE)))
        return 0;
    const int before = GetBaseAbility(i);
    AddBaseAbility(i, 1);
    // Read back rather than taken as before + 1, because the add may leave the value where it was;
    // then there is nothing to recalculate or report.
    const int after = GetBaseAbility(i);
    if (after == before)
        return after;
    // The stored ability is derived from the base and would stay at the old value without this.
    RecalcAbilities();
    if (IsPlayerCorps()) {
        const std::initializer_list<LONG> values = {i, after - before, after};
        GetDisplayRequests().ShowLogOrNarration(DisplayText(7233, {this}).WithNumbers(values),
            DisplayText(10001, {this}).WithNumbers(values), 1, GetSquare(), GetForce(), 5, 27);
    }
    return 0;
}

// Health counts down to 0, which is full health. True means fully healed, also when there was
// nothing left to heal.
bool CPersonData::HealOneStep()
{
    if (m_health > 0)
        SetHealth(m_health - 1, true);
    return m_health == 0;
}

bool CPersonData::CanLearnHeihou(const CHeihouData* tactic) const
{
    return IsGameObjectValid(tactic) && !HasLearnedHeihou(tactic->GetIndex())
        && GetHeihouProficiency(tactic->GetGroup()) >= tactic->GetRequiredProficiency();
}

bool CPersonData::TryLearnHeihou(CHeihouData* tactic)
{
    if (!CanLearnHeihou(tactic))
        return false;
    const int surplus = limsub(GetHeihouProficiency(tactic->GetGroup()), tactic->GetRequiredProficiency());
    // The chance starts at 30 and gains one point per 5 of surplus proficiency, up to 70: a
    // surplus of 50 gives 40, and from 200 on it stays at 70.
    if (!kakuritsu(min(70, surplus / 5 + 30)))
        return false;
    SetLearnedHeihou(tactic->GetIndex(), true);
    ReportPersonEvent(this, tactic);
    return true;
}

// Packs an ordering into one number, most important field highest: ruler in bit 25, commander in
// bit 24, title thousands in bits 16 to 23, title order in 8 to 15, leadership in 0 to 7. A
// commander with limit 12000, title index 60 and leadership 85 gets 0x010C1155.
DWORD CPersonData::GetTitleKey() const
{
    const CShakuiData* title = GetShakuiData();
    // No title counts as 10 thousand, level with a title of limit 10000. The branch below keeps
    // them level by leaving the title order byte at zero for both.
    DWORD k = static_cast<DWORD>(ByteOf(TitleThousands(title, 10)));
    if (IsRuler())
        k |= 0x200;
    if (m_status == kPersonCommander)
        k |= 0x100;
    const DWORD leadership = static_cast<DWORD>(ByteOf(GetAbility(kAbilityLeadership)));
    if (title && title->GetMaxTroops() > kTitleLimitForOrder)
        return (((k << 8) | static_cast<DWORD>(ByteOf(77 - title->GetIndex()))) << 8) | leadership;
    return (k << 16) | leadership;
}

// Laid out like GetTitleKey, but with corps leader in bit 25 and ruler moved up to bit 26. Here
// having no title counts as 0 thousand, and every title fills its order byte, so untitled persons
// fall behind.
DWORD CPersonData::GetRankKey() const
{
    const CShakuiData* title = GetShakuiData();
    DWORD k = static_cast<DWORD>(ByteOf(TitleThousands(title, 0)));
    if (m_status == kPersonCommander)
        k |= 0x100;
    const CForceData* corps = GetCorps();
    if (corps && corps->GetLeader() == this)
        k |= 0x200;
    if (IsRuler())
        k |= 0x400;
    const DWORD leadership = static_cast<DWORD>(ByteOf(GetAbility(kAbilityLeadership)));
    // Subtracting from 77 makes a lower title index sort higher; an index above 77 ends at 0
    // through ByteOf.
    if (title)
        return (((k << 8) | static_cast<DWORD>(ByteOf(77 - title->GetIndex()))) << 8) | leadership;
    return (k << 16) | leadership;
}

// Ranks persons by closeness to the ruler first: his child in bit 25, a sibling in bit 24, then
// age in bits 16 to 23 for family members. Below that come the historical class in bits 12 to 15
// and the ability sum in the lowest 12.
DWORD CPersonData::GetCommandKey() const
{
    const CForceData* force = GetForce();
    const CPersonData* ruler = force ? force->GetRuler() : nullptr;
    DWORD key = 0;
    // The ruler himself, and anyone without a ruler, gets none of the family bits and is ordered
    // by class and abilities alone.
    if (ruler && ruler != this) {
        // IsYoungerThan(other) holds when the other is the younger one.
        if (IsParentOrChildOf(ruler) && ruler->IsYoungerThan(this))
            key |= 1u << 25;
        if (IsSibling(ruler))
            key |= 1u << 24;
        if (IsSameFamily(ruler))
            key |= static_cast<DWORD>(ByteOf(GetAge())) << 16;
    }
    key |= static_cast<DWORD>(GetHistoricalClass() & 0xF) << 12;
    // Capped at 0xFFF so that a large sum cannot reach the class bits.
    key |= static_cast<DWORD>(min(GetAbilitySum(), 0xFFF));
    return key;
}

// Follows relatives until one has a set value, then gives that value to everyone passed on the
// way. If A leads to B and B to C with 40, both A and B become 40. A person whose value is set is
// left alone.
void CPersonData::ResolveCompatibility()
{
    if (m_compatibility != kUnsetCompatibility)
        return;
    // The walk remembers every person whose value is a placeholder too; a
    // person met twice ends it (a loop of relations).
    CPersonData* chain[kPersonCount];
    int length = 0;
    CPersonData* current = this;
    int value = -1;
    while (value < 0) {
        chain[length++] = current;
        CPersonData* related = nullptr;
        const CTourokuPersonData* registered = GetTourokuPersonData(current);
        // A registered person's model goes before his parent; the parent is asked only when no
        // model is named.
        if (registered && registered->GetModelPerson() >= 0)
            related = GetPersonByIndex(registered->GetModelPerson());
        else
            related = current->GetParent();
        bool seen = !related;
        // The current person is already in the chain, so someone related to himself is caught as
        // well.
        for (int i = 0; i < length && !seen; ++i)
            seen = chain[i] == related;
        // No relative, a loop or a full chain ends the search with a random value. The length test
        // also keeps the next write inside the array.
        if (seen || length == kPersonCount) {
            value = rnd(150);
            break;
        }
        if (related->m_compatibility != kUnsetCompatibility)
            value = related->m_compatibility;
        else
            current = related;
    }
    // Everyone in the chain was unset when added, so no value decided earlier is overwritten.
    for (int i = 0; i < length; ++i)
        chain[i]->m_compatibility = value;
}

void CPersonData::RandomizeGenericTraits()
{
    m_righteousness = rnd(16);
    m_ambition = rnd(16);
    m_personality = rnd(4);
    m_lifespan = rnd(8);
    for (int i = 0; i < kForceSlots; ++i)
        m_loyalty[i] = 50;
    // Set after the loop, which would otherwise put the value back to 50.
    SetLoyalty(rnd(21) + 80);
    m_parentIndex = -1;
    // His own index as family id, together with no parent, leaves him in a family of his own.
    m_familyId = GetIndex();
    m_compatibility = rnd(150);
    // Only free, hidden and standby persons are given a random place; all others keep the one they
    // have.
    if (m_status != kPersonFree && m_status != kPersonHidden && m_status != kPersonStandby)
        return;
    CChiikiBuildingData* place = PickRandomFacility();
    if (!place)
        return;
    CUnitData& unit = place->GetGarrison();
    // A standby person only points to the garrison and is not entered in its lists, so he returns
    // before the removal and adding below.
    if (m_status == kPersonStandby) {
        m_unit = &unit;
        return;
    }
    // He leaves his old unit before joining the new one, so that he is not listed in two places.
    RemoveFromUnit();
    if (m_status == kPersonFree)
        unit.AddFreePerson(this);
    else
        unit.AddHiddenPerson(this);
}

// --- items -------------------------------------------------------------------

void CPersonData::TakeItems(CPersonData* from)
{
    // Taking from himself would only hand his items back to him, so it is ruled out with the
    // invalid giver.
    if (!IsGameObjectValid(from) || from == this)
        return;
    // The items are gathered into a list of their own first, so that their changing hands during
    // the walk cannot disturb it.
    CItemList items;
    from->GetItems(items);
    for (CGameDataList::Position pos = items.GetHeadPosition(); pos;)
        if (CItemData* item = DynamicDowncast<CItemData>(CGameDataList::GetNext(pos)))
            item->GiveTo(this, TRUE);
}

// Hands every item to no one, walking a separate list for the same reason as TakeItems.
void CPersonData::DropItems()
{
    CItemList items;
    GetItems(items);
    for (CGameDataList::Position pos = items.GetHeadPosition(); pos;)
        if (CItemData* item = DynamicDowncast<CItemData>(CGameDataList::GetNext(pos)))
            item->GiveTo(nullptr, TRUE);
}
