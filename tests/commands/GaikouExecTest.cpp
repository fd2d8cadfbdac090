// The diplomacy commands between two computer forces, decided silently by
// their rules with the roll stored at dispatch forced; and, with the
// player's force as host, the meeting staged through a recording scene whose
// decisions come from a recording answer-dialog interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandEvents.h"
#include "commands/GaikouExec.h"
#include "commands/ProgramCommands.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/EnumTexts.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/SquareData.h"
#include "world/search/GameDataAround.h"
#include "world/search/NeighbourCities.h"
#include "world/records/OrderRecord.h"

namespace {

class DiplomacyExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        // With neither side the player's, both forces decide by the rules and no dialog or scene
        // is needed.
        forceA->SetPlayerControlled(false);
        host = new CProbeTask(journal, "host", nullptr);
        envoy = officers[0];
        // Politics 0 and friendship 30 give the low starting point from which the expected numbers
        // below are reckoned; a test that wants a warmer answer raises them itself.
        SetAbility(envoy, kAbilityPolitics, 0);
        forceA->SetFriendshipWith(forceB, 30);
    }

    // Dispatches the decision, lets the agent arrive with the roll and runs
    // the meeting; false when no agent left.
    bool Meet(CGaikouExec& decision, int roll)
    {
        // CanRun gives 1 when the mission may start. A false from here and a false from the
        // missing agent below look the same to the caller.
        if (decision.CanRun() != 1)
            return false;
        decision.ApplyEffect();
        CUnitData* agent = envoy->GetUnitData();
        if (!agent || !agent->IsAgent())
            return false;
        // The order is read, changed in one field and written back, so the target and terms stored
        // at dispatch stay while the forced roll replaces the stored one.
        COrderRecord order;
        agent->GetOrderRecord(order, TRUE);
        order.SetRoll(roll);
        agent->SetOrderRecord(order);
        // No days left to travel means the agent has arrived and the meeting can take place at
        // once.
        agent->SetTravelDays(0);
        // The second executor is built from the agent and not from the decision, so the meeting
        // knows only what the order carries. A term left out of the order would be lost here.
        RunAsChild(GetPersonExecutorMaker(decision.GetCommand())(host, agent, kExecSequence));
        // Accepted or refused, a finished meeting must leave the envoy on his way home; the tests
        // read the outcome from the forces.
        return IsGoingHome(envoy, agent);
    }
    static CSupplyAmounts Gift(int funds, int provisions, CGameData* item = nullptr)
    {
        CSupplyAmounts gift;
        gift.Set(funds, provisions, 0, item);
        return gift;
    }

    CPersonData* envoy = nullptr;
};

} // namespace

TEST_F(DiplomacyExecTest, AGiftAcceptedArrivesCappedAndWarmsTheGiverRefusedComesHome)
{
    struct Case {
        const char* what;
        int funds, provisions;
        int roll;
        // What the receiver holds afterwards, not what was sent: 900,000 plus a gift of 1,000,000
        // stops at 1,000,000.
        int targetFunds, targetProvisions;
        int friendship;
        bool accepted;
    };
    // The chance of 1,000,000 funds is 5000; of 100 funds 0 (no politics,
    // friendship below 60).
    const Case cases[] = {
        {"a million funds to a force holding 900,000", 1000000, 0, 0, 1000000, 0, 30 + 30, true},
        {"provisions to a warm force", 0, 500000, 0, 0, 500000, 50 + 20, true},
        {"a refused gift", 100, 0, 99, 0, 0, 30 - 5, false},
    };
    // A roll of 0 lies under a positive chance and is accepted; 99 against a chance of 0 is
    // refused. Acceptance raises friendship from 30 to 60 for the million and from 50 to 70 for
    // the provisions, and the refusal lowers it from 30 to 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forceB->SetFunds(c.funds == 1000000 ? 900000 : 0);
        forceB->SetProvisions(0);
        // Both stores are filled anew for each case, so the sums at the end can be reckoned from
        // 1,000,000.
        forceA->SetFunds(1000000);
        forceA->SetProvisions(1000000);
        // Friendship is set again because the case before has changed it. Only the accepted gift
        // of provisions starts at 50.
        forceA->SetFriendshipWith(forceB, c.accepted && c.provisions ? 50 : 30);
        // The case before has used the envoy; without clearing the flag he could not be sent
        // again.
        envoy->SetFlags(CPersonData::kFlagActed, false);
        CZouteiExec decision(host, envoy, forceB, Gift(c.funds, c.provisions));
        ASSERT_TRUE(Meet(decision, c.roll));
        EXPECT_EQ(forceB->GetFunds(), c.accepted ? c.targetFunds : 0);
        EXPECT_EQ(forceB->GetProvisions(), c.targetProvisions);
        EXPECT_EQ(forceA->GetFriendship(forceB), c.friendship);
        // Refused goods are back with the giver's corps.
        EXPECT_EQ(forceA->GetFunds(), 1000000 - (c.accepted ? c.funds : 0));
        // The giver pays the whole gift even when the cap keeps part of it from the receiver. For
        // the provisions 1,000,000 - 500,000 = 500,000 remain; after the refusal the full amount
        // is back.
        EXPECT_EQ(forceA->GetProvisions(), 1000000 - (c.accepted ? c.provisions : 0));
    }
}

TEST_F(DiplomacyExecTest, ARefusedItemGoesBackToTheGiversRulerAndAnEmptyGiftOrOneOfTwoKindsNeverLeaves)
{
    CItemData* item = LayItem(3, cityA);
    // An item without worth, together with the roll of 99, gives the refusal this test needs.
    item->SetWorth(0);
    item->GiveTo(rulerA, TRUE);
    CZouteiExec refused(host, envoy, forceB, Gift(0, 0, item));
    ASSERT_TRUE(Meet(refused, 99));
    // The item returns to the ruler who owned it and does not stay with the envoy who carried it.
    EXPECT_EQ(item->GetHolder(), rulerA);

    // Cleared so that the two results of 0 below come from the gift itself and not from an envoy
    // who has already acted.
    envoy->SetFlags(CPersonData::kFlagActed, false);
    CZouteiExec twoKinds(host, envoy, forceB, Gift(100, 0, item));
    EXPECT_EQ(twoKinds.CanRun(), 0);
    CZouteiExec empty(host, envoy, forceB, Gift(0, 0));
    EXPECT_EQ(empty.CanRun(), 0) << "nothing to give";
}

TEST_F(DiplomacyExecTest, TheRulesBoundsHoldWhateverTheAbilitiesAndFriendship)
{
    // The ransom never falls below 500.
    CPersonData* captive = NewPerson(20, kPersonCaptive, &cityB->GetGarrison());
    // The captive's worth is pushed to the bottom while politics and friendship of 100 take off
    // the most, so only the floor keeps the result at 500.
    for (int ability = 0; ability < 4; ++ability)
        SetAbility(captive, ability, 1);
    SetAbility(envoy, kAbilityPolitics, 100);
    forceA->SetFriendshipWith(forceB, 100);
    EXPECT_EQ(GetHenkanWorth(envoy, forceB, captive), 500);
    for (int ability = 0; ability < 4; ++ability)
        SetAbility(captive, ability, 100);
    SetAbility(envoy, kAbilityPolitics, 0);
    forceA->SetFriendshipWith(forceB, 0);
    // (100 + 100) / 2 squared over 4, less 8 for each point of the envoy's
    // politics and friendship (the lowest the records keep).
    const int lowest = envoy->GetAbility(kAbilityPolitics) + forceA->GetFriendship(forceB);
    // The records may keep 1 where 0 was set, so the sum is read back instead of assumed. With a
    // sum of 0 the ransom is 2500, with 1 it is 2492.
    EXPECT_LE(lowest, 1);
    EXPECT_EQ(GetHenkanWorth(envoy, forceB, captive), 2500 - 8 * lowest);

    // Surrender never below a ratio of five, nor from the rulers who never
    // yield.
    EXPECT_EQ(GetKankokuChance(envoy, forceB), 0) << "an envoy's force without troops";
    // The chance is 0 here even before the number is set.
    // TheRulersWhoNeverYieldRefuseEvenALikelySurrender repeats the loop where the chance is
    // positive and the ruler's number alone brings it to 0.
    for (int number : {36, 59, 60, 61, 62, 63, 64}) {
        rulerB->SetPersonNumber(number);
        EXPECT_EQ(GetKankokuChance(envoy, forceB), 0) << number;
    }

    // A request needs more than 9,999 troops in the target's nearest city
    // and at least 1000 provisions.
    EXPECT_FALSE(IsRequestFeasible(envoy, forceB, cityA));
}

TEST_F(DiplomacyExecTest, AWarmHolderReturnsTheCaptiveUnconditionallyAndGainsTwoPrestige)
{
    CPersonData* captive = NewPerson(20, kPersonCaptive, &cityB->GetGarrison());
    captive->SetHomeCorps(forceA);
    // A friendship of 90 is warm enough for the holder to ask nothing in return.
    forceA->SetFriendshipWith(forceB, 90);
    struct Case {
        // The gain of 2 is cut off at 1000: 100 becomes 102, but 999 gains only 1.
        int prestige, expected;
    } cases[] = {{100, 102}, {999, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prestige);
        // The first case set him free, so he is made a captive again before the second.
        captive->SetStatusValue(kPersonCaptive);
        captive->SetHomeCorps(forceA);
        forceB->SetBasePrestige(c.prestige);
        envoy->SetFlags(CPersonData::kFlagActed, false);
        // The rule is asked directly before the mission, so a failure shows whether the answer or
        // its execution is wrong.
        const AnswerCondition answer = DecideHenkanAnswer(envoy, forceB, captive);
        EXPECT_EQ(answer.kind, AnswerCondition::kNone);
        CHenkanExec decision(host, envoy, forceB, captive);
        ASSERT_TRUE(Meet(decision, 0));
        EXPECT_EQ(forceB->GetBasePrestige(), c.expected);
        EXPECT_NE(captive->GetStatus(), kPersonCaptive);
    }
}

namespace {

// The player's answers, recorded, with the scene replaced by one that calls
// its decision functions in the script's order.
class RecordingAnswers : public ICommandAnswers {
public:
    // Installs itself as the answer interface, also when it is the base of a derived answer set,
    // and the destructor puts the former interface back.
    RecordingAnswers() { m_previous = SetCommandAnswers(this); }
    ~RecordingAnswers() override { SetCommandAnswers(m_previous); }
    int AskRecruitFoundPerson(CPersonData*, CPersonData*) override { return 0; }
    int RunHanteiZouteiDlg(CPersonData*, CForceData*, const CSupplyAmounts& gift) override
    {
        // Only the funds are noted, so a gift of provisions or an item would read "gift 0".
        asked.push_back("gift " + std::to_string(gift.GetFunds()));
        return giftAnswer;
    }
    AnswerCondition RunJoukenHenkanDlg(CPersonData*, CForceData*, CPersonData*) override
    {
        asked.push_back("return conditions");
        return condition;
    }
    // 1 accepts the gift and 2 refuses it.
    int giftAnswer = 1;
    // Handed to the meeting unchanged as the holder's condition; a test sets it before the envoy
    // arrives.
    AnswerCondition condition;
    std::vector<std::string> asked;

private:
    ICommandAnswers* m_previous;
};

// Stands in for the staged meeting: it notes what it was asked to play and settles the decisions
// at once. The code that opened the meeting then acts on the returned parameters as if the scene
// had been played.
class RecordingScene {
public:
    RecordingScene()
    {
        // The runner holds a pointer to this object, so the object must stay in place until its
        // destructor takes the runner out.
        SetGaikouSceneRunner([this](const GaikouParams& params) {
            // The parameters come in as constant, so the decisions are written to a copy, and the
            // caller gets them only through the return value.
            GaikouParams played = params;
            kinds.push_back(played.kind);
            host = played.host;
            if (played.decide)
                played.decision = played.decide();
            // The second decision is asked only when the first is neither 0 nor 4. Otherwise, or
            // when there is no second function, it counts as 1.
            if (played.decide2 && played.decision != 0 && played.decision != 4)
                played.decision2 = played.decide2();
            else
                played.decision2 = 1;
            // Asked after both decisions, because the reply depends on the first one. Without a
            // reply function the text is empty.
            reply = played.replyText ? std::string(played.replyText(played.decision)) : "";
            return played;
        });
    }
    ~RecordingScene() { SetGaikouSceneRunner(nullptr); }
    // One entry for each meeting played, so an empty vector proves that no scene was staged.
    std::vector<int> kinds;
    CForceData* host = nullptr;
    std::string reply;
};

} // namespace

TEST_F(DiplomacyExecTest, WithThePlayerAsHostTheScenesAnswersDecideTheMeeting)
{
    // As the player's force, B is asked through the answer interface instead of by the rule and
    // its chance.
    forceB->SetPlayerControlled(true);
    RecordingAnswers answers;
    RecordingScene scene;
    struct Case {
        int answer;
        int accepted;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answers.giftAnswer = c.answer;
        forceA->SetFunds(10000);
        forceB->SetFunds(0);
        envoy->SetFlags(CPersonData::kFlagActed, false);
        CZouteiExec decision(host, envoy, forceB, Gift(300, 0));
        // 99 would refuse a small gift by the rule, so the acceptance in the first case can come
        // only from the player's answer.
        ASSERT_TRUE(Meet(decision, 99)) << "a player's answer, whatever the roll";
        EXPECT_EQ(forceB->GetFunds(), c.accepted ? 300 : 0);
    }
    // Both gifts are staged as kind 0, the refused one as well.
    EXPECT_EQ(scene.kinds, (std::vector<int> {0, 0}));
    EXPECT_EQ(scene.host, forceB);
    EXPECT_EQ(answers.asked, (std::vector<std::string> {"gift 300", "gift 300"}));

    // The holder's condition for returning a captive is what the meeting
    // settles: the envoy's computer side accepts an officer in exchange.
    CPersonData* captive = NewPerson(20, kPersonCaptive, &cityB->GetGarrison());
    captive->SetHomeCorps(forceA);
    // Force B's man in force A's city: the officer whom the condition below asks for in exchange.
    CPersonData* held = NewPerson(21, kPersonCaptive, &cityA->GetGarrison());
    held->SetHomeCorps(forceB);
    answers.condition = {AnswerCondition::kOfficer, held, -1, nullptr};
    envoy->SetFlags(CPersonData::kFlagActed, false);
    CHenkanExec decision(host, envoy, forceB, captive);
    ASSERT_TRUE(Meet(decision, 0));
    EXPECT_EQ(answers.asked.back(), "return conditions");
    // Both sides of the exchange are checked, since freeing only the captive the envoy came for
    // would leave half the bargain undone.
    EXPECT_NE(held->GetStatus(), kPersonCaptive) << "the officer asked in exchange goes home";
    EXPECT_NE(captive->GetStatus(), kPersonCaptive);
    EXPECT_EQ(scene.kinds.back(), 2);
}

TEST_F(DiplomacyExecTest, APlayersHolderWhoFreesACaptiveUnconditionallyIsToldOfThePrestigeGained)
{
    forceB->SetPlayerControlled(true);
    RecordingAnswers answers;
    answers.condition = {AnswerCondition::kNone, nullptr, -1, nullptr};
    RecordingScene scene;
    CPersonData* captive = NewPerson(20, kPersonCaptive, &cityB->GetGarrison());
    struct Case {
        int prestige;
        // At 1000 the prestige is already at its bound, so nothing is gained and nothing is told.
        bool told;
    } cases[] = {{100, true}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prestige);
        // Otherwise the message of the first case would still be found in the second, which
        // expects none.
        display.Clear();
        captive->SetStatusValue(kPersonCaptive);
        captive->SetHomeCorps(forceA);
        forceB->SetBasePrestige(c.prestige);
        envoy->SetFlags(CPersonData::kFlagActed, false);
        CHenkanExec decision(host, envoy, forceB, captive);
        ASSERT_TRUE(Meet(decision, 0));
        // He must be freed in both cases; only then does a missing message mean no gain and not a
        // failed meeting.
        ASSERT_NE(captive->GetStatus(), kPersonCaptive);
        const DisplayRecord* told = display.Find(7391);
        ASSERT_EQ(told != nullptr, c.told);
        if (!told)
            continue;
        EXPECT_EQ(told->kind, "narration");
        EXPECT_EQ(told->objects, std::vector<CGameData*> {rulerB});
        EXPECT_EQ(told->sound, 170);
    }
}

TEST_F(DiplomacyExecTest, TheFactoryMakesEachDiplomacyExecutorFromAnEnvoysOrder)
{
    // Only the presence of a maker is checked here. Meet runs the makers through whole missions.
    for (int code : {33, 34, 35, 36})
        EXPECT_NE(GetPersonExecutorMaker(code), nullptr) << code;
}

TEST_F(DiplomacyExecTest, APlayersTargetGetsNoForecastButTheStrategistsCaution)
{
    forceB->SetPlayerControlled(true);
    // The caution is spoken by a strategist, so the force must have one.
    CPersonData* strategist = AppointStrategist(25);
    CPersonData* captive = NewPerson(20, kPersonCaptive, &cityB->GetGarrison());
    captive->SetHomeCorps(forceA);
    std::unique_ptr<CGaikouExec> executors[] = {
        std::make_unique<CZouteiExec>(host, envoy, forceB, Gift(100, 0)),
        std::make_unique<CYouseiExec>(host, envoy, forceB, cityA),
        std::make_unique<CHenkanExec>(host, envoy, forceB, captive),
        std::make_unique<CKankokuExec>(host, envoy, forceB),
    };
    for (auto& executor : executors) {
        SCOPED_TRACE(executor->GetCommand());
        // Cleared for each executor, so that 7321 must come from the one under test and not from
        // the one before it.
        display.records.clear();
        // 0 means no forecast; the answers of a real forecast are 1 to 3, as in the thirty-seed
        // test at the end.
        EXPECT_EQ(executor->Forecast(true), 0);
        EXPECT_TRUE(display.Has(7321));
    }
    EXPECT_TRUE(IsGameObjectValid(strategist));
}

namespace {

// Force C holds the place (city 2); force B holds a camp in the place's
// city, more than 9,999 troops in its only city and 1,000 provisions, and
// force A likes B at grade 4: A's request to B against the place is
// feasible and B is willing.
class RequestTest : public DiplomacyExecTest {
protected:
    void SetUp() override
    {
        DiplomacyExecTest::SetUp();
        // Force C needs a ruler before it exists, and the city needs the force. Person 10 is
        // therefore made first without a place and again below inside the city's garrison.
        forceC = NewForce(2, NewPerson(10, kPersonRuler, nullptr));
        place = NewCity(2, forceC, 10, 5);
        NewPerson(10, kPersonRuler, &place->GetGarrison());
        NewBuilding(3, 6, forceB, place, 11, 6);
        // Exactly the least that counts as more than 9,999 troops. With the 1,000 provisions
        // below, one less of either makes the request infeasible.
        cityB->SetTroops(10000, 0);
        forceB->SetProvisions(1000);
        forceA->SetFriendshipWith(forceB, 90);
        forceB->SetFriendshipWith(forceC, 0);
    }

    // The envoy's request sets out; its agent's order carries the roll.
    CUnitData* Dispatch(CChiikiBuildingData* target, int roll)
    {
        // The request ends with this function, so whatever is read from the agent afterwards comes
        // from its order.
        CYouseiExec request(host, envoy, forceB, target);
        // Unlike Meet this does not ask CanRun first. The caller must see to it that the envoy is
        // free to go.
        request.ApplyEffect();
        CUnitData* agent = envoy->GetUnitData();
        COrderRecord order;
        agent->GetOrderRecord(order, TRUE);
        order.SetRoll(roll);
        agent->SetOrderRecord(order);
        return agent;
    }

    CForceData* forceC = nullptr;
    CCityData* place = nullptr;
};

} // namespace

TEST_F(RequestTest, AnAdviceMadeWhileAnotherExecutorWaitsLeavesThatExecutorsTerms)
{
    // A can afford either gift, and B starts with nothing, so B's stores at the end show exactly
    // which goods arrived.
    forceA->SetFunds(100000);
    forceA->SetProvisions(100000);
    forceB->SetFunds(0);
    forceB->SetProvisions(0);
    // Four executors exist at once, two waiting and two made for advice with other terms. If
    // executors shared one set of terms, the later ones would overwrite the earlier.
    CZouteiExec waitingGift(host, envoy, forceB, Gift(1000, 0));
    CYouseiExec waitingRequest(host, officers[1], forceB, place);
    // The advice of the dialogs: other goods, another place.
    CZouteiExec giftAdvice(host, officers[2], forceB, Gift(0, 50000));
    CYouseiExec requestAdvice(host, officers[2], forceB, cityA);
    // The forecasts run after the waiting executors were made and before these are dispatched,
    // where a mix-up of terms would do harm.
    giftAdvice.Forecast(false);
    requestAdvice.Forecast(false);

    EXPECT_EQ(waitingRequest.GetTerms().place, place);
    // Sent directly with ApplyEffect, since B's empty stores would make the request infeasible;
    // only the order it writes matters here.
    waitingRequest.ApplyEffect();
    EXPECT_EQ(CYouseiExec::TermsOf(officers[1]->GetUnitData()).place, place) << "the order carries the request's place";
    ASSERT_TRUE(Meet(waitingGift, 0));
    EXPECT_EQ(forceB->GetFunds(), 1000) << "the waiting gift's own goods arrive";
    // The advice spoke of 50,000 provisions; none of them may arrive.
    EXPECT_EQ(forceB->GetProvisions(), 0);
}

TEST_F(RequestTest, TheStrategistsOpinionOfADemandWeighsTheRollTheEnvoysOrderCarries)
{
    ASSERT_TRUE(IsRequestFeasible(envoy, forceB, place));
    const int willingness = GetYouseiWillingness(envoy, forceB, place);
    // Above 0, so that willingness - 1 in the first case is still a valid roll.
    ASSERT_GT(willingness, 0);
    CItemData* item = LayItem(3, cityA);
    item->SetWorth(0);
    // An item is accepted only when the roll missed the willingness.
    const AnswerCondition demand {AnswerCondition::kItem, nullptr, -1, item};
    struct Case {
        int roll, opinion;
    } cases[] = {{willingness - 1, 7337}, {willingness, 7333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        envoy->SetFlags(CPersonData::kFlagActed, false);
        Dispatch(place, c.roll);
        // The roll is not an argument; it is taken from the order of the envoy's agent, which
        // Dispatch has just written.
        EXPECT_EQ(GetDemandOpinion(34, envoy, forceB, demand), c.opinion);
        // The agent is dissolved so that the second case can send the same envoy out again.
        envoy->GetUnitData()->ScatterMembers(nullptr);
    }
}

namespace {

// The kinds of the entries in the ruler's chronicle, in the order written.
std::vector<int> ChronicleKinds(CPersonData* ruler)
{
    std::vector<int> kinds;
    CChronicleLog& log = GetChronicleLog();
    const int slot = log.FindSlot(ruler);
    for (int entry = 0; entry < log.GetNext(slot); ++entry) {
        ChronicleEntry e;
        log.GetEntry(e, slot, entry);
        // An entry whose year is 0 is taken as unwritten and left out.
        if (e.year != 0)
            kinds.push_back(e.kind);
    }
    return kinds;
}

} // namespace

TEST_F(RequestTest, ARequestIsFeasibleOnlyWithTroopsProvisionsAndNoHostileUnitAroundTheNearestCity)
{
    // Force C's field unit stands in city B's region.
    ShapeSquare(16, 13, 0, 0, cityB->GetId());
    // The rows stand in pairs around each bound: 10,000 and 9,999 troops, 1,000 and 999
    // provisions, friendship 40 and 39. A change to a bound or to its comparison breaks one row of
    // the pair.
    struct Case {
        const char* what;
        int troops, provisions, corpsProvisions;
        int unitFlags; // of C's unit near city B; -1 none
        int friendship; // of C toward B
        bool feasible;
    };
    const Case cases[] = {
        {"10,000 troops and 1,000 provisions", 10000, 1000, 0, -1, 0, true},
        {"9,999 troops", 9999, 1000, 0, -1, 0, false},
        {"999 provisions", 10000, 999, 0, -1, 0, false},
        {"1,000 provisions over two corps", 10000, 500, 500, -1, 0, true},
        {"a field unit that holds B low", 10000, 1000, 0, 0, 39, false},
        {"a field unit of grade 2 toward B", 10000, 1000, 0, 0, 40, true},
        {"an agent that holds B low", 10000, 1000, 0, static_cast<int>(CUnitData::kFlagAgent), 0, true},
    };
    // A second corps under force B. Its 500 provisions and B's own 500 make the 1,000 needed, so
    // the stores are summed over the force.
    CForceData* corps = NewForce(5, NewPerson(30, kPersonRuler, nullptr), forceB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cityB->SetTroops(c.troops, 0);
        forceB->SetProvisions(c.provisions);
        corps->SetProvisions(c.corpsProvisions);
        // The unit left by the case before is removed first, so that a case with -1 truly has
        // none.
        CUnitData* unit = GetUnitByIndex(20);
        unit->Clear();
        if (c.unitFlags >= 0) {
            unit = NewFieldUnit(20, forceC, place, 16, 13, 1000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
            // 0 sets nothing and leaves a plain field unit. With kFlagAgent the same unit no
            // longer blocks the request, even at friendship 0.
            unit->SetFlags(TRUE, static_cast<DWORD>(c.unitFlags));
        }
        // It is C's view of B that decides whether the unit is hostile: 39 blocks the request, 40
        // does not.
        forceC->SetFriendshipWith(forceB, c.friendship);
        EXPECT_EQ(IsRequestFeasible(envoy, forceB, place), c.feasible);
    }
}

TEST_F(RequestTest, ACityOfTheTargetAroundThePlaceMakesARequestFeasibleWithoutAnyOtherFacility)
{
    const int besideThePlace[] = {cityB->GetIndex()};
    // City B is made the one neighbour of the place, and the assertion below makes sure that the
    // lookup really finds it.
    SetNeighbourCityIndexes(place->GetIndex(), besideThePlace, 1);
    CCityList around;
    place->GetNeighbourCities(around);
    ASSERT_TRUE(around.Contains(cityB)) << "fixture";
    CBuildingData* building = GetBuildingByIndex(3);
    // The camp is emptied, which takes away B's foothold in the place's own city. Only the
    // neighbouring city is left to make the request feasible.
    building->SetFixedBuilding(nullptr);
    building->SetDurability(0);
    ASSERT_TRUE(building->IsVacant()) << "fixture";
    EXPECT_TRUE(IsRequestFeasible(envoy, forceB, place)) << "city B stands around the place";
}

TEST_F(RequestTest, AnAcceptedRequestLinksTheForcesAgainstThePlaceForNineteenTerms)
{
    struct Case {
        const char* what;
        bool playerEnvoy;
        // Only the staged request of the player's envoy is written to the ruler's chronicle, as
        // one entry of kind 20.
        std::vector<int> chronicle;
    };
    const Case cases[] = {
        {"between computer forces, silently", false, {}},
        {"the player's envoy, staged", true, {20}},
    };
    RecordingScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forceA->SetPlayerControlled(c.playerEnvoy);
        // The link from the first case is undone. Left in place, the second request would meet a
        // force already joined and open no scene, as the next test shows.
        forceB->SetLinkTerm(0);
        forceB->SetLinkedForce(nullptr);
        forceA->SetFriendshipWith(forceB, 90);
        GetChronicleLog().ClearAll();
        envoy->SetFlags(CPersonData::kFlagActed, false);
        CYouseiExec request(host, envoy, forceB, place);
        ASSERT_TRUE(Meet(request, 0)) << "a roll below the willingness";
        EXPECT_EQ(forceB->GetLinkedForce(), forceA);
        // The link is held by the force that was asked: it names A as partner and the place by its
        // typed id.
        EXPECT_EQ(forceB->GetLinkTargetId(), place->GetTypedId());
        EXPECT_EQ(forceB->GetLinkTerm(), 19);
        EXPECT_EQ(ChronicleKinds(rulerA), c.chronicle);
    }
}

TEST_F(RequestTest, ARequestToAForceAlreadyJoinedAgainstThePlaceIsOnlyToldByTheCommandsName)
{
    forceA->SetPlayerControlled(true);
    // Partner, place and term are set by hand to what an earlier accepted request would have left,
    // with 7 terms still to run.
    forceB->SetLinkedForce(forceA);
    forceB->SetLinkTargetId(place->GetTypedId());
    forceB->SetLinkTerm(7);
    RecordingScene scene;
    CYouseiExec request(host, envoy, forceB, place);
    // The mission still counts as done and the envoy goes home, although nothing is decided.
    ASSERT_TRUE(Meet(request, 0));
    EXPECT_TRUE(scene.kinds.empty()) << "no meeting";
    EXPECT_FALSE(display.Has(7112)) << "no audience opens";
    // The running link keeps its 7 terms and is not renewed to 19.
    EXPECT_EQ(forceB->GetLinkTerm(), 7);
    const DisplayRecord* told = display.Find(7411);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->kind, "narration");
    ASSERT_FALSE(told->texts.empty());
    EXPECT_EQ(told->texts[0], GetCommandName(34));
    EXPECT_EQ(told->objects, (std::vector<CGameData*> {envoy, cityA, forceB}));
}

TEST_F(DiplomacyExecTest, AnAcceptedSurrenderHandsOverTheForceAndHalfItsStores)
{
    // The player's force B accepts force A's demand in its dialog.
    forceB->SetPlayerControlled(true);
    RecordingScene scene;
    // The base class has no answer to a surrender demand, so it is added here; 1 accepts. The base
    // constructor also installs this object as the answer interface.
    struct SurrenderAnswer : RecordingAnswers {
        int RunHanteiKankokuDlg(CPersonData*, CForceData*) override { return 1; }
    } accept;
    CPersonData* officerB = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
    forceB->SetFunds(3000);
    forceB->SetProvisions(5000);
    forceA->SetFunds(10000);
    forceA->SetProvisions(10000);
    GetChronicleLog().ClearAll();
    FixedRolls rolls(0); // every officer's loyalty roll holds
    CKankokuExec demand(host, envoy, forceB);
    // The roll of 99 shows that the player's answer is used and not the chance.
    ASSERT_TRUE(Meet(demand, 99));
    EXPECT_EQ(cityB->GetForce(), forceA) << "the city passes to the envoy's force";
    // Half of B's 3,000 funds and 5,000 provisions pass over; the other half does not reach A.
    EXPECT_EQ(forceA->GetFunds(), 10000 + 1500);
    EXPECT_EQ(forceA->GetProvisions(), 10000 + 2500);
    EXPECT_EQ(officerB->GetForce(), forceA) << "a joiner by his loyalty roll";
    EXPECT_FALSE(IsGameObjectValid(forceB)) << "the surrendered force's record is reset";
    EXPECT_TRUE(display.Has(7194));
    EXPECT_EQ(dialogs.chronicles, std::vector<CPersonData*> {rulerB}) << "the player's ruler sees his chronicle";
    // The ruler's person outlives his force's record, so his chronicle can still be read.
    EXPECT_EQ(ChronicleKinds(rulerB), std::vector<int> {12});
}

namespace {

// Forces A and B are neighbours, A is seven times as strong and its envoy a
// master of politics: B is likely to surrender. A third force C holds a city
// of its own.
class SurrenderTest : public DiplomacyExecTest {
protected:
    void SetUp() override
    {
        DiplomacyExecTest::SetUp();
        // The map is split into two regions that meet between columns 9 and 10, which gives A and
        // B a common border. Being neighbours is one of the things the surrender tests build on.
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kMapWidth; ++x)
                ShapeSquare(x, y, 1, 3, x < 10 ? 0 : 1);
        // The squares have just changed, so what was worked out about the forces' surroundings
        // must be worked out again.
        CForceAround::MarkStale(true);
        // Seven units of 20,000 men make 140,000 troops in the field, standing at column 3 on rows
        // 3 to 9, within the first region.
        for (int i = 0; i < 7; ++i)
            NewFieldUnit(30 + i, forceA, cityA, 3, 3 + i, 20000, 60, {NewPerson(40 + i, kPersonOfficer, nullptr)});
        SetAbility(envoy, kAbilityPolitics, 100);
        forceC = NewForce(2, NewPerson(10, kPersonRuler, nullptr));
        cityC = NewCity(2, forceC, 5, 14);
        NewPerson(10, kPersonRuler, &cityC->GetGarrison());
    }

    // B accepts A's demand on a roll of 0; every loyalty roll holds, so only
    // an officer of loyalty 0 leaves.
    void Surrender()
    {
        // A failed ASSERT leaves only this helper, so the tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_GT(GetKankokuChance(envoy, forceB), 0);
        // The fixed rolls last until the helper returns, which covers the whole meeting and the
        // officers' loyalty rolls in it.
        FixedRolls rolls(0);
        CKankokuExec demand(host, envoy, forceB);
        ASSERT_TRUE(Meet(demand, 0));
        ASSERT_EQ(cityB->GetForce(), forceA);
    }

    CForceData* forceC = nullptr;
    CCityData* cityC = nullptr;
};

} // namespace

TEST_F(SurrenderTest, ASurrenderBetweenComputerForcesIsToldAndFreesTheCaptivesTheTargetHolds)
{
    CPersonData* keeper = NewPerson(50, kPersonOfficer, nullptr);
    CUnitData* unit = NewFieldUnit(20, forceB, cityB, 15, 12, 1000, 60, {keeper});
    // One captive is held in a field unit and one in a city, since the surrender has to empty both
    // kinds of place. Both belong to force C, which takes no part in it.
    CPersonData* heldInField = NewPerson(60, kPersonCaptive, unit);
    CPersonData* heldInCity = NewPerson(61, kPersonCaptive, &cityB->GetGarrison());
    for (CPersonData* captive : {heldInField, heldInCity})
        captive->SetHomeCorps(forceC);

    ASSERT_NO_FATAL_FAILURE(Surrender());
    EXPECT_EQ(unit->GetForce(), forceA) << "the unit itself passes over";
    for (CPersonData* captive : {heldInField, heldInCity}) {
        EXPECT_NE(captive->GetStatus(), kPersonCaptive);
        EXPECT_EQ(captive->GetForce(), forceC) << "he goes home to his own force";
    }
    // The captive lists must shrink together with the change of status, or the unit and the city
    // would pass to A still holding freed men.
    EXPECT_EQ(unit->GetCaptiveCount(), 0);
    EXPECT_EQ(cityB->GetGarrison().GetCaptiveCount(), 0);
    const DisplayRecord* told = display.Find(6640);
    ASSERT_NE(told, nullptr) << "the surrender is told though no player's force is a side";
    EXPECT_EQ(told->sound, 8);
    // Officers, captives and units all move during a surrender; afterwards no person may stand in
    // two lists.
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(SurrenderTest, AnOfficerWhoLeavesHisFieldUnitAloneDisbandsItAndAbandonsItsWorks)
{
    // B's unit builds a camp in B's region; its only officer is not loyal.
    CBuildingData* site = GetBuildingByIndex(5);
    site->SetOwningCity(cityB);
    site->MoveToSquareXY(14, 14);
    // The square names the building by its index plus 50, here 55.
    ShapeSquare(14, 14, 1, 3, site->GetIndex() + 50);
    GetFixedBuildingByIndex(6)->SetValues(0, 0, 100, 0, 0, 0);
    CPersonData* leaver = NewPerson(50, kPersonOfficer, nullptr);
    CUnitData* builder = NewFieldUnit(20, forceB, cityB, 14, 13, 1000, 60, {leaver}, 40);
    builder->SetOrderRecord(CShuuiOrderRecord(40, GetSquareAtXY(14, 14)));
    // The works are tied to their builder from both sides, by the site here and by the unit's flag
    // below, so disbanding the unit has something real to abandon.
    ASSERT_TRUE(site->StartConstruction(builder));
    builder->SetFlags(TRUE, CUnitData::kFlagBuilding);
    // At loyalty 0 even a roll of 0 fails, so he is the one who leaves, while officers with any
    // loyalty stay.
    leaver->SetLoyalty(0);
    // A unit that keeps an officer passes over under its new leader.
    CPersonData* stayer = NewPerson(51, kPersonOfficer, nullptr);
    CPersonData* follower = NewPerson(52, kPersonOfficer, nullptr);
    // The follower is listed first and leads the unit until he leaves; the stayer must then take
    // over.
    CUnitData* kept = NewFieldUnit(21, forceB, cityB, 15, 12, 1000, 60, {follower, stayer});
    follower->SetLoyalty(0);

    ASSERT_NO_FATAL_FAILURE(Surrender());
    EXPECT_EQ(leaver->GetStatus(), kPersonFree);
    EXPECT_FALSE(IsGameObjectValid(builder)) << "no empty unit passes to the envoy's force";
    EXPECT_FALSE(site->IsUnderConstruction());
    EXPECT_EQ(kept->GetForce(), forceA);
    EXPECT_EQ(kept->GetLeader(), stayer);
    EXPECT_TRUE(ForceListsMatchCorps());
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(SurrenderTest, ALinkAgainstOneOfTheTargetsPlacesEndsAsAPlaceTaken)
{
    // The player's force C had joined A against B's city.
    forceC->SetPlayerControlled(true);
    forceC->SetLinkedForce(forceA);
    // The place is B's only city, which the surrender hands to A. The link has reached its aim,
    // and its end is told with 7393.
    forceC->SetLinkTargetId(cityB->GetTypedId());
    forceC->SetLinkTerm(19);

    ASSERT_NO_FATAL_FAILURE(Surrender());
    EXPECT_EQ(forceC->GetLinkedForce(), nullptr);
    const DisplayRecord* ended = display.Find(7393);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->objects, (std::vector<CGameData*> {rulerA, forceC->GetRuler(), cityB}));
}

TEST_F(SurrenderTest, TheSurrenderedForcesLinksAndTheCoalitionAgainstItEnd)
{
    // The player's force D had joined B; C leads a coalition against B.
    CForceData* forceD = NewForce(3, NewPerson(11, kPersonRuler, nullptr));
    forceD->SetPlayerControlled(true);
    forceD->SetLinkedForce(forceB);
    // City A does not change hands, so this link can end only because its partner B is gone. That
    // is why 7394 is expected here and not the 7393 of the test before.
    forceD->SetLinkTargetId(cityA->GetTypedId());
    forceD->SetLinkTerm(19);
    // The coalition's leader is not a side in the surrender; he loses his role because the target
    // he led against no longer exists.
    forceC->SetCoalitionLeader(true);
    forceB->SetCoalitionTarget(true);

    ASSERT_NO_FATAL_FAILURE(Surrender());
    EXPECT_FALSE(IsGameObjectValid(forceB));
    EXPECT_FALSE(forceC->IsCoalitionLeader());
    EXPECT_TRUE(display.Has(9402)) << "the coalition's target is gone";
    EXPECT_EQ(forceD->GetLinkedForce(), nullptr);
    const DisplayRecord* ended = display.Find(7394);
    ASSERT_NE(ended, nullptr) << "the link with the surrendered force ends as a force gone";
    EXPECT_EQ(ended->objects, (std::vector<CGameData*> {forceB}));
}

TEST_F(SurrenderTest, TheRulersWhoNeverYieldRefuseEvenALikelySurrender)
{
    ASSERT_TRUE(forceA->IsNeighbourOf(forceB));
    // The chance is positive under the ruler's ordinary number, so each 0 in the loop is due to
    // the number alone.
    ASSERT_GT(GetKankokuChance(envoy, forceB), 0) << "troops " << forceA->GetTotalTroops();
    for (int number : {36, 59, 60, 61, 62, 63, 64}) {
        rulerB->SetPersonNumber(number);
        EXPECT_EQ(GetKankokuChance(envoy, forceB), 0) << number;
    }
}

// Over 30 envoys (30 seeds) the request's forecast follows its table: told
// right, a willing target gives 1, a demand 2, a refusal 3; told wrong, a
// willing target gives 2 or 3 and an unwilling one 1 on the half roll, else
// 3 with a demand and 2 without.
TEST_F(RequestTest, TheRequestsForecastFollowsItsTableOverThirtySeeds)
{
    CPersonData* strategist = AppointStrategist(25);
    SetIntelligence(strategist, 60);
    // Counted by forecast value. Index 0, no forecast, is not expected to occur.
    int results[4] = {};
    // The warm round at 90 favours a willing target, the cool one at 30 a demand or a refusal.
    for (const int friendship : {90, 30}) {
        forceA->SetFriendshipWith(forceB, friendship);
        for (int i = 0; i < 30; ++i) {
            CPersonData* asker = NewPerson(100 + i, kPersonOfficer, &cityA->GetGarrison());
            // Politics runs from 10 to 68 over the thirty envoys, which varies the willingness and
            // not only the seed.
            SetAbility(asker, kAbilityPolitics, 10 + 2 * i);
            CYouseiExec request(host, asker, forceB, place);
            // The expectation is worked out with the request's own seed, so its rolls come out as
            // they do inside Forecast. Another seed would make the two disagree.
            const auto seed = static_cast<std::uint32_t>(request.GetForecastSeed());
            const bool ok = RollPercent(GetYouseiWillingness(asker, forceB, place), 0, seed);
            // A demand matters only when the target is unwilling. It may be for a person, by its
            // own chance, or for goods, when the goods rule gives any answer at all.
            const bool demand = !ok
                && (RollPercent(GetYouseiPersonDemandChance(asker, forceB, place), 0, seed)
                    || GetYouseiGoodsDemand(asker, forceB, place).kind != AnswerCondition::kNoAnswer);
            const bool right = RollPercent(request.GetForecastAccuracy(), 0, seed);
            const bool half = RollPercent(50, 0, seed);
            // For example, an unwilling target with a demand gives 2 when told right; told wrong
            // it gives 1 on the half roll and otherwise 3.
            const int expected = right ? (ok ? 1 : demand ? 2 : 3) : ok ? (half ? 2 : 3) : half ? 1 : demand ? 3 : 2;
            const int result = request.Forecast(false);
            EXPECT_EQ(result, expected) << "friendship " << friendship << ", envoy " << i;
            ++results[result];
        }
    }
    // Without this the comparison could pass while a whole branch of the table was left out.
    for (int result = 1; result <= 3; ++result)
        EXPECT_GT(results[result], 0) << "every answer of the table occurs: " << result;
}
