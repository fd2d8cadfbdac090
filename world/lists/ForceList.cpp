// Predicates, keys and queries of the force list.
#include "world/lists/ForceList.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/KanshakuData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

int CForceList::IsPlayerForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsPlayerForce();
}

int CForceList::IsNotMarked(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && !force->IsForceMarked();
}

int CForceList::HasSeveralOfficers(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    // Two officers are enough; a force with a single one fails.
    return force && force->CountOfficers() > 1;
}

int CForceList::IsRankedMainForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    if (!force || !force->IsMainForce())
        return 0;
    // An unmarked main force passes without a look at the settings. For a marked one the title
    // index less 4 gives the option number, so title 6 asks for option 2.
    return !force->IsForceMarked() || GetGameConfig().IsOptionFlagSet(force->GetStateTitleIndex() - 4);
}

int CForceList::IsSelectableForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    // IsRankedMainForce reads the same block and brings the main-force test with it; only the
    // ruler is left to check.
    return force && IsRankedMainForce(block) && IsGameObjectValid(force->GetRuler());
}

int CForceList::IsCoalitionTarget(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsCoalitionTarget();
}

int CForceList::IsMainForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsMainForce();
}

int CForceList::IsSameMainForceAs(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsSameMainForce(GetListReference<CForceData>(block));
}

int CForceList::IsOtherMainForceThan(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    // Not the exact opposite of IsSameMainForceAs: a null element fails both.
    return force && !force->IsSameMainForce(GetListReference<CForceData>(block));
}

int CForceList::IsFriendshipBetween(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    // The block supplies both the other party of the friendship and the limits it must lie within.
    return force && IsWithinListBounds(block, force->GetFriendship(GetListReferenceRecord(block)));
}

int CForceList::IsFriendshipGradeBetween(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && IsWithinListBounds(block, force->GetFriendshipGrade(GetListReferenceRecord(block)));
}

int CForceList::HasRank(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsMainForce() && force->GetKanshakuData() == GetListReferenceRecord(block);
}

int CForceList::IsTravelDaysBetween(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    // The base is reached through the ruler, and each link may be absent. No force, no valid ruler
    // or no base ends in 0, whatever the limits are.
    const CPersonData* ruler = force ? force->GetRuler() : nullptr;
    const CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    if (!base)
        return 0;
    // The cast is unchecked, so the caller must pass a CListPointTest; it holds the point besides
    // the limits.
    const auto* test = static_cast<CListPointTest*>(block);
    return IsWithinListBounds(block, GetTravelDays(POINT {test->x, test->y}, base->GetMapPosition()));
}

int CForceList::IsRivalOf(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    const CForceData* reference = GetListReference<CForceData>(block);
    if (!force || !reference || !force->IsMainForce() || force->IsForceMarked() || force == reference)
        return 0;
    // Coalition membership spares the force only when both sides have it; with one member alone
    // the link test below decides.
    if (reference->IsInCoalition() && force->IsInCoalition())
        return 0;
    return !reference->IsLinkedWith(force);
}

int CForceList::KeyPrestige(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force ? force->GetPrestige() : 0;
}

int CForceList::KeyFriendship(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force ? force->GetFriendship(GetListReferenceRecord(block)) : 0;
}

int CForceList::FillCorpsTargeting(CForceData* force, CForceData* target)
{
    RemoveAll();
    // The force's whole group is gathered in a temporary list, so that this list receives the
    // matching records only.
    CForceList sameForce;
    CListRefTest test(force);
    sameForce.FillWhereWithArgs(&CForceList::IsSameMainForceAs, &test);
    for (Position pos = sameForce.GetHeadPosition(); pos;) {
        CForceData* corps = static_cast<CForceData*>(GetNext(pos));
        // The force is in its own group, so it has to be skipped here.
        if (corps == force)
            continue;
        // Stays null for policies other than 2 and 3. A null aim is refused below, so such a corps
        // is not added even when target is null too.
        CForceData* aim = nullptr;
        if (corps->GetPolicy() == 2) {
            aim = corps->GetTargetForce();
        } else if (corps->GetPolicy() == 3) {
            // The aim is the force that holds the facility now, so the answer changes when the
            // facility changes hands.
            CChiikiBuildingData* facility = corps->GetTargetFacility();
            aim = facility ? facility->GetForce() : nullptr;
        }
        if (aim && aim == target)
            Add(corps);
    }
    return GetCount();
}
