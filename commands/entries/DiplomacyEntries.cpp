/*
 * Finds out whom each diplomatic command can be aimed at and builds its executor from the player's
 * choice. FillTargets fills the entry's candidate lists and returns 0 when the command can go
 * ahead, otherwise the id of the refusal. CreateExecutor offers those same lists to the order
 * dialog, so it depends on FillTargets having run before it.
 */
#include "commands/entries/DiplomacyEntries.h"

#include "commands/GaikouExec.h"
#include "commands/entries/OrderDialogs.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

// The header repeats this number as a literal in the GetOwnIds of the three entries that return
// it; change them together or the refusal loses its text.
constexpr int kNoTargetForce = 5985;

// The main forces other than the actor's own.
void FillOtherMainForces(CForceList& list, CForceData* actor)
{
    // A force must pass both filters to stay, the first measured against the actor and the second
    // on its own. The caller's list is emptied first so that repeated calls do not pile up.
    CForceList all;
    all.FillAll();
    CListRefTest ofActor(actor);
    CForceList others;
    others.FilterFromWithArgs(all, &CForceList::IsOtherMainForceThan, &ofActor);
    list.RemoveAll();
    list.FilterFrom(others, &CForceList::IsMainForce);
}

} // namespace

// --- 贈與 ------------------------------------------------------------------------------

int CZouteiEntry::FillTargets()
{
    FillOtherMainForces(m_targets, GetActor());
    if (m_targets.IsEmpty())
        return kNoTargetForce;
    CForceData* actor = GetActor();
    // One of the three means is enough: funds of 999 with provisions of 10000 pass here, and the
    // ruler's items are looked at only when both fall short.
    if (actor->GetFunds() >= kLeastFunds || actor->GetProvisions() >= kLeastProvisions)
        return 0;
    CPersonData* ruler = actor->GetRuler();
    CItemList items;
    // The ruler is tested before GetItems is called on him; an invalid ruler counts as having no
    // items.
    return IsGameObjectValid(ruler) && ruler->GetItems(items) > 0 ? 0 : 6054;
}

CTask* CZouteiEntry::CreateExecutor()
{
    ZouteiChoice choice;
    if (GetOrderDialogs().OrderZoutei(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CZouteiExec(this, choice.envoy, choice.target, choice.gift);
}

// --- 請求 ------------------------------------------------------------------------------

int CYouseiEntry::FillTargets()
{
    CForceData* actor = GetActor();
    CForceList others;
    FillOtherMainForces(others, actor);
    m_targets.RemoveAll();
    for (CGameDataList::Position pos = others.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (!force)
            continue;
        // Being the coalition's target is tested before membership, so it decides if both should
        // hold. A force that is neither takes the last branch and may ask everyone in others.
        if (actor->IsCoalitionTarget() ? !force->IsInCoalition()
                : actor->IsInCoalition() ? !force->IsCoalitionTarget()
                                         : true)
            m_targets.Add(force);
    }
    if (m_targets.IsEmpty())
        return kNoTargetForce;

    CChiikiBuildingList all;
    all.FillAll();
    CListRefTest ofActor(actor);
    CChiikiBuildingList foreign;
    foreign.FilterFromWithArgs(all, &CChiikiBuildingList::IsWorkingOfOtherForce, &ofActor);
    m_facilities.RemoveAll();
    CForceList owners;
    for (CGameDataList::Position pos = foreign.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        CForceData* owner = facility ? facility->GetForce() : nullptr;
        const bool valid = IsGameObjectValid(owner);
        // A facility without a valid owner is still offered, but it adds nothing to the count of
        // owners below.
        if (!facility || (actor->IsInCoalition() && valid && owner->IsInCoalition()))
            continue;
        m_facilities.Add(facility);
        if (valid && !owners.Contains(owner))
            owners.Add(owner);
    }
    // Counts distinct owners, not facilities: five facilities of one force give 6040, while four
    // of one and one of another pass.
    return owners.GetCount() > 1 ? 0 : 6040;
}

CTask* CYouseiEntry::CreateExecutor()
{
    YouseiChoice choice;
    if (GetOrderDialogs().OrderYousei(m_officers, m_targets, m_facilities, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CYouseiExec(this, choice.envoy, choice.target, choice.facility);
}

// --- 交還 ------------------------------------------------------------------------------

int CHenkanEntry::FillTargets()
{
    // Emptied before the early return, so that no holders from an earlier call remain when there
    // are no captives.
    m_holders.RemoveAll();
    if (m_captives.FillCaptivesAbroad(GetActor()) == 0)
        return 5989;
    for (CGameDataList::Position pos = m_captives.GetHeadPosition(); pos;) {
        auto* captive = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // The holder is reached through the unit the captive is in. Each step is tested, and a
        // captive whose unit or force is invalid adds no holder.
        CMapObjectData* unit = captive ? captive->GetUnit() : nullptr;
        CForceData* holder = IsGameObjectValid(unit) ? unit->GetForce() : nullptr;
        if (IsGameObjectValid(holder) && !m_holders.Contains(holder))
            m_holders.Add(holder);
    }
    return 0;
}

CTask* CHenkanEntry::CreateExecutor()
{
    HenkanChoice choice;
    if (GetOrderDialogs().OrderHenkan(m_officers, m_holders, m_captives, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CHenkanExec(this, choice.envoy, choice.holder, choice.captive);
}

// --- 勸降 ------------------------------------------------------------------------------

int CKankokuEntry::FillTargets()
{
    m_targets.RemoveAll();
    CForceList all;
    all.FillAll();
    CListRefTest ofActor(GetActor());
    // The filter's result is the number of forces kept, so filling the list and testing for an
    // empty one are a single step.
    return m_targets.FilterFromWithArgs(all, &CForceList::IsRivalOf, &ofActor) > 0 ? 0 : kNoTargetForce;
}

CTask* CKankokuEntry::CreateExecutor()
{
    KankokuChoice choice;
    if (GetOrderDialogs().OrderKankoku(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    // Built only from what the dialog returned; the entry becomes the executor's parent.
    return new CKankokuExec(this, choice.envoy, choice.target);
}
