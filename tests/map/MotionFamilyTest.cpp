// The effect objects of the map on the manual clock: missiles, falling
// rocks, dust, flags, diplomacy figures, tactic effects, smoke and live
// messages.
#include "tests/map/MotionFixture.h"

#include <algorithm>

#include "map/motion/ArrowMotionVO.h"
#include "map/motion/DustMotionVO.h"
#include "map/motion/FlagMotionVO.h"
#include "map/motion/GaikouMotionVO.h"
#include "map/motion/HeihouMotionVO.h"
#include "map/motion/LiveMessageVO.h"
#include "map/motion/RakusekiMotionVO.h"
#include "map/anime/SlideShow.h"
#include "map/motion/SmokeMotionVO.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PhasedSprites.h"

namespace {

// Counts the log lines that begin with the prefix: rfind with position 0 can match nowhere but at
// the start. Callers end the prefix with a blank, so "PlayEffectAt 71 " does not also count an
// effect 710.
int CountLines(const std::vector<std::string>& log, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

} // namespace

// --- missiles -------------------------------------------------------------------------------

TEST(ArrowArc, A320PixelShotAtSpeed32TakesTenStepsAndRisesAnEighthOfItsLengthMidway)
{
    // The shot is 320 pixels long, so at speed 32 it takes 320 / 32 = 10 steps. A shot of 3 pixels
    // would come to less than one step and gets the minimum of four.
    const POINT from {0, 0}, to {320, 0};
    EXPECT_EQ(CArrowMotionVO::StepCountFor(from, to, 32), 10);
    EXPECT_EQ(CArrowMotionVO::StepCountFor(from, POINT {3, 0}, 32), 4) << "never fewer than four steps";
    // The height of the arc varies from draw to draw, so a fixed seed keeps the run repeatable and
    // 200 draws probe the range. Up is negative: the middle lies around -320 / 8 = -40, give or
    // take 8, hence the bounds -48 and -32.
    disp_srand(7);
    for (int draw = 0; draw < 200; ++draw) {
        POINT p {};
        int frame = -1;
        ASSERT_TRUE(CArrowMotionVO::ArcPoint(from, to, 10, 5, false, p, frame));
        EXPECT_EQ(p.x, 160);
        EXPECT_GE(p.y, -48) << draw;
        EXPECT_LE(p.y, -32) << draw;
        // The random height must vanish at both ends whatever was drawn, or the missile would jump
        // when it leaves and when it lands.
        ASSERT_TRUE(CArrowMotionVO::ArcPoint(from, to, 10, 0, false, p, frame));
        EXPECT_EQ(p.y, 0) << "the arc starts on the line";
        ASSERT_TRUE(CArrowMotionVO::ArcPoint(from, to, 10, 10, false, p, frame));
        EXPECT_EQ(p.y, 0) << "and ends on it";
    }
}

TEST(ArrowArc, AStraightShotStaysOnTheLine)
{
    // Both ends are included. Step k of ten lies at 320 * k / 10 and 160 * k / 10, so step 3 is
    // (96, 48) with no rise added.
    for (int k = 0; k <= 10; ++k) {
        POINT p {};
        int frame = -1;
        ASSERT_TRUE(CArrowMotionVO::ArcPoint(POINT {0, 0}, POINT {320, 160}, 10, k, true, p, frame));
        EXPECT_EQ(p.x, 32 * k);
        EXPECT_EQ(p.y, 16 * k) << k;
    }
}

// One shot from the origin to the target `to`, looked at after `step` of ten steps, with the
// picture frame expected there.
struct ArrowFrameCase {
    POINT to;
    int step;
    int frame;
};

// Frames 3 and 11 fly flat to the right and left, 7 and 15 straight down
// and up; on a boundary the way down takes the steeper frame, the way up the
// flatter one.
class ArrowFrames : public ::testing::TestWithParam<ArrowFrameCase> { };

// The straight flag is set, so the height of the arc cannot tilt the direction and the frame
// depends on the line to the target.
TEST_P(ArrowFrames, TheFrameFollowsTheDirectionOfFlight)
{
    const ArrowFrameCase& c = GetParam();
    POINT p {};
    int frame = -1;
    ASSERT_TRUE(CArrowMotionVO::ArcPoint(POINT {0, 0}, c.to, 10, c.step, true, p, frame));
    EXPECT_EQ(frame, c.frame);
}

// The last three cases pin the boundary at a slope of 8. Down to (40, 320) is exactly 320 / 40 = 8
// and still takes the vertical frame 7, while (41, 320) is just under it and takes 6. Up to (40,
// -320) has the same slope but takes the flatter frame 0 instead of 15.
INSTANTIATE_TEST_SUITE_P(StraightShots, ArrowFrames,
    ::testing::Values(ArrowFrameCase {{320, 0}, 3, 3}, ArrowFrameCase {{-320, 0}, 3, 11},
        ArrowFrameCase {{320, 320}, 5, 4}, ArrowFrameCase {{-320, 320}, 5, 10}, ArrowFrameCase {{320, -320}, 5, 2},
        ArrowFrameCase {{-320, -320}, 5, 12}, ArrowFrameCase {{40, 320}, 5, 7}, ArrowFrameCase {{40, -320}, 5, 0},
        ArrowFrameCase {{41, 320}, 5, 6}));

TEST_F(MotionTest, AnArrowFliesTenStepsOf64MsShowingItsFlatFrameAndLands)
{
    for (const bool leftward : {false, true}) {
        auto* arrow = new CArrowMotionVO;
        ASSERT_NE(arrow, nullptr);
        // Both targets are 320 pixels from the start at 100, so the two directions take the same
        // ten steps.
        const LONG toX = leftward ? -220 : 420;
        ASSERT_TRUE(arrow->SetupPhased(5610, 100, 300, 50000, toX, 300));
        arrow->SetStraight(TRUE);
        manager.list.Add(arrow);
        // This update runs without advancing the clock and starts the motion, so the Ticks below
        // count whole intervals from here. The other tests on the manual clock begin the same way.
        manager.list.Update(FALSE);
        for (int step = 1; step < 10; ++step) {
            // An assertion that stops the test is needed here: if the arrow landed early the list
            // would have removed it, and the lines below would read a dead object.
            ASSERT_EQ(Ticks(1, 64), 0) << step;
            EXPECT_EQ(arrow->GetFrame(), leftward ? 11 : 3) << step;
            // The picture is centred on the path: the arrow frame is 16 pixels wide, so the start
            // at 100 gives a left edge of 92, and every step moves it by 32.
            EXPECT_EQ(arrow->m_x, 92 + (leftward ? -32 : 32) * step) << step;
        }
        EXPECT_EQ(Ticks(1, 64), 1) << "the tenth step lands";
    }
}

TEST_F(MotionTest, AMapArrowWaitsOutItsDelayUnseenAndKeepsThePlaybackWaiting)
{
    CVornMapUnitData target;
    MakeUnit(target, 3, POINT {600, 300}, {0});
    // The last argument is the delay in milliseconds. With a delay the arrow gets the waiting flag
    // word; the shot with delay 0 at the end gets the plain effect word instead.
    ASSERT_TRUE(manager.FireArrowAt(POINT {100, 300}, &target, 300));
    ASSERT_EQ(manager.list.GetCount(), 1);
    auto* arrow = static_cast<CMapArrowMotionVO*>(manager.list.GetHead());
    EXPECT_EQ(arrow->m_dwFlags, kMapVOFreeWaitingEffect);
    EXPECT_EQ(arrow->m_z, 50000);
    manager.list.Update(FALSE);
    const LONG x = arrow->m_x;
    Ticks(4, 64);
    EXPECT_EQ(arrow->m_x, x) << "still waiting at 256 ms";
    EXPECT_TRUE(arrow->m_dwFlags & kMapVOWaiting);
    // Four ticks of 64 ms made 256, short of the 300 ms delay. Two more make 384, which is past
    // it, so the waiting bit is cleared; movement is checked after one further tick.
    Ticks(2, 64);
    EXPECT_FALSE(arrow->m_dwFlags & kMapVOWaiting) << "the wait is over";
    Ticks(1, 64);
    EXPECT_NE(arrow->m_x, x) << "and it flies";

    ASSERT_TRUE(manager.FireArrowAt(POINT {100, 300}, &target, 0));
    EXPECT_EQ(static_cast<CVisualObject*>(manager.list.GetTail())->m_dwFlags, kMapVOFreeEffectInView);
}

TEST_F(MotionTest, ALandingStoneSoundsOnceAndScattersTwoOnePassSplinters)
{
    // Replaces the 64 by 64 sheet of the fixture with a 16 by 16 one for the splinters.
    ASSERT_TRUE(pictures.AddFrames(5636, 16, 16, 4, 40));
    CVornMapUnitData thrower, target;
    MakeUnit(thrower, 1, POINT {200, 400}, {13});
    MakeUnit(target, 2, POINT {300, 400}, {0});
    ASSERT_TRUE(manager.ThrowStoneAt(&thrower, &target, 0));
    auto* stone = static_cast<CMapArrowMotionVO*>(manager.list.GetHead());
    EXPECT_EQ(stone->m_pictureKind, 1);
    EXPECT_EQ(stone->m_start.y, 400 - 36 - 8) << "thrown from 36 pixels up, centred";
    manager.list.Update(FALSE);
    int ticks = 0;
    // The stone is alone in the list until it lands, when the two splinters take its place and the
    // count changes. The limit of 100 keeps a stone that never lands from hanging the test. The
    // pointer to the stone must not be used after this loop.
    while (manager.list.GetCount() == 1 && ticks < 100) {
        Ticks(1, 64);
        ++ticks;
    }
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 71 "), 1);
    auto splinters = manager.OfClass<CMotionVO>();
    ASSERT_EQ(splinters.size(), 2u);
    for (CMotionVO* splinter : splinters) {
        EXPECT_EQ(splinter->GetSprite()->m_blendMode, 0x6002u);
        EXPECT_EQ(splinter->m_z, 50000);
    }
    EXPECT_EQ(Ticks(5), 2) << "one pass of four frames after the update that starts them";
}

// --- falling rocks ------------------------------------------------------------------------------

struct RockStepCase {
    // One step of 16 pixels from `from` towards `to`, and the point where it should end.
    POINT from, to, expected;
};

class RockSteps : public ::testing::TestWithParam<RockStepCase> { };

TEST_P(RockSteps, AStepCoversTheSpeedAlongTheLineAndNeverPassesTheTarget)
{
    const RockStepCase& c = GetParam();
    const POINT p = CMapRakusekiMotionVO::StepToward(c.from, c.to, 16);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
}

// The diagonal step is 16 / 1.414 = 11.3 on both axes, cut to 11. For (100, 50) the length is
// 111.8, which gives 14.3 and 7.2, cut to 14 and 7. Targets 10 and 5 pixels away are reached
// exactly, not overshot. The last case has no length at all and must stay where it is, without
// dividing by zero.
INSTANTIATE_TEST_SUITE_P(Lines, RockSteps,
    ::testing::Values(RockStepCase {{0, 0}, {100, 0}, {16, 0}}, RockStepCase {{0, 0}, {0, -100}, {0, -16}},
        RockStepCase {{0, 0}, {10, 0}, {10, 0}}, RockStepCase {{0, 0}, {100, 100}, {11, 11}},
        RockStepCase {{0, 0}, {100, 50}, {14, 7}}, RockStepCase {{5, 5}, {8, 9}, {8, 9}},
        RockStepCase {{7, 7}, {7, 7}, {7, 7}}));

TEST_F(MotionTest, ARockWithoutARouteRollsStraightCrashesOnceAndFadesInEightSteps)
{
    ASSERT_TRUE(pictures.AddFrames(5637, 16, 16, 4, 45));
    CVornMapBuildingData source;
    source.m_x = 100;
    source.m_y = 200;
    source.m_flags = kDisplayShown;
    CVornMapUnitData target;
    MakeUnit(target, 2, POINT {260, 200}, {0});
    // A null route makes the rock roll straight to the target. The same 13 is taken off the start
    // and the end, so the distance stays 260 - 100 = 160.
    ASSERT_TRUE(manager.StartRockfall(&source, &target, nullptr));
    auto* rock = static_cast<CMapRakusekiMotionVO*>(manager.list.GetHead());
    EXPECT_EQ(rock->m_x, 100 - 13);
    EXPECT_EQ(rock->GetFinalPoint().x, 260 - 13);
    EXPECT_EQ(rock->GetSprite()->m_blendMode, 0xFF02u);
    manager.list.Update(FALSE);
    int steps = 0;
    // The loop watches for the hit and not for the list count, because the rock stays in the list
    // after the crash to fade out. That is also why its pointer is still good below.
    while (!rock->HasHit() && steps < 50) {
        Ticks(1, 64);
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "160 pixels at 16 a step";
    EXPECT_EQ(rock->m_x, 260 - 13);
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 75 "), 1);
    EXPECT_EQ(manager.list.GetCount(), 5) << "the rock and four pieces of debris";
    // The level sits in the high byte of the blend mode and the low byte stays 2. It starts at 255
    // (0xFF02) and loses 32 a step: 223 after the first, 31 after the seventh. The eighth would go
    // below zero, so the rock is removed.
    BlendMode last = rock->GetSprite()->m_blendMode;
    for (int fade = 1; fade < 8; ++fade) {
        Ticks(1, 64);
        const BlendMode level = rock->GetSprite()->m_blendMode;
        EXPECT_EQ(level, static_cast<BlendMode>(255 - 32 * fade) * 256 + 2) << fade;
        EXPECT_LT(level, last);
        last = level;
    }
    Ticks(1, 64);
    // Asking for the class and not for the list count keeps the debris out of this check.
    EXPECT_TRUE(manager.OfClass<CMapRakusekiMotionVO>().empty()) << "gone at the eighth fade step";
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 75 "), 1) << "the crash sounds once";
}

// --- dust, flags and diplomacy --------------------------------------------------------------------

TEST_F(MotionTest, FadingDustRisesTwoPixelsAStepAndEndsWhenItsLevelReachesZero)
{
    auto* dust = new CFadeoutDustMotionVO;
    ASSERT_TRUE(dust->Setup(CreatePhasedSprite(5635, 4), 50, 400, 100));
    // 0x8002 is level 128 in the high byte with 2 in the low byte. With a fade of 32 the levels
    // run 96, 64, 32, and the fourth step reaches 0, which removes the dust.
    EXPECT_EQ(dust->GetSprite()->m_blendMode, 0x8002u);
    dust->SetFade(32);
    manager.list.Add(dust);
    manager.list.Update(FALSE);
    for (int step = 1; step < 4; ++step) {
        ASSERT_EQ(Ticks(1), 0);
        EXPECT_EQ(dust->m_y, 400 - 2 * step);
        EXPECT_EQ(dust->GetSprite()->m_blendMode, static_cast<BlendMode>(128 - 32 * step) * 256 + 2);
    }
    EXPECT_EQ(Ticks(1), 1) << "128 in four steps of 32";
}

TEST_F(MotionTest, AFlagLoopsTheFourFramesOfItsRowForEver)
{
    auto* flag = new CFlagMotionVO;
    // Row 1 of four cells covers frames 4 to 7, and the loop goes from 7 back to 4. Colour 4 is
    // the one flag the fixture registers, as picture 496.
    ASSERT_TRUE(flag->Setup(1, 0, 4, -1, FALSE));
    EXPECT_EQ(flag->m_interval, 142u);
    manager.list.Add(flag);
    manager.list.Update(FALSE);
    EXPECT_EQ(flag->GetFrame(), 4);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(Ticks(1, 142), 0);
        frames.push_back(flag->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int> {5, 6, 7, 4, 5, 6, 7, 4, 5}));
    auto* other = new CFlagMotionVO;
    EXPECT_FALSE(other->Setup(1, 0, 30, -1, FALSE)) << "a colour without a picture";
    // The failed flag never went into a list, so the test has to free it itself, or the pool count
    // in TearDown would not come back to zero.
    delete other;
}

TEST_F(MotionTest, AUnitFlagStandsAtItsRecordAndTurnsWithIt)
{
    CVornMapUnitData unit;
    MakeUnit(unit, 5, POINT {300, 200}, {0});
    unit.m_facing = 2;
    auto* flag = new CMapUnitFlagMotionVO;
    ASSERT_TRUE(flag->Attach(&unit, 0));
    EXPECT_EQ(flag->m_x, 300);
    EXPECT_EQ(flag->m_z, 200 + 30100);
    // Dividing by four drops the cell within the row, so this check holds whatever cell the flag
    // starts on.
    EXPECT_EQ(flag->GetFrame() / 4, 2) << "the row of the facing";
    manager.list.Add(flag);
    unit.m_facing = 5;
    unit.m_x = 320;
    // Refresh reads the record again without any tick of the clock. Facing 5 selects row 5, whose
    // first cell is 5 * 4 = 20.
    EXPECT_TRUE(flag->Refresh());
    EXPECT_EQ(flag->GetFrame(), 20);
    EXPECT_EQ(flag->m_x, 320);
    auto* loose = new CMapUnitFlagMotionVO;
    EXPECT_FALSE(loose->Attach(nullptr, 0));
    EXPECT_FALSE(loose->Refresh());
    delete loose;
}

TEST_F(MotionTest, ADiplomacyGesturePlaysZeroToNineAndBackThenRests)
{
    for (int sheet = 30000; sheet <= 30016; ++sheet)
        ASSERT_TRUE(pictures.AddFrames(sheet, 20, 40, 10, static_cast<BYTE>(sheet - 29990)));
    ClearDiplomacySheets();
    // These figures live in a list of their own. TearDown empties just the manager's list, so this
    // one has to be emptied at the end of the test for the pool count to reach zero.
    CMotionVOList list;
    DiplomacyPair pair;
    ASSERT_TRUE(pair.Setup(list, 0, 100, 100, 500, FALSE));
    ASSERT_NE(pair.GetListener(), nullptr);
    EXPECT_EQ(pair.GetListener()->m_z, 499);
    EXPECT_EQ(pair.GetListener()->GetSprite()->m_blendMode, 64u);
    EXPECT_EQ(pair.GetSpeaker()->GetSprite()->m_pictureId, 30002u);
    EXPECT_TRUE(pair.IsIdle());
    // Playing swaps the speaker's sheet from the resting 30002 to 30001, and the end of the
    // gesture swaps it back.
    pair.Play(1);
    EXPECT_FALSE(pair.IsIdle());
    EXPECT_EQ(pair.GetSpeaker()->GetSprite()->m_pictureId, 30001u);
    list.Update(FALSE);
    std::vector<int> frames;
    // Nine steps up to frame 9 and nine back to 0 make 18, so the last two of the 20 updates show
    // that the gesture is not repeated.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(100);
        list.Update(FALSE);
        frames.push_back(pair.GetSpeaker()->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_TRUE(pair.IsIdle());
    EXPECT_EQ(pair.GetSpeaker()->GetSprite()->m_pictureId, 30002u) << "resting again";
    pair.Play(2);
    EXPECT_EQ(pair.GetSpeaker()->m_interval, 143u) << "a reaction with a listener is slower";
    list.RemoveAll(TRUE);
    ClearDiplomacySheets();
}

// --- tactic effects and smoke ------------------------------------------------------------------------

TEST_F(MotionTest, ATacticEffectStandsOverItsRecordAndSoundsEvenOutOfView)
{
    CVornMapUnitData unit;
    MakeUnit(unit, 7, POINT {400, 300}, {0});
    EXPECT_TRUE(manager.PlayTacticEffect(0, &unit));
    auto effects = manager.OfClass<CHeihouMotionVO>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->m_x, 400 - 32);
    EXPECT_EQ(effects[0]->m_y, 300 - 112);
    // The depth follows the vertical position within a band: 40000 + 188 = 40188 here, against
    // 20000 + 246 = 20246 for effect 2 below.
    EXPECT_EQ(effects[0]->m_z, 40000 + 300 - 112);
    EXPECT_EQ(effects[0]->GetSprite()->m_blendMode, 0xB204u);
    EXPECT_EQ(effects[0]->m_dwFlags, kMapVOFreeEffectInView);
    EXPECT_TRUE(manager.PlayTacticEffect(2, &unit));
    // The newer effect is at the front of the list now, since its depth of 20246 lies behind the
    // 40188 of the first.
    CHeihouMotionVO* ground = manager.OfClass<CHeihouMotionVO>().front();
    EXPECT_EQ(ground->m_z, 20000 + 300 - 54) << "effect 2 lies under the figures";
    EXPECT_EQ(ground->GetSprite()->m_blendMode, 0u);
    // The fake view is 1024 pixels wide, so a unit at x 5000 is out of it. The call answers FALSE
    // and adds no object, yet the sound is still queued.
    MakeUnit(unit, 7, POINT {5000, 300}, {0});
    EXPECT_FALSE(manager.PlayTacticEffect(16, &unit));
    EXPECT_EQ(manager.effects.back(), "121 (5000,300) -1 -1 0");
    EXPECT_FALSE(manager.PlayTacticEffect(17, &unit));
    // Effects 0, 2 and 16 queued one sound each, and 17 added none.
    EXPECT_EQ(manager.effects.size(), 3u) << "no sound for an effect outside the table";
    manager.list.Update(FALSE);
    // The two removed are effects 0 and 2; the call out of view left nothing in the list to
    // remove.
    EXPECT_EQ(Ticks(8), 2) << "one pass of eight frames";
}

namespace {

// Writes the position, depth and flag word of each smoke as one line of text, in list order, so
// that two spawns can be compared whole, order included.
std::vector<std::string> SmokePlaces(FakeViewManager& manager)
{
    std::vector<std::string> places;
    for (CMapSmokeMotionVO* smoke : manager.OfClass<CMapSmokeMotionVO>())
        places.push_back(StoryLine("%ld,%ld,%ld,%x", static_cast<long>(smoke->m_x), static_cast<long>(smoke->m_y),
            static_cast<long>(smoke->m_z), static_cast<unsigned>(smoke->m_dwFlags)));
    return places;
}

} // namespace

TEST_F(MotionTest, StandSmokeRepeatsItsPlacesForOnePhaseAndLeavesBothGeneratorsAsTheyWere)
{
    CVornMapBuildingData city;
    MakeBuilding(city, 3, 0, POINT {500, 400});
    city.m_flags = kDisplayShown | kDisplayBusy;
    game_srand(4242);
    disp_srand(2424);
    // Both calls read the state of a generator without advancing it. Equal values before and after
    // the spawn therefore mean that its own draws left no trace in either sequence.
    const int state = game_grand();
    const int displayState = disp_grand();
    manager.SpawnFacilitySmoke(&city, 30000, 30500);
    EXPECT_EQ(game_grand(), state);
    EXPECT_EQ(disp_grand(), displayState);
    const std::vector<std::string> first = SmokePlaces(manager);
    // Without this check, two empty results would also pass the comparison below.
    EXPECT_FALSE(first.empty());
    EXPECT_LE(first.size(), 20u);
    for (CMapSmokeMotionVO* smoke : manager.OfClass<CMapSmokeMotionVO>()) {
        // One more than the front depth of 30500 passed in, so the smoke is drawn over the parts.
        EXPECT_EQ(smoke->m_z, 30501) << "in front of every part";
        EXPECT_EQ(smoke->m_dwFlags, kMapVOBuildingStandSmoke);
        EXPECT_EQ(smoke->m_pOwner, &city);
        EXPECT_EQ(smoke->GetSprite()->m_pictureId, 5613u);
    }
    manager.list.RemoveAll(TRUE);
    // Moves the display generator on purpose: the places must come back because the phase is the
    // same, not because the generator happens to stand where it did.
    disp_rnd(1000);
    manager.SpawnFacilitySmoke(&city, 30000, 30500);
    EXPECT_EQ(SmokePlaces(manager), first) << "the same phase gives the same places";
    manager.list.RemoveAll(TRUE);
    city.m_percentage = 1;
    manager.SpawnFacilitySmoke(&city, 30000, 30500);
    EXPECT_NE(SmokePlaces(manager), first) << "another phase, other places";
}

TEST_F(MotionTest, AFacilityWithExtraPointsPutsThemBehindItsParts)
{
    CVornMapBuildingData camp;
    MakeBuilding(camp, 0, 6, POINT {500, 400});
    camp.m_flags = kDisplayShown | kDisplayBusy;
    std::vector<LONG> depths;
    // Which points smoke depends on the phase, so one phase might show one depth alone. Collecting
    // over 40 phases lets both turn up: 30000 - 1 = 29999 behind the parts and 30500 + 1 = 30501
    // in front.
    for (int phase = 0; phase < 40; ++phase) {
        camp.m_percentage = phase;
        manager.SpawnFacilitySmoke(&camp, 30000, 30500);
        for (CMapSmokeMotionVO* smoke : manager.OfClass<CMapSmokeMotionVO>())
            depths.push_back(smoke->m_z);
        manager.list.RemoveAll(TRUE);
    }
    EXPECT_NE(std::find(depths.begin(), depths.end(), 29999), depths.end());
    EXPECT_NE(std::find(depths.begin(), depths.end(), 30501), depths.end());
}

// `first` and `second` tell whether smoke with picture 5611, and smoke with another picture, may
// appear for this size and phase.
struct DamageSmokeCase {
    int cityValue; // both city values: the size class
    int phase;
    bool first, second;
};

class DamageSmoke : public MotionTest, public ::testing::WithParamInterface<DamageSmokeCase> { };

TEST_P(DamageSmoke, TheTypesFollowTheSizeClassAndThePhase)
{
    const DamageSmokeCase& c = GetParam();
    CVornMapBuildingData fort;
    MakeBuilding(fort, 0, 7, POINT {500, 400});
    fort.m_cityValueA = fort.m_cityValueB = c.cityValue;
    bool seen[2] = {};
    // Over several phases of the same parity every allowed type shows.
    for (int n = 0; n < 16; ++n) {
        // Shifts the percentage by the gap between the wanted phase and the one the record reports
        // now. The wanted phase grows by 2 each round, so it keeps the parity of the case: phase 1
        // runs through 1, 3, 5 and so on up to 31.
        fort.m_percentage = c.phase + 2 * n - fort.GetPhase() + fort.m_percentage;
        manager.SpawnDamageSmoke(&fort, 30200);
        for (CMapSmokeMotionVO* smoke : manager.OfClass<CMapSmokeMotionVO>()) {
            EXPECT_EQ(smoke->m_dwFlags, kMapVOBuildingDamageSmoke);
            seen[smoke->GetSprite()->m_pictureId == 5611 ? 0 : 1] = true;
        }
        manager.list.RemoveAll(TRUE);
    }
    EXPECT_EQ(seen[0], c.first);
    EXPECT_EQ(seen[1], c.second);
}

// The largest value allows both types. At value 100 the odd phase shows the first type and the
// even phase the second, so the parity decides.
INSTANTIATE_TEST_SUITE_P(SizeClasses, DamageSmoke,
    ::testing::Values(DamageSmokeCase {700, 0, true, true}, DamageSmokeCase {100, 1, true, false},
        DamageSmokeCase {100, 2, false, true}, DamageSmokeCase {400, 3, true, false}));

TEST_F(MotionTest, ABurstDemonstrationIsOnePassSmokeWithItsSound)
{
    CVornMapBuildingData city;
    MakeBuilding(city, 0, 0, POINT {500, 400});
    manager.SpawnFacilityBurst(&city);
    auto smoke = manager.OfClass<CMapSmokeMotionVO>();
    EXPECT_EQ(smoke.size(), 7u);
    for (CMapSmokeMotionVO* s : smoke) {
        EXPECT_EQ(s->m_dwFlags, kMapVOFreeEffectInView);
        // 40000 plus the facility's y of 400.
        EXPECT_EQ(s->m_z, 40400);
        EXPECT_EQ(s->GetSprite()->m_blendMode, 0x8004u);
        EXPECT_EQ(s->m_interval, 125u);
    }
    EXPECT_EQ(manager.effects, (std::vector<std::string> {"28 (500,400) -1 -1 0"}));
    // No update has run since the burst, so its seven objects are all still there and the puff
    // makes eight.
    manager.SpawnFacilityPuff(&city);
    EXPECT_EQ(manager.OfClass<CMapSmokeMotionVO>().size(), 8u);
    EXPECT_EQ(manager.effects.back(), "29 (500,400) -1 -1 0");
    manager.list.Update(FALSE);
    EXPECT_EQ(Ticks(8, 125), 8) << "all of them go after one pass, from whatever frame they start";
    // The list is empty at this point, so a count of zero below proves that neither call added
    // anything.
    city.m_fixedBuilding = 10;
    manager.SpawnFacilityBurst(&city);
    manager.SpawnFacilityPuff(&city);
    EXPECT_EQ(manager.list.GetCount(), 0) << "walls have no demonstrations";
}

// --- live messages ----------------------------------------------------------------------------------

TEST_F(MotionTest, ALiveMessageWithDelayFiveShowsAfterFiftyTicksForFiftyMore)
{
    // The last two arguments are the display time and the delay, both in units of ten ticks: 5
    // gives 50 ticks hidden and then 50 shown. While it waits, the message has a negative depth.
    ASSERT_TRUE(manager.AddLiveMessage(-1, "title", "text", POINT {500, 400}, 3, 5, 5, nullptr));
    auto* message = static_cast<CMapLiveMessageVO*>(manager.list.GetHead());
    EXPECT_EQ(message->m_dwFlags, kMapVOLiveMessageWord);
    EXPECT_FALSE(message->IsVisible());
    manager.list.Update(FALSE);
    Ticks(49);
    EXPECT_FALSE(message->IsVisible());
    EXPECT_LT(message->m_z, 0);
    Ticks(1);
    EXPECT_TRUE(message->IsVisible()) << "after 50 ticks";
    EXPECT_EQ(message->m_z, 400 + 110000);
    // Checks both sides of the limit: still there after 49 ticks and removed by the 50th. The
    // message pointer is dead after that.
    EXPECT_EQ(Ticks(49), 0);
    EXPECT_EQ(Ticks(1), 1) << "and gone 50 ticks later";
}

TEST_F(MotionTest, ASecondMessageOfTheSameOwnerClosesTheFirst)
{
    CVornMapUnitData unit;
    MakeUnit(unit, 9, POINT {500, 400}, {0});
    ASSERT_TRUE(manager.AddLiveMessage(-1, "a", "first", unit.GetPos(), 0, 1, 0, &unit));
    auto* first = static_cast<CMapLiveMessageVO*>(manager.list.GetHead());
    EXPECT_TRUE(first->IsVisible());
    manager.list.Update(FALSE);
    Ticks(3);
    // The second message goes to a distant point, so it is the shared owner and not an overlap
    // that closes the first.
    ASSERT_TRUE(manager.AddLiveMessage(-1, "b", "second", POINT {900, 100}, 0, 1, 0, &unit));
    EXPECT_FALSE(first->IsVisible()) << "closed when the second was placed";
    // Closing hides the message at once but leaves the object in the list until the next update,
    // so the pointer may still be read here.
    EXPECT_EQ(first->m_z, -1);
    EXPECT_EQ(Ticks(1), 1);
    EXPECT_EQ(manager.OfClass<CMapLiveMessageVO>().size(), 1u);
}

TEST_F(MotionTest, AMessageTakesTheCornerWhereItCoversTheOthersLeastAndFollowsItsOwner)
{
    ASSERT_TRUE(manager.AddLiveMessage(-1, "a", "x", POINT {500, 400}, 0, 1, 0, nullptr));
    auto* first = static_cast<CMapLiveMessageVO*>(manager.list.GetHead());
    EXPECT_EQ(first->m_corner, 0) << "alone, it keeps its corner";
    const int width = first->m_plate->GetWidth();
    EXPECT_EQ(first->m_x, 500 + 30 - width);
    CVornMapUnitData unit;
    MakeUnit(unit, 4, POINT {500, 400}, {0});
    // Same point and same wished corner as the first message, which forces a choice of another
    // corner.
    ASSERT_TRUE(manager.AddLiveMessage(-1, "b", "x", POINT {500, 400}, 0, 1, 0, &unit));
    auto* second = static_cast<CMapLiveMessageVO*>(manager.list.GetTail());
    EXPECT_NE(second->m_corner, 0) << "corner 0 would cover the first";
    EXPECT_TRUE(first->IsVisible()) << "the corner it took covers nothing";
    const LONG x = second->m_x;
    unit.m_x += 20;
    // Tick moves the message with its owner although the manual clock has not advanced.
    manager.Tick();
    EXPECT_EQ(second->m_x, x + 20) << "it follows its owner";
    const RECT r = second->GetTextRect();
    // One pixel inside the top left corner of the second message's text. The two messages do not
    // overlap, so the first one survives the click.
    manager.RemoveLiveMessagesAt(POINT {r.left + 1, r.top + 1});
    EXPECT_EQ(manager.OfClass<CMapLiveMessageVO>().size(), 1u) << "a click dismisses it";
    EXPECT_EQ(LiveMessageCornerFor(3), 1);
    EXPECT_EQ(LiveMessageCornerFor(8), 0);
}

TEST_F(MotionTest, AWaitingMessageIsNotClosedByAnotherPlacedOverItsPoint)
{
    ASSERT_TRUE(manager.AddLiveMessage(-1, "late", "x", POINT {500, 400}, 0, 1, 2, nullptr));
    ASSERT_TRUE(manager.AddLiveMessage(-1, "now", "x", POINT {500, 400}, 0, 1, 0, nullptr));
    manager.list.Update(FALSE);
    // A delay of 2 is twenty ticks, so the late message has waited out its time here. Both must
    // still be in the list; the test leaves open which of them is visible.
    Ticks(20);
    auto messages = manager.OfClass<CMapLiveMessageVO>();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0]->IsVisible() || messages[1]->IsVisible());
}

// --- the disaster show ----------------------------------------------------------------------------

namespace {

// Records the slides while the show is running. The steps are copied out of the caller's list, and
// the look at sheet 30003 has to happen inside the call, because the sheets are gone once
// PlayDynamicEffect returns. The base class still gets the call, so its log stays complete.
class SlideCapture : public RecordingMapScenes {
public:
    std::vector<Slide> steps;
    bool sheetsRegistered = false;
    int RunSlideShowScene(const SlideList& slides, int music) override
    {
        steps.assign(slides.slides, slides.slides + slides.count);
        sheetsRegistered = GetFrameBuffer()->GetPictureElement(30003) != nullptr;
        return RecordingMapScenes::RunSlideShowScene(slides, music);
    }
};

} // namespace

TEST_F(MotionTest, TheDisasterShowPlaysThreePicturesThenFadesTheFourthOutInEightSteps)
{
    SlideCapture scenes;
    manager.PlayDynamicEffect(26);
    EXPECT_EQ(scenes.log.front(), "LoadDynamicEffect 17 30000 115");
    // Three whole pictures and eight fade steps of the fourth.
    ASSERT_EQ(scenes.steps.size(), 11u);
    EXPECT_TRUE(scenes.sheetsRegistered);
    EXPECT_EQ(scenes.steps[0].picture, 30000);
    EXPECT_EQ(scenes.steps[0].sound, 217) << "the effect's own sound";
    EXPECT_EQ(scenes.steps[2].picture, 30002);
    EXPECT_EQ(scenes.steps[2].duration, 500);
    // The level falls by 32 a step from 255, and the last one stops at 0 where the subtraction
    // would give -1. The first mode is 223 * 256 + 2.
    const DWORD levels[8] = {223, 191, 159, 127, 95, 63, 31, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(scenes.steps[3 + i].picture, 30003);
        EXPECT_EQ(scenes.steps[3 + i].duration, 125);
        EXPECT_EQ(scenes.steps[3 + i].mode, levels[i] * 256 + 2) << i;
    }
    EXPECT_EQ(GetFrameBuffer()->GetPictureElement(30000), nullptr) << "the sheets are freed afterwards";
    // Cleared so that the front entry belongs to the second effect, which loads 18 where the first
    // loaded 17.
    scenes.log.clear();
    manager.PlayDynamicEffect(3);
    EXPECT_EQ(scenes.log.front(), "LoadDynamicEffect 18 30000 115");
}
