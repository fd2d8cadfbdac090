// The orders the player gives to a unit on the map: when each may be given,
// the plan it starts from, its stages with the steps back and the executor
// it builds.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/UnitCommandExec.h"
#include "commands/entries/UnitOrderEntries.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/RecordingStages.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kOk = kOrderDialogConfirmed;
constexpr int kCancel = kOrderDialogCancelled;

// The host task root steps each order entry while RecordingStages writes down every dialog stage
// it opens and answers from a queue, so a test compares the list of stages and the final result
// without real dialogs.
class UnitOrderEntriesTest : public CommandFixtureWorld {
protected:
    // Stages choose the enemy city unless a test puts another target in afterwards. A failed
    // assertion here keeps the test body from running, so no case reads messages without the bank.
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
        stages.target = enemyCity;
    }
    // Makes the entry without an owner: the tests either hold it in a unique_ptr or pass it to
    // Run, which gives it to the root. The default branch takes in every other number, so a new
    // command without its own case would be tested as a transport.
    CUnitOrderEntry* Make(int command, CUnitData* unit)
    {
        switch (command) {
        case CKougekiEntry::kCommandIndex:
            return new CKougekiEntry(&root, player, unit);
        case CShingunEntry::kCommandIndex:
            return new CShingunEntry(&root, player, unit);
        case CKousakuShingunEntry::kCommandIndex:
            return new CKousakuShingunEntry(&root, player, unit);
        default:
            return new CUnitYusouEntry(&root, player, unit);
        }
    }
    // Steps the entry until the root has it back; its executor, when one
    // was made, is kept aside before it runs.
    void Run(CUnitOrderEntry* entry)
    {
        root.Give(entry);
        // The limit of 200 steps turns an entry that never finishes into a failed expectation
        // instead of a hanging test.
        for (int n = 0; n < 200 && !root.ended; ++n) {
            root.RunStep();
            // The order of the three conditions matters. Nothing is captured twice, and the
            // entry's stage is read only while the root still has it as its child, because the
            // pointer may be stale once the root has moved on. An executor left over from an
            // earlier Run blocks the capture, so tests that look at it again set it to null first.
            if (executor || root.GetChild() != entry || entry->GetStage() != 0)
                continue;
            // GetNext may still give null here. Both casts then fail, the remembered target stays
            // as it was, and the next step tries again.
            executor = entry->GetNext();
            if (auto* attack = dynamic_cast<CKougekiExec*>(executor))
                attacked = attack->GetTarget();
            // The transport case also expects its destination from this cast, so a transport's
            // executor has to count as a march as well.
            if (auto* march = dynamic_cast<CShingunExec*>(executor))
                destination = march->GetTarget();
            // This is assigned at each capture attempt, so it needs no reset between runs, unlike
            // the attacked object and the destination, which keep their last value.
            transport = dynamic_cast<CYusouOrderExec*>(executor) != nullptr;
        }
    }

    // Each message number gets one short word, so a refusal can be compared as plain text. The
    // bank is a member and therefore exists before SetUp checks it.
    CScopedMessageBank bank {"6113 ordered\n6114 transport\n6115 advance\n6116 attack\n6117 routed\n6118 confused\n"
                             "6119 no-formation\n6120 misled\n6121 friendly\n"};
    RecordingStages stages;
    // Answers for the confirmation boxes. With none queued the order goes on, as the attack case
    // that is confirmed throughout relies on.
    ScriptedBoxes boxes;
    CHostTask root;
    // Kept as evidence that an executor was made. After Run the tests only compare it with null;
    // what they need from it is copied while it is captured.
    CTask* executor = nullptr;
    CMapObjectData* attacked = nullptr;
    CChiikiBuildingData* destination = nullptr;
    bool transport = false;
};

} // namespace

// Six unit states are crossed with three orders. A refusal reads the same for all three, while a
// free unit gets the order's own explanation.
TEST_F(UnitOrderEntriesTest, EachOrderIsRefusedByTheUnitsStateOrAnOrderThisMonthAndElseExplainsItself)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string text[3]; // 38, 39, 51
    };
    const Case cases[] = {
        {"misled", [this] { fieldUnit->SetState(CUnitData::kStateFalseReport); }, {"misled", "misled", "misled"}},
        {"without formation", [this] { fieldUnit->SetState(CUnitData::kStateNoFormation); },
            {"no-formation", "no-formation", "no-formation"}},
        {"confused", [this] { fieldUnit->SetState(CUnitData::kStateConfused); }, {"confused", "confused", "confused"}},
        {"routed", [this] { fieldUnit->SetState(CUnitData::kStateRouted); }, {"routed", "routed", "routed"}},
        {"ordered this month", [this] { fieldUnit->SetFlag(CUnitData::kFlagShown70, TRUE); },
            {"ordered", "ordered", "ordered"}},
        {"free to go", [] {}, {"attack", "advance", "transport"}},
    };
    const int commands[3] = {38, 39, 51};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one unit, so state and flag are cleared before each arrangement. The
        // last case arranges nothing and depends on this reset alone.
        fieldUnit->SetState(CUnitData::kStateNormal);
        fieldUnit->SetFlag(CUnitData::kFlagShown70, FALSE);
        c.arrange();
        for (int k = 0; k < 3; ++k) {
            std::unique_ptr<CUnitOrderEntry> entry(Make(commands[k], fieldUnit));
            // Whether the order may run is derived from the expected text: the three order words
            // mean yes, and any other word is a refusal. For "misled" the comparison gives false,
            // so the check must fail as well.
            EXPECT_EQ(entry->CheckCanRun(), c.text[k] == "attack" || c.text[k] == "advance" || c.text[k] == "transport")
                << commands[k];
            CString text;
            entry->GetRefusalText(text);
            EXPECT_EQ(static_cast<LPCSTR>(text), c.text[k]) << commands[k];
        }
    }
}

TEST_F(UnitOrderEntriesTest, TheTargetOpensWithTheUnitsOrderTargetAUnitOnlyForAttackAndAdvanceASquareOnlyForWorks)
{
    // A unit of the other side, so that the table can tell a target that is a unit from one that
    // is a facility.
    CUnitData* enemyUnit = NewFieldUnit(5, enemy, enemyCity, 15, 10, 800, 60, {NewPerson(20, kPersonOfficer, nullptr)});
    CSquareData* site = GetSquareByIndex(3);
    struct Case {
        const char* name;
        CGameData* ordered;
        std::string shown[4]; // 38, 39, 51, 52
    };
    const std::string city = "target 0 " + IdOf(enemyCity);
    const std::string unit = "target 0 " + IdOf(enemyUnit);
    const std::string none = "target 0 none";
    // A works unit without a target object opens towards its order's square.
    const std::string towardsNone = "target towards none";
    const Case cases[] = {
        {"a facility", enemyCity, {city, city, city, city}},
        {"a unit", enemyUnit, {unit, unit, none, towardsNone}},
        {"a square", site, {none, none, none, "target towards " + IdOf(site)}},
        {"nothing", nullptr, {none, none, none, towardsNone}},
    };
    const int commands[4] = {38, 39, 51, 52};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All bits set stands for an order without an object.
        fieldUnit->SetOrderObjectId(c.ordered ? c.ordered->GetTypedId() : 0xFFFFFFFFu);
        for (int k = 0; k < 4; ++k) {
            stages.stages.clear();
            // One cancel ends the entry at its first dialog, so the record holds just the opening
            // line. With the enemy unit ordered, 38 and 39 open on it, 51 on none and 52 towards
            // none.
            stages.answers = {kCancel};
            Run(Make(commands[k], fieldUnit));
            EXPECT_EQ(stages.stages, std::vector<std::string> {c.shown[k]}) << commands[k];
            EXPECT_EQ(root.GetLastChildResult(), 0) << "a cancelled target ends the order";
        }
    }
}

TEST_F(UnitOrderEntriesTest, AnAttackOnAFacilityHandsItsGarrisonToTheExecutorWithThePolicyChosen)
{
    player->SetFriendshipWith(enemy, 70);
    struct Case {
        const char* name;
        std::deque<int> dialogs;
        std::deque<int> boxes;
        std::vector<std::string> stages;
        bool executes;
    };
    const std::string none = "target 0 none";
    const std::string chosen = "target 0 " + IdOf(enemyCity);
    // The confirmation sits between target and policy. In the second case the first OK picks the
    // city, the box says no, the target reopens on that city, and the other two OKs confirm target
    // and policy. In the third the policy is cancelled, the target reopens on the city, and its
    // cancel ends the order.
    const Case cases[] = {
        {"confirmed throughout", {kOk, kOk}, {}, {none, "policy"}, true},
        {"no at the confirmation goes back to the target", {kOk, kOk, kOk}, {IDNO}, {none, chosen, "policy"}, true},
        {"a cancelled policy goes back to the target", {kOk, kCancel, kCancel}, {}, {none, "policy", chosen}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run captures nothing while an executor is still noted, so the second case would be
        // judged by the first one's leftovers.
        executor = nullptr;
        attacked = nullptr;
        // An executed case leaves the city as the unit's order target and marks the unit as
        // ordered. Both are undone, since each case expects its first dialog to open on none.
        fieldUnit->SetOrderObjectId(0xFFFFFFFFu);
        fieldUnit->SetFlag(CUnitData::kFlagShown70, FALSE);
        stages.stages.clear();
        stages.answers = c.dialogs;
        boxes.answers = c.boxes;
        Run(Make(CKougekiEntry::kCommandIndex, fieldUnit));
        EXPECT_EQ(stages.stages, c.stages);
        EXPECT_EQ(root.GetLastChildResult(), c.executes ? 1 : 0);
        EXPECT_EQ(executor != nullptr, c.executes);
        // Without an executor no order was given, so there is no target or policy to look at.
        if (!c.executes)
            continue;
        // The stage picked the city itself; the entry has to pass on the garrison inside it.
        EXPECT_EQ(attacked, &enemyCity->GetGarrison());
        EXPECT_EQ(fieldUnit->GetOrderCode(), 38);
        EXPECT_TRUE(fieldUnit->TestFlags(CUnitData::kFlagAttackOnApproach)) << "the policy's words";
        EXPECT_FALSE(fieldUnit->TestFlags(CUnitData::kFlagPursuitAllowed));
    }
}

TEST_F(UnitOrderEntriesTest, AnAdvanceAndATransportGoToTheChosenOwnFacility)
{
    // Both orders go to a facility of the player's own, so the enemy city set as the default
    // target is replaced.
    stages.target = facilities[3];
    for (int command : {39, 51}) {
        SCOPED_TRACE(command);
        executor = nullptr;
        destination = nullptr;
        fieldUnit->SetOrderObjectId(0xFFFFFFFFu);
        fieldUnit->SetFlag(CUnitData::kFlagShown70, FALSE);
        stages.stages.clear();
        stages.answers = {kOk, kOk};
        Run(Make(command, fieldUnit));
        EXPECT_EQ(stages.stages,
            (std::vector<std::string> {"target 0 none", command == 39 ? "policy" : "transport policy"}));
        EXPECT_EQ(destination, facilities[3]);
        EXPECT_EQ(command == 51, transport);
        EXPECT_EQ(root.GetLastChildResult(), 1);
    }
}

TEST_F(UnitOrderEntriesTest, TheCommandMenuOrdersTheClickedUnit)
{
    // The task is built directly and never stepped; it serves only to turn menu commands into
    // entries, which the test then owns.
    CPlayerTurnTask probe(&root, player, fieldUnit);
    for (int command : {38, 39, 51, 52}) {
        std::unique_ptr<CCommandEntry> entry(probe.CreateCommandEntry(command));
        auto* order = dynamic_cast<CUnitOrderEntry*>(entry.get());
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(order, nullptr) << command;
        EXPECT_EQ(order->GetUnit(), fieldUnit);
        EXPECT_EQ(order->GetCommandType(), command == 52 ? 39 : command) << "a works unit's advance is an advance";
    }
}

TEST_F(UnitOrderEntriesTest, AWorksUnitsAdvanceTakesOnlyTheRetreatFromThePolicyAndKeepsItsOtherPolicies)
{
    // Approach starts off and pursuit on, the reverse of what the attack test ends with, so an
    // advance that took over that whole policy would change both. Retreat starts off, so finding
    // it on later shows that the order set it.
    worksUnit->SetFlag(CUnitData::kFlagAttackOnApproach | CUnitData::kFlagFieldOrderKind, FALSE);
    worksUnit->SetFlag(CUnitData::kFlagPursuitAllowed, TRUE);
    worksUnit->SetFlag(CUnitData::kFlagRetreatAllowed, FALSE);
    stages.target = facilities[3];
    stages.answers = {kOk, kOk};
    Run(Make(CKousakuShingunEntry::kCommandIndex, worksUnit));
    EXPECT_EQ(stages.stages, (std::vector<std::string> {"target towards none", "works policy"}));
    EXPECT_EQ(stages.site, facilities[3]->GetSquare()) << "the works policy estimates to the facility's square";
    EXPECT_EQ(destination, facilities[3]);
    EXPECT_EQ(root.GetLastChildResult(), 1);
    EXPECT_TRUE(worksUnit->TestFlags(CUnitData::kFlagRetreatAllowed)) << "the policy's";
    EXPECT_FALSE(worksUnit->TestFlags(CUnitData::kFlagAttackOnApproach)) << "the unit's own";
    EXPECT_TRUE(worksUnit->TestFlags(CUnitData::kFlagPursuitAllowed)) << "the unit's own";
    EXPECT_FALSE(worksUnit->TestFlags(CUnitData::kFlagFieldOrderKind)) << "the unit's own";
}
