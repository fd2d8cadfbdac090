// VornVXHard linked to a game in play: the game is this process, playing
// the full-size world's turn loop with the program's companion endpoint
// polled between task steps as the idle pass does; the tool is this test
// program run again as a child, on the tool's own link. A rule the tool
// switches on during a turn acts from the next turn on; settings the game
// refuses change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/turn/TurnTask.h"
#include "platform/gamelink/HardRecord.h"
#include "platform/gamelink/LinkFrame.h"
#include "tests/whole/CompanionTool.h"
#include "tests/whole/LinkedWorldRun.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// A corps' city, which does not count towards a win.
constexpr int kVacatedCity = 45;

class CompanionDuringPlay : public LinkedWorldRun {
protected:
    // The city's officers go to one of its buildings: nobody governs it.
    static CCityData* VacateCity()
    {
        CCityData* city = GetCityByIndex(kVacatedCity);
        CBuildingData* refuge = nullptr;
        for (int i = 0; i < kBuildingCount && !refuge; ++i)
            if (CBuildingData* b = GetBuildingByIndex(i);
                IsGameObjectValid(b) && b->GetOwningCity() == city && b->GetCorps() == city->GetCorps())
                refuge = b;
        if (!refuge)
            return nullptr;
        std::vector<CPersonData*> members;
        const CPersonList& list = city->GetGarrison().GetMemberList();
        for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
            members.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
        for (CPersonData* person : members) {
            city->GetGarrison().RemoveMember(person);
            refuge->GetGarrison().AddMember(person, false);
        }
        return city;
    }

    // The city's commerce as the command phase begins and as it ends.
    std::pair<int, int> CommerceOverCommandPhase(CCityData* city)
    {
        EXPECT_TRUE(StepUntilState(CTurnTask::kStateExecutionPhase));
        const int before = city->GetCommerce();
        EXPECT_TRUE(StepUntilState(CTurnTask::kStateMonth));
        return {before, city->GetCommerce()};
    }
};

} // namespace

// The tool's side, run only as the child of the test below.
TEST(CompanionToolChild, FollowsTheParentsFilesOnTheToolsLink)
{
    const char* folder = std::getenv(kToolFolderVariable);
    if (!folder)
        GTEST_SKIP() << "runs only as the tool of CompanionDuringPlay";
    EXPECT_EQ(RunCompanionTool(folder), 0);
}

TEST_F(CompanionDuringPlay, ARuleSwitchedOnDuringATurnActsInTheNextAndRefusedSettingsChangeNothing)
{
    CCityData* city = VacateCity();
    ASSERT_NE(city, nullptr);
    ASSERT_FALSE(city->GetGarrison().HasMembers());
    ASSERT_GE(city->GetCommerce(), 200) << "a value the rule wears down";
    ASSERT_TRUE(WorldInvariantsHold());
    const int option = CompanionRuleOption();

    const pid_t tool = LinkTool(folder);
    ASSERT_GT(tool, 0) << "the tool attached and its settings were taken";
    EXPECT_TRUE(link->IsLinked());
    EXPECT_FALSE(GetHardRules().Option(option));

    // The first turn, the rule off: the city keeps its commerce.
    StartTurnLoop();
    const auto [first, afterFirst] = CommerceOverCommandPhase(city);
    EXPECT_EQ(afterFirst, first);
    // During that turn's execution phase the player switches the rule on in the tool.
    TempDir::WriteText(folder.File("switch"), "");
    bool on = false;
    for (int steps = 0; steps < 200000 && !on; ++steps) {
        if (GetTurnState() == CTurnTask::kStateMonth)
            Step();
        else
            Idle(); // the execution phase is over: the loop waits for the tool
        on = GetHardRules().Option(option);
        if (!on)
            usleep(100);
    }
    ASSERT_TRUE(on) << "the switch reached the game";
    // The next turn: the ungoverned city loses 2/128 of its commerce.
    const auto [second, afterSecond] = CommerceOverCommandPhase(city);
    EXPECT_EQ(afterSecond, second * 126 / 128);
    EXPECT_LT(afterSecond, second);

    // Settings the game refuses: the world's body and the rules stay as they were.
    const std::vector<BYTE> body = SaveBody();
    const gamelink::HardSettingsRecord rules = GetHardRules().Settings();
    TempDir::WriteText(folder.File("bad"), "");
    ASSERT_TRUE(IdleUntil([&] { return Exists(folder.File("refused")); })) << "the tool heard a refusal";
    for (int i = 0; i < 10; ++i)
        Idle();
    EXPECT_NE(TempDir::ReadText(folder.File("refused")).find("error=" + std::to_string(gamelink::kRefusedSplitOrder)),
        std::string::npos)
        << TempDir::ReadText(folder.File("refused"));
    EXPECT_EQ(SaveBody(), body) << "nothing in the world changed";
    EXPECT_TRUE(GetHardRules().Option(option));
    EXPECT_EQ(GetHardRules().Settings().numbers[0], rules.numbers[0]);
    EXPECT_TRUE(link->IsLinked()) << "the link holds after a refusal";

    EXPECT_TRUE(UnlinkTool(folder, tool)) << "the tool gone, the game's own rules";
    EXPECT_TRUE(WorldInvariantsHold());
}
