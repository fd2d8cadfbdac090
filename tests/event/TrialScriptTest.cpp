// The trial scripts' operations: the questions about persons, facilities,
// units and dates, the map's scroll, a unit sent out of a facility, the
// duel's blows, and the location pictures that need their archive records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Event/TrialDuel.h"
#include "Event/TrialScript.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "map/anime/SlideShow.h"
#include "tests/event/FakeTrialMapView.h"
#include "tests/event/StoryWorld.h"
#include "tests/support/LocationPictures.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/ScopedAppFolders.h"
#include "tools/archive/PictureArchiveWriter.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"

namespace {

// Checks the trial scripts' questions and effects with chance taken out: FixedRolls pins the dice,
// a fake map view collects scroll positions, and recorders catch speeches and slide shows.
// Questions are asked with numbers that exist and with ones that do not, which fixes the answer
// for both. The duel tests go from the choice of modes to single exchanges and then to a whole
// duel with its effect on health and morale. The picture tests use an archive of their own in a
// temporary folder, since a show plays only if its records are there.
class TrialScriptTest : public StoryWorldTest { };

} // namespace

TEST_F(TrialScriptTest, AStorysSpeakerSpeaksUnderHisSidesColours)
{
    CPersonData* speaker = NewPerson(20, kPersonOfficer, &cityA->GetGarrison());
    speaker->SetPersonNumber(520);
    // The speaker is named by number and then by object; both ways must give the same speaker,
    // name plate and force display.
    TrialSpeak(14155, 520, 170);
    TrialSpeakObject(14156, speaker, 170);
    for (DWORD line : {14155u, 14156u}) {
        const DisplayRecord* said = display.Find(line);
        ASSERT_NE(said, nullptr) << line;
        EXPECT_EQ(said->speaker, speaker) << line;
        EXPECT_EQ(said->namePlate, 0) << line;
        EXPECT_EQ(said->showForce, 1) << line;
    }
}

TEST_F(TrialScriptTest, OnlyAPersonOfRulerStatusIsARuler)
{
    NewPerson(20, kPersonFree, nullptr);
    NewPerson(21, kPersonCaptive, &cityA->GetGarrison());
    struct Case {
        int person;
        bool ruler;
    };
    for (const Case& c : {Case {0, true}, Case {2, false}, Case {20, false}, Case {21, false}, Case {400, false}})
        EXPECT_EQ(IsPersonRuler(c.person), c.ruler) << c.person;
}

TEST_F(TrialScriptTest, TheNearestUnitOfASideWithoutFieldUnitsIsNowhere)
{
    // Persons in a garrison do not count: side A has some in city 0 but no unit in the field, so
    // there is no distance yet.
    EXPECT_EQ(GetNearestSideUnitDistance(0, 1), kNoTrialDistance);
    EXPECT_EQ(GetNearestSideUnitDistance(400, 1), kNoTrialDistance) << "no such person";
    CUnitData* near = NewFieldUnit(0, forceA, cityA, 15, 13, 1000, 80, {officers[0]});
    NewFieldUnit(1, forceA, cityA, 5, 5, 1000, 80, {officers[1]});
    // This unit stands one square from city 1 at (17, 13) but belongs to force B, so the answer
    // must still be A's unit two squares off at (15, 13).
    NewFieldUnit(2, forceB, cityB, 17, 12, 1000, 80, {});
    EXPECT_EQ(GetNearestSideUnitDistance(0, 1), GetObjectDistance(cityB, near, -1));
    EXPECT_GT(GetNearestSideUnitDistance(0, 1), 0);
}

TEST_F(TrialScriptTest, TheFacilityCheckTakesTypeElevenAsAnyAndAnEmptyListAsNoPersons)
{
    const int type = cityA->GetFacilityType();
    CPersonList none;
    EXPECT_TRUE(FacilityCheckById(0, nullptr, 0, 1000, 11));
    EXPECT_TRUE(FacilityCheckById(0, &none, 0, 1000, type));
    // The wrong type is picked against the city's own: 3 if the city is of type 2, otherwise 2.
    EXPECT_FALSE(FacilityCheckById(0, &none, 0, 1000, type == 2 ? 3 : 2)) << "another type";
    // One soldier more than the city has, which tests the limit exactly.
    EXPECT_FALSE(FacilityCheckById(0, &none, 0, cityA->GetTroops() + 1, 11)) << "too few troops";
    EXPECT_FALSE(FacilityCheckById(1, &none, 0, 0, 11)) << "another side's";
    EXPECT_FALSE(FacilityCheckById(0, &none, 49, 0, 11)) << "no facility";
    EXPECT_TRUE(FacilityCheckById(0, &ListOf({rulerA, officers[0]}), 0, 0, 11));
    // All the listed persons must be there: rulerA is, rulerB is not, and one absence is enough to
    // fail.
    EXPECT_FALSE(FacilityCheckById(0, &ListOf({rulerA, rulerB}), 0, 0, 11)) << "a person elsewhere";
}

TEST_F(TrialScriptTest, TheFirstDayOfTheCalendarIsDayZero)
{
    GetGameProgress().SetDayCount(0);
    EXPECT_TRUE(IsToday(130, 1, 1));
    EXPECT_FALSE(IsToday(130, 1, 2));
    GetGameProgress().SetDayCount(1);
    EXPECT_FALSE(IsToday(130, 1, 1));
}

TEST_F(TrialScriptTest, AScrollOfMoreThanTwentyStepsCentresAtOnce)
{
    FakeTrialMapView view;
    // 4 squares right and 3 down of the centre (4, 4): 400 and 300 pixels,
    // three steps of at most 192 across.
    ScrollMapToSquare(CSquarePos(8, 7));
    ASSERT_EQ(view.pixels.size(), 3u);
    // 400 / 3 is 133 in whole numbers, so the first step lands on 533. The last step must be the
    // goal itself, as three steps of 133 would stop at 799.
    EXPECT_EQ(view.pixels[0].x, 400 + 400 / 3);
    EXPECT_EQ(view.pixels[2].x, 800);
    EXPECT_EQ(view.pixels[2].y, 700);
    EXPECT_TRUE(view.squares.empty());

    // Just the record is emptied; the view's centre stays at (800, 700), which is already the
    // goal.
    view.pixels.clear();
    ScrollMapToSquare(CSquarePos(8, 7));
    EXPECT_TRUE(view.pixels.empty()) << "already there";

    // From -5000 to 800 is 5800 pixels, or 31 steps of at most 192. That is over twenty, so the
    // view gets one square and no pixel steps.
    view.center = {-5000, 700};
    ScrollMapToSquare(CSquarePos(8, 7));
    EXPECT_TRUE(view.pixels.empty());
    ASSERT_EQ(view.squares.size(), 1u);
    EXPECT_EQ(view.squares[0].x, 8);

    view.squares.clear();
    CenterMapOnSquare(CSquarePos(0, 400));
    ASSERT_EQ(view.squares.size(), 1u);
    EXPECT_EQ(view.squares[0].x, 4) << "clamped to the edge";
    EXPECT_EQ(view.squares[0].y, GetMapHeight() - 1);
}

TEST_F(TrialScriptTest, AUnitThatWouldLeaveLessThanTheReserveIsNotSent)
{
    const CKougekiOrderRecord order(cityB);
    const int troops = cityA->GetTroops();
    // The reserve equals the whole garrison, so no soldier may leave. A refusal must also leave
    // the officer and the troops where they were.
    CUnitData* none = DeployTrialUnit(ListOf({officers[0]}), 0, 1, order, troops, 0, troops, 0, 0, true, true, false, false);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(cityA->GetTroops(), troops);
    EXPECT_EQ(officers[0]->GetUnitData(), &cityA->GetGarrison());

    CUnitData* unit = DeployTrialUnit(ListOf({officers[0], officers[1]}), 0, 1, order, 10000, 500, 3000, 0, 0, true,
        true, false, false);
    ASSERT_NE(unit, nullptr);
    // Soldiers are moved and not created: city and unit together keep the old total, however many
    // of the 10000 asked for are granted.
    EXPECT_EQ(unit->GetTroops() + cityA->GetTroops(), troops);
    EXPECT_LE(unit->GetTroops(), troops - 3000);
    EXPECT_EQ(unit->GetOrderCode(), order.GetCode());
    EXPECT_EQ(officers[0]->GetUnitData(), unit);
    EXPECT_EQ(unit->GetBase(), cityA);
}

TEST_F(TrialScriptTest, AtStrengthOneTheFirstDuellistStrikesFullAndTheOthersBlowsNeverHurt)
{
    int modeA = 0, modeB = 0;
    // Style 0 gives the first fighter mode 7 and the second mode 0, here at strengths 1 and 100.
    // Style 2 swaps the roles, and style 1 gives both mode 4.
    ChooseDuelModes(0, 1, 100, modeA, modeB);
    EXPECT_EQ(modeA, 7);
    EXPECT_EQ(modeB, 0);
    ChooseDuelModes(2, 100, 1, modeA, modeB);
    EXPECT_EQ(modeA, 0) << "style 2 mirrors on the second";
    EXPECT_EQ(modeB, 7);
    ChooseDuelModes(1, 1, 100, modeA, modeB);
    EXPECT_EQ(modeA, 4);
    EXPECT_EQ(modeB, 4);

    for (int roll : {0, 50, 99}) {
        SCOPED_TRACE(roll);
        FixedRolls rolls(roll);
        // Starts at -1, so the 0 checked below has to be written by the exchange itself.
        int outcome = -1;
        EXPECT_EQ(DuelExchange(rulerB, rulerA, 100, 1, 0, outcome), 0);
        EXPECT_EQ(outcome, 0);
    }
    // The same two meet the other way round: at the high roll a striker with strength 1 still
    // lands 30 or more in mode 7.
    FixedRolls misses(99);
    int outcome = -1;
    const int damage = DuelExchange(rulerA, rulerB, 1, 100, 7, outcome);
    EXPECT_EQ(outcome, 3) << "the heavy blow";
    EXPECT_GE(damage, 30);
}

TEST_F(TrialScriptTest, ABlowInTheFirstFourModesNeverDecidesTheDuel)
{
    // War 100 against 10 and rolls at both ends press for high damage, yet it must stay below the
    // strength left: at most 0 for 1, 1 for 2 and 5 for 6. Mode 0 is covered by the test above.
    SetAbility(rulerA, kAbilityWar, 100);
    SetAbility(rulerB, kAbilityWar, 10);
    for (int mode = 1; mode <= 3; ++mode)
        for (int roll : {0, 99})
            for (int strength : {1, 2, 6}) {
                FixedRolls rolls(roll);
                int outcome = -1;
                const int damage = DuelExchange(rulerA, rulerB, 100, strength, mode, outcome);
                EXPECT_LE(damage, strength - 1) << mode << " " << roll << " " << strength;
            }
}

TEST_F(TrialScriptTest, AMissingLocationPictureShowsNothing)
{
    const std::string folder = ::testing::TempDir() + "trial_pictures";
    std::filesystem::create_directories(folder);
    ScopedAppFolders folders(folder, folder);
    RecordingMapScenes scenes;
    // A file left by an earlier run would spoil the first case, so it is removed before anything
    // is shown.
    std::filesystem::remove(folder + "/G_LocMVX.r7");
    GetWorldHeader().scenarioNumber = 0;
    ShowStageLocationPicture();
    EXPECT_TRUE(scenes.log.empty()) << "no archive";

    // Stage 0's two pictures only.
    using namespace picarchive;
    const Picture picture = MakePicture8(4, 4, [](int, int) { return 1; });
    ASSERT_TRUE(ArchiveWriter()
            .AddPaletteBlock({GreyPalette(), GreyPalette()})
            .AddPictureBlock({picture, picture})
            .WriteFile(folder + "/G_LocMVX.r7"));
    // Indexes count from 0 and the archive holds two palettes and two pictures, so 1 and 1 are the
    // last that exist and a 2 in either place fails.
    EXPECT_TRUE(HasProgramPictureRecords("G_LocMVX.r7", 1, 1));
    EXPECT_FALSE(HasProgramPictureRecords("G_LocMVX.r7", 1, 2)) << "no third picture";
    EXPECT_FALSE(HasProgramPictureRecords("G_LocMVX.r7", 2, 0)) << "no third palette";
    GetWorldHeader().scenarioNumber = 1;
    ShowStageLocationPicture();
    ShowTimeUpPicture();
    EXPECT_TRUE(scenes.log.empty()) << "records missing";
    GetWorldHeader().scenarioNumber = 0;
}

TEST_F(TrialScriptTest, TheStagesEndingAndTimeUpPicturesPlayAsFourStepSlideShows)
{
    const std::string folder = ::testing::TempDir() + "trial_location_show";
    std::filesystem::create_directories(folder);
    ScopedAppFolders folders(folder, folder);
    ASSERT_TRUE(WriteLocationPictureArchive(folder + "/G_LocMVX.r7"));
    CFrameBuffer sheets;
    // The show loads its pictures into registered sheets, so both are set up before the first one
    // plays.
    CFrmBufElement* first = sheets.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(6077), 83}, false);
    sheets.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(6078), 84}, false);
    RecordingMapScenes scenes;
    GetWorldHeader().scenarioNumber = 0;
    ShowStageLocationPicture();
    ShowEndingPicture(5);
    ShowTimeUpPicture();
    ShowEndingPicture(-1);
    GetWorldHeader().scenarioNumber = 32;
    ShowStageLocationPicture();
    GetWorldHeader().scenarioNumber = 0;
    // Five calls leave four entries, since stage 32 adds none. The last number is the music, with
    // -1 for none; the 5 passed to the ending comes through unchanged.
    EXPECT_EQ(scenes.log,
        (std::vector<std::string> {"RunSlideShowScene 6077 4 -1", "RunSlideShowScene 6077 4 5",
            "RunSlideShowScene 6077 4 -1", "RunSlideShowScene 6077 4 -1"}))
        << "the ending's music plays over it; no stage 32";
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_surface.m_width, 16) << "the last picture loaded into the first sheet";
    EXPECT_EQ(GetEventSlides(166)->slides[0].sound, 166) << "the stage's sound on the first slide";
    EXPECT_EQ(GetEventSlides(166)->slides[1].sound, -1);
}

TEST_F(TrialScriptTest, AScriptedDuelEndsWithTheLoserWoundedAndHisUnitDispirited)
{
    CUnitData* unitA = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    CUnitData* unitB = NewFieldUnit(1, forceB, cityB, 11, 10, 1000, 80, {rulerB});
    SetAbility(officers[0], kAbilityWar, 95);
    SetAbility(rulerB, kAbilityWar, 40);
    EXPECT_EQ(TrialDuel(0, 2, 400, 1, 1), 0) << "no second person";
    FixedRolls rolls(99);
    // A missing person and an undecided duel answer 0 as well, so the outcome is read from health,
    // morale and messages.
    const int result = TrialDuel(0, 2, 1, 1, 1);
    EXPECT_EQ(result, 0);
    EXPECT_GT(rulerB->GetHealth(), 0) << "the loser is wounded";
    EXPECT_EQ(unitA->GetMorale(), 100);
    EXPECT_LT(unitB->GetMorale(), 80);
    EXPECT_TRUE(display.Has(7133));
    EXPECT_TRUE(display.Has(10098)) << "the player's winner is logged";

    // Roll 99 above lets the blows land, while at 0 none does, so the duel runs out without a
    // winner.
    FixedRolls dodges(0);
    EXPECT_EQ(TrialDuel(0, 2, 1, 1, 1), 0) << "every blow dodged: the duel ends undecided";
}
