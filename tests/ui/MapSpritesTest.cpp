// The map's unit flag with its pole and emblem, the relay-point marker and
// the clip sprite that shows a window of its picture.
#include "tests/ui/DrawableFixture.h"

#include "ui/sprite/ClipSprite.h"
#include "ui/sprite/FlagPhasedSprite.h"

namespace {

constexpr int kColour = 4; // a colour of the first emblem set
// This colour takes its emblems from the second set, whose pictures start at 729 instead of 543.
constexpr int kVariantColour = 3;

// Registers flag pictures whose cells each have their own palette value, so a single drawn pixel
// tells which cell was used. Cloth column 2, row 4 is 100 + 16 + 2 = 118, and emblem column 2, row
// 3 is 20 + 12 + 2 = 34.
class FlagTest : public DrawableTest {
protected:
    void SetUp() override
    {
        // The cloth: 8 rows of 4 cells of 40 x 30, cell (column c, row r) filled with 100 + 4 r + c.
        ASSERT_TRUE(m_pictures.Add(
            492 + kColour, 160, 240, [](int x, int y) { return static_cast<BYTE>(100 + 4 * (y / 30) + x / 40); }));
        ASSERT_TRUE(m_pictures.AddFilled(492 + kVariantColour, 160, 240, 99));
        // The pole: 4 x 40.
        ASSERT_TRUE(m_pictures.AddFilled(491, 4, 40, 60));
        // Emblems: 6 rows of 4 cells of 10 x 10, cell (c, r) 20 + 4 r + c.
        auto emblem = [](int x, int y) { return static_cast<BYTE>(20 + 4 * (y / 10) + x / 10); };
        // Emblem 7 is an ordinary one and 185 the last of the set; the second set begins right
        // after it, at 543 + 186 = 729.
        ASSERT_TRUE(m_pictures.Add(543 + 7, 40, 60, emblem));
        ASSERT_TRUE(m_pictures.Add(543 + 185, 40, 60, emblem));
        ASSERT_TRUE(m_pictures.AddFilled(729 + 7, 40, 60, 15));
    }
};

} // namespace

TEST_F(FlagTest, EmblemNumbersOutsideTheSetGiveNoEmblem)
{
    CFlagPhasedSprite flag;
    EXPECT_TRUE(flag.Create(0, kColour, 7));
    EXPECT_NE(flag.GetEmblem(), nullptr);
    EXPECT_EQ(flag.GetEmblem()->m_blendMode, 64u);
    EXPECT_TRUE(flag.Create(0, kColour, 185));
    EXPECT_NE(flag.GetEmblem(), nullptr);
    // 186 is one past the last emblem. Neither number is an error: Create succeeds and the flag
    // has its cloth and pole but no emblem, even though the flag held one before.
    for (int none : {186, -1}) {
        EXPECT_TRUE(flag.Create(0, kColour, none));
        EXPECT_EQ(flag.GetEmblem(), nullptr) << none;
        EXPECT_NE(flag.GetPole(), nullptr);
    }
    EXPECT_EQ(flag.GetWidth(), 68);
    EXPECT_EQ(flag.GetHeight(), 52);
    // 8 directions of 4 cells each.
    EXPECT_EQ(flag.GetFrameCount(), 32);
    EXPECT_TRUE(flag.Create(0, kVariantColour, 7));
    EXPECT_EQ(flag.GetEmblem()->m_pictureId, 729u + 7) << "colour 3 takes the second emblem set";
}

TEST_F(FlagTest, AnUnregisteredColourAnswersFalseAndKeepsTheFlagAsItWas)
{
    CFlagPhasedSprite flag;
    ASSERT_TRUE(flag.Create(0, kColour, 7));
    const CPhasedSprite* emblem = flag.GetEmblem();
    const CSprite* pole = flag.GetPole();
    // Colour 30 would need picture 522, which the fixture doesn't register. The emblem asked for
    // is valid, so this shows that nothing is replaced until the cloth is known to exist.
    EXPECT_FALSE(flag.Create(0, 30, 185));
    EXPECT_EQ(flag.GetEmblem(), emblem);
    EXPECT_EQ(flag.GetPole(), pole);
    EXPECT_EQ(flag.m_pictureId, 492u + kColour);
    flag.Draw(0, 0, kAll);
    // Row 15 of the cloth lies below the 10 x 10 emblem near its top left corner, so the cloth
    // itself shows here.
    EXPECT_EQ(At(1, 3 + 15), Colour(100)) << "still drawn";
}

TEST_F(FlagTest, EachDirectionPlacesTheClothAndItsEmblemRowAndOrdersThePole)
{
    // The expected look of one direction: the cloth's offset from the flag's origin, the emblem's
    // row and whether the pole is drawn over the cloth.
    struct Case {
        int frame;
        POINT offset;
        int emblemRow; // -1: no emblem in this direction
        bool poleInFront;
    };
    const Case cases[] = {{0, {1, 3}, 0, false}, {1, {1, 3}, 1, false}, {2, {1, 3}, 2, true}, {3, {16, 0}, -1, true},
        {4, {34, 3}, 3, true}, {5, {34, 3}, 4, true}, {6, {34, 3}, 5, false}, {7, {17, 9}, -1, false}};
    CFlagPhasedSprite flag;
    ASSERT_TRUE(flag.Create(0, kColour, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The flag moves between directions, so pixels left from the previous one would falsify
        // the checks.
        Clear();
        // The row selects the direction and the column the cell within it. For row 4 the cloth
        // starts at (134, 103), its cell is 118 and its emblem, from row 3, is 34.
        flag.SetRow(c.frame);
        flag.SetColumn(2);
        flag.Draw(100, 100, kAll);
        const int x = 100 + c.offset.x, y = 100 + c.offset.y;
        // 25 pixels in on both axes is still inside the 40 x 30 cloth but clear of the emblem.
        EXPECT_EQ(At(x + 25, y + 25), Colour(static_cast<BYTE>(100 + 4 * c.frame + 2))) << "the cloth's cell";
        if (c.emblemRow < 0) {
            EXPECT_EQ(At(x + 5, y + 5), Colour(static_cast<BYTE>(100 + 4 * c.frame + 2))) << "edge-on: no emblem";
        } else {
            EXPECT_EQ(At(x + 5, y + 5), Colour(static_cast<BYTE>(20 + 4 * c.emblemRow + 2)));
        }
        // The pole covers (131..134, 108..147); at (132, 130) the cloth lies
        // over it in directions 0, 1, 2 and 7, and hides it where the pole stands behind.
        const bool clothOverPole = x <= 132 && y + 30 > 130;
        // In direction 3 the cloth starts at y 100 and ends at 129, one row short of the sample,
        // and in 4 to 6 it starts at x 134, right of it. Direction 2 does cover the point, but
        // there the pole is in front.
        const WORD cloth = Colour(static_cast<BYTE>(100 + 4 * c.frame + 2));
        EXPECT_EQ(At(132, 130), clothOverPole && !c.poleInFront ? cloth : Colour(60));
    }
}

TEST_F(FlagTest, HitsTheFlagsExtentThroughPoleAndCloth)
{
    CFlagPhasedSprite flag;
    ASSERT_TRUE(flag.Create(0, kColour, -1));
    flag.SetRow(4); // cloth at (34, 3), 40 x 30: up to x 73, beyond the 68 of the flag
    // Relative to the flag the pole covers x 31 to 34 and y 8 to 47, while the cloth ends at y 32,
    // so only the pole can answer here.
    EXPECT_TRUE(flag.HitTest(32, 45)) << "the pole below the cloth";
    EXPECT_TRUE(flag.HitTest(60, 10)) << "the cloth";
    EXPECT_FALSE(flag.HitTest(70, 10)) << "outside 68 x 52";
    // Neither part covers this point: a place inside the 68 x 52 extent is not enough for a hit.
    EXPECT_FALSE(flag.HitTest(10, 10)) << "left of the cloth in this direction";
    EXPECT_FALSE(flag.HitTest(-1, 10));
    RECT r {};
    flag.GetRect(&r);
    EXPECT_EQ(r.right, 68);
    EXPECT_EQ(r.bottom, 52);
}

TEST(FlagSize, OnlyKindZeroHasASize)
{
    // Values that no size would have, so a write by the refused call would show.
    POINT p {-7, -9};
    EXPECT_FALSE(GetFlagSize(&p, 1));
    EXPECT_EQ(p.x, -7);
    EXPECT_EQ(p.y, -9);
    EXPECT_TRUE(GetFlagSize(&p, 0));
    EXPECT_EQ(p.x, 68);
    EXPECT_EQ(p.y, 52);
}

TEST_F(DrawableTest, RelayMarkerDrawsAtItsOffsetAndIsHitWithout)
{
    // Kind 0 uses picture 11069 and kind 1 uses 11068, the reverse of the numeric order. The
    // frames are filled with consecutive values, so frame 3 of kind 1 is 80 + 3.
    ASSERT_TRUE(m_pictures.AddFrames(11069, 10, 20, 4, 70));
    ASSERT_TRUE(m_pictures.AddFrames(11068, 10, 20, 4, 80));
    CFlagRelayPointSprite marker;
    EXPECT_FALSE(marker.Create(2));
    ASSERT_TRUE(marker.Create(1));
    EXPECT_EQ(marker.GetFrameCount(), 4);
    marker.SetFrame(3);
    marker.Draw(100, 100, kAll);
    EXPECT_EQ(At(100 - 38, 100 - 67), Colour(83));
    EXPECT_TRUE(Untouched(100, 100));
    EXPECT_TRUE(marker.HitTest(2, 2)) << "the point itself, without the offset";
    ASSERT_TRUE(marker.Create(0));
    Clear();
    marker.Draw(100, 100, kAll);
    // Colour 70 is the first frame: creating the marker anew also leaves the frame 3 set earlier.
    // The horizontal offset differs by kind, 2 against 38, and the vertical one is 67 for both.
    EXPECT_EQ(At(100 - 2, 100 - 67), Colour(70));
}

TEST_F(DrawableTest, ClipSpriteShowsAWindowThatMustStayInsideItsPicture)
{
    // Each pixel encodes its place: the value rises by one per column, and the lower five rows add
    // 20. (5, 6) holds 1 + 5 + 20 = 26.
    ASSERT_TRUE(m_pictures.Add(800, 20, 10, [](int x, int y) { return static_cast<BYTE>(1 + x + 20 * (y / 5)); }));
    CClipSprite sprite;
    ASSERT_TRUE(sprite.SetPicture(800));
    EXPECT_TRUE(sprite.SetClipSize(20, 10));
    EXPECT_TRUE(sprite.SetClipOrigin(0, 0));
    EXPECT_FALSE(sprite.SetClipOrigin(1, 0)) << "the window would leave the picture";
    // A refused origin leaves the previous one in force.
    EXPECT_EQ(sprite.m_clipX, 0);
    EXPECT_FALSE(sprite.SetClipSize(21, 10));
    EXPECT_FALSE(sprite.SetClipSize(-1, 10));

    // The size shrinks first, since a 20 x 10 window fits only at the origin (0, 0). After that, 3
    // x 4 at (5, 6) ends at y 10, exactly on the picture's edge, which is allowed.
    ASSERT_TRUE(sprite.SetClipSize(3, 4));
    ASSERT_TRUE(sprite.SetClipOrigin(5, 6));
    EXPECT_EQ(sprite.GetWidth(), 3);
    EXPECT_EQ(sprite.GetHeight(), 4);
    RECT window {};
    ASSERT_TRUE(sprite.GetPictureRect(&window));
    EXPECT_EQ(window.left, 5);
    EXPECT_EQ(window.top, 6);
    EXPECT_EQ(window.right, 8);
    EXPECT_EQ(window.bottom, 10);
    sprite.Draw(50, 60, kAll);
    EXPECT_EQ(At(50, 60), Colour(1 + 5 + 20));
    EXPECT_EQ(At(52, 63), Colour(1 + 7 + 20));
    EXPECT_TRUE(Untouched(53, 60));
    EXPECT_TRUE(Untouched(50, 64));
    EXPECT_TRUE(sprite.HitTest(2, 3));
    EXPECT_FALSE(sprite.HitTest(3, 0)) << "outside the window";

    // A window that no longer fits the picture draws nothing.
    sprite.m_clipX = 19;
    EXPECT_FALSE(sprite.GetPictureRect(&window));
    Clear();
    sprite.Draw(50, 60, kAll);
    EXPECT_TRUE(Untouched(50, 60));
}
