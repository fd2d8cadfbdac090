// The value reports: the change they make and what the player is told, and
// the music of a force's turn.
#include "game/turn/ValueReports.h"
#include "tests/game/TurnWorld.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/TurnMusic.h"
#include "world/store/WorldStore.h"

namespace {

// Checks how morale, loyalty, funds, provisions and injuries are limited when they change, which
// messages reach the player, and which music number a force's turn gets. Each test sets a value,
// calls one function and compares both the record and the entries in display.records. Those
// entries pile up, so a test clears them before a step that must tell nothing or be counted
// afresh. SetUp provides a player's force with a city, ruler, officer and field unit, and a
// computer's force, because whether something is told depends on whose force acts and whose record
// is changed.
class ValueReportsTest : public TurnWorldTest {
protected:
    void SetUp() override
    {
        TurnWorldTest::SetUp();
        // The order is fixed by what each call needs: the ruler sits in the city's garrison and
        // the force is made with its ruler, so the city comes first and joins the force last.
        home = NewCity(0, nullptr, 3, 3);
        ruler = NewPerson(0, kPersonRuler, &home->GetGarrison());
        player = NewForce(0, ruler);
        player->AddCity(home);
        player->SetPlayerControlled(true);
        CCityData* other = NewCity(1, nullptr, 15, 10);
        computer = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        computer->AddCity(other);
        officer = NewPerson(2, kPersonOfficer, &home->GetGarrison());
        unit = NewFieldUnit(0, player, home, 5, 5, 3000, 50, {NewPerson(3, kPersonOfficer, nullptr)});
    }

    CCityData* home = nullptr;
    CPersonData* ruler = nullptr;
    CPersonData* officer = nullptr;
    CForceData* player = nullptr;
    CForceData* computer = nullptr;
    CUnitData* unit = nullptr;
};

} // namespace

TEST_F(ValueReportsTest, MoraleStaysWithinOneAndAHundredAndOnlyAChangeIsTold)
{
    struct Case {
        int morale;
        int delta;
        int expected;
        DWORD message; // 0: nothing told
    } cases[] = {
        {1, -5, 1, 0},
        {100, 5, 100, 0},
        {50, -60, 1, 9957},
        {90, 25, 100, 9955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.morale * 1000 + c.delta);
        display.Clear();
        unit->SetMorale(c.morale);
        // The acting force is the computer's, yet the change is told because the unit is the
        // player's.
        ChangeUnitValueWithMessage(computer, unit, c.delta, true);
        EXPECT_EQ(unit->GetMorale(), c.expected);
        if (!c.message) {
            EXPECT_TRUE(display.records.empty());
            continue;
        }
        ASSERT_EQ(display.records.size(), 1u);
        EXPECT_EQ(display.records[0].number, c.message);
        EXPECT_EQ(display.records[0].numbers[0], c.expected) << "the new morale";
        // The second number is the size of the change really made, without a sign: 50 - 60 stops
        // at 1 and tells 49, 90 + 25 stops at 100 and tells 10.
        EXPECT_EQ(display.records[0].numbers[1], c.delta > 0 ? c.expected - c.morale : c.morale - c.expected);
    }
    // A computer's unit changed by a computer force is not told.
    CUnitData* theirs = NewFieldUnit(1, computer, nullptr, 12, 12, 3000, 50, {NewPerson(4, kPersonOfficer, nullptr)});
    display.Clear();
    ChangeUnitValueWithMessage(computer, theirs, -10, true);
    // The unit was made with morale 50, so the change itself is carried out and only the message
    // is left out.
    EXPECT_EQ(theirs->GetMorale(), 40);
    EXPECT_TRUE(display.records.empty());
}

TEST_F(ValueReportsTest, LoyaltyAboveAHundredIsToldInOtherWordsAndItsRiseNotAtAll)
{
    officer->SetLoyalty(150);
    // The loyalty before the change picks the words: 150 falls to 90, below a hundred, and is
    // still told with 7407, while the fall from 60 further down uses 7177.
    ChangePersonLoyaltyWithReport(player, officer, -60, true);
    EXPECT_EQ(officer->GetLoyalty(), 90);
    ASSERT_EQ(display.records.size(), 1u);
    EXPECT_EQ(display.records[0].number, 7407u);
    EXPECT_EQ(display.records[0].second, 9950u);
    EXPECT_EQ(display.records[0].objects[1], ruler) << "the ruler of his force";

    display.Clear();
    officer->SetLoyalty(120);
    ChangePersonLoyaltyWithReport(player, officer, 10, true);
    EXPECT_EQ(officer->GetLoyalty(), 130);
    EXPECT_TRUE(display.records.empty());

    officer->SetLoyalty(50);
    ChangePersonLoyaltyWithReport(player, officer, 10, true);
    // Starts from the 60 that the call before left: 60 - 80 stops at 0, so the loss told is 60 and
    // not 80.
    ChangePersonLoyaltyWithReport(player, officer, -80, true);
    EXPECT_EQ(officer->GetLoyalty(), 0) << "never below 0";
    ASSERT_EQ(display.records.size(), 2u);
    EXPECT_EQ(display.records[0].number, 7176u);
    EXPECT_EQ(display.records[0].second, 9988u);
    EXPECT_EQ(display.records[1].number, 7177u);
    EXPECT_EQ(display.records[1].numbers[1], 60) << "only what he had";

    display.Clear();
    officer->SetLoyalty(250);
    ChangePersonLoyaltyWithReport(computer, officer, 20, true);
    // 250 + 20 would be 270; loyalty stops at 255.
    EXPECT_EQ(officer->GetLoyalty(), 255);
    EXPECT_TRUE(display.records.empty()) << "a computer's actor tells nothing";
}

TEST_F(ValueReportsTest, GainsAndLossesAreToldUpToTheCapAndChangeNothing)
{
    player->SetFunds(999950);
    // The report works out the result from the current funds without storing it: 999950 + 100 is
    // cut to the cap of 1000000, so the gain told is 50.
    ReportForceFundsGain(computer, player, 100, 5);
    EXPECT_EQ(player->GetFunds(), 999950);
    ASSERT_EQ(display.records.size(), 1u);
    EXPECT_EQ(display.records[0].number, 7169u);
    EXPECT_EQ(display.records[0].numbers[0], 1000000);
    EXPECT_EQ(display.records[0].numbers[1], 50);

    display.Clear();
    player->SetFunds(1000000);
    ReportForceFundsGain(computer, player, 100, 5);
    EXPECT_TRUE(display.records.empty()) << "no room, no gain";

    player->SetProvisions(30);
    // Given a city, the report reads the stock of the force that owns it: of the 100 asked, only
    // the player's 30 can be lost.
    ReportProvisionsLoss(home, computer, 100, 6);
    EXPECT_EQ(player->GetProvisions(), 30);
    ASSERT_EQ(display.records.size(), 1u);
    EXPECT_EQ(display.records[0].number, 7172u);
    EXPECT_EQ(display.records[0].second, 9985u);
    EXPECT_EQ(display.records[0].numbers[0], 0);
    EXPECT_EQ(display.records[0].numbers[1], 30);
}

TEST_F(ValueReportsTest, MovingFundsTakesWhatTheGiverHasAndGivesWhatTheReceiverHoldsRoomFor)
{
    computer->SetFunds(500);
    player->SetFunds(999900);
    // The giver pays the full 300, going from 500 to 200, though the receiver has room for only
    // 100. The answer is what arrived, so the two sides need not balance.
    EXPECT_EQ(MoveFundsCapped(computer, player, 300), 100);
    EXPECT_EQ(computer->GetFunds(), 200);
    EXPECT_EQ(player->GetFunds(), 1000000);
    computer->SetProvisions(40);
    player->SetProvisions(0);
    EXPECT_EQ(MoveProvisionsCapped(computer, home, 300), 40) << "a city's stock is its corps'";
    EXPECT_EQ(player->GetProvisions(), 40);
}

TEST_F(ValueReportsTest, AnInjuryNoWorseThanTheCurrentOneIsNeitherStoredNorTold)
{
    officer->SetHealth(3);
    // A higher health number is a worse injury. The answer is the state that holds afterwards, so
    // an equal or lighter injury gives back the old 3.
    EXPECT_EQ(ReportPersonInjury(officer, 3, true), 3);
    EXPECT_EQ(ReportPersonInjury(officer, 1, true), 3);
    EXPECT_TRUE(display.records.empty());
    InjurePerson(officer, 6, true);
    EXPECT_EQ(officer->GetHealth(), 6);
    ASSERT_EQ(display.records.size(), 1u);
    EXPECT_EQ(display.records[0].number, 7174u);
    EXPECT_EQ(display.records[0].second, 9939u);
}

TEST_F(ValueReportsTest, AbilitySuccessGrowsAboveSeventyAndAgainAboveNinety)
{
    // One sample below 70, one between 70 and 90 and one above 90. The first element spells out
    // std::pair to give the list its type; the bare braces after it follow.
    for (auto [intelligence, percent] : {std::pair {50, 60}, {80, 70}, {95, 90}}) {
        officer->SetAbility(kAbilityIntelligence, intelligence);
        EXPECT_EQ(AbilitySuccessPercent(officer), percent) << intelligence;
    }
}

TEST_F(ValueReportsTest, TurnMusicFollowsTheSeasonAndThePlayersHighRanks)
{
    for (int index : {0, 2, 3}) {
        std::vector<BYTE> bytes(kKanshakuFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        WriteUInt32(out, 50000);
        for (int w : {index, 0, 0, 12, 3})
            WriteUInt16(out, static_cast<DWORD>(w));
        // A second cursor starts again at the first byte, so ReadScenario reads back what was just
        // written; bytes beyond that are zero from the vector.
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        GetKanshakuByIndex(index)->ReadScenario(in, index);
    }
    GetGameProgress().SetDayCount(DateToDayCount(200, 4, 5)); // summer
    EXPECT_EQ(GetTurnMusicNumber(computer), 4);
    // Rank 2 replaces the summer number 4 with 8, while rank 3 below leaves the season's number,
    // so the border of the high ranks lies between them.
    player->SetKanshakuIndex(2);
    EXPECT_EQ(GetTurnMusicNumber(player), 8);
    player->SetKanshakuIndex(3);
    EXPECT_EQ(GetTurnMusicNumber(player), 4);
    computer->SetKanshakuIndex(0);
    EXPECT_EQ(GetTurnMusicNumber(computer), 4) << "only a player's rank counts";
    EXPECT_EQ(GetTurnMusicNumber(nullptr), 4);
    // The records are reached by index outside the fixture, so they are emptied for later tests.
    // The checks above are EXPECT, which lets a failing run get here too.
    for (int index : {0, 2, 3})
        GetKanshakuByIndex(index)->Clear();
}
