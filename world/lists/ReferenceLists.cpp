// Predicates, keys and queries of the tactic, item, formation, state-title
// and official-title lists.
#include "world/lists/ReferenceLists.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

// --- tactics ---------------------------------------------------------------------------

int CHeihouList::IsCommonFieldTactic(CListBlock* block)
{
    const CHeihouData* tactic = GetListElement<CHeihouData>(block);
    return tactic && tactic->IsCommonFieldTactic();
}

int CHeihouList::IsOfGroup(CListBlock* block)
{
    const CHeihouData* tactic = GetListElement<CHeihouData>(block);
    // The cast is unchecked, so this predicate must be run with a CListTest block; the group is
    // read from its low value, and only when there is a tactic.
    return tactic && tactic->GetGroup() == static_cast<CListTest*>(block)->low;
}

int CHeihouList::KeyValueE(CListBlock* block)
{
    CHeihouData* tactic = GetListElement<CHeihouData>(block);
    // A null element gets key 0 and so ties with tactics whose parameter 8 is 0.
    return tactic ? tactic->GetParam(8) : 0;
}

// --- items -------------------------------------------------------------------------------

int CItemList::IsLying(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    return item && item->GetState() == 1;
}

int CItemList::IsAtPlace(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    // The state is not looked at, so an item in any state matches as long as its location is the
    // reference record; IsLyingAt adds the state test.
    return item && item->GetLocation() == GetListReferenceRecord(block);
}

int CItemList::IsLyingAt(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    return item && item->GetState() == 1 && item->GetLocation() == GetListReferenceRecord(block);
}

int CItemList::IsHeldByActive(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    return item && item->IsHeldByActivePerson();
}

int CItemList::KeyWorthInGold(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    return item ? item->GetWorthInGold() : 0;
}

int CItemList::KeyWorth(CListBlock* block)
{
    const CItemData* item = GetListElement<CItemData>(block);
    return item ? item->GetWorth() : 0;
}

int CItemList::FillLyingAtWithArgs(CGameData* place, ListPredicate predicate, CListBlock* block, bool append)
{
    // Two passes, because each predicate reads its arguments from the block it is given: the place
    // test needs its own CListRefTest, while the caller's predicate needs the caller's block.
    CItemList lying;
    CListRefTest at(place);
    lying.FillWhereWithArgs(&CItemList::IsLyingAt, &at);
    CListBlock bare;
    // Only this step touches the list itself, so append takes effect here. A null block is
    // replaced by an empty one, which suits predicates that take no arguments.
    return FilterFromWithArgs(lying, predicate, block ? block : &bare, append);
}

int CItemList::FillLyingAt(CGameData* place, ListPredicate predicate, bool append)
{
    CListBlock block;
    return FillLyingAtWithArgs(place, predicate, &block, append);
}

int CItemList::FillLyingAtEach(const CGameDataList& facilities, ListPredicate predicate, bool append)
{
    // Emptied once before the loop; each place is then filled in append mode, since passing false
    // on would keep only the last place's items.
    if (!append)
        RemoveAll();
    for (Position pos = facilities.GetHeadPosition(); pos;)
        FillLyingAt(GetNext(pos), predicate, true);
    return GetCount();
}

// --- formations --------------------------------------------------------------------------

int CJinkeiList::IsValueKBetween(CListBlock* block)
{
    CJinkeiData* formation = GetListElement<CJinkeiData>(block);
    return formation && IsWithinListBounds(block, formation->GetParam(15));
}

int CJinkeiList::KeyValueD(CListBlock* block)
{
    CJinkeiData* formation = GetListElement<CJinkeiData>(block);
    return formation ? formation->GetParam(7) : 0;
}

int CJinkeiList::KeyValueF(CListBlock* block)
{
    CJinkeiData* formation = GetListElement<CJinkeiData>(block);
    return formation ? formation->GetParam(4) : 0;
}

int CJinkeiList::GetRequiredHeihouIndex(int n)
{
    // Formations 8..11 map to tactics 15..18 and 21..23 to 12..14. Formation 20, the first of the
    // second group, falls to the default and needs no tactic.
    switch (n) {
    case 8:
        return 15;
    case 9:
        return 16;
    case 10:
        return 17;
    case 11:
        return 18;
    case 21:
        return 12;
    case 22:
        return 13;
    case 23:
        return 14;
    default:
        return -1;
    }
}

int CJinkeiList::FillUsable(const CGameDataList& persons, int first, int last)
{
    RemoveAll();
    if (persons.IsEmpty())
        return 0;
    // Gathers what all the persons can use together, so one able person is enough for a formation
    // and different persons may supply different tactics.
    CHeihouList usable;
    for (Position pos = persons.GetHeadPosition(); pos;) {
        const CPersonData* person = DowncastGameObject<CPersonData>(GetNext(pos));
        if (!person)
            continue;
        CHeihouList own;
        person->GetUsableHeihouList(own);
        usable.UnionWith(&own);
    }
    for (int n = first; n <= last; ++n) {
        CJinkeiData* formation = GetJinkeiByIndex(n);
        if (!IsGameObjectValid(formation))
            continue;
        const int required = GetRequiredHeihouIndex(n);
        // The sign test comes first so that -1 is never looked up as a tactic. For example,
        // formation 9 needs tactic 16 and is added only if someone can use it, while formation 20
        // gives -1 and is added regardless.
        if (required < 0 || usable.Contains(GetHeihouByIndex(required)))
            Add(formation);
    }
    return GetCount();
}

// --- state titles and official titles -----------------------------------------------------

int CKokugouList::IsSelectable(CListBlock* block)
{
    const CKokugouData* title = GetListElement<CKokugouData>(block);
    // A missing title becomes -1, which lies outside both ranges and is refused, as are 4..9 and
    // 19.
    const int index = title ? title->GetIndex() : -1;
    return (index >= 0 && index <= 3) || (index >= 10 && index <= 18);
}

int CKokugouList::IsUnclaimed(CListBlock* block)
{
    const CKokugouData* title = GetListElement<CKokugouData>(block);
    return title && !IsStateTitleTaken(title->GetIndex());
}

int CShakuiList::IsRequiredRankBetween(CListBlock* block)
{
    const CShakuiData* title = GetListElement<CShakuiData>(block);
    // Titles without a required rank are dropped before the range test, as a range starting at -1
    // would otherwise let them in.
    return title && title->GetRequiredRankIndex() != -1 && IsWithinListBounds(block, title->GetRequiredRankIndex());
}

int CShakuiList::FillAvailableToForceWithArgs(
    CForceData* force, ListPredicate predicate, CListBlock* block, bool append)
{
    // Emptying comes before the force check, so without append an invalid force leaves an empty
    // list, not the previous result.
    if (!append)
        RemoveAll();
    if (!IsGameObjectValid(force))
        return 0;
    CShakuiList titles;
    // The force's rank is the lower bound: a force of rank index 5 gets the titles requiring 5 to
    // 8.
    CListTest ranks(force->GetKanshakuIndex(), 8);
    if (titles.FillWhereWithArgs(&CShakuiList::IsRequiredRankBetween, &ranks) > 0) {
        CListBlock bare;
        // Append is fixed to true because any emptying was done above; the filter can therefore be
        // skipped when no title fits.
        FilterFromWithArgs(titles, predicate, block ? block : &bare, true);
    }
    return GetCount();
}

int CShakuiList::FillAvailableToForce(CForceData* force, ListPredicate predicate, bool append)
{
    CListBlock block;
    return FillAvailableToForceWithArgs(force, predicate, &block, append);
}
