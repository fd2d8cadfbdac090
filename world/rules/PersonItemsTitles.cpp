// The person rules that read his items, his official title and his force's
// rank: abilities with their bonuses, the troop limit and the usable tactics.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/ReferenceTables.h"

namespace {
constexpr int kRulerTroopsWithoutRank = 20000;
constexpr int kTroopsWithoutTitle = 10000;
} // namespace

// A negative index stands for no title and is caught before the table lookup. An invalid record is
// turned into null too, so callers need only a null test.
CShakuiData* CPersonData::GetShakuiData() const
{
    CShakuiData* title = m_shakui >= 0 ? GetShakuiByIndex(m_shakui) : nullptr;
    return IsGameObjectValid(title) ? title : nullptr;
}

// A ruler is limited by his force's rank and his personal title is not consulted; everyone else
// goes by title. Without a rank the ruler gets 20000, without a title the others get 10000.
int CPersonData::GetMaxTroops() const
{
    if (IsRuler()) {
        CForceData* force = GetForce();
        CKanshakuData* rank = force ? force->GetKanshakuData() : nullptr;
        return rank ? static_cast<int>(rank->GetMaxTroops()) : kRulerTroopsWithoutRank;
    }
    CShakuiData* title = GetShakuiData();
    return title ? static_cast<int>(title->GetMaxTroops()) : kTroopsWithoutTitle;
}

bool CPersonData::HasItemIndex(int index) const
{
    return HasItem(GetItemByIndex(index));
}

// The first valid held item the test accepts, null when none.
template <class Accept> static CItemData* FindHeldItem(const CGameDataList& items, Accept accept)
{
    for (CGameDataList::Position pos = items.GetHeadPosition(); pos;) {
        CItemData* item = DowncastGameObject<CItemData>(CGameDataList::GetNext(pos));
        if (item && accept(*item))
            return item;
    }
    return nullptr;
}

bool CPersonData::HasItemOfKind(int kind) const
{
    return FindHeldItem(m_items, [kind](const CItemData& item) { return item.GetItemKind() == kind; }) != nullptr;
}

bool CPersonData::HasItemGrantingHeihou(int n) const
{
    // The range check keeps a number such as -1 from matching whatever an item answers.
    return n >= 0 && n < kTacticCount
        && FindHeldItem(m_items, [n](const CItemData& item) { return item.GetGrantedHeihouIndex() == n; });
}

// A tactic is usable if the person learned it, holds an item granting it, or his force has it. The
// last two end with the item or the force.
bool CPersonData::CanUseHeihouIndex(int n) const
{
    if (n < 0 || n >= kTacticCount)
        return false;
    if (HasLearnedHeihou(n) || HasItemGrantingHeihou(n))
        return true;
    CForceData* force = GetForce();
    return force && force->HasHeihou(n);
}

int CPersonData::GetUsableHeihouList(CHeihouList& list, ListPredicate filter) const
{
    list.RemoveAll();
    for (int n = 0; n < kTacticCount; ++n) {
        CHeihouData* tactic = GetHeihouByIndex(n);
        if (CanUseHeihouIndex(n) && tactic && (!filter || TestListPredicate(filter, tactic)))
            list.Add(tactic);
    }
    return list.GetCount();
}

// Counts by number alone, without a filter or a look at the tactic records, so it can differ from
// the length of a filtered list.
int CPersonData::CountUsableHeihou() const
{
    int count = 0;
    for (int n = 0; n < kTacticCount; ++n)
        count += CanUseHeihouIndex(n) ? 1 : 0;
    return count;
}

int CPersonData::GetItemAbilityBonus(int i) const
{
    int bonus = 0;
    // The callback returns false each time so that the search never stops early and sees every
    // item. Bonuses of one class do not add up: with 3 and 7 the result is 7.
    FindHeldItem(m_items, [&](const CItemData& item) {
        if (item.GetItemClass() == i)
            bonus = max(bonus, item.GetBonus());
        return false;
    });
    return bonus;
}

void CPersonData::RecalcAbilities()
{
    const CShakuiData* title = GetShakuiData();
    const bool titleBonus = title && title->GetBonusAmount() > 0;
    for (int i = 0; i < 4; ++i) {
        // Each health step takes a tenth off the base, so higher means worse: base 80 at health 2
        // gives 80 * 80 / 100 = 64. At health 10 the product is 0 and the floor of 1 applies.
        const int reduced = max(1, muldiv(m_baseAbility[i], (10 - m_health) * 10, 100));
        // Item and title bonuses are added after the reduction, so poor health does not shrink
        // them.
        m_ability[i] = reduced + GetItemAbilityBonus(i) + (titleBonus ? title->GetBonus(i) : 0);
    }
}
