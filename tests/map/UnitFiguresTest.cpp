// The unit figures of the main map on the manual clock: the trail, the
// urgency, turning, action loops, leaving, following their record, and the
// sprite's tints and silhouette.
#include "tests/map/MotionFixture.h"

#include <algorithm>

#include "map/view/VornMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/framework/ViewFixture.h"
#include "world/records/MapGeometry.h"

namespace {

// Passing 0 as the start makes rfind test the beginning of the line alone, so a match further in
// does not count. Callers end the prefix with a space: "PlayEffectAt 56 " then leaves a line for
// effect 560 out.
int CountLines(const std::vector<std::string>& log, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

} // namespace

// The unit record stands at 400,300 and the tests work from that point: group 1, member 0 is
// offset by -18, so its place is 382,300.
class UnitFigureTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        MakeUnit(unit, 12, POINT {400, 300}, {0, 0, 0});
    }
    void TearDown() override
    {
        // The flag is set on the view class and not on an object, so it would outlive the test
        // that raised it. Clearing it here lets the next test start off hold.
        CVornMapView::SetHoldFlag(FALSE);
        MotionTest::TearDown();
    }

    // A placed figure of the unit, in the list.
    CMapUnitMotionVO* Figure(int group, int member)
    {
        // The figure is placed before it joins the list. From then on the list looks after it, and
        // the pointer returned here must not be used once the list has dropped the figure.
        auto* figure = new CMapUnitMotionVO(&unit, group, member);
        EXPECT_NE(figure, nullptr);
        EXPECT_TRUE(figure->Place());
        manager.AddObject(figure, kMapVOUnitFigure);
        return figure;
    }

    // The figures keep the address of this record, so a test changes the record in place and they
    // see the new values on their next step.
    CVornMapUnitData unit;
};

// The trail is a queue of seven points. Pushing 1 to 8 drops point 1, and popping then gives 2, 3
// and so on up to 8.
TEST(FigureTrailTest, EightPushesKeepTheLastSevenAndPoppingTheNewestEmptiesIt)
{
    FigureTrail trail;
    EXPECT_TRUE(trail.IsEmpty());
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(trail.Push(POINT {i, 0})) << i;
    // FALSE reports that a point was lost, not that the push was refused: point 8 is stored and
    // comes out last below.
    EXPECT_FALSE(trail.Push(POINT {8, 0})) << "the eighth drops the oldest";
    EXPECT_EQ(trail.Count(), 7);
    POINT p {};
    for (int i = 2; i <= 8; ++i) {
        ASSERT_TRUE(trail.Pop(p));
        EXPECT_EQ(p.x, i) << "oldest first";
    }
    EXPECT_TRUE(trail.IsEmpty()) << "popping the newest empties it";
    // Popping an empty trail answers FALSE, so a caller must test the answer before it uses the
    // point.
    EXPECT_FALSE(trail.Pop(p));
    // One point goes in first, so that the reset has something to clear.
    trail.Push(POINT {1, 1});
    trail.Reset();
    EXPECT_TRUE(trail.IsEmpty());
}

TEST_F(UnitFigureTest, FillingTheTrailWithEightLeavesSevenPointsOfTheWantedPlace)
{
    CMapUnitMotionVO* figure = Figure(1, 0);
    EXPECT_EQ(figure->m_offset.x, -18) << "the first of the left side, at the smallest size";
    // All eight points are the same wanted place, 400 - 18 = 382, so it does not matter which one
    // falls out when the eighth arrives.
    figure->FillTrail(8);
    EXPECT_EQ(figure->m_trail.Count(), 7);
    POINT p {};
    ASSERT_TRUE(figure->m_trail.Pop(p));
    EXPECT_EQ(p.x, 382);
    EXPECT_EQ(p.y, 300);
}

// One row of the table: the owner's percentage, the figure's group and member, the flag handed to
// GetUrgency, and the answer wanted.
struct UrgencyCase {
    int percentage;
    int group, member;
    BOOL flag;
    int urgency;
};

class Urgency : public UnitFigureTest, public ::testing::WithParamInterface<UrgencyCase> { };

TEST_P(Urgency, FollowsTheOwnersPercentageByGroupAndMember)
{
    const UrgencyCase& c = GetParam();
    unit.m_percentage = c.percentage;
    // The figure stays on the stack, neither placed nor listed, because the urgency depends on the
    // owner, the group and the member alone here.
    CMapUnitMotionVO figure(&unit, c.group, c.member);
    EXPECT_EQ(figure.GetUrgency(c.flag), c.urgency);
}

// At 70 per cent the answer is 60, 30 or 0 by group and member, and the flag lifts group 2, member
// 0 from 0 to 30. A percentage of 20 gives 100 for group 0, member 3, and one above 100 gives 0.
INSTANTIATE_TEST_SUITE_P(Percentages, Urgency,
    ::testing::Values(UrgencyCase {70, 0, 0, FALSE, 60}, UrgencyCase {70, 2, 0, FALSE, 0},
        UrgencyCase {70, 2, 1, FALSE, 30}, UrgencyCase {20, 0, 3, FALSE, 100}, UrgencyCase {70, 2, 0, TRUE, 30},
        UrgencyCase {120, 1, 1, FALSE, 0}));

TEST_F(UnitFigureTest, AFigureWithoutOwnerHurriesNotAtAll)
{
    // A figure can really be without an owner, since leaving clears the pointer, so the urgency
    // has to cope with null.
    CMapUnitMotionVO figure(nullptr, 0, 0);
    EXPECT_EQ(figure.GetUrgency(FALSE), 0) << "percentage 100";
}

struct IdleTurnCase {
    int facing, wanted, next;
};

class IdleTurns : public UnitFigureTest, public ::testing::WithParamInterface<IdleTurnCase> { };

// Facings form a ring of eight, 0 to 7. From 7 to 1 is two steps forward through 0, so the next
// facing is 0; from 0 to 4 is four steps either way, and the tie goes back to 7.
TEST_P(IdleTurns, StepOneFacingTheNearerWayRoundAndBackOnATie)
{
    const IdleTurnCase& c = GetParam();
    // The unit's facing is set before the figure is made, because the figure takes its own facing
    // from it.
    unit.m_facing = c.facing;
    CMapUnitMotionVO* figure = Figure(1, 1);
    ASSERT_EQ(figure->m_facing, c.facing);
    // One turn is already counted, the wanted facing is set and the countdown has run out, so the
    // next call turns at once. It then counts a second turn and sets the countdown to 3.
    figure->m_idle = CMapUnitMotionVO::IdleTurnState {1, c.wanted, 0};
    figure->IdleTurn();
    EXPECT_EQ(figure->m_facing, c.next);
    EXPECT_EQ(figure->m_idle.turns, 2);
    EXPECT_EQ(figure->m_idle.countdown, 3);
}

INSTANTIATE_TEST_SUITE_P(Facings, IdleTurns,
    ::testing::Values(IdleTurnCase {0, 4, 7}, IdleTurnCase {1, 3, 2}, IdleTurnCase {7, 1, 0}, IdleTurnCase {2, 0, 1},
        IdleTurnCase {6, 2, 5}));

TEST_F(UnitFigureTest, AStandingRearFigureLooksAboutAndTheStateTurnsOthers)
{
    unit.m_facing = 2;
    CMapUnitMotionVO* rear = Figure(1, 0);
    CMapUnitMotionVO* front = Figure(0, 1);
    manager.list.Update(FALSE);
    Ticks(40);
    EXPECT_NE(rear->m_idle.turns, 0) << "the rear group turns idly";
    EXPECT_EQ(front->m_idle.turns, 0) << "group 0 never does";

    // On hold nobody looks about.
    rear->m_idle = CMapUnitMotionVO::IdleTurnState {};
    // The idle state was cleared just before, so a count of 0 after forty ticks proves that no
    // turn began while on hold.
    CVornMapView::SetHoldFlag(TRUE);
    Ticks(40);
    EXPECT_EQ(rear->m_idle.turns, 0);
    // The hold is lifted before the state checks, otherwise a figure that stands still there would
    // prove nothing about the state.
    CVornMapView::SetHoldFlag(FALSE);

    // State picture 4 turns nothing; the others turn by their table.
    unit.m_state = 7; // state picture 4
    // Random idle turns may have left the rear figure at any facing, so the checks below compare
    // with this value and not with the 2 it began with.
    const int before = rear->m_facing;
    Ticks(20);
    EXPECT_EQ(rear->m_facing, before);
    EXPECT_EQ(rear->m_idle.turns, 0) << "a state picture stops the idle turns";
    unit.m_state = 3; // state picture 0: every group turns by +1
    Ticks(1);
    // The remainder carries facing 7 round to 0.
    EXPECT_EQ(rear->m_facing, (before + 1) % 8);
}

TEST_F(UnitFigureTest, AnActionLoopShowsItsPoseTwiceWithRandomPausesThenStops)
{
    // The pauses are random, so the bounds are tried over forty seeds, each with a figure of its
    // own in an emptied list.
    for (int seed = 1; seed <= 40; ++seed) {
        disp_srand(seed);
        CMapUnitMotionVO* figure = Figure(1, 1);
        manager.list.Update(FALSE);
        std::vector<int> starts;
        int previous = figure->m_pose;
        figure->StartActionLoop(nullptr, 2, 3, -1, 0, 3);
        // The pose may already show inside StartActionLoop, before any tick. The loop below looks
        // for a change of pose and would miss that start, so it is noted here as step 0.
        if (figure->m_pose == 3)
            starts.push_back(0);
        previous = figure->m_pose;
        for (int step = 1; step <= 30; ++step) {
            Ticks(1);
            // The pose stays up for several ticks, so only the tick on which it appears counts as
            // a start.
            if (figure->m_pose == 3 && previous != 3)
                starts.push_back(step);
            previous = figure->m_pose;
        }
        ASSERT_EQ(starts.size(), 2u) << seed;
        EXPECT_LE(starts[0], 2) << seed;
        // With 0 and 3 as the last arguments, the first start falls on step 0 to 2 and the second
        // 9 to 11 steps after it, three possible values for both.
        EXPECT_GE(starts[1] - starts[0], 9) << seed;
        EXPECT_LE(starts[1] - starts[0], 11) << seed;
        EXPECT_EQ(figure->m_loop.loops, 0);
        EXPECT_FALSE(figure->m_dwFlags & kMapVOActionLoop);
        manager.list.RemoveAll(TRUE);
    }
}

TEST_F(UnitFigureTest, TheFirstStepOfALoopWithLoopsLeftSetsTheLoopFlag)
{
    disp_srand(3);
    CMapUnitMotionVO* figure = Figure(0, 0);
    figure->StartActionLoop(nullptr, 3, 3, 56, 0, 0);
    EXPECT_EQ(figure->m_pose, 3) << "countdown 0: at once";
    // One of the three loops has begun and more are to come, so the flag is up. The test above
    // shows it down again once the loops have run out.
    EXPECT_TRUE(figure->m_dwFlags & kMapVOActionLoop);
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 56 "), 1) << "the leader sounds";
    figure->StopActionLoop();
    EXPECT_EQ(figure->m_loop.loops, 0);
}

TEST_F(UnitFigureTest, ALeavingFigureEndsItsPassThenFadesInTenStepsAndOnlyTheLeaderSounds)
{
    CMapUnitMotionVO* leader = Figure(0, 0);
    manager.list.Update(FALSE);
    leader->Leave(1);
    EXPECT_EQ(leader->m_pose, 2);
    // The whole flag word is compared: leaving replaces the earlier flags and keeps this single
    // one.
    EXPECT_EQ(leader->m_dwFlags, kMapVOSurvivesClear);
    // Cutting the link to the record means the fade needs nothing more from the unit.
    EXPECT_EQ(leader->m_pOwner, nullptr);
    int steps = 0;
    // The limit of 20 keeps a figure that never begins to fade from hanging the test.
    while (leader->m_fade == 0 && steps < 20) {
        Ticks(1);
        ++steps;
    }
    ASSERT_LE(steps, 8) << "the rest of one pass";
    std::vector<BlendMode> levels;
    int removed = 0;
    for (int fade = 0; fade < 10 && removed == 0; ++fade) {
        // The answer is checked before the sprite is read, because the figure is gone once the
        // list has removed it.
        removed = Ticks(1);
        if (!removed)
            levels.push_back(leader->GetSprite()->m_blendMode);
    }
    if (removed == 0)
        removed = Ticks(1);
    EXPECT_EQ(levels.size(), 9u);
    // The wait above used up the first fade step, so the first level read is that of the second: 2
    // * 255 / 10 = 51, and 255 - 51 = 204. The level sits in the high byte and mode 2 in the low
    // one.
    EXPECT_EQ(levels.front(), static_cast<BlendMode>(255 - 2 * 255 / 10) * 256 + 2);
    EXPECT_EQ(removed, 1) << "the tenth step ends it";
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 92 "), 1);

    CMapUnitMotionVO* other = Figure(1, 0);
    manager.list.Update(FALSE);
    other->Leave(2);
    // The offset of this figure is -18,0, so the outward facing is the one for a vector pointing
    // left.
    EXPECT_EQ(other->m_facing, GetVectorFacing(-18, 0)) << "mode 2 turns outward";
    // Twenty-five ticks cover the rest of a pass, at most 8, and the ten steps of the fade.
    Ticks(25);
    EXPECT_EQ(manager.list.GetCount(), 0);
    EXPECT_EQ(CountLines(sound.log, "PlayEffectAt 92 "), 1) << "only group 0, member 0 sounds";
}

TEST_F(UnitFigureTest, TheLeaderJumpsToTheRecordAndTheOthersWalkAfterItAlongTheirTrail)
{
    CMapUnitMotionVO* leader = Figure(0, 0);
    CMapUnitMotionVO* follower = Figure(1, 0);
    // Three points of the old place, 382, are queued before the record moves. The follower uses up
    // one for each call, and the fourth call brings it to 430 - 18 = 412.
    follower->FillTrail(3);
    unit.m_x += 30;
    EXPECT_TRUE(leader->Reposition(FALSE));
    EXPECT_EQ(leader->m_current.x, 430);
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_TRUE(follower->Reposition(FALSE));
        EXPECT_EQ(follower->m_current.x, 382) << "three points of the old place first";
        EXPECT_TRUE(follower->m_dwFlags & kMapVOTrailing);
    }
    EXPECT_TRUE(follower->Reposition(FALSE));
    EXPECT_EQ(follower->m_current.x, 412);
    unit.m_width = 9;
    EXPECT_FALSE(follower->Reposition(FALSE)) << "no longer wanted";
}

TEST_F(UnitFigureTest, ChangingThePoseKeepsTheMarksAndPoseSevenHoldsTheQueue)
{
    CMapUnitMotionVO* figure = Figure(0, 1);
    figure->SetMark(0x4, TRUE);
    figure->SetOverlay(0x1, TRUE);
    // A facing below 0 wraps round, so -1 becomes 7.
    EXPECT_TRUE(figure->SetFacing(-1));
    EXPECT_EQ(figure->m_facing, 7);
    EXPECT_EQ(figure->GetUnitSprite()->m_mark, 0x4u);
    EXPECT_EQ(figure->GetUnitSprite()->m_overlay, 0x1u);
    // 15 leaves 7 after division by eight, which the figure already has, and the FALSE says that
    // nothing changed.
    EXPECT_FALSE(figure->SetFacing(15)) << "15 is facing 7";
    figure->ChangePose(0, 7, 7);
    EXPECT_EQ(figure->m_pose, 0) << "kind 0 has no pose 7: nothing changes";
    EXPECT_FALSE(figure->m_dwFlags & kMapVOBlocking);
    figure->m_pose = 5;
    figure->ChangePose(0, 3, 7);
    EXPECT_FALSE(figure->m_dwFlags & kMapVOBlocking);
}

class UnitSpriteTest : public UnitFigureTest {
protected:
    // The map view's drawing of its objects, with its overlay pass.
    class DrawingView : public CVornMapView {
    public:
        using CVornMapView::DrawObjects;
    };

    // Draws the sprite alone; with the view, as the map view draws its
    // objects (the ordinary pass, then the units' overlay pass).
    WORD DrawnAt(CUnitSprite& sprite, int x, int y)
    {
        // The buffer is refilled before the drawing, so a blended sprite mixes with the same
        // backdrop and not with what was drawn before. In five-bit channels 0x7C1F is full red and
        // blue without green.
        m_screen.Buffer().Fill(0x7C1F);
        sprite.Draw(0, 0, RECT {0, 0, 64, 64});
        return m_screen.At(x, y);
    }
    // A pixel the figure never reaches shows the backdrop.
    WORD Backdrop() { return m_screen.At(63, 63); }
    ScopedBackBuffer m_screen {64, 64, 0x7C1F};
};

TEST_F(UnitSpriteTest, MarksTintTheFigureAndItsOwnModeWinsOverThem)
{
    CMapUnitMotionVO* figure = Figure(0, 0);
    CUnitSprite& sprite = *figure->GetUnitSprite();
    const WORD plain = DrawnAt(sprite, 5, 5);
    EXPECT_EQ(plain, CSyntheticPictures::Colour(10));
    sprite.m_mark = 0x4;
    const WORD lit = DrawnAt(sprite, 5, 5);
    EXPECT_NE(lit, plain) << "the highlight tint";
    // 0x5 carries both bits, 0x1 and 0x4, so the result shows which of the two tints is chosen.
    sprite.m_mark = 0x5;
    EXPECT_NE(DrawnAt(sprite, 5, 5), lit) << "mark 1 comes first";
    sprite.m_mark = 0;
    sprite.m_blendMode = 0x8004;
    EXPECT_NE(DrawnAt(sprite, 5, 5), plain) << "its own mode wins over the marks";
}

TEST_F(UnitSpriteTest, TheOverlayPassDrawsOnlyCoveredFiguresAsPaleSilhouettes)
{
    DrawingView view;
    auto* figure = new CMapUnitMotionVO(&unit, 0, 0);
    ASSERT_TRUE(figure->Place());
    // At 0,0 the picture covers the sampled pixel 5,5.
    figure->SetPos(0, 0);
    figure->SetFrame(0);
    figure->SetZ(50000); // after the overlay pass: its second drawing stays on top
    // The figure goes straight into the view's list and not through the manager, so its flag and
    // its kind are set by hand.
    figure->m_dwFlags = kMapVOUnitFigure;
    figure->m_nKey = kDisplayKindUnit;
    view.GetObjectList()->Add(figure);
    auto drawn = [&] {
        m_screen.Buffer().Fill(0x7C1F);
        view.DrawObjects(0, 0, RECT {0, 0, 64, 64}, POINT {0, 0});
        return m_screen.At(5, 5);
    };
    const WORD plain = drawn();
    EXPECT_EQ(plain, CSyntheticPictures::Colour(10)) << "not covered: drawn once, plainly";
    figure->SetOverlay(0x1, TRUE);
    figure->SetZ(100);
    const WORD silhouette = drawn();
    EXPECT_NE(silhouette, plain) << "drawn again over itself as a silhouette";
    // Each channel holds five bits, 0 to 31. Red and green near the top with a lower blue make the
    // pale yellow.
    EXPECT_GE((silhouette >> 10) & 31, 28) << "pale yellow";
    EXPECT_GE((silhouette >> 5) & 31, 28);
    EXPECT_LE(silhouette & 31, 24);
    EXPECT_FALSE(CVornMapView::IsOverlayPass()) << "the pass is over";
    // The overlay bit is still set and the buffer is not refilled. The plain colour can return
    // only because the drawing depends on the pass as well as on the bit.
    figure->GetUnitSprite()->Draw(0, 0, RECT {0, 0, 64, 64});
    EXPECT_EQ(m_screen.At(5, 5), plain) << "outside the pass it draws plainly";
}
