// The start-up screens' base and the main menu on the headless backend over
// the demo data, in front of the start-up view.
#include <filesystem>
#include <memory>

#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "platform/win32/FileSystem.h"
#include "startup/BGMDlg.h"
#include "startup/FileExists.h"
#include "startup/GalleryDlg.h"
#include "startup/StartupMainDlg.h"
#include "startup/StartupOptionGroup.h"
#include "startup/StartupText.h"
#include "startup/StartupView.h"
#include "tests/startup/StartupScreenFixture.h"
#include "ui/motion/MotionVO.h"
#include "world/store/FileNames.h"

namespace {

class StartupMainDlgTest : public StartupScreenTest {
protected:
    // The base sets up first and the pictures are loaded after it. A failed ASSERT here keeps the
    // test's body from running, so no gallery or music room opens without its pictures.
    void SetUp() override
    {
        StartupScreenTest::SetUp();
        // The gallery's and the music room's pictures, as the start-up loads them.
        ASSERT_TRUE(LoadPictureArchive("G_BGGAL.r7", CStartupView::kGalleryPalette, CStartupView::kGalleryFirstSheet))
            << GetPictureArchiveError();
    }
};

} // namespace

TEST(StartupTextTest, TheTableAnswersItsTextsAndTheEmptyTextOutsideZeroToFiftyThree)
{
    // 53 is the last index with a text, and 54, -1 and 1000 give the empty text instead of null.
    // Entry 34 is a format and comes back with its %2d not filled in.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "選擇劇本"}, {18, "１８４年"}, {34, "%2d:未使用"}, {37, "事件錄"}, {53, "創作"}, {54, ""},
        {-1, ""}, {1000, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetStartupText(c.index), c.text) << c.index;
}

TEST_F(StartupMainDlgTest, EachEntryAnswersItsResultAndTheQuitEntryAndTheCloseButtonMinusOne)
{
    // An entry answers its id less 1000, so 1003 gives 3. Quitting and closing both give -1, and a
    // caller cannot tell them apart.
    const struct {
        int id;
        int result;
    } cases[] = {{1000, 0}, {1001, 1}, {1002, 2}, {1003, 3}, {1004, 4}, {1005, 5}, {1006, 6}, {1007, 7},
        {CStartupMainDlg::kQuitButton, -1}, {CStartupDlg::kCloseButton, -1}};
    for (const auto& c : cases) {
        Scripted<CStartupMainDlg> menu(TRUE);
        // The script is called with the number of the pass and acts on the first one alone, so the
        // command is not sent again if more passes follow.
        menu.script = [&](int pass) {
            if (pass == 1)
                Command(menu, c.id);
        };
        menu.DoModal();
        EXPECT_EQ(menu.GetResult(), c.result) << c.id;
    }
}

TEST_F(StartupMainDlgTest, EscapeLeavesTheMenuOpen)
{
    Scripted<CStartupMainDlg> menu(TRUE);
    bool openAfterEscape = false;
    menu.script = [&](int pass) {
        if (pass == 1)
            PressEscape(menu);
        // Two passes after the key, a menu that closed on Escape would have ended already; the
        // flag would then still be false. The command that follows ends the menu and shows that it
        // still takes clicks.
        if (pass == 3) {
            openAfterEscape = menu.IsInModalLoop();
            Command(menu, 1002);
        }
    };
    menu.DoModal();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(menu.GetResult(), 2);
}

TEST_F(StartupMainDlgTest, WhileNothingIsUnlockedTheGalleryEntryIsDisabledAndExplainedByMessage8063)
{
    for (BOOL unlocked : {FALSE, TRUE}) {
        Scripted<CStartupMainDlg> menu(unlocked);
        // -1 equals neither FALSE nor TRUE, so the comparison below fails if the script did not
        // get to set it.
        BOOL enabled = -1;
        int explanation = 0;
        BOOL explanationEnabled = -1;
        menu.script = [&](int pass) {
            if (pass != 1)
                return;
            enabled = menu.IsControlEnabled(CStartupMainDlg::kGalleryButton);
            // A disabled entry still answers the mouse: it gives a message of its own, 8063 in
            // place of 8064, and marks the explanation as disabled.
            MoveTo(menu, CentreOf(menu, CStartupMainDlg::kGalleryButton));
            explanation = menu.GetExplanationId();
            explanationEnabled = menu.IsExplanationEnabled();
            Command(menu, CStartupMainDlg::kQuitButton);
        };
        menu.DoModal();
        EXPECT_EQ(enabled, unlocked);
        EXPECT_EQ(explanation, unlocked ? 8064 : 8063);
        EXPECT_EQ(explanationEnabled, unlocked);
    }
}

TEST_F(StartupMainDlgTest, HoveringOffTheButtonsShows8057WhileTheCursorStaysOnTheLastEntry)
{
    // Held by a pointer so that the menu can be destroyed inside the test while the view lives on,
    // and the view be checked after it.
    auto menuPointer = std::make_unique<Scripted<CStartupMainDlg>>(TRUE);
    Scripted<CStartupMainDlg>& menu = *menuPointer;
    menu.script = [&](int pass) {
        if (pass != 1)
            return;
        // Entry 0 counts as hovered before the mouse has moved at all, while the explanation is
        // still the default one.
        EXPECT_EQ(menu.GetHoveredEntry(), 0);
        EXPECT_EQ(menu.GetExplanationId(), CStartupDlg::kDefaultExplanation);
        // The addresses are compared: the cursor has to use the menu's own icon for the entry, not
        // one that merely looks the same.
        EXPECT_EQ(menu.GetCursor()->GetSprite(), &menu.GetIcon(0));
        EXPECT_EQ(m_view->GetMenuPlate()->m_z, CStartupView::kMenuPlateDepth) << "the menu shows its plate";

        MoveTo(menu, CentreOf(menu, 1003));
        EXPECT_EQ(menu.GetHoveredEntry(), 3);
        EXPECT_EQ(menu.GetExplanationId(), 8556);
        EXPECT_EQ(menu.GetCursor()->GetSprite(), &menu.GetIcon(3));
        EXPECT_EQ(m_view->GetEffect(7)->m_x, 648) << "the view shows entry 3's effects";
        EXPECT_EQ(m_view->GetEffect(7)->m_y, 99);

        // A point away from the buttons. The explanation falls back to the default, but the entry
        // and its icon stay, since there has to be one entry for the cursor to stand on.
        MoveTo(menu, POINT {900, 600});
        EXPECT_EQ(menu.GetExplanationId(), CStartupDlg::kDefaultExplanation);
        EXPECT_TRUE(menu.IsExplanationEnabled());
        EXPECT_EQ(menu.GetHoveredEntry(), 3);
        EXPECT_EQ(menu.GetCursor()->GetSprite(), &menu.GetIcon(3));
        Command(menu, CStartupMainDlg::kQuitButton);
    };
    menu.DoModal();
    menuPointer.reset();
    // A depth below 0 means hidden. Ending and destroying the menu must bring every effect and the
    // plate back to that, or they would stay behind on the view.
    for (int k = 0; k < CStartupView::kEffectCount; ++k)
        EXPECT_LT(m_view->GetEffect(k)->m_z, 0) << "leaving the menu hides effect " << k;
    EXPECT_LT(m_view->GetMenuPlate()->m_z, 0) << "and the plate";
}

TEST_F(StartupMainDlgTest, AnOptionGroupAnswersTrueOnlyWhenAClickChangesTheChoice)
{
    // Null and the empty text both stand for a text left out: the first choice has no second text
    // and the second has no first one.
    const LPCSTR texts[] = {"一般", "", "事件錄"};
    const LPCSTR seconds[] = {nullptr, "if", "人遊戲"};
    const POINT at[] = {{100, 300}, {300, 300}, {500, 300}};
    StartupOptionGroup group;
    // Without an object list, or with a count of 0, Create refuses. The same group is then created
    // properly, so a refused call must leave it fit for another try.
    EXPECT_FALSE(group.Create(nullptr, texts, seconds, at, 3625, 0, 3));
    EXPECT_FALSE(group.Create(m_view->GetObjectList(), texts, seconds, at, 3625, 0, 0));
    ASSERT_TRUE(group.Create(m_view->GetObjectList(), texts, seconds, at, 3625, 7, 3));
    EXPECT_EQ(group.GetCurrent(), 0) << "an initial choice past the count is the first";
    // Points are taken from the hit areas because those follow the size of the texts and do not
    // begin at the positions in the table above.
    const auto centre = [&](int i) {
        RECT r {};
        group.GetChoice(i).hitArea->GetRect(&r);
        return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // The rows build on one another. The second click on choice 1 is no change because the first
    // one chose it, and {5, 5} lies outside all three areas.
    const struct {
        POINT point;
        bool changed;
        int current;
    } clicks[] = {{centre(1), true, 1}, {centre(1), false, 1}, {{5, 5}, false, 1}, {centre(2), true, 2},
        {centre(0), true, 0}};
    for (const auto& c : clicks) {
        EXPECT_EQ(group.Click(c.point), c.changed) << c.point.x;
        EXPECT_EQ(group.GetCurrent(), c.current);
        // Checked after each click, also one that changed nothing: the cursor has to stand at the
        // place of the current choice.
        EXPECT_EQ(group.GetCursor()->m_x, at[c.current].x);
        EXPECT_EQ(group.GetCursor()->m_y, at[c.current].y);
    }
    // The answer does not depend on the flag: -1 off the choices, otherwise the index. The flag
    // decides whether the choice found is also remembered as hovered.
    EXPECT_EQ(group.HitTest({5, 5}, TRUE), -1);
    EXPECT_EQ(group.HitTest(centre(2), TRUE), 2);
    EXPECT_EQ(group.GetHovered(), 2);
    EXPECT_EQ(group.HitTest(centre(0), FALSE), 0);
    EXPECT_EQ(group.GetHovered(), 2) << "without highlight the hover stays";
}

// Widths count half-width units: 12 pixels each in the first text's
// 24-pixel font, 8 in the second's 16-pixel font.
TEST_F(StartupMainDlgTest, AnOptionGroupsTextsTakeTwelveAndEightPixelsPerHalfWidthUnit)
{
    const LPCSTR texts[] = {"一般", "", "ON"};
    const LPCSTR seconds[] = {"劇本", "if", nullptr};
    const POINT at[] = {{100, 300}, {300, 300}, {500, 300}};
    // "一般" is four half-width units, 4 * 12 = 48, and "劇本" is four in the small font, 4 * 8 = 32.
    // "if" alone gives 2 * 8 = 16 and "ON" alone 2 * 12 = 24. The height is that of the tallest
    // text present.
    const struct {
        int firstWidth, firstFont, secondWidth, height;
    } expected[] = {{48, 0, 32, 24}, {0, 0, 16, 16}, {24, 0, 0, 24}};
    StartupOptionGroup group;
    ASSERT_TRUE(group.Create(m_view->GetObjectList(), texts, seconds, at, 3625, 0, 3));
    const CDIB* cursor = group.GetCursor()->GetSprite();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        const StartupOptionGroup::Choice& choice = group.GetChoice(i);
        const int width = e.firstWidth + e.secondWidth;
        // Both texts together are centred on the cursor's picture, not on the point in the table.
        // For the first choice the width is 48 + 32 = 80, so x is 100 plus half of what the
        // picture has beyond 80 pixels.
        const LONG x = at[i].x + (cursor->GetWidth() - width) / 2;
        const LONG y = at[i].y + (cursor->GetHeight() - e.height) / 2;
        RECT area {};
        choice.hitArea->GetRect(&area);
        EXPECT_EQ(area.left, x);
        EXPECT_EQ(area.top, y);
        EXPECT_EQ(area.right - area.left, width);
        EXPECT_EQ(area.bottom - area.top, e.height);
        // An expected width of 0 stands for a text left out, and then no object may be made for
        // it, whether it was given as null or as "".
        if (e.firstWidth) {
            ASSERT_NE(choice.text, nullptr);
            auto* first = static_cast<const CVornText*>(choice.text->GetSprite());
            EXPECT_EQ(first->GetWidth(), e.firstWidth);
            EXPECT_EQ(first->m_font, e.firstFont);
        } else {
            EXPECT_EQ(choice.text, nullptr);
        }
        if (e.secondWidth) {
            ASSERT_NE(choice.secondText, nullptr);
            auto* second = static_cast<const CVornText*>(choice.secondText->GetSprite());
            EXPECT_EQ(second->GetWidth(), e.secondWidth);
            EXPECT_EQ(second->m_font, 1);
            EXPECT_EQ(choice.secondText->m_x, x + e.firstWidth);
            // Beside a 24-pixel text the 16-pixel one is lowered by 24 - 16 = 8, so that their
            // lower edges meet. On its own it starts at the top of the area.
            EXPECT_EQ(choice.secondText->m_y, e.firstWidth ? y + 8 : y);
        } else {
            EXPECT_EQ(choice.secondText, nullptr);
        }
    }
}

namespace {

// The gallery with its movies written down with the screen's visibility.
class CRecordingGallery : public Scripted<CGalleryDlg> {
public:
    // Stands in for the playing and returns at once. The window's visibility is noted during the
    // call, the one moment at which the gallery has to be hidden.
    void PlayMovie(int movie) override
    {
        movies.push_back(movie);
        shownWhilePlaying.push_back(::IsWindowVisible(m_hWnd) != FALSE);
    }
    // Both lists grow by one entry per movie, so entries with the same index belong together.
    std::vector<int> movies;
    std::vector<bool> shownWhilePlaying;
};

// Art n is unlocked for n in the list, every other locked.
void UnlockOnly(std::initializer_list<int> movies)
{
    // Everything is locked first because the unlocked arts are kept in the game config, where an
    // earlier test may have set others.
    for (int n = 2; n <= 17; ++n)
        GetGameConfig().SetArtUnlocked(n, FALSE);
    for (int n : movies)
        GetGameConfig().SetArtUnlocked(n, TRUE);
}

} // namespace

TEST_F(StartupMainDlgTest, TheGallerysFifteenthItemPlaysMovieThreeWithTheScreenHiddenMeanwhile)
{
    UnlockOnly({3, 17});
    // The page and item used last are kept by the class and outlive a gallery, so a test has to
    // reset them to start from a known place.
    CGalleryDlg::ResetPlace();
    CRecordingGallery gallery;
    bool shownAfter = false;
    bool lastEnabled = false;
    gallery.script = [&](int pass) {
        if (pass != 1)
            return;
        // The third page must be open first, since the item buttons stand for the items of the
        // page shown. Its fourth item plays movie 17 and the fifth goes back to movie 3.
        Command(gallery, CGalleryDlg::kFirstPage + 2);
        lastEnabled = gallery.IsControlEnabled(CGalleryDlg::kFirstItem + 4) != FALSE;
        Command(gallery, CGalleryDlg::kFirstItem + 3); // movie 17
        Command(gallery, CGalleryDlg::kFirstItem + 4);
        // Read before the back button ends the gallery, to show that the window has come back
        // after the movies.
        shownAfter = ::IsWindowVisible(gallery.m_hWnd) != FALSE;
        Command(gallery, CGalleryDlg::kBackButton);
    };
    gallery.DoModal();
    EXPECT_TRUE(lastEnabled) << "the last item is available by movie 3";
    EXPECT_EQ(gallery.movies, (std::vector<int> {17, 3}));
    EXPECT_EQ(gallery.shownWhilePlaying, (std::vector<bool> {false, false}));
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(gallery.GetResult(), CGalleryDlg::kBackResult);
}

TEST_F(StartupMainDlgTest, TheGalleryReopensOnThePageAndItemUsedLast)
{
    UnlockOnly({9, 10}); // the first two items of the second page
    CGalleryDlg::ResetPlace();
    {
        // The block destroys the first gallery before the second opens, so the place can only have
        // been kept outside the object.
        CRecordingGallery gallery;
        gallery.script = [&](int pass) {
            if (pass != 1)
                return;
            Command(gallery, CGalleryDlg::kFirstPage + 1);
            EXPECT_EQ(CGalleryDlg::GetItem(), 0) << "a new page starts on its first available item";
            // Moving onto an available item is enough to make it the one used last; no click is
            // given. The later move onto an unavailable item does not replace it, so the item is
            // still 1 at the end.
            MoveTo(gallery, CentreOf(gallery, CGalleryDlg::kFirstItem + 1));
            EXPECT_EQ(gallery.GetExplanationId(), CGalleryDlg::kItemExplanation);
            MoveTo(gallery, CentreOf(gallery, CGalleryDlg::kFirstItem + 3)); // not available
            EXPECT_EQ(gallery.GetExplanationId(), CGalleryDlg::kDefaultExplanation);
            PressEscape(gallery);
        };
        gallery.DoModal();
        EXPECT_EQ(gallery.GetResult(), CGalleryDlg::kBackResult) << "Escape goes back";
    }
    CRecordingGallery again;
    bool pageChecked = false;
    int current = 0;
    again.script = [&](int pass) {
        if (pass != 1)
            return;
        pageChecked = again.IsControlChecked(CGalleryDlg::kFirstPage + 1) != FALSE;
        current = again.GetCurrentControlId();
        Command(again, CStartupDlg::kCloseButton);
    };
    again.DoModal();
    EXPECT_EQ(CGalleryDlg::GetPage(), 1);
    EXPECT_EQ(CGalleryDlg::GetItem(), 1);
    EXPECT_TRUE(pageChecked);
    EXPECT_EQ(current, CGalleryDlg::kFirstItem + 1);
    EXPECT_EQ(again.GetResult(), -1);
}

TEST_F(StartupMainDlgTest, TheMusicRoomPlaysWithMusicSwitchedOffAndLeavesTheSwitchAsItFoundIt)
{
    // Both states of the switch are paired with both ways out, since each way has to put the
    // switch back.
    const struct {
        int musicOn;
        int leave; // the back button or the close button
        int result;
    } cases[] = {{0, CBGMDlg::kBackButton, CBGMDlg::kBackResult}, {0, CStartupDlg::kCloseButton, -1},
        {1, CBGMDlg::kBackButton, CBGMDlg::kBackResult}, {1, CStartupDlg::kCloseButton, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.musicOn) + ", leaving by " + std::to_string(c.leave));
        GetGameConfig().SetPlayBGM(c.musicOn);
        // Made before the room and so destroyed after it, which lets it record the room's calls up
        // to its end.
        RecordingDialogSound sound;
        Scripted<CBGMDlg> room;
        int switchWhileOpen = -1;
        room.script = [&](int pass) {
            if (pass != 1)
                return;
            // With the switch off in the config, the room has to turn it on for as long as it is
            // open; the checks below expect 1 here in all four cases.
            switchWhileOpen = GetGameConfig().GetPlayBGM();
            Command(room, CBGMDlg::kFirstTrack + 14);
            EXPECT_EQ(room.GetPlayingTrack(), 14);
            ASSERT_NE(room.GetCursor(), nullptr);
            EXPECT_EQ(room.GetCursor()->m_x, 762) << "the right column's cursor";
            // Track 14 is in the third row of the right column. Rows are 42 pixels apart and start
            // at 102, which gives 102 + 84 = 186.
            EXPECT_EQ(room.GetCursor()->m_y, 102 + 42 * 2);
            // Cleared just before leaving, so that the log compared below holds the calls made on
            // the way out and none from opening the room or playing the track.
            sound.log.clear();
            Command(room, c.leave);
        };
        room.DoModal();
        EXPECT_EQ(switchWhileOpen, 1);
        EXPECT_EQ(room.GetResult(), c.result);
        EXPECT_EQ(GetGameConfig().GetPlayBGM(), c.musicOn);
        // The order counts: the music is stopped, then the settings are applied, and with the
        // switch on, music starts again last. With the switch off nothing may start.
        std::vector<std::string> expected {"StopMusic 30 0", "ApplySettings 0"};
        if (c.musicOn)
            expected.push_back("PlayMusic 1 1 from 0");
        EXPECT_EQ(sound.log, expected);
    }
    // The last case leaves the switch on, so it is turned off for the tests that follow.
    GetGameConfig().SetPlayBGM(0);
}

TEST_F(StartupMainDlgTest, AMusicRoomTrackStopsTheMusicAndPlaysItsTrackLooping)
{
    RecordingDialogSound sound;
    Scripted<CBGMDlg> room;
    room.script = [&](int pass) {
        if (pass != 1)
            return;
        // Drops what opening the room recorded, so that the two calls compared next come from the
        // track button.
        sound.log.clear();
        Command(room, CBGMDlg::kFirstTrack + 4);
        EXPECT_EQ(sound.log, (std::vector<std::string> {"StopMusic 30 0", "PlayMusic 4 1 from 0"}));
        MoveTo(room, CentreOf(room, CBGMDlg::kFirstTrack + 4));
        EXPECT_EQ(room.GetExplanationId(), CBGMDlg::kTrackExplanation);
        MoveTo(room, POINT {700, 740});
        EXPECT_EQ(room.GetExplanationId(), CBGMDlg::kDefaultExplanation);
        Command(room, CBGMDlg::kBackButton);
    };
    room.DoModal();
    GetGameConfig().SetPlayBGM(0);
}

namespace {

// A file of the name in the user's save folder.
void WriteSaveFolderFile(const char* name)
{
    // The folder comes as a Windows path and has to be mapped before the standard file functions
    // can use it.
    char folder[kPathBufferSize];
    ASSERT_TRUE(GetSaveFolder(folder, sizeof(folder)));
    const std::string posix = MapWindowsPath(folder);
    std::filesystem::create_directories(posix);
    // One letter is no valid save. It is enough because these searches go by the name and do not
    // read the file.
    TempDir::WriteText(posix + "/" + name, "x");
}

} // namespace

TEST_F(StartupMainDlgTest, ASaveSlotFileIsFoundByItsNamePatternWithoutCase)
{
    // Has to come before any file is written: the files stay in the folder, so each later check
    // sees those of the earlier steps as well.
    EXPECT_FALSE(AnySaveSlotFileExists()) << "no save folder";
    WriteSaveFolderFile("D_Auto01.R7");
    // The beginning fits a slot's name, but the whole name has to match, and a further extension
    // rules it out.
    WriteSaveFolderFile("D_Sav003.R7.tmp");
    EXPECT_FALSE(AnySaveSlotFileExists()) << "an auto-save is no slot";
    WriteSaveFolderFile("d_sav003.r7");
    EXPECT_TRUE(AnySaveSlotFileExists());
    EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(StartupMainDlgTest, WithoutASaveTheLoadEntryIsDisabledAndExplainedByMessage8059)
{
    for (BOOL saved : {FALSE, TRUE}) {
        // Whether there is a save is told to the menu here and no file is written, so this covers
        // the menu's behaviour apart from the search for files.
        Scripted<CStartupMainDlg> menu(TRUE, saved);
        BOOL enabled = -1;
        int explanation = 0;
        menu.script = [&](int pass) {
            if (pass != 1)
                return;
            enabled = menu.IsControlEnabled(CStartupMainDlg::kLoadButton);
            MoveTo(menu, CentreOf(menu, CStartupMainDlg::kLoadButton));
            explanation = menu.GetExplanationId();
            Command(menu, CStartupMainDlg::kLoadButton);
            // A disabled load entry must ignore the command, which leaves the result at -1, and
            // the quit entry then ends the menu. With a save the result is already 1 and no second
            // command is sent.
            if (menu.GetResult() == -1) // the entry did not answer
                Command(menu, CStartupMainDlg::kQuitButton);
        };
        menu.DoModal();
        EXPECT_EQ(enabled, saved);
        EXPECT_EQ(explanation, saved ? 8060 : 8059);
        EXPECT_EQ(menu.GetResult(), saved ? 1 : -1);
    }
}

namespace {

// Clicks given once the menu runs (input given before it opens is dropped):
// timer 1 clicks the load entry, timer 2 (later) the close button.
CHeadlessBackend* g_clickBackend = nullptr;
// A timer callback gets no pointer of its own, so the backend is reached through the global above.
// The timer ends itself first because it would otherwise fire again and click repeatedly.
void ClickOnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    const POINT at = id == 1 ? POINT {236, 240} : POINT {988, 28};
    g_clickBackend->MouseMove(at.x, at.y);
    g_clickBackend->MouseDown(0, at.x, at.y);
    g_clickBackend->MouseUp(0, at.x, at.y);
}

} // namespace

TEST_F(StartupMainDlgTest, TheMenuRunAtStartOffersLoadingOnlyWhileASaveFileIsThere)
{
    g_clickBackend = &m_backend;
    // The case without a save must come first, since the file written for the second one stays in
    // the folder.
    for (bool saved : {false, true}) {
        if (saved)
            WriteSaveFolderFile("D_Sav012.R7");
        ASSERT_NE(::SetTimer(nullptr, 1, 1000, ClickOnTimer), 0u);
        // Two seconds after the first click. Without a save that click does nothing, and this one
        // closes the menu so that the run ends with -1.
        ASSERT_NE(::SetTimer(nullptr, 2, 3000, ClickOnTimer), 0u);
        // With a save the load entry ends the menu at the first click, before the second timer is
        // due; that timer is then still waiting and is removed below.
        EXPECT_EQ(RunStartupMainDlg(TRUE), saved ? 1 : -1) << saved;
        ::KillTimer(nullptr, 2);
    }
    // The backend belongs to the fixture and goes away with it, so the global must not keep its
    // address.
    g_clickBackend = nullptr;
}
