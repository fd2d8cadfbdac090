// The month task on the full-size world: a year of turns leaves the world
// as consistent as it found it, and the turns leave exactly the worlds,
// draws and displays they left when their digests were recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "platform/win32/Clock.h"
#include "game/turn/HardTurnPass.h"
#include "tests/game/MonthWorld.h"
#include "tests/support/FullWorld.h"
#include "tests/support/HardRulesScope.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/RulesWorld.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

class MonthFullWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        ASSERT_TRUE(fullworld::Load());
        game_srand(20260101);
    }
    void TearDown() override
    {
        ClearWorld();
        ReleaseMapCaches();
        SetReferenceLinks(nullptr);
    }

    // Runs one month task to its end; false when it did not end or the
    // game ended.
    bool RunTurn()
    {
        CModeProbe root;
        root.Give(new CMonthTask(&root));
        return root.RunToEnd() && root.modes.empty();
    }

    // A digest of what a turn leaves: the save body (the clock is fixed, so
    // the body's date is too), the generator's state, every display request
    // with its objects and numbers, and what the dialogs were shown.
    std::uint64_t Digest()
    {
        std::uint64_t hash = 14695981039346656037ull;
        auto add = [&hash](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        auto addInt = [&add](std::int64_t value) { add(&value, sizeof value); };
        std::vector<BYTE> body(kSaveBodySize);
        EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "digest"));
        add(body.data(), body.size());
        addInt(game_grand());
        for (const DisplayRecord& record : display.records) {
            add(record.kind.data(), record.kind.size());
            addInt(record.number);
            addInt(record.second);
            for (CGameData* object : record.objects)
                addInt(object ? static_cast<std::int64_t>(object->GetTypedId()) : -1);
            for (LONG number : record.numbers)
                addInt(number);
            addInt(record.sound);
            addInt(record.music);
        }
        addInt(dialogs.personDialogs);
        addInt(dialogs.titleDialogs);
        for (CPersonData* ruler : dialogs.chronicles)
            addInt(ruler ? static_cast<std::int64_t>(ruler->GetTypedId()) : -1);
        return hash;
    }

    CManualClock clock;
    CScopedClock scopedClock {&clock};
    FakeRecordTextService texts;
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;
};

int CountStatus(int status)
{
    int n = 0;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        n += IsGameObjectValid(person) && person->GetStatus() == status ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(MonthFullWorldTest, AYearOfTurnsKeepsTheWorldConsistent)
{
    // From the first day of the second year on, every routine has its work.
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 360);
    const int standby = CountStatus(kPersonStandby);
    for (int turn = 0; turn < 36; ++turn) {
        CModeProbe root;
        root.Give(new CMonthTask(&root));
        ASSERT_TRUE(root.RunToEnd()) << "turn " << turn;
        ASSERT_TRUE(root.modes.empty()) << "turn " << turn << ": the game ended";
        ASSERT_TRUE(PersonsStandInOneList()) << "turn " << turn;
        ASSERT_TRUE(ForceListsMatchCorps()) << "turn " << turn;
        GetGameProgress().AddDays(10);
    }
    EXPECT_LT(CountStatus(kPersonStandby), standby) << "newcomers came of age";
    EXPECT_GT(CountStatus(kPersonDead), fullworld::kScenarioPersons - fullworld::kFirstDead) << "the old died";
}

// The digests below were recorded from the straightforward form of the
// routines (every whole-table pass run wherever the rules call for it).
// Work that makes a turn faster must leave them as they are; a change to a
// turn's rules, or to the full-size world, records them again.

TEST_F(MonthFullWorldTest, TheFullestTurnLeavesTheRecordedWorld)
{
    // The first day of a year with a year played: every event set and
    // routine runs. The seeds give risings, departures, deaths and
    // newcomers in different places.
    struct Case {
        int seed;
        bool playerForces; // forces 0 and 5 are the players'
        std::uint64_t digest;
    };
    const Case cases[] = {
        {20260101, false, 0xa3745bb813f326a2ull},
        {1, false, 0xce97fb8704e4582dull},
        {2, false, 0x2f0c9efcdb3f78f2ull},
        {3, false, 0xa4e32d2a6603a6b3ull},
        {4, false, 0xa1f636a7ed8e39a9ull},
        {5, false, 0x3707c2197ba5da18ull},
        {20260101, true, 0xad140f15a576dcd2ull},
        {7, true, 0x07e2dfad08b792e4ull},
    };
    for (const Case& c : cases) {
        display.Clear();
        dialogs.chronicles.clear();
        dialogs.personDialogs = dialogs.titleDialogs = 0;
        ASSERT_TRUE(fullworld::Load());
        GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 360);
        if (c.playerForces) {
            GetForceByIndex(0)->SetPlayerControlled(true);
            GetForceByIndex(5)->SetPlayerControlled(true);
        }
        game_srand(c.seed);
        ASSERT_TRUE(RunTurn()) << "seed " << c.seed;
        EXPECT_EQ(Digest(), c.digest) << "seed " << c.seed << (c.playerForces ? " with players" : "");
    }
}

TEST_F(MonthFullWorldTest, AYearOfTurnsLeavesTheRecordedWorld)
{
    // What a turn leaves outside the save (work values, marks, caches) is
    // read by the turns after it.
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 360);
    GetForceByIndex(3)->SetPlayerControlled(true);
    std::uint64_t digest = 0;
    for (int turn = 0; turn < 36; ++turn) {
        ASSERT_TRUE(RunTurn()) << "turn " << turn;
        digest = digest * 31 + Digest();
        display.Clear();
        GetGameProgress().AddDays(10);
    }
    EXPECT_EQ(digest, 0xf5dd93ec4f430b43ull);
}

// "No computer corps": the turn's pass hands every corps of a computer force
// back to its main force, with its cities, and takes it out of the turn's
// order; the player's corps stay, and without the option nothing changes.
TEST_F(MonthFullWorldTest, TheTurnPassDissolvesEveryComputerCorpsOnlyWithTheOption)
{
    constexpr int kFirstCorps = fullworld::kMainForces;
    CForceData* playerMain = GetForceByIndex(0);
    playerMain->SetPlayerControlled(true);
    // Force 1 gets two more corps: three in all.
    for (int i : { kFirstCorps + 10, kFirstCorps + 11 })
        GetForceByIndex(i)->SetMainForce(GetForceByIndex(1));
    CCityList held;
    GetForceByIndex(kFirstCorps + 1)->CopyCityList(held);
    ASSERT_FALSE(held.IsEmpty());
    CCityData* corpsCity = DowncastGameObject<CCityData>(held.GetHead());
    auto countCorps = [](CForceData* main) {
        int n = 0;
        for (int i = 0; i < kForceCount; ++i)
            if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && !f->IsMainForce() && f->GetMainForce() == main)
                ++n;
        return n;
    };
    ASSERT_EQ(countCorps(GetForceByIndex(1)), 3);
    for (bool option : { false, true }) {
        CForceList order;
        order.FillAll();
        GetGameProgress().SetForceTurnOrder(order);
        HardRulesScope rules;
        rules.Option(hard::kNoComputerCorps, option);
        RunHardTurnPass();
        EXPECT_EQ(countCorps(GetForceByIndex(1)), option ? 0 : 3) << option;
        EXPECT_EQ(countCorps(playerMain), 1) << "the player's corps stay";
        EXPECT_EQ(corpsCity->GetCorps(), option ? GetForceByIndex(1) : GetForceByIndex(kFirstCorps + 1)) << option;
        EXPECT_EQ(GetGameProgress().GetTurnOrder().Contains(GetForceByIndex(kFirstCorps + 1)), !option) << option;
        EXPECT_TRUE(GetGameProgress().GetTurnOrder().Contains(GetForceByIndex(kFirstCorps))) << option;
    }
}
