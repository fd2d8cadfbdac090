// The battle scene's motion objects on the manual clock over a small stage:
// synthetic sheets 30012..30032, a list, the fast-forward switch and a
// recorder of the scene's sound; the display generator seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/draw/Sprite.h"
#include "map/zoomin/ZoomInMotionVO.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/Clock.h"
#include "tests/map/MotionFixture.h"
#include "tests/map/ZoomInFixture.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVOList.h"
#include "ui/sprite/ClipSprite.h"

namespace {

// Stands in for the scene as the objects see it: they are added to its list, and the tests set the
// two switches directly.
class FakeStage : public IZoomInStage {
public:
    CMotionVOList list;
    BOOL fast = FALSE;
    BOOL stopped = TRUE;
    int cries = 0;

    // Removing with TRUE disposes of the objects as well, so none outlives its stage.
    ~FakeStage() override { list.RemoveAll(TRUE); }
    CPhasedSprite* CopyPicture(PictureId id, int frames) override { return CreatePhasedSprite(id, frames); }
    void AddObject(CMotionVO* object) override { list.Add(object); }
    BOOL IsFastForward() override { return fast; }
    BOOL IsNumberStopped() override { return stopped; }
    void SetNumberStopped(BOOL value) override { stopped = value; }
    // The remainder is taken before the 4 is added, so the calls answer 4, 5, 6, 7, 8 and then 4
    // again.
    int NextCryChannel() override { return 4 + cries++ % 5; }

    template <class T> std::vector<T*> OfClass() { return ObjectsOfClass<T>(list); }
};

class ZoomInMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool of motion blocks must be ready before the first object is created from it.
        CMotionVO::InitPool();
        disp_srand(1234);
        // Every shared sheet: figures 56 x 88 in eight frames, effects and
        // strips by their frame counts, and the two digit strips.
        for (PictureId id = 30014; id <= 30022; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 56, 88, 8, static_cast<BYTE>(id - 30000)));
        ASSERT_TRUE(pictures.AddFrames(30023, 24, 24, 16, 40));
        for (PictureId id = 30024; id <= 30025; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 48, 32, 4, 50));
        for (PictureId id = 30026; id <= 30032; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 64, 64, 8, 60));
        // The strip is 1056 high, eleven bands of 96, coloured 1 to 11 from the top. The small
        // strip below has ten bands of 28, so a digit can be told by its colour and by its
        // position.
        ASSERT_TRUE(pictures.Add(30012, 48, 1056, [](int, int y) { return static_cast<BYTE>(1 + y / 96); }));
        ASSERT_TRUE(pictures.Add(30013, 20, 280, [](int, int y) { return static_cast<BYTE>(1 + y / 28); }));
    }
    void TearDown() override
    {
        // The list is emptied before the count, because the stage itself is destroyed only after
        // TearDown and its objects would still hold their blocks.
        stage.list.RemoveAll(TRUE);
        EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0) << "every motion block back";
    }
    // Steps the list n times, each after the interval.
    void Steps(int n, DWORD ms = 125)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the interval has passed when the list is updated.
            clock.Advance(ms);
            stage.list.Update(FALSE);
        }
    }

    CManualClock clock;
    // The members are destroyed in reverse order: the stage goes first, while its objects still
    // have pictures, sound and clock, and the clock goes after the scope that points at it.
    CScopedClock scopedClock {&clock};
    CSyntheticPictures pictures;
    RecordingZoomInSound sound;
    FakeStage stage;
};

} // namespace

TEST_F(ZoomInMotionTest, AWalkerReachesItsTargetExactly)
{
    struct Case {
        LONG dx, dy;
        int speed;
    } cases[] = {{168, -84, 8}, {78, -39, 45}, {0, 50, 7}, {-30, 0, 4}, {272, -136, 19}, {5, 3, 40}};
    // The cases go forward, backward and straight down, with distances that the speed does not
    // divide, such as 50 at 7, and with a speed above the distance, 40 for 5,3. The last step must
    // land on the target and not beyond it.
    for (const Case& c : cases) {
        CZoomInUnitMotionVO* figure = CZoomInUnitMotionVO::Create(stage, 2, 0, 0, 100, 200, 204);
        ASSERT_NE(figure, nullptr);
        figure->Walk(kZoomInWalk, c.dx, c.dy, c.speed);
        // The limit of 400 steps turns a figure that never arrives into a failed check and not an
        // endless loop.
        for (int i = 0; i < 400 && figure->m_walking; ++i)
            Steps(1);
        EXPECT_FALSE(figure->m_walking) << c.dx << "," << c.dy;
        EXPECT_EQ(figure->m_x, 100 + c.dx);
        EXPECT_EQ(figure->m_y, 200 + c.dy);
        EXPECT_EQ(figure->m_action, kZoomInStand) << "without a strike it stands again";
        stage.list.Remove(figure, TRUE);
        // The second call clears whatever else the walk may have put into the list, so the next
        // case starts empty.
        stage.list.RemoveAll(TRUE);
    }
}

TEST_F(ZoomInMotionTest, OnlyFrontRowFiguresRaiseStrikeEffects)
{
    for (int row : {0, 1}) {
        CZoomInUnitMotionVO* figure = CZoomInUnitMotionVO::Create(stage, 2, 0, row, 100, 200, 204);
        ASSERT_NE(figure, nullptr);
        figure->Walk(kZoomInWalk, 24, -12, 30);
        // With this set, the arrival leads to a strike and not straight to standing. The flag
        // drops when the strike comes, which is how the test knows it happened.
        figure->m_strikeOnArrival = TRUE;
        Steps(40);
        EXPECT_EQ(figure->m_strikeOnArrival, FALSE) << "it struck";
        const size_t effects = stage.OfClass<CZoomInEffectMotionVO>().size();
        if (row == 0) {
            EXPECT_GT(effects, 0u) << "the front row flashes and strikes";
        } else {
            EXPECT_EQ(effects, 0u) << "a rear row raises nothing";
        }
        stage.list.RemoveAll(TRUE);
    }
}

TEST_F(ZoomInMotionTest, AShooterFiresOnlyInItsWindow)
{
    // Kind 11 shoots on frames 3..5, kind 10 on 4..6, kind 12 on 0..2.
    for (const auto& [kind, first] : std::vector<std::pair<int, int>> {{11, 3}, {10, 4}, {12, 0}}) {
        CZoomInUnitMotionVO* defender = CZoomInUnitMotionVO::Create(stage, 17, 9, 0, 600, 200, 100);
        CZoomInUnitMotionVO* shooter = CZoomInUnitMotionVO::Create(stage, kind, 9, 0, 100, 300, 204);
        ASSERT_NE(shooter, nullptr);
        shooter->SetAction(kZoomInShoot);
        // All the slots hold the same defender, so whichever slot the shooter picks, it finds a
        // target.
        for (int i = 0; i < CZoomInUnitMotionVO::kTargetCount; ++i)
            shooter->SetTarget(i, defender);
        std::vector<int> firedAt;
        // Advance is called by hand and not through the list, so the test knows which frame was
        // showing when an arrow appeared.
        for (int frame = 0; frame < 8; ++frame) {
            const size_t before = stage.OfClass<CZoomInArrowMotionVO>().size();
            int f = shooter->GetFrame();
            POINT p {shooter->m_x, shooter->m_y};
            LONG z = shooter->m_z;
            // Advance changes f through its reference, so the frame that was showing is kept
            // first.
            const int shown = f;
            shooter->Advance(f, p, z, 1);
            shooter->SetFrame(f);
            // A longer list of arrows after the call means a shot, and it is booked to the frame
            // before the advance.
            if (stage.OfClass<CZoomInArrowMotionVO>().size() > before)
                firedAt.push_back(shown);
            if (shooter->m_action != kZoomInShoot)
                break;
        }
        // Without this check a shooter that never fired would pass, as the loop below would have
        // nothing to look at.
        ASSERT_FALSE(firedAt.empty()) << kind;
        for (int f : firedAt)
            EXPECT_TRUE(f >= first && f <= first + 2) << "kind " << kind << " fired at frame " << f;
        stage.list.RemoveAll(TRUE);
    }
}

TEST_F(ZoomInMotionTest, ARiderWithEmptyTargetSlotsFiresNothing)
{
    CZoomInUnitMotionVO* rider = CZoomInUnitMotionVO::Create(stage, 9, 7, 0, 560, 456, 204);
    ASSERT_NE(rider, nullptr);
    rider->Ride(kZoomInRide, 160, 256, 20);
    Steps(8);
    // The ride is still going on, so the lack of arrows comes from the empty slots and not from an
    // early end.
    EXPECT_TRUE(rider->m_walking);
    EXPECT_TRUE(stage.OfClass<CZoomInArrowMotionVO>().empty());

    CZoomInUnitMotionVO* defender = CZoomInUnitMotionVO::Create(stage, 17, 7, 0, 600, 200, 100);
    for (int i = 0; i < CZoomInUnitMotionVO::kTargetCount; ++i)
        rider->SetTarget(i, defender);
    // Of two frames in a row one is even, so two steps hold exactly one volley wherever the ride
    // stands.
    Steps(2);
    EXPECT_EQ(stage.OfClass<CZoomInArrowMotionVO>().size(), 4u) << "four arrows on the even frame of two";
}

TEST_F(ZoomInMotionTest, KindsWithoutAStrikePictureKeepTheirPicture)
{
    for (int kind : {10, 11, 12, 13, 15}) {
        CZoomInUnitMotionVO* figure = CZoomInUnitMotionVO::Create(stage, kind, 0, 0, 100, 200, 204);
        ASSERT_NE(figure, nullptr);
        // The sprite's address serves as the picture's identity: an unchanged address means that
        // no other picture was put in.
        const CDIB* before = figure->m_pSprite;
        figure->SetAction(kZoomInStrike);
        EXPECT_EQ(figure->m_pSprite, before) << kind;
        // The strike is refused and the figure falls back to standing.
        EXPECT_EQ(figure->m_action, kZoomInStand) << kind;
    }
    CZoomInUnitMotionVO* striker = CZoomInUnitMotionVO::Create(stage, 2, 0, 0, 100, 200, 204);
    const CDIB* before = striker->m_pSprite;
    striker->SetAction(kZoomInStrike);
    EXPECT_NE(striker->m_pSprite, before) << "kind 2 has one";
    EXPECT_EQ(striker->m_pSprite->m_pictureId, 30017u);
}

namespace {

// The digits of the big number from left to right.
std::string Digits(FakeStage& stage)
{
    auto digits = stage.OfClass<CZoomInNumberMotionVO>();
    // The digits join the list units first, so they are sorted by position to read as a number.
    std::sort(digits.begin(), digits.end(), [](auto* a, auto* b) { return a->m_x < b->m_x; });
    std::string text;
    for (auto* d : digits)
        text += static_cast<char>('0' + d->GetDigit());
    return text;
}

} // namespace

TEST_F(ZoomInMotionTest, BigNumbersRollUnitsFirstAndStop)
{
    ShowDamageNumber(stage, 700, 100, 1419, 0, FALSE);
    // Steps of 10 ms follow the roll closely, and the limit of 200 ends the loop if the number
    // never stops.
    for (int i = 0; i < 200 && !stage.stopped; ++i)
        Steps(1, 10);
    EXPECT_TRUE(stage.stopped);
    EXPECT_EQ(Digits(stage), "0") << "0 shows one digit";
    stage.list.RemoveAll(TRUE);
    // The log is cleared so that its first line below belongs to the second number.
    sound.log.clear();

    // 1005 has zeros in the middle, which must be shown: the digits come as 5, 0, 0 and 1.
    ShowDamageNumber(stage, 700, 100, 1419, 1005, TRUE);
    EXPECT_EQ(Digits(stage), "5") << "the units digit first";
    for (int i = 0; i < 500 && !stage.stopped; ++i)
        Steps(1, 10);
    EXPECT_TRUE(stage.stopped);
    EXPECT_EQ(Digits(stage), "1005");
    auto digits = stage.OfClass<CZoomInNumberMotionVO>();
    for (auto* d : digits) {
        const auto* strip = static_cast<const CClipSprite*>(d->m_pSprite);
        // The strip's bands are 96 high, so digit 5 is cut from 480 down.
        EXPECT_EQ(strip->m_clipY, d->GetDigit() * 96) << "each shows its own digit";
    }
    EXPECT_EQ(sound.log.front(), "Play 2 120 1") << "the roll sounds on channel 2";
    EXPECT_EQ(sound.log.back(), "Play 3 119 0") << "the last digit with hits sounds 119";
}

TEST_F(ZoomInMotionTest, AStoppedNumberShowsAllItsDigitsAtOnce)
{
    stage.stopped = TRUE;
    // Create finds the stage saying the number has stopped, so it builds the whole row in one call
    // without a roll.
    ASSERT_NE(CZoomInNumberMotionVO::Create(stage, 700, 100, 1419, 4321, FALSE), nullptr);
    EXPECT_EQ(Digits(stage), "4321");
}

TEST_F(ZoomInMotionTest, ASmallDigitBouncesThenFadesAndVanishesUnderFastForward)
{
    CZoomInNumberSmallMotionVO* digit = CZoomInNumberSmallMotionVO::Create(stage, 300, 200, 407, 7);
    ASSERT_NE(digit, nullptr);
    stage.list.Update(FALSE); // its first frame starts it
    std::vector<LONG> moves;
    LONG y = digit->m_y;
    for (int c = 0; c < 8; ++c) {
        Steps(1, 48);
        moves.push_back(digit->m_y - y);
        y = digit->m_y;
    }
    // The moves shrink by one and change sign: 8 - 7 + 6 - 5 + 4 - 3 + 2 - 1 = 4, which takes the
    // digit from 200 to 204.
    EXPECT_EQ(moves, (std::vector<LONG> {8, -7, 6, -5, 4, -3, 2, -1}));
    EXPECT_EQ(digit->m_y, 204) << "it settles four pixels below";
    Steps(1, 48);
    // The bounce took eight steps, and the ninth already shows a fade level: 128 in the high byte
    // over the alpha mode.
    EXPECT_EQ(digit->m_pSprite->m_blendMode, static_cast<BlendMode>(128) * 256 + BLEND_ALPHA);
    Steps(7, 48);
    EXPECT_EQ(stage.list.GetMotionCount(), 1);
    Steps(1, 48);
    EXPECT_EQ(stage.list.GetMotionCount(), 0) << "gone after sixteen steps";

    ShowSmallNumber(stage, 300, 200, 250);
    EXPECT_EQ(stage.list.GetMotionCount(), 3) << "three digits";
    // The clock does not move here: this update only starts the digits, so the fast-forward meets
    // digits already under way.
    stage.list.Update(FALSE);
    stage.fast = TRUE;
    Steps(1, 48);
    EXPECT_EQ(stage.list.GetMotionCount(), 0) << "fast-forward takes them at once";
}
