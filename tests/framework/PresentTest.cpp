// The screen presentation end to end on the headless backend: a view with a
// background sheet and sprites rendered into the 1024 x 768 back buffer, the
// rectangles a change presents, nested locks, the hold counter and the fade.
#include <gtest/gtest.h>

#include "PresentFixture.h"

namespace {

// The channel-wise darkening of a grey pixel, worked out per channel.
WORD DarkGrey(int index, int level)
{
    // The index loses its low three bits, so a channel holds 0..31 before the level shifts it
    // down. Index 200 at level 2: 200 >> 3 = 25, 25 >> 2 = 6, which packs into 0x18C6. At level 5
    // any index up to 255 gives 0.
    const int c = (index >> 3) >> level;
    return static_cast<WORD>((c << 10) | (c << 5) | c);
}

// Right and bottom are exclusive, as in Win32: a 32-pixel sprite at 100 has the right edge 132 and
// its last column is 131.
bool Same(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// The background: 64-pixel squares of grey 40 and 200. Sprites: 32 x 32 of
// grey 120 whose left column is transparent.
int Chequer(int x, int y)
{
    // Pixel (0, 0) gives 40 and (64, 0) gives 200. Pixel (1023, 767) lies in square 15, 11, whose
    // sum 26 is even, so it is 40.
    return ((x / 64 + y / 64) & 1) ? 200 : 40;
}

// A test body starts with one full-screen present already behind it, so tests that count frames
// compare with a number read at their own start.
class Present : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_NE(AddGreySheet(m_registry, 10, 1024, 768, Chequer), nullptr);
        // Index 0 is the transparent one, so column 0 lets the background through.
        ASSERT_NE(AddGreySheet(m_registry, 11, 32, 32, [](int x, int) { return x == 0 ? 0 : 120; }), nullptr);
        m_view = MakeView(RECT {0, 0, 1024, 768});
        ASSERT_NE(m_view, nullptr);
        m_doc->SetBackground(NewPictureDrawable(10), CGameDoc::kMainViewId);
        m_list = m_doc->GetOrCreateObjectList(CGameDoc::kMainViewId);
        ASSERT_EQ(m_list->m_pView, m_view);
        m_a = AddSprite(m_list, 11, 100, 100);
        m_b = AddSprite(m_list, 11, 500, 300);
        m_view->InvalidateAll();
        // No lock is held here, so this unlock presents immediately and the test body begins with
        // nothing dirty.
        m_view->UnlockUpdate();
    }

    CVOWindow* m_view = nullptr;
    CVisualObjectList* m_list = nullptr;
    CVisualObject* m_a = nullptr;
    CVisualObject* m_b = nullptr;
};

} // namespace

TEST_F(Present, ViewWithBackgroundAndSpritesRendersIntoTheBackBuffer)
{
    ASSERT_EQ(m_backend.m_frameWidth, 1024);
    ASSERT_EQ(m_backend.m_frameHeight, 768);
    EXPECT_TRUE(Same(m_backend.m_presentedRects.back(), 0, 0, 1024, 768));
    // The probes sit on both sides of each border that matters. The sprite at 100 covers 100..131,
    // so 131 is its last pixel and 132 is background again; (531, 331) is the last pixel of the
    // other sprite.
    struct Probe {
        int x, y;
        WORD want;
    } probes[] = {
        {0, 0, GreyPixel(40)},
        {64, 0, GreyPixel(200)},
        {1023, 767, GreyPixel(Chequer(1023, 767))},
        {100, 110, GreyPixel(40)}, // the sprite's transparent column
        {101, 110, GreyPixel(120)},
        {131, 131, GreyPixel(120)},
        {132, 131, GreyPixel(Chequer(132, 131))},
        {531, 331, GreyPixel(120)},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(Shown(p.x, p.y), p.want) << p.x << "," << p.y;
        EXPECT_EQ(Back(p.x, p.y), p.want) << p.x << "," << p.y;
    }
}

TEST_F(Present, MovingOneSpritePresentsTheUnionOfItsOldAndNewRectangles)
{
    const int before = m_backend.m_framesPresented;
    m_view->LockUpdate();
    m_a->SetPos(140, 120);
    EXPECT_EQ(m_backend.m_framesPresented, before) << "nothing before the unlock";
    m_view->UnlockUpdate();
    ASSERT_EQ(m_backend.m_framesPresented, before + 1);
    // The old place is 100..132 in both directions and the new one 140..172 by 120..152. Their
    // union is a single rectangle, which also covers corners that neither place touched.
    EXPECT_TRUE(Same(m_backend.m_presentedRects.back(), 100, 100, 172, 152));
    EXPECT_EQ(Shown(101, 101), GreyPixel(Chequer(101, 101))) << "the old place shows the background again";
    EXPECT_EQ(Shown(141, 121), GreyPixel(120));
    EXPECT_EQ(Shown(531, 331), GreyPixel(120)) << "the other sprite stays";
}

// Two locks need two unlocks. The first only takes the count from 2 to 1, so the moves of both
// sprites gather and go out in one frame with the second.
TEST_F(Present, NestedLocksPresentOnceAtTheOutermostUnlock)
{
    const int before = m_backend.m_framesPresented;
    m_view->LockUpdate();
    m_view->LockUpdate();
    m_a->SetPos(0, 0);
    m_view->UnlockUpdate();
    EXPECT_EQ(m_backend.m_framesPresented, before);
    m_b->SetPos(10, 10);
    m_view->UnlockUpdate();
    EXPECT_EQ(m_backend.m_framesPresented, before + 1);
    EXPECT_EQ(m_view->m_nLockCount, 0);

    // An unlock without a lock presents at once and leaves the count at 0.
    m_a->SetPos(300, 300);
    m_view->UnlockUpdate();
    EXPECT_EQ(m_backend.m_framesPresented, before + 2);
    EXPECT_EQ(m_view->m_nLockCount, 0);
    // Nothing dirty: nothing copied.
    EXPECT_FALSE(PresentDirty());
    EXPECT_EQ(m_backend.m_framesPresented, before + 2);
}

TEST_F(Present, HoldCounterKeepsChangesBackUntilTheLastRelease)
{
    const int before = m_backend.m_framesPresented;
    HoldPresent();
    HoldPresent();
    m_a->SetPos(200, 200);
    // Without the hold this unlock would present at once. The change stays dirty instead, and the
    // last release presents it with no further unlock.
    m_view->UnlockUpdate();
    ReleasePresent();
    EXPECT_EQ(m_backend.m_framesPresented, before);
    ReleasePresent();
    EXPECT_EQ(m_backend.m_framesPresented, before + 1);
    EXPECT_EQ(Shown(201, 201), GreyPixel(120));
    // A count of -1 would make the next single hold end at 0 and hold nothing back.
    ReleasePresent(); // not below 0
    EXPECT_EQ(GetPresentHoldCount(), 0);
}

TEST_F(Present, NoVisibleViewCopiesNothing)
{
    ::ShowWindow(m_view->m_hWnd, SW_HIDE);
    const int before = m_backend.m_framesPresented;
    m_a->SetPos(0, 0);
    // The whole view is invalidated on purpose: the refusal must come from the hidden window and
    // not from a lack of dirty area.
    m_view->InvalidateAll();
    EXPECT_FALSE(PresentDirty());
    EXPECT_EQ(m_backend.m_framesPresented, before);
}

TEST_F(Present, ADestroyedViewLeavesItsAreaToBeRedrawn)
{
    auto* dialog = MakeView(RECT {200, 200, 300, 260}, 0x100);
    ASSERT_NE(dialog, nullptr);
    auto* red = new CDIB;
    // The colour has red in its low byte. Full red is 255 >> 3 = 31, which lands in bits 10..14 of
    // the shown pixel as 0x7C00.
    red->SetBlank(100, 60, 0x0000FF);
    red->AddRef();
    dialog->SetOwnBackground(red);
    EXPECT_EQ(dialog->GetBackground(), red) << "no background in the document: the view's own";
    dialog->InvalidateAll();
    dialog->UnlockUpdate();
    EXPECT_EQ(Shown(250, 230), 0x7C00);
    EXPECT_TRUE(Same(m_backend.m_presentedRects.back(), 200, 200, 300, 260));

    ::DestroyWindow(dialog->m_hWnd);
    // Destroying the window presents nothing by itself; it only marks the area dirty in screen
    // coordinates. The main view's next unlock then paints the background over the dialog's
    // picture.
    EXPECT_TRUE(Same(GetScreenDirtyRect(), 200, 200, 300, 260));
    m_view->UnlockUpdate();
    EXPECT_EQ(Shown(250, 230), GreyPixel(Chequer(250, 230)));
}

TEST_F(Present, ScrolledViewShiftsItsBackgroundAndObjects)
{
    // Screen x is scene x minus 64, while the visible size stays 1024 x 768. The sprite's
    // transparent column falls on screen x 36, so 37 is its first opaque one.
    m_view->m_rcView = {64, 0, 64 + 1024, 768};
    m_view->InvalidateAll();
    m_view->UnlockUpdate();
    EXPECT_EQ(Shown(0, 0), GreyPixel(200)) << "scene x 64 at the left edge";
    EXPECT_EQ(Shown(37, 110), GreyPixel(120)) << "sprite at scene 100 shows at 36..67";
}

TEST_F(Present, FadeOutThenInStepsThroughEveryLevel)
{
    // A fade-in is accepted only from the dark state, and a second fade-out is refused while the
    // first still runs.
    EXPECT_FALSE(StartFade(kFadeIn)) << "not dark";
    ASSERT_TRUE(StartFade(kFadeOut));
    EXPECT_FALSE(StartFade(kFadeOut)) << "already running";
    const int levelsOut[] = {1, 2, 3, 4, 5};
    for (int level : levelsOut) {
        ASSERT_TRUE(StepFade()) << level;
        EXPECT_EQ(Shown(0, 0), DarkGrey(40, level)) << level;
        // Grey 200 is the probe that tells all levels apart: its channel 25 becomes 12, 6, 3, 1
        // and 0. Grey 40 starts at 5 and is already black at level 3.
        EXPECT_EQ(Shown(64, 0), DarkGrey(200, level)) << level;
        EXPECT_EQ(Shown(101, 110), DarkGrey(120, level)) << level;
        EXPECT_TRUE(Same(m_backend.m_presentedRects.back(), 0, 0, 1024, 768));
    }
    EXPECT_EQ(Shown(64, 0), 0) << "level 5 is black";
    EXPECT_FALSE(StepFade());
    EXPECT_EQ(GetFadeState(), kFadeDark);

    // Changes while dark are not presented; the fade-in shows them.
    const int dark = m_backend.m_framesPresented;
    // The sprite moves while the screen is dark, so finding it at its new place during the fade-in
    // proves that the fade draws the current scene and not a picture kept from before.
    m_a->SetPos(600, 600);
    m_view->UnlockUpdate();
    EXPECT_EQ(m_backend.m_framesPresented, dark);

    ASSERT_TRUE(StartFade(kFadeIn));
    // The dark screen already stands at level 5, so the way back begins at 4 and ends with the
    // undarkened picture at 0.
    const int levelsIn[] = {4, 3, 2, 1, 0};
    for (int level : levelsIn) {
        ASSERT_TRUE(StepFade()) << level;
        EXPECT_EQ(Shown(64, 0), DarkGrey(200, level)) << level;
        EXPECT_EQ(Shown(601, 601), DarkGrey(120, level)) << level;
    }
    EXPECT_FALSE(StepFade());
    EXPECT_EQ(GetFadeState(), kFadeNone);
    EXPECT_FALSE(StepFade());
}

TEST(PresentPixels, DarkeningShiftsEachChannelInItsOwnField)
{
    // The last case has the value 1 in each channel. Shifting the whole word would give 0x0210,
    // with bits fallen into the neighbouring fields; shifting each field separately gives 0.
    struct Case {
        WORD in;
        int level;
        WORD out;
    } cases[] = {
        {0xFFFF, 0, 0x7FFF}, // level 0 clears bit 15 only
        {0x7FFF, 1, 0x3DEF},
        {0x7C00, 2, 0x1C00},
        {0x03E0, 4, 0x0020},
        {0x001F, 5, 0x0000},
        {0x0421, 1, 0x0000},
    };
    for (const Case& c : cases) {
        WORD p = c.in;
        DarkenPixels(&p, 1, c.level);
        EXPECT_EQ(p, c.out) << std::hex << c.in << " level " << c.level;
    }
}

TEST_F(Present, HighlightFrameAndDrawingOffFlag)
{
    // The far edges are exclusive, so the outline's right and bottom lines lie at 19.
    m_view->m_rcHighlight = {10, 10, 20, 20};
    m_view->InvalidateAll();
    m_view->UnlockUpdate();
    EXPECT_EQ(Shown(10, 10), 0x7FFF);
    EXPECT_EQ(Shown(19, 15), 0x7FFF);
    EXPECT_EQ(Shown(15, 19), 0x7FFF);
    EXPECT_EQ(Shown(15, 15), GreyPixel(40)) << "an outline only";

    // A redraw cut through the frame adds no edge at the cut.
    m_view->m_rcHighlight = {10, 10, 40, 40};
    // Setting the rectangle marks nothing dirty, so the area is added by hand. It ends at 25,
    // inside the frame: column 24 must stay background, while the real top edge at y 10 is drawn.
    m_view->AddDirtyRect(RECT {0, 0, 25, 25});
    m_view->UnlockUpdate();
    EXPECT_EQ(Shown(24, 20), GreyPixel(40));
    EXPECT_EQ(Shown(20, 10), 0x7FFF);

    m_view->m_bDrawingOff = TRUE;
    m_a->SetPos(600, 100);
    m_view->UnlockUpdate();
    EXPECT_EQ(Shown(601, 110), GreyPixel(Chequer(601, 110))) << "the old picture stays while drawing is off";
}
