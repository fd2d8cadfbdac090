// Drawables and the sprite kinds: reference counts, frames, hit tests and drawing.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "framework/draw/Sprite.h"

namespace {

// Larger than the back buffers used here (16 x 16 at most), so it never clips; the clipping check
// passes a smaller rectangle of its own.
const RECT kAll {0, 0, 1000, 1000};

// Sheet 1: 10 x 10, a transparent (index 0) left column and grey 80 elsewhere.
// Sheet 2: 6 x 4 in a 3 x 2 grid, every pixel the index 8 * (cell + 1).
class SpriteTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so the tests may take both sheets as registered.
    void SetUp() override
    {
        ASSERT_NE(AddGreySheet(m_registry, 1, 10, 10, [](int x, int) { return x == 0 ? 0 : 80; }), nullptr);
        // The cells are 2 x 2 pixels. Pixel (0, 2) lies in row 1, column 0 and gets 8 * (3 + 0 +
        // 1) = 32. A 5:5:5 pixel keeps five bits a channel, so greys 8 apart stay distinct after
        // conversion.
        ASSERT_NE(AddGreySheet(m_registry, PictureGridId(2, 3, 2), 6, 4,
                      [](int x, int y) { return 8 * ((y / 2) * 3 + x / 2 + 1); }),
            nullptr);
    }
    // Built anew for each test. Sprites receive picture ids and not this object, and those local
    // to a test body are destroyed before it.
    CFrameBuffer m_registry;
};

} // namespace

// The answer is the count less one in each row, even where nothing is stored: -3 answers -4 but
// stays -3. Deletion needs a positive count that reaches 0.
TEST_F(SpriteTest, ReleaseDeletesOnlyOnTheLastCountedReference)
{
    struct Case {
        LONG count;
        LONG answer;
        int deletions;
    } cases[] = {
        {1, 0, 1},
        {2, 1, 0},
        {0, -1, 0}, // not counted: never deleted
        {-3, -4, 0},
    };
    for (const Case& c : cases) {
        int deletions = 0;
        // Allocated with new because Release may delete it; the counter is a local that outlives
        // the sprite.
        auto* sprite = new CCountedSprite(&deletions);
        sprite->m_refCount = c.count;
        EXPECT_EQ(CSprite::Release(sprite), c.answer) << c.count;
        EXPECT_EQ(deletions, c.deletions) << c.count;
        // After a deletion the pointer dangles, so the count is read, and the sprite freed by
        // hand, only if it survived.
        if (!deletions) {
            EXPECT_EQ(sprite->m_refCount, c.count > 0 ? c.count - 1 : c.count) << "a count of 0 or less stays";
            delete sprite;
        }
    }
    EXPECT_EQ(CSprite::Release(nullptr), -1);
}

// A failed SetPicture keeps the 3 x 4 size but still drops the picture id and resets the fill
// colour given to SetBlank to -1.
TEST_F(SpriteTest, PictureBindingTakesTheCellAndAFailedOneKeepsTheSize)
{
    CSprite sprite;
    sprite.SetBlank(3, 4, 0x123456);
    EXPECT_FALSE(sprite.SetPicture(77));
    EXPECT_EQ(sprite.GetWidth(), 3);
    EXPECT_EQ(sprite.m_pictureId, kNoPicture);
    EXPECT_EQ(sprite.m_fillColour, 0xFFFFFFFFu);
    // Cell numbers start at 1: column 2, row 2 of 2 x 2 cells begins at pixel (2, 2).
    ASSERT_TRUE(sprite.SetPicture(PictureCellId(2, 2, 2)));
    EXPECT_EQ(sprite.GetWidth(), 2);
    EXPECT_EQ(sprite.GetHeight(), 2);
    EXPECT_EQ(sprite.m_rcCell.left, 2);
    EXPECT_EQ(sprite.m_rcCell.top, 2);

    CDIB plain;
    plain.m_fillColour = 0xABCDEF;
    EXPECT_EQ(plain.AttachPicture(kNoPicture), nullptr);
    EXPECT_NE(plain.AttachPicture(1), nullptr);
    EXPECT_EQ(plain.m_fillColour, 0xABCDEFu) << "attaching keeps the fill colour";
}

TEST_F(SpriteTest, PhasedSpriteGridAndFrames)
{
    CPhasedSprite tall;
    ASSERT_TRUE(tall.SetPicture(1));
    EXPECT_TRUE(tall.SetRowCount(4));
    EXPECT_EQ(tall.m_cellHeight, 2) << "10 / 4: the last two rows are never shown";
    // Eleven rows in 10 pixels would leave a cell height of 0, so the grid is refused just as zero
    // rows are.
    EXPECT_FALSE(tall.SetRowCount(11));
    EXPECT_FALSE(tall.SetRowCount(0));

    CPhasedSprite grid;
    ASSERT_TRUE(grid.SetPicture(2)); // the whole sheet
    // The picture is bound first because the cell size is derived from it: 4 / 2 rows and 6 / 3
    // columns give 2 x 2 cells.
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(3));
    EXPECT_EQ(grid.GetFrameCount(), 6);
    struct Step {
        int request;
        int answer;
        // The steps share one sprite, so order matters. Frame 5 is row 5 / 3 = 1, column 5 % 3 =
        // 2; -1 means the next frame, and a refused request leaves row and column alone.
        int row, column;
    } steps[] = {
        {5, 5, 1, 2},
        {-1, 0, 0, 0}, // from the last frame back to the first
        {-1, 1, 0, 1},
        {6, kNoFrame, 0, 1}, // beyond the grid
        {3, 3, 1, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(grid.SetFrame(s.request), s.answer) << s.request;
        EXPECT_EQ(grid.m_row, s.row) << s.request;
        EXPECT_EQ(grid.m_column, s.column) << s.request;
    }
    RECT r;
    ASSERT_TRUE(grid.GetPictureRect(&r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.bottom, 4);

    // Frame 3 is cell (row 1, column 0): index 8 * 4.
    ScopedBackBuffer back(8, 8);
    grid.Draw(1, 1, kAll);
    EXPECT_EQ(back.At(1, 1), GreyPixel(32));
    EXPECT_EQ(back.At(2, 2), GreyPixel(32));
    EXPECT_EQ(back.At(3, 3), 0) << "one cell only";
}

TEST_F(SpriteTest, PhasedSprite2StepsThroughItsPictures)
{
    // The three cells of the sheet's top row, each bound as a picture of its own instead of one
    // sheet cut by row and column.
    const PictureId ids[] = {PictureCellId(2, 1, 1), PictureCellId(2, 2, 1), PictureCellId(2, 3, 1)};
    CPhasedSprite2 sprite;
    EXPECT_FALSE(sprite.SetFrames(0, ids));
    ASSERT_TRUE(sprite.SetFrames(3, ids));
    EXPECT_EQ(sprite.GetFrameCount(), 3);
    EXPECT_EQ(sprite.SetFrame(2), 2);
    EXPECT_EQ(sprite.m_pictureId, ids[2]);
    EXPECT_EQ(sprite.SetFrame(-1), 0);
    EXPECT_EQ(sprite.SetFrame(3), kNoFrame);
    EXPECT_EQ(sprite.GetFrame(), 0);
    const PictureId unknown[] = {99};
    CPhasedSprite2 other;
    // The first id cannot be bound, so the call fails and no frame is kept.
    EXPECT_FALSE(other.SetFrames(1, unknown));
    EXPECT_EQ(other.GetFrameCount(), 0);
}

TEST_F(SpriteTest, ButtonStatesWrapAtSixteen)
{
    CButtonSprite button;
    EXPECT_EQ(button.GetFrameCount(), 16);
    // The 0 is not the new state: the following step to the next frame wraps from 15 to 0, which
    // shows that 15 was set.
    EXPECT_EQ(button.SetState(15), 0);
    EXPECT_EQ(button.SetFrame(-1), 0);
    EXPECT_EQ(button.SetFrame(7), 7);
    EXPECT_EQ(button.GetFrame(), 7);
    CStaticLink link;
    link.Setup("link", 30, 12);
    EXPECT_EQ(link.GetWidth(), 30);
    EXPECT_STREQ(link.m_strLink, "link");
    link.Setup(nullptr, 5, 5);
    EXPECT_STREQ(link.m_strLink, "link") << "no text keeps the old one";
}

TEST_F(SpriteTest, HitTestsByKind)
{
    CDIB plain;
    plain.SetPicture(1);
    CSprite sprite;
    sprite.SetPicture(1);
    CButtonSprite button;
    button.SetPicture(1);
    CSprite rectHit;
    rectHit.SetPicture(1);
    rectHit.m_bRectHit = TRUE;
    // The calls go through a CDIB pointer, so the object's own kind picks the test. A rectangle
    // test counts the edge at the size itself, making 10 a hit for a 10-pixel picture; a pixel
    // test ends at 9.
    struct Case {
        const char* name;
        const CDIB* drawable;
        int x, y;
        BOOL hit;
    } cases[] = {
        {"plain: far corner included", &plain, 10, 10, TRUE},
        {"plain: outside", &plain, 11, 5, FALSE},
        {"sprite: far corner is outside the pixels", &sprite, 10, 10, FALSE},
        {"sprite: last pixel", &sprite, 9, 9, TRUE},
        {"sprite: transparent column", &sprite, 0, 5, FALSE},
        {"sprite: negative", &sprite, -1, 5, FALSE},
        {"rectangle hit ignores pixels", &rectHit, 0, 5, TRUE},
        {"button: rectangle", &button, 0, 0, TRUE},
        {"button: far corner", &button, 10, 10, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.drawable->HitTest(c.x, c.y), c.hit) << c.name;

    // Hidden only after the table has run, because its rows point at these same objects.
    sprite.m_blendMode = BLEND_HIDDEN;
    button.m_blendMode = BLEND_HIDDEN;
    plain.m_blendMode = BLEND_HIDDEN;
    EXPECT_FALSE(sprite.HitTest(5, 5)) << "a hidden sprite is not hit";
    EXPECT_FALSE(plain.HitTest(5, 5));
    EXPECT_TRUE(button.HitTest(5, 5)) << "a hidden button still is";

    CSprite unbound;
    unbound.SetBlank(10, 10, 0);
    EXPECT_FALSE(unbound.HitTest(5, 5)) << "no picture, no pixels";
}

TEST_F(SpriteTest, DrawingKeyedOpaqueFilledAndHidden)
{
    ScopedBackBuffer back(16, 16, 0x00F8F8F8); // near white
    // Read back from the buffer, so the checks need not repeat the conversion of the 32-bit colour
    // to 16 bits.
    const WORD before = back.At(0, 0);

    CSprite sprite;
    sprite.SetPicture(1);
    sprite.Draw(2, 2, kAll);
    EXPECT_EQ(back.At(2, 5), before) << "index 0 is transparent in a sprite";
    EXPECT_EQ(back.At(3, 5), GreyPixel(80));
    EXPECT_EQ(back.At(11, 11), GreyPixel(80));
    EXPECT_EQ(back.At(12, 12), before);

    CDIB plain;
    plain.SetPicture(1);
    // The bottom edge is exclusive: row 3 is drawn and row 4 is not.
    const RECT clip {0, 0, 16, 4};
    plain.Draw(2, 2, clip);
    EXPECT_EQ(back.At(2, 3), 0) << "a plain drawable is opaque";
    EXPECT_EQ(back.At(2, 4), before) << "clipped";

    CDIB fill;
    fill.SetBlank(2, 2, 0xFFFFFFFFu);
    fill.Draw(14, 14, kAll);
    EXPECT_EQ(back.At(15, 15), 0x7FFF) << "fill colour -1 fills white";
    // A COLORREF holds red in its low byte, so this becomes 0x7C00 in 5:5:5. The hidden draw comes
    // first, while the pixel is still white, so a wrong draw would show.
    fill.m_fillColour = 0x0000FF; // red
    fill.m_blendMode = BLEND_HIDDEN;
    fill.Draw(14, 14, kAll);
    EXPECT_EQ(back.At(15, 15), 0x7FFF) << "hidden draws nothing";
    fill.m_blendMode = 0;
    fill.Draw(14, 14, kAll);
    EXPECT_EQ(back.At(15, 15), 0x7C00);

    CSprite blankSprite;
    blankSprite.SetBlank(4, 4, 0x0000FF);
    blankSprite.Draw(0, 0, kAll);
    EXPECT_EQ(back.At(0, 0), before) << "a sprite without a source draws nothing";

    CDIB offScreen;
    offScreen.SetPicture(1);
    offScreen.Draw(-5, 20, kAll); // wholly outside the buffer: nothing, and no fault
}

TEST_F(SpriteTest, OwnBitmapDrawsWithTheColourKeyAndFactoriesCountOnce)
{
    auto* bitmap = new CMemDIB;
    ASSERT_TRUE(bitmap->Create(16, 4, 4, nullptr, true));
    bitmap->Fill(0x0000FF);
    bitmap->SetPixel(0, 0, 0);
    // This count passes to the sprite, which gives it up when deleted; the test never releases the
    // bitmap itself.
    bitmap->AddRef();
    auto* sprite = new CSprite;
    sprite->SetMemDIB(bitmap);
    sprite->AddRef();
    EXPECT_EQ(sprite->GetWidth(), 4);
    ScopedBackBuffer back(8, 8, 0x00FF00);
    sprite->Draw(1, 1, kAll);
    EXPECT_EQ(back.At(1, 1), 0x03E0) << "the key 0 leaves the green under it";
    EXPECT_EQ(back.At(2, 1), 0x7C00);
    EXPECT_EQ(CSprite::Release(sprite), 0) << "the drawable and its bitmap go together";

    // The factories hand over a drawable already counted once, so a single Release deletes it,
    // with no AddRef before.
    CDIB* drawable = NewPictureDrawable(1);
    EXPECT_EQ(drawable->m_refCount, 1);
    EXPECT_EQ(drawable->GetWidth(), 10);
    EXPECT_EQ(CSprite::Release(drawable), 0);

    // The copy owns a bitmap and keeps no picture id. An unknown picture yields null instead of an
    // empty drawable.
    CDIB* copy = NewPictureCopyDrawable(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_refCount, 1);
    EXPECT_EQ(copy->m_pictureId, kNoPicture);
    ASSERT_NE(copy->m_pMemDIB, nullptr);
    EXPECT_EQ(copy->m_pMemDIB->GetRefCount(), 1);
    copy->Draw(0, 0, kAll);
    EXPECT_EQ(back.At(0, 0), 0) << "the copy is opaque: index 0 black";
    EXPECT_EQ(back.At(1, 0), GreyPixel(80));
    EXPECT_EQ(CSprite::Release(copy), 0);
    EXPECT_EQ(NewPictureCopyDrawable(55), nullptr);
}
