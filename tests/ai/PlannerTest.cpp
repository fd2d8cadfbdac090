// The planner base: the command-type table's gate, the tries per turn, the
// try loop, hostility and the shared sort keys and estimates.
#include <functional>
#include <memory>
#include <vector>

#include "ai/CommandTypeTable.h"
#include "ai/Planner.h"
#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "commands/TekkyoExec.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "world/records/BuildingData.h"

namespace {

// A planner of any command type whose executors come from the installed
// maker, each for the actor's leader.
class CTestPlanner : public CPlanner {
public:
    using CPlanner::CPlanner;
    // Passes the planner itself as the parent, so the recording maker notes withParent as true for
    // these requests. The target is null, as these tests look at the try loop and not at the
    // choice of a target.
    CTask* CreateExecutor() override
    {
        CPersonList persons;
        persons.Add(GetActorLeader());
        return GetPlannerExecutors().CreateExecutor(this, GetCommandType(), persons, nullptr);
    }
};

class PlannerTest : public AiWorldTest {
protected:
    // Builds a new planner for each question, so day, difficulty and marks must be set before the
    // call. The planner is never run, so no executor is asked for.
    bool Gate(int type, CForceData* actor)
    {
        CTestPlanner planner(host, type, actor);
        return planner.CheckCanRun() != 0;
    }
};

// The columns are the tries with neither cut, with one and with both. The numbers fit the whole
// byte, two thirds and one third, rounded to the nearest and never under 1: 5 gives 3.33, so 3,
// and 1.67, so 2; 1 gives 0.33, raised to 1.
TEST(PlannerTries, FollowTheTriesByteRestraintAndDifficulty)
{
    struct Case {
        int b, f3, f2, f1;
    } const cases[] = {{1, 1, 1, 1}, {2, 2, 1, 1}, {3, 3, 2, 1}, {5, 5, 3, 2}, {255, 255, 170, 85}};
    for (const Case& c : cases) {
        EXPECT_EQ(ComputePlannerTries(c.b, false, false), c.f3) << "b " << c.b;
        EXPECT_EQ(ComputePlannerTries(c.b, true, false), c.f2) << "b " << c.b;
        EXPECT_EQ(ComputePlannerTries(c.b, false, true), c.f2) << "b " << c.b;
        EXPECT_EQ(ComputePlannerTries(c.b, true, true), c.f1) << "b " << c.b;
    }
}

TEST(CommandTypeTable, RowsOfThePlannerTypesAndClosedRowsElsewhere)
{
    const CommandTypeRecord& recruit = GetCommandTypeRecord(4);
    EXPECT_EQ(recruit.startDays, 60);
    EXPECT_EQ(recruit.flags, 3);
    const CommandTypeRecord& gift = GetCommandTypeRecord(33);
    EXPECT_EQ(gift.startDays, 180);
    EXPECT_EQ(gift.periodDays, 30);
    EXPECT_EQ(gift.flags, 1);
    EXPECT_EQ(GetCommandTypeRecord(58).reachDays, 20);
    // Types without an open row, -1 among them, still yield a readable record with no tries. Type
    // 18 is closed as a planner type, although the captives' planner asks for an executor with
    // command 18.
    for (int type : {6, 18, 70, 71, -1}) {
        const CommandTypeRecord& closed = GetCommandTypeRecord(type);
        EXPECT_EQ(closed.startDays, 255) << type;
        EXPECT_EQ(closed.tries, 0) << type;
        EXPECT_EQ(closed.flags, 0) << type;
    }
}

TEST_F(PlannerTest, ARestrainedForceOnBeginnerDifficultyGetsAThirdOfTheTries)
{
    CForceData* force = MakeForce(0);
    CPolicyWord word;
    word.SetRestrained(true);
    // The restraint mark is a part of the policy word, which is kept packed in the force's spare
    // word. Writing the whole word is harmless here because the force is new.
    force->SetSpareWord(word.GetWord());
    GetGameProgress().SetDifficulty(0);
    EXPECT_EQ(CTestPlanner(host, 23, force).GetTriesLeft(), 1) << "b = 3";
    EXPECT_EQ(CTestPlanner(host, 58, force).GetTriesLeft(), 85) << "b = 255";
    // The corps has no mark of its own, and its 85 instead of 170 shows that the main force's word
    // was read.
    CForceData* corps = MakeForce(1, force);
    EXPECT_EQ(CTestPlanner(host, 58, corps).GetTriesLeft(), 85) << "a corps reads its main force's mark";
}

TEST_F(PlannerTest, ConscriptionOpensThirtyDaysAfterTheStartOnAdvancedAndSixtyOnBeginner)
{
    CForceData* force = MakeForce(0);
    GetWorldHeader().startDayCount = 300;
    struct Case {
        int difficulty, day;
        // The cases stand on either side of the opening day. The table gives conscription 60 start
        // days: 300 + 60 = 360 on beginner, and half the wait, 300 + 30 = 330, on advanced.
        bool open;
    } const cases[] = {{1, 329, false}, {1, 330, true}, {0, 359, false}, {0, 360, true}};
    for (const Case& c : cases) {
        GetGameProgress().SetDifficulty(c.difficulty);
        SetDay(c.day);
        EXPECT_EQ(Gate(4, force), c.open) << "difficulty " << c.difficulty << " day " << c.day;
    }
}

TEST_F(PlannerTest, APeriodOfThirtyOpensForcesTenApartInDifferentTurns)
{
    CForceData* first = MakeForce(0);
    CForceData* tenth = MakeForce(10);
    SetDay(450); // 450 mod 30 = 0
    EXPECT_TRUE(Gate(13, first));
    EXPECT_FALSE(Gate(13, tenth));
    // 470 mod 30 is 20, and adding force 10's index gives 30, so its turn has come; force 0 is
    // left at 20. On day 450 it was the reverse, with 0 for force 0 and 10 for force 10.
    SetDay(470);
    EXPECT_FALSE(Gate(13, first));
    EXPECT_TRUE(Gate(13, tenth));
}

TEST_F(PlannerTest, AMarkedForceRepairsAndGivesButNeverPatrols)
{
    CForceData* force = MakeForce(0);
    force->SetForceMarked(true);
    // Day 450 is a multiple of the gift's 30-day period, so force 0 is not turned away because of
    // the date.
    SetDay(450);
    EXPECT_TRUE(Gate(3, force));
    EXPECT_TRUE(Gate(33, force));
    EXPECT_FALSE(Gate(0, force));
}

TEST_F(PlannerTest, ACorpsNeverDelegatesButFormsUnits)
{
    // The inner call makes the main force, and force 1 becomes a corps under it.
    CForceData* corps = MakeForce(1, MakeForce(0));
    EXPECT_FALSE(Gate(12, corps));
    EXPECT_TRUE(Gate(57, corps));
}

TEST_F(PlannerTest, ThePlayersForceAndAMissingActorAreRefused)
{
    CForceData* force = MakeForce(0);
    force->SetPlayerControlled(true);
    EXPECT_FALSE(Gate(57, force));
    EXPECT_FALSE(Gate(57, GetForceByIndex(5))) << "an empty force slot";
}

TEST_F(PlannerTest, AnExecutorThatCannotRunStillCostsATry)
{
    CForceData* force = MakeForce(0);
    // The recorder must be installed before the planner runs, as CreateExecutor asks whichever
    // maker is current. Its destructor puts the previous one back.
    CRecordingExecutors executors;
    executors.canRun = false;
    host->Give(new CTestPlanner(host, 23, force)); // three tries
    ASSERT_GT(host->RunToEnd(), 0);
    // Exactly three requests show that a refusal neither ends the loop early nor goes uncounted.
    EXPECT_EQ(executors.asked.size(), 3u) << "every try built one, none ran";
}

TEST_F(PlannerTest, ATryThatStartsAnExecutorRunsItAndTheNextTriesFollow)
{
    CForceData* force = MakeForce(0);
    CRecordingExecutors executors;
    host->Give(new CTestPlanner(host, 23, force));
    ASSERT_GT(host->RunToEnd(), 0);
    // The count is the same as when no executor could run, so starting one costs a single try too.
    EXPECT_EQ(executors.asked.size(), 3u);
    for (const auto& request : executors.asked) {
        EXPECT_EQ(request.command, 23);
        EXPECT_EQ(request.person, force->GetLeader());
        EXPECT_TRUE(request.withParent);
    }
}

TEST_F(PlannerTest, TheSuccessEstimateReadsTheForecastThenTheChanceAndKeepsTheExecutingPersons)
{
    CForceData* force = MakeForce(0);
    CPersonData* person = force->GetLeader();
    CPersonData* other = MakeForce(1)->GetLeader();
    CRecordingExecutors executors;
    // The list of executing persons is shared by all executors. Another person is put there first,
    // so that a temporary executor which left its own person behind would be noticed.
    GetExecutingPersons().RemoveAll();
    GetExecutingPersons().Add(other);
    struct Case {
        bool canRun;
        int forecast;
        // Forecast 1 means certain success and 3 certain failure; for -1 and 2 the executor's own
        // chance, 40, is used. The last case has forecast 1 but cannot run, so the forecast is
        // passed over and the chance is taken.
        int expected;
    } const cases[] = {{true, 1, 100}, {true, 3, 0}, {true, -1, 40}, {true, 2, 40}, {false, 1, 40}};
    for (const Case& c : cases) {
        executors.canRun = c.canRun;
        executors.forecast = c.forecast;
        EXPECT_EQ(EstimateSuccess(25, person, other), c.expected) << "forecast " << c.forecast;
        EXPECT_EQ(GetExecutingPersons().GetCount(), 1);
        EXPECT_EQ(GetExecutingPersons().GetHead(), other) << "the persons of the executor waiting to run";
    }
    ASSERT_FALSE(executors.asked.empty());
    // Without a parent the executor is never run as a task. Other tests use this same mark to tell
    // estimates from real tries.
    EXPECT_FALSE(executors.asked.back().withParent) << "a temporary executor";
    EXPECT_EQ(executors.asked.back().target, other);
}

TEST_F(PlannerTest, TheAptitudeKeysLowerAnAllRounderByUpToTenPoints)
{
    CPersonData* person = MakeForce(0)->GetLeader();
    for (int i = 0; i < 4; ++i)
        person->SetBaseAbility(i, 90);
    // The keys read the calculated abilities, so changed base values must be recalculated first.
    person->RecalcAbilities();
    EXPECT_EQ(GetLeadershipAptitudeKey(person), 83);
    EXPECT_EQ(GetHighestAbilityKey(person), 90);
    // The highest ability is weighted by 460 and the sum of all four added: 41400 + 360 = 41760.
    // While the sum stays under 460 it only separates persons whose highest ability is equal.
    EXPECT_EQ(GetAbilityRankKey(person), 460 * 90 + 360);
    // A whole of zero counts as 100 percent instead of being divided by.
    EXPECT_EQ(PercentOf(5, 0), 100);
    EXPECT_EQ(PercentOf(30, 120), 25);
}

TEST_F(PlannerTest, TheIntelligenceServiceKeyAddsUpToTenYearsOfService)
{
    CPersonData* person = MakeForce(0)->GetLeader();
    person->SetBaseAbility(kAbilityIntelligence, 80);
    person->RecalcAbilities();
    // The expected values start from the calculated ability and not from the 80 set above, so they
    // hold even if the two differ.
    const int intelligence = person->GetAbility(kAbilityIntelligence);
    SetDay(DateToDayCount(150, 6, 1));
    struct Case {
        int startYear;
        // The starting year counts as a full year: 150 - 142 + 1 = 9. From 141 on backwards the
        // sum reaches 10 or more and is held at 10.
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {150, intelligence + 1, "joined this year"},
        {142, intelligence + 9, "nine years"},
        {141, intelligence + 10, "ten years"},
        {140, intelligence + 10, "eleven years count as ten"},
        {130, intelligence + 10, "twenty-one years count as ten"},
    };
    for (const Case& c : cases) {
        person->SetServiceStartYear(c.startYear);
        EXPECT_EQ(GetIntelligenceServiceKey(person), c.expected) << c.what;
    }
}

TEST_F(PlannerTest, HostilityFollowsMainForceMarkCoalitionLinkAndFriendship)
{
    CForceData* a = MakeForce(0);
    CForceData* b = MakeForce(1);
    CForceData* aCorps = MakeForce(2, a);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool hostile;
    } const cases[] = {
        {"grade 2", [&] { a->SetFriendshipWith(b, 50); }, true},
        {"grade 3", [&] { a->SetFriendshipWith(b, 65); }, false},
        {"b marked", [&] { b->SetForceMarked(true); }, false},
        {"b the coalition's target", [&] {
             // Friendship 90 would normally rule out hostility, so this case shows that a
             // coalition member's view of the target outweighs it.
             a->SetFriendshipWith(b, 90);
             a->SetCoalitionMember(true);
             b->SetCoalitionTarget(true);
         }, true},
        {"both in the coalition", [&] {
             a->SetCoalitionMember(true);
             b->SetCoalitionLeader(true);
         }, false},
        {"linked", [&] { a->SetLinkedForce(b); }, false},
    };
    for (const Case& c : cases) {
        // Both sides are reset before each case, as the forces are shared and a mark left from one
        // case would decide the next.
        for (CForceData* f : {a, b}) {
            f->SetForceMarked(false);
            f->SetCoalitionMember(false);
            f->SetCoalitionLeader(false);
            f->SetCoalitionTarget(false);
            f->SetLinkedForce(nullptr);
        }
        // Friendship 10 is hostile by itself and is set before the case is arranged, so a false
        // result must come from the mark, coalition or link that the case adds.
        a->SetFriendshipWith(b, 10);
        c.arrange();
        EXPECT_EQ(IsHostileForce(a, b), c.hostile) << c.name;
    }
    EXPECT_FALSE(IsHostileForce(a, aCorps)) << "one main force";
    EXPECT_FALSE(IsHostileForce(a, GetForceByIndex(9))) << "an empty slot";
}

TEST_F(PlannerTest, TheCommandsOwnMakerDismantlesTheFacilityItIsGiven)
{
    CForceData* force = MakeForce(0);
    CPersonList persons;
    persons.Add(force->GetLeader());
    CChiikiBuildingData* facility = NewBuilding(3, 10, force, nullptr, 6, 6);
    // No recorder is installed in this test, so the default maker answers and builds a real
    // executor. With no parent to take it, the unique_ptr frees it.
    std::unique_ptr<CCommandExec> dismantle(GetPlannerExecutors().CreateExecutor(nullptr, 8, persons, facility));
    auto* exec = dynamic_cast<CTekkyoExec*>(dismantle.get());
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(exec->GetFacility(), facility);
    // Without a facility the maker returns null, so callers have to expect that no executor comes
    // back.
    EXPECT_EQ(GetPlannerExecutors().CreateExecutor(nullptr, 8, persons, nullptr), nullptr) << "no facility";
}

} // namespace
