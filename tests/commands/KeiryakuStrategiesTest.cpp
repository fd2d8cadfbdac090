// The strategies 26-29, 31 and 32 from dispatch to arrival: the roll stored
// at dispatch decides, each outcome changes what the command says and tells
// it, and every outcome practises the agent's members and sends them home.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commands/DasshuExec.h"
#include "commands/KeiryakuChances.h"
#include "commands/KeiryakuForceExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "commands/ProgramCommands.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"

namespace {

// Puts one actor, an enemy and an own field unit, an envoy target and a third force into the
// command world, and splits each strategy in two halves. DispatchAndArrive runs the deciding
// executor and overwrites the roll it stored. A test then builds a second executor from the
// returned agent and runs it as the arrival, so the outcome comes from the order record. All cases
// share one world, so whatever a case changes has to be put back or taken into account before the
// next one.
class StrategyExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        actor = officers[0];
        // Abilities 0 to 3 are all 100, which is why the failed rescue can be expected as
        // AbilityToEffect(100) * 3000 / 200.
        for (int ability = 0; ability < 4; ++ability)
            SetAbility(actor, ability, 100);
        CPersonData* enemyLeader = NewPerson(30, kPersonOfficer, nullptr, 40);
        SetIntelligence(enemyLeader, 40);
        enemy = NewFieldUnit(0, forceB, cityB, 14, 12, 2000, 60, {enemyLeader});
        CPersonData* ownLeader = NewPerson(31, kPersonOfficer, nullptr, 60);
        own = NewFieldUnit(1, forceA, cityA, 5, 5, 1000, 50, {ownLeader});
        for (CUnitData* unit : {enemy, own}) {
            unit->SetFlags(TRUE, CUnitData::kFlagOnField);
            unit->SetFormationIndex(1);
        }
        envoyTarget = NewPerson(32, kPersonOfficer, &cityB->GetGarrison());
        SetIntelligence(envoyTarget, 50);
        envoyTarget->SetLoyalty(80);
        forceC = NewForce(2, NewPerson(33, kPersonRuler, nullptr));
        // 60 leaves room for the drop of 20 that a successful rumour makes, so the exact
        // difference can be checked.
        forceB->SetFriendshipWith(forceC, 60);
        // A seizure is refused when the target force has no funds, so force B must start with
        // some.
        forceB->SetFunds(5000);
    }

    // Dispatches the decision, then lets the agent arrive with the roll.
    CUnitData* DispatchAndArrive(CKeiryakuExec& decision, int roll)
    {
        // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_EQ(decision.CanRun(), 1);
        decision.ApplyEffect();
        CUnitData* agent = actor->GetUnitData();
        // A dispatch that leaves the actor without an agent gives null, and the callers assert on
        // that before they use the result.
        if (!agent || !agent->IsAgent())
            return nullptr;
        // The record is read whole, changed in the roll alone and written back, so target and
        // order code stay as the dispatch stored them.
        COrderRecord order;
        agent->GetOrderRecord(order, TRUE);
        order.SetRoll(roll);
        agent->SetOrderRecord(order);
        // With no travel days left the arrival can be run at once, without playing turns.
        agent->SetTravelDays(0);
        return agent;
    }

    CPersonData* actor = nullptr;
    CUnitData* enemy = nullptr;
    CUnitData* own = nullptr;
    CPersonData* envoyTarget = nullptr;
    CForceData* forceC = nullptr;
};

// One row of the outcome table. The messages member only refers to its array, which lives as long
// as the table itself; a copy of a row kept beyond the table would point at a dead array.
struct StrategyCase {
    const char* what;
    int code;
    int roll;
    // A factory rather than a finished executor: it is called after the world has been reset, and
    // the caller owns what it returns.
    std::function<CKeiryakuExec*()> decide;
    std::function<void()> expect;
    // Messages the outcome shows.
    std::initializer_list<int> messages;
};

} // namespace

// Runs every strategy once with roll 0, which succeeds, and once with roll 99, which fails. What
// differs per outcome sits in the table; what holds for all of them, the practice and the way
// home, is checked at the end of the loop.
TEST_F(StrategyExecTest, EachStrategysOutcomeFromTheStoredRollPractisesTheAgentAndSendsItHome)
{
    // These starting values serve twice: the expect lambdas compare against them by reference, and
    // the loop resets the world to them. They must therefore be read before the first dispatch.
    const int ownMorale = own->GetMorale();
    const int ownTroops = own->GetTroops();
    const int friendshipAB = forceA->GetFriendship(forceB);
    const int friendshipBC = forceB->GetFriendship(forceC);
    const int loyalty = envoyTarget->GetLoyalty();
    const StrategyCase cases[] = {
        {"disturbance succeeds", 26, 0, [&]() -> CKeiryakuExec* { return new CKakuranExec(host, actor, enemy); },
            [&]() {
                EXPECT_EQ(enemy->GetState(), CUnitData::kStateNoFormation);
                EXPECT_LT(enemy->GetMorale(), 60);
            },
            {10582, 10591, 9963}},
        {"disturbance fails", 26, 99, [&]() -> CKeiryakuExec* { return new CKakuranExec(host, actor, enemy); },
            [&]() {
                EXPECT_EQ(enemy->GetState(), CUnitData::kStateNormal);
                EXPECT_LT(forceA->GetFriendship(forceB), friendshipAB);
            },
            {10600, 9966}},
        {"encouragement succeeds", 27, 0, [&]() -> CKeiryakuExec* { return new CGekireiExec(host, actor, own); },
            [&]() {
                EXPECT_EQ(own->GetState(), CUnitData::kStateElated);
                EXPECT_EQ(own->GetMorale(), ownMorale + 20);
            },
            {10609, 10618, 9953}},
        {"encouragement fails", 27, 99, [&]() -> CKeiryakuExec* { return new CGekireiExec(host, actor, own); },
            [&]() {
                EXPECT_EQ(own->GetState(), CUnitData::kStateNormal);
                EXPECT_LT(own->GetMorale(), ownMorale);
            },
            {10621, 9956}},
        {"rescue succeeds", 28, 0, [&]() -> CKeiryakuExec* { return new CKyuuenExec(host, actor, own); },
            [&]() { EXPECT_EQ(own->GetTroops(), ownTroops + CKyuuenExec::kRescueTroops); },
            {10622, 9960, 10631, 9958}},
        {"rescue fails", 28, 99, [&]() -> CKeiryakuExec* { return new CKyuuenExec(host, actor, own); },
            [&]() { EXPECT_EQ(own->GetTroops(), ownTroops + AbilityToEffect(100) * 3000 / 200); },
            {9960, 10632, 9961}},
        {"discord succeeds", 29, 0,
            [&]() -> CKeiryakuExec* { return new CRikanExec(host, actor, envoyTarget); },
            [&]() {
                EXPECT_LT(envoyTarget->GetLoyalty(), loyalty);
                EXPECT_LT(forceB->GetFriendship(forceC), friendshipBC) << "force C is B's rival";
            },
            {10036}},
        {"discord fails", 29, 99,
            [&]() -> CKeiryakuExec* { return new CRikanExec(host, actor, envoyTarget); },
            [&]() {
                EXPECT_EQ(envoyTarget->GetLoyalty(), loyalty);
                EXPECT_LT(forceA->GetFriendship(forceB), friendshipAB);
            },
            {9951}},
        {"rumour succeeds", 32, 0,
            [&]() -> CKeiryakuExec* { return new CRyuugenExec(host, actor, forceB, forceC); },
            [&]() { EXPECT_EQ(forceB->GetFriendship(forceC), friendshipBC - 20); },
            {9940}},
        {"rumour fails", 32, 99,
            [&]() -> CKeiryakuExec* { return new CRyuugenExec(host, actor, forceB, forceC); },
            [&]() {
                EXPECT_EQ(forceB->GetFriendship(forceC), friendshipBC);
                EXPECT_LT(forceA->GetFriendship(forceB), friendshipAB);
            },
            {9942}},
    };
    for (const StrategyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same world.
        own->SetMorale(ownMorale);
        own->SetTroops(ownTroops, 60000);
        own->SetState(CUnitData::kStateNormal);
        enemy->SetMorale(60);
        enemy->SetState(CUnitData::kStateNormal);
        forceA->SetFriendshipWith(forceB, friendshipAB);
        forceB->SetFriendshipWith(forceC, friendshipBC);
        envoyTarget->SetLoyalty(loyalty);
        // Dispatching uses up the actor's action, so the flag is cleared to let the same actor be
        // sent again.
        actor->SetFlags(CPersonData::kFlagActed, false);
        // Without this a message from an earlier case could satisfy a later one: 9960, for
        // instance, is expected both when the rescue succeeds and when it fails.
        display.records.clear();
        // Practice adds up over the cases, so the gain of 2 is measured from the value just before
        // each dispatch.
        const int practised7 = actor->GetHeihouProficiency(7);
        const int practised8 = actor->GetHeihouProficiency(8);

        std::unique_ptr<CKeiryakuExec> decision(c.decide());
        CUnitData* agent = DispatchAndArrive(*decision, c.roll);
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->GetOrderCode(), c.code);
        // The arrival executor is looked up by the agent's order code, so the table also checks
        // that each code leads to a working executor.
        CCommandExec* arrival = GetPersonExecutorMaker(c.code)(host, agent, kExecSequence);
        RunAsChild(arrival);
        c.expect();
        for (int message : c.messages)
            EXPECT_TRUE(display.Has(message)) << message;
        EXPECT_EQ(actor->GetHeihouProficiency(7), practised7 + 2);
        EXPECT_EQ(actor->GetHeihouProficiency(8), practised8 + 2);
        EXPECT_TRUE(IsGoingHome(actor, agent));
    }
}

// Asks CanRun alone and never applies an effect, so the same actor can be tried again and again.
// Each refusal follows from one change to a world in which the same command was accepted before.
TEST_F(StrategyExecTest, OnArrivalDiscordBurnAndSeizureKeepToTheTargetsTheCommandOffers)
{
    BorderCities();
    CCityData* farCity = NewCity(5, forceB, 18, 2); // in no region: not around city A
    // The casts are unchecked: command 29 needs a person as its target, the other two need a
    // facility such as a city.
    auto runs = [&](int command, CGameData* target) {
        std::unique_ptr<CKeiryakuExec> exec;
        switch (command) {
        case 29:
            exec.reset(new CRikanExec(host, actor, static_cast<CPersonData*>(target)));
            break;
        case 30:
            exec.reset(new CYakiuchiExec(host, actor, static_cast<CChiikiBuildingData*>(target)));
            break;
        default:
            exec.reset(new CDasshuExec(host, actor, static_cast<CChiikiBuildingData*>(target)));
            break;
        }
        return exec->CanRun();
    };
    EXPECT_EQ(runs(29, envoyTarget), 1);
    EXPECT_EQ(runs(30, cityB), 1);
    EXPECT_EQ(runs(31, cityB), 1);
    EXPECT_EQ(runs(30, farCity), 0) << "a city not around the actor's base";
    EXPECT_EQ(runs(31, farCity), 0);
    forceA->SetLinkedForce(forceB);
    EXPECT_EQ(runs(29, envoyTarget), 0) << "linked on the way";
    EXPECT_EQ(runs(30, cityB), 0);
    EXPECT_EQ(runs(31, cityB), 0);
    // The link is undone first, so that the refusals below can only come from the empty funds and
    // the lost loyalty.
    forceA->SetLinkedForce(nullptr);
    forceB->SetFunds(0);
    EXPECT_EQ(runs(31, cityB), 0) << "nothing left to seize";
    // Only the seizure depends on funds; the burning of the same city is still offered.
    EXPECT_EQ(runs(30, cityB), 1);
    envoyTarget->SetLoyalty(0);
    EXPECT_EQ(runs(29, envoyTarget), 0) << "no loyalty left to shake";
}

// Runs the same seizure four times without restoring the loot, so each run has to fall through to
// the next kind of prize. The roll written into the order record decides success: the last case
// fails on its 99 although the live rolls stay fixed at 0.
TEST_F(StrategyExecTest, ASeizureTakesTheItemBeforeOwnPeopleBeforeFunds)
{
    FixedRolls rolls(0); // the item's 50% draw holds
    BorderCities();
    CItemData* item = LayItem(3, cityB);
    item->SetWorth(0);
    item->GiveTo(rulerB, TRUE);
    // A captive held in city B whose home corps is force A: this is what makes him one of the
    // actor's own people to bring back.
    CPersonData* captive = NewPerson(40, kPersonCaptive, &cityB->GetGarrison());
    captive->SetHomeCorps(forceA);
    // Each case finds what the one before left: the item gone with the
    // actor, then the captive gone home, then only funds.
    const struct {
        const char* what;
        int roll;
        bool item, person, funds;
    } cases[] = {
        {"item, people and funds there", 0, true, false, false},
        {"people and funds there", 0, false, true, false},
        {"only funds there", 0, false, false, true},
        {"a roll above every chance", 99, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        actor->SetFlags(CPersonData::kFlagActed, false);
        const int funds = forceB->GetFunds();
        // Once freed, the captive goes on serving in the later cases. Pairing the earlier status
        // with the later one makes the check true only in the case that frees him: captive then
        // serving in the second, already serving in the third.
        const bool wasCaptive = captive->GetStatus() == kPersonCaptive;
        CDasshuExec decision(host, actor, cityB);
        CUnitData* agent = DispatchAndArrive(decision, c.roll);
        ASSERT_NE(agent, nullptr);
        RunAsChild(new CDasshuExec(host, agent, kExecSequence));
        // The item stays with the actor after the first case, so its holder is checked only where
        // it changes hands.
        if (c.item) {
            EXPECT_EQ(item->GetHolder(), actor);
        }
        // These two are compared in every case, so they also prove that taking the item leaves
        // captive and funds alone.
        EXPECT_EQ(wasCaptive && captive->IsServing(), c.person);
        EXPECT_EQ(forceB->GetFunds() < funds, c.funds);
        EXPECT_TRUE(IsGoingHome(actor, agent));
    }
    EXPECT_GT(actor->GetHealth(), 0) << "the failure injures the actor";
}
