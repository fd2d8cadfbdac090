// The duel scene's objects on the manual clock over a synthetic registry:
// the side panel's two bars, the limited bar picture, the figures' poses,
// reversals, fades and walks, the dynamic effect's frames and fade, and the
// speech balloon's place and closing.
#include <gtest/gtest.h>

#include "map/ikki/DynamicEffectVO.h"
#include "map/ikki/IkkiDlg.h"
#include "map/ikki/IkkiObjects.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/win32/Clock.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/motion/MotionVOList.h"

namespace {

// Time moves only when a test advances the manual clock, so every frame count here is exact. The
// motion pool is set up before any object is made, and TearDown checks that each block has come
// back.
class IkkiObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMotionVO::InitPool();
        for (int side = 0; side < 2; ++side) {
            // A bar picture is 200 pixels wide and the bars run to 100, so one point of stamina is
            // two pixels.
            ASSERT_TRUE(pictures.AddFilled(kIkkiBarSheet + side, 200, 10, 5));
            // Each side has ten sheets in a row, one per pose: side 1, pose 4 is the base number
            // plus 14. With eight frames to a sheet, the last frame is 7.
            for (int pose = 0; pose < 10; ++pose)
                ASSERT_TRUE(pictures.AddFrames(kIkkiDuellistSheet + 10 * side + pose, 16, 16, 8, 20));
        }
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(pictures.AddFrames(kIkkiSoldierSheet + i, 8, 8, 8, 40));
    }
    void TearDown() override
    {
        list.RemoveAll(TRUE);
        EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0) << "every motion block back";
    }
    // The object joins the list and starts its clock (its first step only
    // marks the time; frames count from there).
    template <class T> T* Added(T* object)
    {
        // The list owns the object from here on. Tests don't delete it, and the returned pointer
        // is good only until the list is emptied.
        list.Add(object);
        list.Update(FALSE);
        return object;
    }
    // Frames of 100 ms each, the list stepped after each.
    void Frames(int n, DWORD ms = 100)
    {
        for (int i = 0; i < n; ++i) {
            clock.Advance(ms);
            list.Update(FALSE);
        }
    }
    CIkkiBarVO* Bar(int side, int value)
    {
        auto* bar = new CIkkiBarVO;
        bar->Setup(side, POINT {0, 0}, 10, 100);
        // The value is set before the bar joins the list, so it starts at rest with shown value
        // and target equal.
        bar->SetValue(value);
        return Added(bar);
    }
    CIkkiUnitVO* Unit(const IkkiPoseTable& poses, POINT at = {100, 100})
    {
        auto* unit = new CIkkiUnitVO;
        unit->Init(poses, at, 1000);
        return Added(unit);
    }

    // Members are destroyed from the last to the first: the list goes while clock and pictures
    // still exist, and the scoped clock lets go of the manual clock before that one ends.
    CSyntheticPictures pictures;
    CManualClock clock;
    CScopedClock scopedClock {&clock};
    CMotionVOList list;
};

// A panel's stamina as two bars, without the rest of the panel.
struct TwoBars {
    CIkkiBarVO* a;
    CIkkiBarVO* b;
    void Change(int delta)
    {
        // The gap between the bars marks the change: on a fall bar A lags behind and on a rise bar
        // B does.
        CIkkiBarVO* sliding = delta < 0 ? a : b;
        CIkkiBarVO* jumping = delta < 0 ? b : a;
        sliding->SetTarget(delta);
        // Counts from the target and not from the value shown, so a change made while a bar is
        // still sliding adds to the final value. After -30 from 100 the base is 70 even if the bar
        // still shows 91.
        jumping->SetValue(jumping->GetTarget() + delta);
    }
};

} // namespace

TEST_F(IkkiObjectsTest, AFallOfThirtyShowsBarBAtOnceAndSlidesBarAInTenFrames)
{
    TwoBars bars {Bar(0, 100), Bar(0, 100)};
    bars.Change(-30);
    EXPECT_EQ(bars.b->GetShown(), 70) << "bar B at once";
    EXPECT_EQ(bars.a->GetTarget(), 70) << "the stamina reads 70 at once";
    EXPECT_EQ(bars.a->GetShown(), 100);
    // Thirty points in ten frames are three a frame, so nine frames leave 100 - 27 = 73 and the
    // bar still moving.
    Frames(9);
    EXPECT_EQ(bars.a->GetShown(), 73);
    EXPECT_TRUE(bars.a->IsMoving());
    Frames(1);
    EXPECT_EQ(bars.a->GetShown(), 70);
    EXPECT_FALSE(bars.a->IsMoving());
}

TEST_F(IkkiObjectsTest, ARiseSetsBarAAtOnceAndSlidesBarBUpToTheMaximum)
{
    TwoBars bars {Bar(1, 90), Bar(1, 90)};
    bars.Change(20);
    EXPECT_EQ(bars.a->GetShown(), 100) << "clamped to the maximum";
    EXPECT_EQ(bars.b->GetTarget(), 100);
    EXPECT_EQ(bars.b->GetShown(), 90);
    // The rise asks for 20, but only 10 points are left below the maximum. At a tenth of the 20
    // asked for, two points a frame, five frames are enough.
    Frames(5);
    EXPECT_EQ(bars.b->GetShown(), 100);
}

TEST_F(IkkiObjectsTest, ABarDrawsNothingAtZeroAndAtLeastAPixelAtOne)
{
    struct Case {
        int side, value;
        RECT limit;
    } cases[] = {
        {0, 0, {200, 0, 200, 10}},
        {0, 1, {198, 0, 200, 10}}, // side 0 keeps its right end
        {1, 1, {0, 0, 2, 10}}, // side 1 keeps its left end
        {0, 100, {0, 0, 200, 10}},
    };
    for (const Case& c : cases) {
        CIkkiBarVO* bar = Bar(c.side, c.value);
        // Value 1 of 100 is two of the 200 pixels: 198 to 200 on side 0, 0 to 2 on side 1. At zero
        // the two edges meet and nothing is left to draw. Only the left and right edges are
        // compared.
        const RECT& limit = bar->GetLimitedSprite()->GetLimit();
        EXPECT_EQ(limit.left, c.limit.left) << c.side << " " << c.value;
        EXPECT_EQ(limit.right, c.limit.right) << c.side << " " << c.value;
    }
    CLimitedSprite sprite;
    sprite.SetPicture(kIkkiBarSheet);
    sprite.SetLimitParams(0, 1);
    // The result is the left edge of the part shown. One of 400 would be half a pixel and is
    // raised to a whole one, giving 199; a maximum of 0 can't be divided by and gives 0, the full
    // width.
    EXPECT_EQ(sprite.SetLimit(TRUE, 0, 400), 200);
    EXPECT_EQ(sprite.SetLimit(TRUE, 1, 400), 199) << "one pixel however small the part";
    EXPECT_EQ(sprite.SetLimit(TRUE, 1, 0), 0) << "no maximum shows the whole bar";
}

TEST_F(IkkiObjectsTest, APoseOnceEndsOnItsLastFrame)
{
    CIkkiUnitVO* duellist = Unit(GetIkkiDuellistPoses(0));
    duellist->SetPose(4, 1, FALSE);
    // Seven steps lead from frame 0 to frame 7, but the loop is counted off only when that last
    // frame has had its own time, on the eighth.
    Frames(7);
    EXPECT_EQ(duellist->GetRemainingLoops(), 1);
    Frames(1);
    EXPECT_EQ(duellist->GetRemainingLoops(), 0);
    EXPECT_EQ(duellist->GetFrame(), 7);
    Frames(3);
    EXPECT_EQ(duellist->GetFrame(), 7) << "the last frame stays";
}

TEST_F(IkkiObjectsTest, OnlyAnAdvanceThroughAnIntervalTableChangesTheFrameInterval)
{
    static constexpr int kSequence[3] = {0, 1, 2};
    static constexpr DWORD kTimes[3] = {40, 60, 30};
    CIkkiUnitVO* duellist = Unit(GetIkkiDuellistPoses(0));
    // Index 0 has a time of 40 in the table, yet the interval stays at 100 until the first
    // advance, which takes the 60 of index 1.
    duellist->SetPoseSequence(6, 3, kSequence, kTimes);
    EXPECT_EQ(duellist->m_interval, 100u) << "starting the sequence keeps the interval";
    Frames(1);
    EXPECT_EQ(duellist->GetIndex(), 1);
    EXPECT_EQ(duellist->m_interval, 60u) << "the advance takes the table's time of the new index";
    duellist->SetPose(0, -1, FALSE);
    EXPECT_EQ(duellist->m_interval, 60u) << "a pose without a table keeps it too";
}

TEST_F(IkkiObjectsTest, AReversalThreeFramesInPlaysTwoOneZeroThenTheQueuedPose)
{
    CIkkiUnitVO* soldier = Unit(GetIkkiSoldierPoses(0));
    soldier->SetPose(2, 1, FALSE);
    Frames(3);
    ASSERT_EQ(soldier->GetIndex(), 3);
    soldier->ReversePose(1, -1);
    // The reversal itself already steps back from 3 to 2, before any time passes. Of the two zeros
    // at the end, the first closes the old pose and the second is the opening frame of the queued
    // one.
    std::vector<int> shown {soldier->GetFrame()};
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        shown.push_back(soldier->GetFrame());
    }
    EXPECT_EQ(shown, (std::vector<int> {2, 1, 0, 0}));
    EXPECT_EQ(soldier->GetPose(), 1) << "the queued pose took over";
    EXPECT_EQ(soldier->GetRemainingLoops(), -1);
}

TEST_F(IkkiObjectsTest, AFadeFromHiddenEndsPlainAndAFadeToZeroEndsHidden)
{
    CIkkiUnitVO* duellist = Unit(GetIkkiDuellistPoses(1));
    duellist->SetBlendMode(BLEND_HIDDEN);
    duellist->FadeTo(255, 1000);
    Frames(5);
    // The mode holds the level in its upper byte and the kind of blend in the lower. Half of 255
    // is cut to 127. At the ends the mode changes form: full level becomes 0, plain drawing, and
    // level 0 becomes hidden.
    EXPECT_EQ(duellist->GetMode(), 127u * 256 + BLEND_ALPHA) << "halfway";
    Frames(5);
    EXPECT_EQ(duellist->GetMode(), 0u);
    EXPECT_FALSE(duellist->IsFading());
    duellist->FadeTo(0, 1000);
    Frames(10);
    EXPECT_EQ(duellist->GetMode(), BLEND_HIDDEN);
    duellist->FadeTo(200, 0);
    Frames(1);
    EXPECT_FALSE(duellist->IsFading()) << "a fade of no length ends at once";
    EXPECT_EQ(duellist->GetMode(), 200u * 256 + BLEND_ALPHA);
}

TEST_F(IkkiObjectsTest, AWalkOf2200MsTakes22FramesOr11Fast)
{
    // At 100 ms a frame 2200 ms make 22 frames, and fast walking halves that. The check one frame
    // earlier proves that the figure does not arrive too soon.
    for (const auto& [fast, frames] : {std::pair {FALSE, 22}, std::pair {TRUE, 11}}) {
        CIkkiUnitVO* duellist = Unit(GetIkkiDuellistPoses(0), kIkkiStart[0]);
        duellist->WalkTo(kIkkiPlace[0], 2200);
        duellist->SetFast(fast);
        Frames(frames - 1);
        EXPECT_TRUE(duellist->IsWalking()) << fast;
        EXPECT_FALSE(duellist->IsAtPlace(0));
        Frames(1);
        EXPECT_FALSE(duellist->IsWalking()) << fast;
        EXPECT_TRUE(duellist->IsAtPlace(0));
        list.RemoveAll(TRUE);
    }
}

TEST_F(IkkiObjectsTest, AShadeStepsToOpaqueAndBack)
{
    auto* shade = new CShadeVO;
    shade->Setup(RECT {0, 0, 1024, 768}, 3003);
    shade->SetInterval(125);
    shade->SetFade(32, TRUE);
    Added(shade);
    // The first step of 32 is taken as the fade is set, before any frame. Seven more would make
    // 256, which is held at 255. On the way back 255 - 32 = 223 shows at once, and seven more
    // steps stop at 0 instead of -1.
    EXPECT_EQ(shade->GetLevel(), 32);
    Frames(7, 125);
    EXPECT_EQ(shade->GetLevel(), 255);
    EXPECT_TRUE(shade->IsDone());
    shade->SetFade(-32, TRUE);
    EXPECT_EQ(shade->GetLevel(), 223);
    Frames(7, 125);
    EXPECT_EQ(shade->GetLevel(), 0);
}

TEST_F(IkkiObjectsTest, ADynamicEffectShowsItsFramesThenFadesOutAndStops)
{
    const DynamicEffectEntry* entry = GetDynamicEffectEntry(27);
    ASSERT_NE(entry, nullptr);
    PictureSheetEntry sheets[4] = {{30000, 115}, {30001, 115}, {30002, 115}, {30003, 115}};
    ASSERT_TRUE(pictures.Registry().RegisterPictureSheets(4, sheets, false));
    EXPECT_EQ(GetSheetPalette(0x12340000u | 30002), 115) << "the sheet is the low 16 bits";
    EXPECT_EQ(GetSheetPalette(29999), 0);
    auto* effect = new CDynamicEffectVO;
    ASSERT_TRUE(effect->Setup(27, 30000, POINT {512, 384}, 3002));
    Added(effect);
    // Counts an entry without frames as one, so that the division below can't be by zero.
    const int frames = std::max(entry->frames, 1);
    EXPECT_EQ(effect->m_interval, 800u / static_cast<DWORD>(frames));
    EXPECT_TRUE(effect->IsRunning());
    Frames(frames, effect->m_interval);
    // The frame number has run one past the last picture, and that is the point at which the fade
    // begins. Eight fade steps later the effect is hidden and no longer running.
    EXPECT_EQ(effect->GetCurrentFrame(), frames);
    EXPECT_EQ(effect->GetSprite()->m_blendMode, CDynamicEffectVO::kFadeStart);
    Frames(8, CDynamicEffectVO::kFadeInterval);
    EXPECT_EQ(effect->GetSprite()->m_blendMode, BLEND_HIDDEN);
    EXPECT_FALSE(effect->IsRunning());
    auto* none = new CDynamicEffectVO;
    EXPECT_FALSE(none->Setup(40, 30000, POINT {0, 0}, 0)) << "no entry, nothing set up";
    EXPECT_FALSE(none->IsRunning());
    // This one never joined the list, so it must be deleted by hand or the pool check in TearDown
    // would find its block still in use.
    delete none;
}

TEST_F(IkkiObjectsTest, ABalloonForSide1MovesRightByTheRoomItsWidestLineLeaves)
{
    // On side 1 the long line shifts the balloon by 296 from its base of 283, while the short one
    // leaves it there. Side 0 stays at 223 even with the long line.
    struct Case {
        int side;
        const char* text;
        LONG x;
    } cases[] = {
        {1, "0123456789012345678901234567890123456789", 283 + 296},
        {1, "short", 283},
        {0, "0123456789012345678901234567890123456789", 223},
    };
    for (const Case& c : cases) {
        CIkkiMessageDlg balloon(c.text, -1, c.side, nullptr);
        EXPECT_EQ(balloon.GetOrigin().x, c.x) << c.side << " " << c.text;
    }
}

TEST_F(IkkiObjectsTest, ABalloonOfOneOrTwoLinesClosesAtItsFirstAdvance)
{
    // Three and four lines close at the first advance too: no more than three are kept, so there
    // is no further page to turn to.
    for (const char* text : {"one line", "one\ntwo", "one\ntwo\nthree", "one\ntwo\nthree\nfour"}) {
        CIkkiMessageDlg balloon(text, -1, 0, nullptr);
        EXPECT_TRUE(balloon.NextPage()) << text;
    }
    CIkkiMessageDlg four("a\nb\nc\nd", -1, 0, nullptr);
    EXPECT_EQ(four.GetLineCount(), 3) << "at most three lines";
}

TEST_F(IkkiObjectsTest, ABalloonLineKeepsAtMost2048BytesAndWholeCharacters)
{
    // One byte is still free after these, too few for the two-byte character that follows. It is
    // dropped whole, and the width counts the 2047 bytes kept.
    std::string text(2047, 'a');
    text += "關羽"; // the first character would end at byte 2049
    CIkkiMessageDlg balloon(text.c_str(), -1, 0, nullptr);
    EXPECT_EQ(std::string(balloon.GetLine(0)).size(), 2047u);
    EXPECT_EQ(balloon.GetWidest(), 2047);
}

TEST(IkkiBackdropTest, TheBackdropFollowsTerrainClassAndSeason)
{
    struct Case {
        // Classes 0 and 2 have pictures by season, with seasons 0 and 1 sharing one: records 0 to
        // 2 and 4 to 6. A season out of range falls back to the first of the class, as 9 does for
        // class 0 and -1 for class 2. Classes 3, 4 and 7 share record 7, class 5 has 8, and the
        // other classes tried, -1 and 9 among them, get 3.
        int terrainClass, season, record;
    } cases[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {0, 3, 2}, {2, 1, 4}, {2, 2, 5}, {2, 3, 6}, {1, 3, 3}, {6, 0, 3},
        {9, 2, 3}, {-1, 0, 3}, {3, 2, 7}, {4, 0, 7}, {7, 3, 7}, {5, 1, 8}, {0, 9, 0}, {2, -1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(IkkiBackdropIndex(c.terrainClass, c.season), c.record) << c.terrainClass << " " << c.season;
}
