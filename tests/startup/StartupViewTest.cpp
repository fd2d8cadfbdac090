// The start-up screens' background views over the demo data: the main
// menu's effect layouts and plate, and the click a left release gives the
// current task.
#include "game/app/GameAccessors.h"
#include "framework/draw/FrameBuffer.h"
#include "game/app/MainFrame.h"
#include "startup/EndingView.h"
#include "startup/StartupView.h"
#include "startup/TitleView.h"
#include "tests/game/AppShellFixture.h"
#include "tests/game/RecordingScenes.h"

namespace {

// Brings up a whole application for each test, switches its main frame to a view and inspects that
// view from outside. The order is fixed: the application is initialised, then the views' pictures
// are installed, and only then does a test switch views. Visibility is read from the sign of m_z:
// something shown holds its depth d, something hidden holds -1 - d, which is negative even for
// depth 0. The click test runs the task flow instead and reads the journal.
class StartupViewTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance());
        InstallMainViewPictures();
    }
    void TearDown() override
    {
        // The application exits while the pictures are still installed; the null then keeps them
        // from carrying over into the next test.
        m_app.ExitInstance();
        SetMainViewPictures(nullptr);
        AppShellTest::TearDown();
    }
    // The frame switched to the start-up view; the view, or null.
    CStartupView* ShowStartupView()
    {
        CMainFrame* frame = GetMainFrame();
        if (!frame || !frame->SwitchView(RUNTIME_CLASS(CStartupView)))
            return nullptr;
        return DynamicDowncast<CStartupView>(m_app.GetGameDoc()->FindView(CGameDoc::kMainViewId));
    }

    TaskJournal m_journal; // outlives the tasks of the application's flow
    CTracedApp m_app;
};

} // namespace

TEST_F(StartupViewTest, EffectLayoutsZeroToTenPlaceTheEffectsAndElevenHidesThemAll)
{
    CStartupView* view = ShowStartupView();
    ASSERT_NE(view, nullptr);
    for (int k = 0; k < CStartupView::kEffectCount; ++k) {
        ASSERT_NE(view->GetEffect(k), nullptr) << k;
        EXPECT_LT(view->GetEffect(k)->m_z, 0) << "effect " << k << " starts hidden";
    }
    // Per entry: how many effects its layout shows, and one of them with its place.
    const struct {
        int entry;
        int shown;
        int effect;
        POINT at;
    } cases[] = {{0, 7, 0, {864, 372}}, {1, 6, 8, {548, 296}}, {2, 6, 5, {712, 272}}, {3, 5, 7, {648, 99}},
        {4, 8, 9, {458, 252}}, {5, 6, 4, {569, 430}}, {6, 7, 3, {824, 212}}, {7, 6, 2, {692, 152}},
        {8, 7, 1, {828, 496}}, {9, 7, 3, {736, 428}}, {10, 7, 9, {792, 192}}};
    // One view goes through the layouts in turn, so the count also catches leftovers: layout 0
    // shows seven effects and layout 1 six, and one not put away would raise the second count.
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.entry));
        view->ShowMenuEffects(c.entry);
        int shown = 0;
        for (int k = 0; k < CStartupView::kEffectCount; ++k)
            if (view->GetEffect(k)->m_z == CStartupView::kEffectDepth)
                ++shown;
            else
                EXPECT_EQ(view->GetEffect(k)->m_z, -1 - CStartupView::kEffectDepth) << "effect " << k;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(view->GetEffect(c.effect)->m_x, c.at.x);
        EXPECT_EQ(view->GetEffect(c.effect)->m_y, c.at.y);
    }
    // Layout 4 goes up first, with eight effects, so there is something to hide; entry -1 must
    // hide them just as kHideEffects does.
    for (int hide : {CStartupView::kHideEffects, -1}) {
        view->ShowMenuEffects(4);
        view->ShowMenuEffects(hide);
        for (int k = 0; k < CStartupView::kEffectCount; ++k)
            EXPECT_LT(view->GetEffect(k)->m_z, 0) << "entry " << hide << ", effect " << k;
    }
}

TEST_F(StartupViewTest, TheMenuPlateShowsAtDepthTwoAndHidesAgain)
{
    CStartupView* view = ShowStartupView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetMenuPlate(), nullptr);
    EXPECT_LT(view->GetMenuPlate()->m_z, 0);
    view->ShowMenuPlate(TRUE);
    // Repeated on purpose: showing must set the depth, not flip the sign, or the second call would
    // hide the plate again.
    view->ShowMenuPlate(TRUE);
    EXPECT_EQ(view->GetMenuPlate()->m_z, CStartupView::kMenuPlateDepth);
    view->ShowMenuPlate(FALSE);
    EXPECT_EQ(view->GetMenuPlate()->m_z, -1 - CStartupView::kMenuPlateDepth);
}

// The bonuses' window (3668) and the 弓騎 tactic buttons (3669..3671) lie
// between the edition archive's chapter pictures and the second archive.
TEST_F(StartupViewTest, TheViewLoadsTheBonusWindowAndTheBowRiderButtonsFromTheEditionArchive)
{
    ASSERT_NE(ShowStartupView(), nullptr);
    const CFrameBuffer* registry = GetFrameBuffer();
    ASSERT_NE(registry, nullptr);
    for (int sheet : {3667, 3668, 3669, 3671}) {
        SCOPED_TRACE(sheet);
        const CFrmBufElement* element = registry->GetPictureElement(static_cast<PictureId>(sheet));
        ASSERT_NE(element, nullptr) << "registered";
        EXPECT_EQ(element->m_palette, 51);
        EXPECT_NE(element->m_surface.m_pixels, nullptr) << "loaded";
    }
    EXPECT_EQ(registry->GetPictureSurface(3668)->m_width, 392);
    EXPECT_EQ(registry->GetPictureSurface(3668)->m_height, 402);
}

TEST_F(StartupViewTest, ALeftReleaseInTheStartupTitleOrEndingViewTellsTheCurrentTask2001WithThePackedPoint)
{
    const CRuntimeClass* views[] = {RUNTIME_CLASS(CStartupView), RUNTIME_CLASS(CTitleView), RUNTIME_CLASS(CEndingView)};
    TaskJournal& journal = m_journal;
    CRecordingScenes scenes {journal};
    scenes.endStartup = false; // the start-up probe stays the current task
    // These passes let the flow get as far as the start-up task, which has to be current before a
    // click can reach it.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Pass(m_app));
    for (const CRuntimeClass* viewClass : views) {
        SCOPED_TRACE(viewClass->m_lpszClassName);
        ASSERT_TRUE(GetMainFrame()->SwitchView(viewClass));
        CView* view = m_app.GetGameDoc()->FindView(CGameDoc::kMainViewId);
        ASSERT_TRUE(view && view->IsKindOf(viewClass));
        // Emptied so that the next read holds the click alone, without entries from the passes or
        // the view switch.
        journal.Take();
        ::SendMessage(view->m_hWnd, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(300, 500));
        // The point travels packed, x in the low word and y in the high: 500 * 65536 + 300 =
        // 32768300. The key flags follow the slash, 4 for MK_SHIFT.
        EXPECT_EQ(journal.Take(), "title.notify2001@300,500/" + std::to_string(MK_SHIFT));
    }
}
