// The computer force turn: which planners a force's turn asks for, in which
// order, and when the turn ends.
#include <functional>
#include <map>
#include <vector>

#include "ai/ButaiPlanner.h"
#include "ai/ComputerForceTask.h"
#include "ai/DasshuPlanner.h"
#include "ai/EngunPlanner.h"
#include "ai/EnranPlanner.h"
#include "ai/GeigekiPlanner.h"
#include "ai/GekireiPlanner.h"
#include "ai/GihouPlanner.h"
#include "ai/HenkanPlanner.h"
#include "ai/HoryoPlanner.h"
#include "ai/HoushinPlanner.h"
#include "ai/IdouPlanner.h"
#include "ai/IninPlanner.h"
#include "ai/KakuranPlanner.h"
#include "ai/KanjinPlanner.h"
#include "ai/KankokuPlanner.h"
#include "ai/KensetsuPlanner.h"
#include "ai/KyuuenPlanner.h"
#include "ai/NaiseiPlanners.h"
#include "ai/PersonnelPlanners.h"
#include "ai/RikanPlanner.h"
#include "ai/RyuugenPlanner.h"
#include "ai/SenryouPlanner.h"
#include "ai/ShutsujinPlanner.h"
#include "ai/TansakuPlanner.h"
#include "ai/YakiuchiPlanner.h"
#include "ai/YouseiPlanner.h"
#include "ai/YusouPlanner.h"
#include "ai/ZouteiPlanner.h"
#include "tests/ai/AiWorld.h"

namespace {

// The force task with its factory written down; it makes no planner unless
// a test hands one out for a type.
class CRecordingForceTask : public CComputerForceTask {
public:
    using CComputerForceTask::CComputerForceTask;
    using CComputerForceTask::CreatePlanner;
    // The type is noted before the planner is made, so a type answered with null still counts as
    // asked. With no onCreate set, each answer is null and a turn shows the bare order of the
    // lists.
    CTask* CreatePlanner(int commandType) override
    {
        asked->push_back(commandType);
        return onCreate ? onCreate(this, commandType) : nullptr;
    }
    // Borrowed, and used without a null check: it must be set before the task runs and must
    // outlive the run. PlayTurn points it at its local vector.
    std::vector<int>* asked = nullptr;
    std::function<CTask*(CTask*, int)> onCreate;
};

// A planner stand-in that runs one step and returns.
class CStepOnce : public CTask {
public:
    CStepOnce(CTask* parent, std::function<void()> action)
        : CTask(parent)
        , m_action(std::move(action))
    {
    }
    void Step() override
    {
        if (m_action)
            m_action();
        // Hands control back to the task that made this one, which lets the force's turn go on
        // after a single step.
        SetNext(GetParent(), FALSE);
    }

private:
    std::function<void()> m_action;
};

// A null task answers false, so a factory that makes nothing for a listed type fails the check
// just as a wrong class does.
template <class T> bool IsA(CTask* task)
{
    return dynamic_cast<T*>(task) != nullptr;
}

// The expected command types, in the order they are asked for. The corps list is the main one cut
// down to five entries in the same relative order, so a change to the main order may concern both.
const std::vector<int> kOpeningMain = {14, 12, 57, 58, 33, 36, 61, 24, 35, 22, 13, 17, 55, 16, 15, 34};
const std::vector<int> kOpeningCorps = {57, 58, 61, 24, 22};
const std::vector<int> kMarked = {57, 58, 9, 59, 5, 4, 3, 33};
// Stands for a whole turn: unlike the marked list, it is compared without the closing 63.
const std::vector<int> kTrial = {57, 58, 26, 25, 28, 27, 4, 5, 3};
const std::vector<int> kKind1 = {26, 25, 28, 27, 51, 5, 1, 2, 0, 3, 31, 23};
// Serves policy kinds 2 and 3. It holds all of kind 1's entries in the same relative order, with
// 9, 59, 4, 56, 30, 29 and 32 worked in between.
const std::vector<int> kKind2 = {9, 59, 26, 25, 28, 27, 51, 4, 5, 56, 1, 2, 0, 3, 30, 31, 29, 32, 23};

// Keeps order and repeats, since the tests compare whole sequences: the main opening list, kind
// 1's list and {63} give 16 + 12 + 1 = 29 entries.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ComputerForceTaskTest : public AiWorldTest {
protected:
    // Plays the force's turn; answers the types its factory was asked for.
    std::vector<int> PlayTurn(CForceData* force, std::function<CTask*(CTask*, int)> onCreate = nullptr)
    {
        std::vector<int> asked;
        auto* task = new CRecordingForceTask(host, force);
        task->onCreate = std::move(onCreate);
        task->asked = &asked;
        // The callback and the vector are set before this line, as the task needs both once it
        // runs. RunToEnd then finishes the turn while the local vector still exists.
        host->Give(task);
        EXPECT_GT(host->RunToEnd(), 0);
        return asked;
    }
};

TEST_F(ComputerForceTaskTest, AMainForceOfPolicyKindOneWalksTheOpeningListKindOnesListAndTheClosingList)
{
    CForceData* force = MakeForce(0);
    // Sets agriculture and commerce to 100 of a cap of 1000 and public order to 0, the low
    // development that the fixed roll below is paired with.
    SetDevelopment(GetCityByIndex(0), 10, 0);
    SetPolicyKind(force, 1);
    FixedRolls noReview(99); // kind 1 at low development is reviewed only by chance
    EXPECT_EQ(PlayTurn(force), Join({kOpeningMain, kKind1, {63}}));
    // The kind must come out unchanged, or the middle part of the walk would belong to another
    // policy.
    EXPECT_EQ(PolicyKind(force), 1);
}

TEST_F(ComputerForceTaskTest, ACorpsDelegatedToDomesticWorkWalksTheDomesticListInTheSameTurn)
{
    CForceData* main = MakeForce(0);
    CForceData* corps = MakeForce(1, main);
    corps->SetPolicy(1); // "重視內政"
    // The delegation set above is kept apart from the policy word: the word still reads kind 0
    // here and becomes 1 only during the turn.
    ASSERT_EQ(PolicyKind(corps), 0);
    EXPECT_EQ(PlayTurn(corps), Join({kOpeningCorps, kKind1, {63}}))
        << "the policy pass runs before stage 0, so the list is already kind 1's";
    EXPECT_EQ(PolicyKind(corps), 1);
}

TEST_F(ComputerForceTaskTest, AMarkedForceWalksOnlyItsOwnListAndTheClosingList)
{
    CForceData* force = MakeForce(0);
    force->SetForceMarked(true);
    EXPECT_EQ(PlayTurn(force), Join({kMarked, {63}}));
}

TEST_F(ComputerForceTaskTest, InATrialStoryEveryForceWalksOnlyTheTrialList)
{
    // Set for this test alone; the fixture puts the scenario kind back to 0 in both SetUp and
    // TearDown.
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    CForceData* main = MakeForce(0);
    CForceData* corps = MakeForce(1, main);
    CForceData* marked = MakeForce(2);
    marked->SetForceMarked(true);
    EXPECT_EQ(PlayTurn(main), kTrial);
    EXPECT_EQ(PlayTurn(corps), kTrial);
    // The trial story outranks the mark: this force would otherwise walk the marked list and then
    // 63.
    EXPECT_EQ(PlayTurn(marked), kTrial);
}

TEST_F(ComputerForceTaskTest, APolicyKindOutsideTheListsEndsTheTurnAfterTheOpeningList)
{
    CForceData* force = MakeForce(0);
    SetPolicyKind(force, 7);
    FixedRolls noReview(99); // kind 7 is reviewed only by chance
    // The closing 63 is missing too, so a kind without a list ends the turn rather than just
    // skipping the middle part.
    EXPECT_EQ(PlayTurn(force), kOpeningMain);
    EXPECT_EQ(PolicyKind(force), 7);
}

TEST_F(ComputerForceTaskTest, ConstructionOccupationAndPolicyAreNeverAskedFromTheLists)
{
    CForceData* main = MakeForce(0);
    for (int kind = 0; kind <= 6; ++kind) {
        SetPolicyKind(main, kind);
        for (int type : PlayTurn(main)) {
            // The factory does make planners for 10 and 60, so it is the lists that must leave
            // them out.
            EXPECT_NE(type, 10);
            EXPECT_NE(type, 60);
            EXPECT_NE(type, 62);
        }
    }
}

TEST_F(ComputerForceTaskTest, AForceMadePlayerControlledWhileAPlannerRunsEndsItsTurnWhenThePlannerReturns)
{
    CForceData* force = MakeForce(0);
    const std::vector<int> asked = PlayTurn(force, [force](CTask* parent, int type) -> CTask* {
        // Types 14 and 12 get no planner and are passed over; 57 is the first whose planner really
        // runs, and its one step changes who controls the force.
        if (type != 57)
            return nullptr;
        return new CStepOnce(parent, [force] { force->SetPlayerControlled(true); });
    });
    // 57 is present because it was noted before its planner ran; 58, next in the opening list, is
    // never reached.
    EXPECT_EQ(asked, (std::vector<int> {14, 12, 57}));
}

TEST_F(ComputerForceTaskTest, EveryListedPlannerRunsAsTheTasksChildInListOrder)
{
    CForceData* force = MakeForce(0);
    force->SetForceMarked(true);
    std::vector<int> ran;
    PlayTurn(force, [&ran](CTask* parent, int type) -> CTask* {
        // Notes the type when the planner steps, not when it is asked for, so this proves that the
        // planners ran. The type is captured by value because the step comes after the factory
        // call has returned.
        return new CStepOnce(parent, [&ran, type] { ran.push_back(type); });
    });
    EXPECT_EQ(ran, Join({kMarked, {63}}));
}

TEST_F(ComputerForceTaskTest, ThePlayersOwnForceIsRefused)
{
    CForceData* force = MakeForce(0);
    force->SetPlayerControlled(true);
    // Control is set before the turn begins, so not even the first type of the opening list is
    // asked for.
    EXPECT_TRUE(PlayTurn(force).empty());
}

TEST_F(ComputerForceTaskTest, TheFactoryKnowsThirtyNinePlannerTypesAndMakesTheBuiltPlanners)
{
    CForceData* force = MakeForce(0);
    CComputerForceTask task(host, force);
    // Pairs each command type with a check of the class made for it. The loop below reads a type
    // absent from this map as one that must give null, so a new planner needs its entry here.
    const std::map<int, std::function<bool(CTask*)>> built = {
        {CHoushinPlanner::kCommandType, IsA<CHoushinPlanner>},
        {0, IsA<CJunsatsuPlanner>},
        {1, IsA<CShougyouPlanner>},
        {2, IsA<CKaikonPlanner>},
        {3, IsA<CKaishuuPlanner>},
        {4, IsA<CChouheiPlanner>},
        {5, IsA<CKunrenPlanner>},
        {61, IsA<CBaibaiPlanner>},
        {12, IsA<CIninPlanner>},
        {13, IsA<CGunshiPlanner>},
        {14, IsA<CShakuiPlanner>},
        {15, IsA<CHoubiPlanner>},
        {16, IsA<CJuyoPlanner>},
        {17, IsA<CBosshuuPlanner>},
        {9, IsA<CShutsujinPlanner>},
        {10, IsA<CKensetsuPlanner>},
        {22, IsA<CIdouPlanner>},
        {60, IsA<CSenryouPlanner>},
        {59, IsA<CEngunPlanner>},
        {57, IsA<CButaiPlanner>},
        {58, IsA<CGeigekiPlanner>},
        {51, IsA<CYusouPlanner>},
        {23, IsA<CTansakuPlanner>},
        {24, IsA<CTouyouPlanner>},
        {56, IsA<CEnranPlanner>},
        {55, IsA<CHoryoPlanner>},
        {63, IsA<CKanjinPlanner>},
        {25, IsA<CGihouPlanner>},
        {26, IsA<CKakuranPlanner>},
        {27, IsA<CGekireiPlanner>},
        {28, IsA<CKyuuenPlanner>},
        {29, IsA<CRikanPlanner>},
        {30, IsA<CYakiuchiPlanner>},
        {31, IsA<CDasshuPlanner>},
        {32, IsA<CRyuugenPlanner>},
        {33, IsA<CZouteiPlanner>},
        {34, IsA<CYouseiPlanner>},
        {35, IsA<CHenkanPlanner>},
        {36, IsA<CKankokuPlanner>},
    };
    int known = 0;
    // Starts below zero and runs past the highest listed type, so numbers outside the table are
    // tried as well as the gaps within it.
    for (int type = -1; type <= 71; ++type) {
        known += IsPlannerCommandType(type) ? 1 : 0;
        CTask* planner = task.CreatePlanner(type);
        const auto found = built.find(type);
        if (found != built.end())
            EXPECT_TRUE(found->second(planner)) << "type " << type;
        else
            EXPECT_EQ(planner, nullptr) << "type " << type << ": no planner yet, its entry is skipped";
        // These planners are never given to the host, so the test frees them itself; deleting null
        // does nothing.
        delete planner;
    }
    // Equals the number of entries in the map, which ties IsPlannerCommandType to what the factory
    // makes.
    EXPECT_EQ(known, 39);
    for (int type : {6, 7, 8, 11, 18, 21, 37, 50, 52, 54, 64, 70})
        EXPECT_FALSE(IsPlannerCommandType(type)) << type;
}

} // namespace

namespace {

TEST_F(ComputerForceTaskTest, PolicyKindsTwoAndThreeWalkTheSameList)
{
    CForceData* force = MakeForce(0);
    CComputerForceTask task(host, force);
    for (int kind : {2, 3}) {
        // The same task serves both kinds: GetPolicyList goes by the force's policy word at the
        // time of the call, not by the one it had when the task was made.
        SetPolicyKind(force, kind);
        const int* list = nullptr;
        int length = 0;
        ASSERT_TRUE(task.GetPolicyList(list, length));
        EXPECT_EQ(std::vector<int>(list, list + length), kKind2) << "kind " << kind;
    }
    SetPolicyKind(force, 7);
    const int* list = nullptr;
    int length = 0;
    // The false answer for kind 7 matches the turn test above, where such a force stops after its
    // opening list.
    EXPECT_FALSE(task.GetPolicyList(list, length));
}

} // namespace
