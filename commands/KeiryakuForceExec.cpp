/*
 * Sets forces and their officers against each other. Both commands follow the dispatch and arrival
 * of the strategy base class, but separate the place the agent walks to, a base, from the record
 * that the seed and order name, a person or a force. On arrival the stored roll is compared with
 * the chance: success cools one force toward another and may cost an officer loyalty, while
 * failure costs the actor's side some friendship with its victim.
 */
#include "commands/KeiryakuForceExec.h"

#include "commands/KeiryakuChances.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/ForceList.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

CForceData* ValidOrNull(CForceData* force)
{
    return IsGameObjectValid(force) ? force : nullptr;
}

CForceData* MainOf(CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetMainForce() : nullptr;
}

} // namespace

CForceData* FindRivalForce(CPersonData* target, CForceData* actorForce)
{
    CForceData* own = IsGameObjectValid(target) ? MainOf(target->GetForce()) : nullptr;
    // A target without a valid main force has no friendships to compare, so the caller gets the
    // actor's force back.
    if (!own)
        return actorForce;
    CForceList forces;
    forces.FillWhere(CForceList::IsMainForce);
    CForceData* rival = nullptr;
    for (auto pos = forces.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CForceList::GetNext(pos));
        // The actor's own main force is passed over here and can come back only as the fallback,
        // when no other candidate is left.
        if (!force || force->IsForceMarked() || force == own || force == MainOf(actorForce))
            continue;
        // The strict comparison keeps the earlier of equals: friendships of 40, 25 and 25 select
        // the second force.
        if (!rival || own->GetFriendship(force) < own->GetFriendship(rival))
            rival = force;
    }
    return rival ? rival : actorForce;
}

// --- 29 離間 ------------------------------------------------------------------------

int CRikanExec::CanRun()
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(m_target))
        return 0;
    // The persons the command offers: a serving officer of another force,
    // not its ruler, not yet wholly estranged, whose force is not tied to
    // the actor's by coalitions or a link (which may have come on the way).
    CListRefTest ofActor(GetExecutingForce());
    return TestListPredicate(&CPersonList::IsPoachTargetOf, &ofActor, m_target) ? 1 : 0;
}

CMapObjectData* CRikanExec::GetTargetObject() const
{
    // The base is looked up anew at each call, so a target who has moved is dealt with at his
    // present base. Null stops a dispatch, but on arrival it merely leaves the logs without an
    // anchor.
    CChiikiBuildingData* base = IsGameObjectValid(m_target) ? m_target->GetBase() : nullptr;
    return IsGameObjectValid(base) ? base : nullptr;
}

CGameData* CRikanExec::GetTargetRecord() const
{
    // Perform checks this record's validity, so it is the person, and not his base, who must still
    // exist on arrival.
    return m_target;
}

COrderRecord CRikanExec::MakeOrder(int roll) const
{
    return CRikanOrderRecord(m_target, roll);
}

int CRikanExec::GetSuccessChance()
{
    return GetRikanChance(GetExecutingPerson(), m_target);
}

void CRikanExec::Arrive(CPersonData* actor)
{
    CMapObjectData* place = GetTargetObject();
    CForceData* theirs = IsGameObjectValid(m_target) ? ValidOrNull(m_target->GetForce()) : nullptr;
    if (!theirs)
        return;
    CForceData* force = GetExecutingForce();
    CForceData* rival = FindRivalForce(m_target, force);
    // Logged before the roll is compared, so a player whose officer is approached hears of it
    // whichever way it ends.
    if (IsPlayers(theirs))
        LogAt(DisplayText(9917, {m_target, rival}), place, theirs, nullptr);
    if (StoredRoll() < GetRikanChance(actor, m_target)) {
        // The rival may be the actor's force handed back as a fallback, so it is checked before
        // use.
        if (IsGameObjectValid(rival))
            theirs->ChangeFriendship(rival, -(rnd(3, 11, 1) + 1), false);
        // Low righteousness means a larger loss: 10 with a draw of 1 gives 2 - 1 - 4 = -3, and 3
        // with a draw of 2 gives 0 - 2 - 4 = -6. Any value below 20 keeps the sway negative.
        const int sway = m_target->GetRighteousness() / 5 - rnd(3, 11, 1) - 4;
        ChangePersonLoyaltyWithReport(actor, m_target, sway, true);
        actor->TryRaiseAbility(kAbilityIntelligence, false);
        if (IsPlayers(GetExecutingCorps()))
            LogAt(DisplayText(10036, {actor, m_target}), place, force, theirs);
    } else {
        CoolFriendship(GetExecutingCorps(), theirs);
        if (IsPlayers(force) || IsPlayers(theirs))
            LogAt(DisplayText(9951, {actor, m_target}), place, force, theirs);
    }
}

// --- 32 流言 ------------------------------------------------------------------------

CRyuugenExec::CRyuugenExec(CTask* parent, CUnitData* agent, int kind)
    : CKeiryakuExec(parent, 32, agent, kind)
{
    // On arrival the two forces are known only from the agent's order. One that has become invalid
    // is stored as null, which the later checks reject.
    const COrderRecord order = StandingOrderOf(agent);
    m_first = ValidOrNull(order.GetObjectForce());
    m_second = ValidOrNull(order.GetSecondForce());
}

int CRyuugenExec::CanRun()
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(m_first) || !IsGameObjectValid(m_second))
        return 0;
    if (!m_first->IsMainForce() || !m_second->IsMainForce() || m_first == m_second)
        return 0;
    CForceData* force = MainOf(GetExecutingForce());
    if (!force || m_first == force || m_second == force)
        return 0;
    if ((force->IsInCoalition() && m_first->IsInCoalition()) || force->IsLinkedWith(m_first))
        return 0;
    // The ruler is not open to the rumour, so a force with a single officer is refused.
    return m_first->CountOfficers() > 1 ? 1 : 0;
}

int CRyuugenExec::GetSuccessChance()
{
    return GetRyuugenChance(GetExecutingPerson(), m_first, m_second);
}

int CRyuugenExec::GetForecastSeed()
{
    // The second force is part of the seed, so this forecast depends on the pair chosen and not on
    // the first force alone.
    return static_cast<int>(CommandRollCode(true, m_first, m_second, GetExecutingPerson()));
}

CMapObjectData* CRyuugenExec::GetTargetObject() const
{
    CChiikiBuildingData* base = IsGameObjectValid(m_first) ? m_first->GetRulerBase() : nullptr;
    return IsGameObjectValid(base) ? base : nullptr;
}

CGameData* CRyuugenExec::GetTargetRecord() const
{
    return m_first;
}

COrderRecord CRyuugenExec::MakeOrder(int roll) const
{
    return CRyuugenOrderRecord(m_first, m_second, roll);
}

CPersonData* CRyuugenExec::LeastLoyalOfficer() const
{
    CPersonList officers;
    // Relies on the first force being valid, which Perform has checked through GetTargetRecord
    // before calling Arrive.
    m_first->CollectOfficers(officers);
    CPersonData* ruler = m_first->GetRuler();
    CPersonData* least = nullptr;
    for (auto pos = officers.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (!person || person == ruler || !person->IsServing())
            continue;
        // Equals keep the officer met first. The result is null when no one but the ruler is
        // serving.
        if (!least || person->GetLoyalty() < least->GetLoyalty())
            least = person;
    }
    return least;
}

void CRyuugenExec::Arrive(CPersonData* actor)
{
    CMapObjectData* place = GetTargetObject();
    // Perform vouches for the first force alone; if the second has fallen meanwhile, the rumour
    // has no effect and the agent just goes home.
    if (!IsGameObjectValid(m_second))
        return;
    CForceData* force = GetExecutingForce();
    CPersonData* officer = LeastLoyalOfficer();
    if (officer && IsPlayers(m_first))
        LogAt(DisplayText(9917, {officer, m_second}), place, m_first, nullptr);
    if (StoredRoll() < GetRyuugenChance(actor, m_first, m_second)) {
        // The drop is 20 up to a friendship of 80 and shrinks above that: 90 loses 10, and 100
        // loses nothing.
        m_first->ChangeFriendship(m_second, -min(20, 100 - m_first->GetFriendship(m_second)), true);
        // A clever officer resists: intelligence 70 leaves a 30 percent chance of losing 3 or 4
        // loyalty, and 100 leaves none.
        if (officer && kakuritsu(100 - officer->GetAbility(kAbilityIntelligence), 11, 1))
            officer->SubLoyalty(rnd(2, 11, 1) + 3);
        actor->TryRaiseAbility(kAbilityIntelligence, false);
        LogAt(DisplayText(9940, {actor, m_first}), place, force, m_first);
    } else {
        CoolFriendship(force, m_first);
        LogAt(DisplayText(9942, {actor, m_first}), place, force, m_first);
    }
}
