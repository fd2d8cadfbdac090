// The sortie and transport front-ends: when each may run, their stages with
// the steps back, the executor they build from the plan, and the war
// confirmation before a sortie's policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "commands/DeployExec.h"
#include "commands/entries/SortieEntries.h"
#include "commands/turn/PlayerTurnTask.h"
#include "platform/mfc/WinApp.h"
#include "tests/commands/RecordingStages.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// Runs CShutsujinEntry and CYusouEntry as children of a host task, with scripted dialogs and
// message boxes answering for the player. A test fills stages and boxes and calls Run, which steps
// the root and copies the executor's data while the executor still exists; the assertions then
// read those copies, the stage log and the child result left in the root. The message bank
// supplies one-word texts, so refusals and questions compare as plain words. Some table tests
// rebuild the world between cases with TearDown and SetUp, which leaves the members declared here
// as they were, apart from stages.target.
class SortieEntriesTest : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
        // Set after the base SetUp, which prepares the world the city belongs to; on a rebuild
        // this points the script at the new world's city.
        stages.target = enemyCity;
    }
    // Whether the command may run and its refusal text.
    static std::string Refusal(CCommandEntry& entry, int& can)
    {
        // The text is fetched whatever the check answers, as a command that may run has one too:
        // an engaged garrison gives 1 and "sortie".
        can = entry.CheckCanRun();
        CString text;
        entry.GetRefusalText(text);
        // Copied into the returned std::string before the local CString is destroyed.
        return static_cast<LPCSTR>(text);
    }
    // Steps the entry until the root has it back; its executor, when one
    // was made, is looked at before it runs.
    void Run(CDeployEntry* entry)
    {
        root.Give(entry);
        // The limit of 200 steps keeps an entry that never finishes from hanging the test; a
        // caller notices through root.ended.
        for (int n = 0; n < 200 && !root.ended; ++n) {
            // A step may delete the entry, so the condition below compares its pointer with the
            // root's child before it reads the stage. With those two swapped, a freed object could
            // be read.
            root.RunStep();
            // The entry is gone once the root holds it no more.
            if (madeExecutor || root.GetChild() != entry || entry->GetStage() != 0)
                continue;
            // The cast gives null both when there is no next task and when it is of another kind;
            // the loop then simply goes on.
            if (auto* exec = dynamic_cast<CPlanDeployExec*>(entry->GetNext())) {
                madeExecutor = true;
                executorIsSortie = dynamic_cast<CShutsujinExec*>(exec) != nullptr;
                // The plan is copied by value because later steps run the executor, which may be
                // gone when Run returns.
                executorPlan = exec->GetPlan();
                executorPerson = exec->GetExecutingPerson();
            }
        }
    }

    // Each line pairs a message number with a word, so the word seen in a refusal or a question
    // tells which number was asked for.
    CScopedMessageBank bank {"5887 no-troops\n5970 no-officers\n5999 confused\n6024 sortie\n6059 only-one\n"
                             "6069 coalition\n6070 linked\n6109 transport\n6121 friendly\n"};
    RecordingStages stages;
    ScriptedBoxes boxes;
    CHostTask root;
    bool madeExecutor = false;
    bool executorIsSortie = false;
    CHoushinKetteiData executorPlan;
    CPersonData* executorPerson = nullptr;
};

constexpr int kOk = kOrderDialogConfirmed;
constexpr int kCancel = kOrderDialogCancelled;

} // namespace

TEST_F(SortieEntriesTest, EachCommandRefusesInTheOrderOfItsChecksAndAnEngagedGarrisonMaySend)
{
    struct Case {
        const char* name;
        int command;
        std::function<void()> arrange;
        int can;
        std::string refusal;
    };
    // Several cases break two conditions at once, and the text that comes back shows which check
    // is made first. A sortie with garrison state 6 and no troops says "confused", and one with no
    // troops and nobody left says "no-officers", so troops are checked after both.
    const Case cases[] = {
        {"出征 from an engaged garrison", 9, [this] { city->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked); },
            1, "sortie"},
        {"出征 confused, before no troops", 9,
            [this] {
                city->SetGarrisonState(6);
                city->SetTroops(0, 0);
            },
            0, "confused"},
        {"出征 nobody left to act, before no troops", 9,
            [this] {
                ruler->SetFlags(CPersonData::kFlagActed, true);
                officer->SetFlags(CPersonData::kFlagActed, true);
                city->SetTroops(0, 0);
            },
            0, "no-officers"},
        {"出征 without troops", 9, [this] { city->SetTroops(0, 0); }, 0, "no-troops"},
        {"輸送 from an engaged garrison", 11, [this] { city->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked); },
            1, "transport"},
        {"輸送 confused", 11, [this] { city->SetGarrisonState(6); }, 0, "confused"},
        {"輸送 from the only working facility, before nobody left", 11,
            [this] {
                // Handing types 1 to 10 to the enemy corps leaves the city without another
                // facility to send to. Both persons are marked as well, so "only-one" proves that
                // this check precedes the one for officers.
                for (int type = 1; type <= 10; ++type)
                    facilities[type]->SetCorps(enemy);
                ruler->SetFlags(CPersonData::kFlagActed, true);
                officer->SetFlags(CPersonData::kFlagActed, true);
            },
            0, "only-one"},
        {"輸送 nobody left to act, before no troops", 11,
            [this] {
                ruler->SetFlags(CPersonData::kFlagActed, true);
                officer->SetFlags(CPersonData::kFlagActed, true);
                city->SetTroops(0, 0);
            },
            0, "no-officers"},
        {"輸送 without troops", 11, [this] { city->SetTroops(0, 0); }, 0, "no-troops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arrangements change the world, so each case starts from a fresh one. TearDown comes
        // first because the framework has already called SetUp once and will call TearDown once
        // more at the end. The lambdas capture this and read city and the others when called, so
        // they reach the rebuilt objects.
        TearDown();
        SetUp();
        c.arrange();
        // One branch is cast to the base so that both have a common type. The entry is only
        // questioned, never given to the root, so the unique_ptr has to free it.
        std::unique_ptr<CCommandEntry> entry(c.command == 9
                ? static_cast<CCommandEntry*>(new CShutsujinEntry(&root, player, city))
                : new CYusouEntry(&root, player, city));
        int can = -1;
        EXPECT_EQ(Refusal(*entry, can), c.refusal);
        EXPECT_EQ(can, c.can);
    }
}

TEST_F(SortieEntriesTest, TheCommandMenuMakesTheSortieFrontEndOnTheClickedFacility)
{
    CPlayerTurnTask probe(&root, player, city);
    // The made entry is not given to a root either, so the test owns it.
    std::unique_ptr<CCommandEntry> entry(probe.CreateCommandEntry(CShutsujinEntry::kCommandIndex));
    auto* sortie = dynamic_cast<CShutsujinEntry*>(entry.get());
    ASSERT_NE(sortie, nullptr);
    EXPECT_EQ(sortie->GetFacility(), city);
    EXPECT_EQ(sortie->GetStage(), CDeployEntry::kStageFirst);
}

TEST_F(SortieEntriesTest, ASortieConfirmedAtEveryStageBuildsItsExecutorFromThePlan)
{
    stages.answers = {kOk, kOk, kOk};
    // The relay leaves the script through the target dialog's choice and has to turn up in the
    // executor's plan.
    stages.relay = GetSquareAtXY(9, 9);
    auto* entry = new CShutsujinEntry(&root, player, city);
    Run(entry);
    EXPECT_EQ(stages.stages, (std::vector<std::string> {"make-up", "target 0 none", "policy"}));
    ASSERT_TRUE(madeExecutor);
    EXPECT_TRUE(executorIsSortie);
    EXPECT_EQ(executorPerson, player->GetLeader()) << "the leader of the acting corps";
    EXPECT_EQ(executorPlan.officers.GetCount(), 1);
    EXPECT_EQ(executorPlan.troops, 800);
    EXPECT_EQ(executorPlan.formation, GetJinkeiByIndex(12));
    EXPECT_EQ(executorPlan.target, enemyCity);
    EXPECT_EQ(executorPlan.relay, GetSquareAtXY(9, 9));
    EXPECT_TRUE(executorPlan.attackOnApproach && executorPlan.retreatAllowed && executorPlan.fieldOrderKind);
    EXPECT_FALSE(executorPlan.pursuitAllowed);
    EXPECT_EQ(executorPlan.departureDelay, 2);
    EXPECT_TRUE(root.ended);
    EXPECT_EQ(root.GetLastChildResult(), 1) << "1 once the executor has ended";
    EXPECT_TRUE(boxes.asked.empty()) << "an enemy city is no breach";
}

TEST_F(SortieEntriesTest, EachCancelStepsBackOneStage)
{
    // Taken before the cases rebuild the world, so the expected texts rely on the new enemy city
    // getting the same id.
    const std::string target = IdOf(enemyCity);
    struct Case {
        const char* name;
        std::deque<int> dialogs;
        std::deque<int> boxes;
        std::vector<std::string> stages;
        int result;
    };
    // Answers are used up in order. In the third case make-up and target are confirmed and the
    // policy is cancelled, then the target with the city preselected and the make-up are cancelled
    // too: five answers, five logged stages, result 0. In the last case the box script holds a
    // single no; the second question finds it empty, which counts as yes, so the policy follows
    // and the result is 1.
    const Case cases[] = {
        {"cancel at the make-up ends the command", {kCancel}, {}, {"make-up"}, 0},
        {"cancel at the target forgets it and goes back to the make-up", {kOk, kCancel, kCancel}, {},
            {"make-up", "target 0 none", "make-up"}, 0},
        {"cancel at the policy goes back to the target, preselected", {kOk, kOk, kCancel, kCancel, kCancel}, {},
            {"make-up", "target 0 none", "policy", "target 0 " + target, "make-up"}, 0},
        {"no at the confirmation goes back to the target, preselected", {kOk, kOk, kOk, kOk}, {IDNO},
            {"make-up", "target 0 none", "target 0 " + target, "policy"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A friendly enemy city is questioned.
        player->SetFriendshipWith(enemy, 70);
        // The rebuild does not touch this log, so without clearing it a case would also see the
        // stages of those before it.
        stages.stages.clear();
        stages.answers = c.dialogs;
        boxes.answers = c.boxes;
        Run(new CShutsujinEntry(&root, player, city));
        EXPECT_EQ(stages.stages, c.stages);
        EXPECT_TRUE(root.ended);
        EXPECT_EQ(root.GetLastChildResult(), c.result);
    }
}

TEST_F(SortieEntriesTest, TheWarConfirmationAsksOncePerKindOfBreachWhileNoUnitAttacksSuchAForce)
{
    CCityData* leaderCity = NewCity(2, leader, 30, 10);
    CCityData* memberCity = NewCity(3, member, 34, 10);
    struct Case {
        const char* name;
        std::function<CMapObjectData*()> arrange; // the target
        bool leaveOutAttacker;
        std::vector<std::string> asked;
    };
    // A unit of the player on an attack against the target's force.
    int nextUnit = 5;
    auto attacking = [&](CMapObjectData* target) {
        const int n = nextUnit++;
        CUnitData* unit = NewFieldUnit(n, player, city, 8, n, 500, 60, {NewPerson(15 + n, kPersonOfficer, nullptr)});
        // The order aimed at the target is what makes the unit count as attacking that force; the
        // loop sets it to 0 after the case.
        unit->SetOrderObjectId(target->GetTypedId());
        return unit;
    };
    CUnitData* attacker = nullptr;
    const Case cases[] = {
        {"a city facility is never questioned",
            [&] {
                // A friendship of 90 would bring the question for the enemy city itself, so the
                // silence comes from the target being a facility of that city.
                facilities[8]->SetOwningCity(enemyCity);
                player->SetFriendshipWith(enemy, 90);
                return facilities[8];
            },
            false, {}},
        {"an own facility goes on", [&] { return facilities[3]; }, false, {}},
        {"grade 2 goes on", [&] { return enemyCity; }, false, {}},
        {"grade 3 asks 6121",
            [&] {
                player->SetFriendshipWith(enemy, 60);
                return enemyCity;
            },
            false, {"friendly @170"}},
        {"a friendship above 100 (grade 5) asks as well",
            [&] {
                player->SetFriendshipWith(enemy, 101);
                return enemyCity;
            },
            false, {"friendly @170"}},
        {"grade 4 asks nothing while a unit attacks that force",
            [&] {
                player->SetFriendshipWith(enemy, 100);
                attacker = attacking(enemyCity);
                return enemyCity;
            },
            false, {}},
        {"the attacking unit left out asks again",
            [&] {
                // Same friendship and attacker as the case before; only passing the unit as the
                // one to leave out brings the question back.
                player->SetFriendshipWith(enemy, 100);
                attacker = attacking(enemyCity);
                return enemyCity;
            },
            true, {"friendly @170"}},
        {"a coalition partner asks 6069, with no coalition target too",
            [&] {
                player->SetCoalitionMember(true);
                return memberCity;
            },
            false, {"coalition @170"}},
        {"the coalition's leader as well",
            [&] {
                player->SetCoalitionMember(true);
                return leaderCity;
            },
            false, {"coalition @170"}},
        {"a linked force asks 6070",
            [&] {
                player->SetLinkedForce(enemy);
                return enemyCity;
            },
            false, {"linked @170"}},
        {"the unit left out still counts among those attacking the coalition",
            [&] {
                // The unit attacks the leader's city while the target is the member's. An attack
                // on one partner silences the question for another, even with that unit passed as
                // the one to leave out.
                player->SetCoalitionMember(true);
                attacker = attacking(leaderCity);
                return memberCity;
            },
            true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case that makes no unit would pass on, or clear the order of, the one
        // from an earlier case.
        attacker = nullptr;
        // Puts back by hand what the arrangements change: 50 is a friendship that asks nothing,
        // and the coalition and the link are dropped, so one case's breach cannot cause the next
        // one's question.
        for (CForceData* other : {enemy, leader, member})
            player->SetFriendshipWith(other, 50);
        player->SetCoalitionMember(false);
        player->SetLinkedForce(nullptr);
        boxes.asked.clear();
        CMapObjectData* target = c.arrange();
        // True is expected even where a question is asked, because the box script is empty and an
        // unanswered question counts as yes.
        EXPECT_TRUE(ConfirmWarTarget(player, target, c.leaveOutAttacker ? attacker : nullptr));
        EXPECT_EQ(boxes.asked, c.asked);
        if (attacker)
            attacker->SetOrderObjectId(0);
    }
    boxes.asked.clear();
    // Friendship with the enemy is still 50 here, so the question being refused comes from the
    // link alone.
    boxes.answers = {IDNO};
    player->SetLinkedForce(enemy);
    EXPECT_FALSE(ConfirmWarTarget(player, enemyCity, nullptr)) << "a no answers back";
}

TEST_F(SortieEntriesTest, ATransportOffersOwnFacilitiesAndBuildsItsExecutor)
{
    stages.answers = {kOk, kOk, kOk};
    // Replaces the enemy city chosen in SetUp, since a transport goes to one of the player's own
    // facilities.
    stages.target = facilities[3];
    auto* entry = new CYusouEntry(&root, player, city);
    Run(entry);
    EXPECT_EQ(stages.stages, (std::vector<std::string> {"transport", "target 2 none", "transport policy"}));
    EXPECT_EQ(stages.offered, 6) << "the working own facilities of types 1..6 besides the city";
    ASSERT_TRUE(madeExecutor);
    EXPECT_FALSE(executorIsSortie) << "a transport";
    EXPECT_EQ(executorPlan.target, facilities[3]);
    EXPECT_TRUE(executorPlan.retreatAllowed);
    EXPECT_EQ(root.GetLastChildResult(), 1);

    stages.stages.clear();
    stages.answers = {kOk, kOk, kCancel, kCancel, kCancel};
    // Run never clears this flag and skips its look at the executor while it is set, so a stale
    // true would fail the check below.
    madeExecutor = false;
    Run(new CYusouEntry(&root, player, city));
    EXPECT_EQ(stages.stages,
        (std::vector<std::string> {
            "transport", "target 2 none", "transport policy", "target 2 " + IdOf(facilities[3]), "transport"}));
    EXPECT_FALSE(madeExecutor);
    EXPECT_EQ(root.GetLastChildResult(), 0);
}

TEST_F(SortieEntriesTest, CancellingTheMakeUpBringsTheViewBackOnlyWhenItHadMovedFar)
{
    TaskJournal journal;
    for (bool far : {true, false}) {
        SCOPED_TRACE(far ? "moved far" : "still near");
        // Made anew in each pass, so the recorded calls start empty and the counts below do not
        // add up over both passes.
        ScopedMainMapView shown(journal);
        shown.map.second = far ? POINT {2000, 2000} : POINT {10, 10};
        // A host of its own, tied to the shown document, because the fixture's root was made
        // without one.
        CHostTask viewRoot(&shown.document);
        stages.answers = {kCancel};
        viewRoot.Give(new CShutsujinEntry(&viewRoot, player, city));
        ASSERT_GT(viewRoot.RunToEnd(20), 0);
        EXPECT_EQ(viewRoot.GetLastChildResult(), 0);
        const std::vector<std::string>& calls = shown.map.calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "remember"), 1);
        // "remember" is expected in both passes, but the view is centred again only for the point
        // at 2000, 2000 and not for the one at 10, 10.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "centre second"), far ? 1 : 0);
    }
}
