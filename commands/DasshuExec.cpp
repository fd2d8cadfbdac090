/*
 * Settles what an agent takes when it reaches an enemy facility. One stored roll is held against
 * rising limits for the item, the captive and the funds, so the same number decides both whether
 * the attempt works and what it yields. The branch chosen shows its messages, moves the goods or
 * the officer and writes the log; the three gains then try to raise the actor's war ability, while
 * a miss injures him and cools the friendship of the two forces. The parties are gathered once on
 * arrival and handed to each branch.
 */
#include "commands/DasshuExec.h"

#include "commands/KeiryakuChances.h"
#include "game/turn/ValueReports.h"
#include "map/view/VornMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

int CDasshuExec::CanRun()
{
    return EnemyFacilityTest(m_target, &CChiikiBuildingList::IsHostileNearFunded);
}

int CDasshuExec::GetSuccessChance()
{
    return GetDasshuChance(GetExecutingPerson(), m_target);
}

void CDasshuExec::Arrive(CPersonData* actor)
{
    const Sides sides {actor, GetExecutingForce(), m_target->GetForce(), IsPlayers(GetExecutingCorps()),
        SpeakerFor(m_target->GetLeader())};
    const int roll = StoredRoll();
    // Each limit covers the band above the one before it: with limits of 20 for the item, 35 for
    // people and 50 for funds, a roll of 30 frees a captive and a roll of 50 fails.
    const DasshuChances chances = GetDasshuChances(actor, m_target);
    if (roll < chances.Best()) {
        if (auto* view = dynamic_cast<CVornMapView*>(GetMainmapView()))
            view->GetAnimeQueue().AppendDemo(m_target, GetCommand());
    }
    // The item comes before the people, and the people before the funds.
    if (roll < chances.item) {
        SeizeItem(sides, chances.loot, chances.holder);
    } else if (roll < chances.people) {
        CPersonList captives;
        CollectOwnCaptivesAt(actor, m_target, captives);
        FreeCaptive(sides, DowncastGameObject<CPersonData>(captives.GetRandom()));
    } else if (roll < chances.funds) {
        SeizeFunds(sides);
    } else {
        Fail(sides, chances.funds);
    }
}

void CDasshuExec::SeizeItem(const Sides& s, CItemData* item, CPersonData* holder)
{
    if (s.playerActor)
        Bubble(DisplayText(10660, {s.actor, item, holder}), s.actor, m_target);
    item->GiveTo(s.actor, TRUE);
    if (s.playerActor || IsPlayers(s.other))
        Bubble(DisplayText(10669, {item, holder}), s.speaker, m_target);
    if (s.playerActor)
        LogAt(DisplayText(9929, {s.actor, item, holder}), m_target, s.force, s.other);
    else if (IsPlayers(s.other))
        LogAt(DisplayText(9930, {item, holder}), m_target, s.force, s.other);
    else
        LogAt(DisplayText(9931, {s.actor, item, holder}), m_target, s.force, s.other);
    // The agent carries the item home.
    if (CUnitData* agent = GetActingObject(); IsGameObjectValid(agent)) {
        // This is a copy of the order, so the item has to be set in it and the whole written back;
        // the other words of the order stay as they were.
        COrderRecord order = StandingOrderOf(agent);
        order.SetSuppliedItem(item);
        agent->SetOrderRecord(order);
    }
    s.actor->TryRaiseAbility(kAbilityWar, false);
}

void CDasshuExec::FreeCaptive(const Sides& s, CPersonData* captive)
{
    // The random pick from the list of captives may yield nobody, and then nothing is shown,
    // logged or raised.
    if (!captive)
        return;
    if (s.playerActor)
        Bubble(DisplayText(10684, {s.actor, captive, m_target}), s.actor, m_target);
    captive->ReturnToForce(GetExecutingCorps());
    Bubble(DisplayText(10693, {s.speaker, captive, m_target}), s.speaker, m_target);
    const int log = s.playerActor ? 9932 : IsPlayers(s.other) ? 9933 : 9934;
    LogAt(DisplayText(log, {s.actor, captive, m_target}), m_target, s.force, s.other);
    s.actor->TryRaiseAbility(kAbilityWar, false);
}

void CDasshuExec::SeizeFunds(const Sides& s)
{
    CForceData* victim = m_target->GetCorps();
    if (s.playerActor)
        Bubble(DisplayText(10702, {s.actor, m_target}), s.actor, m_target);
    // Troops and wounded add one for each full 80: 8000 of them give 100, and the fixed 10 brings
    // that to 110 before the random part.
    const int wanted = rnd(50, 11, 1) + m_target->GetTroopsAndWounded() / 80 + 10;
    // The request is cut to what the victim's corps holds, and the amount returned by the move,
    // not the wanted one, goes into the log.
    const int amount = MoveFundsCapped(victim, GetExecutingCorps(), min(victim->GetFunds(), wanted));
    Bubble(DisplayText(10711, {s.speaker, m_target}), s.speaker, m_target);
    // The text for a player who was robbed quotes the victim's funds after the move, so the
    // logging has to stay behind the transfer.
    if (s.playerActor)
        LogAt(DisplayText(10090, {s.actor, m_target}).WithNumbers({amount}), m_target, s.force, s.other);
    else if (IsPlayers(s.other))
        LogAt(DisplayText(10091, {s.actor, m_target}).WithNumbers({victim->GetFunds(), amount}), m_target, s.force, s.other);
    else
        LogAt(DisplayText(9936, {s.actor, m_target}), m_target, s.force, s.other);
    s.actor->TryRaiseAbility(kAbilityWar, false);
}

void CDasshuExec::Fail(const Sides& s, int chance)
{
    if (s.playerActor)
        Bubble(DisplayText(10702, {s.actor, m_target}), s.actor, m_target);
    // The roll is at or above the chance here. With health 1, a roll of 90 and a chance of 40 the
    // value is 1 + 5 = 6; a miss by less than 10 adds nothing, and 7 is the ceiling.
    InjurePerson(s.actor, min(7, s.actor->GetHealth() + (StoredRoll() - chance) / 10), true);
    CoolFriendship(s.force, s.other);
    Bubble(DisplayText(10720, {s.speaker, s.actor, m_target, GetExecutingCorps()}), s.speaker, m_target);
    LogAt(DisplayText(s.playerActor ? 9937 : 9938, {s.actor, m_target}), m_target, s.force, s.other);
}
