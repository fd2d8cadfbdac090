// The application from start to exit on the headless backend: the start-up
// order, the single copy, the message box, closing and the running game.
#include <csignal>
#include <cstring>
#include <filesystem>

#include "framework/draw/PictureArchive.h"
#include "game/app/MainFrame.h"
#include "game/app/MovieView.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/TurnTask.h"
#include "platform/win32/Mutex.h"
#include "platform/win32/StopSignal.h"
#include "platform/win32/WindowApi.h"
#include "tests/game/AppShellFixture.h"
#include "tests/game/RecordingScenes.h"
#include "tests/support/NewGameStandIn.h"
#include "tests/support/RecordingDisplay.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/VornView.h"
#include "ui/motion/MotionPool.h"
#include "world/records/ForceData.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/PersonData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// Gives null when the application has no document or one of another class, so the tests check the
// result before they use it.
CVornDoc* Document(CVornApp& app)
{
    return DynamicDowncast<CVornDoc>(app.GetGameDoc());
}

// A task that waits for nothing and never ends; a restless one hands over
// to a new sibling at every step, so the tree moves at every step.
class CStillTask : public CSubTask {
public:
    // The parent decides where the task hangs in the tree. A restless task passes on its own
    // parent, so its successor becomes a sibling and not a child.
    explicit CStillTask(CTask* parent)
        : CSubTask(parent)
    {
    }
    // With the flag off the step returns without naming a successor, so the tree stays as it is.
    // With it on, the task names its replacement, which must carry the flag too, or the chain
    // would stop moving after one hand-over.
    void Step() override
    {
        if (restless) {
            auto* next = new CStillTask(GetParent());
            next->restless = true;
            SetNext(next, TRUE);
        }
    }
    bool restless = false;
};

} // namespace

// The list mixes two sources: the overrides of CTracedApp, which write their name before calling
// the base, and the names reported through OnStartupStep. Steps reported from within a base call
// therefore follow the name of the override around them. The whole vector is compared, so an
// added, dropped or moved step fails the test.
TEST_F(AppShellTest, StartUpRunsItsStepsInOrder)
{
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    const std::vector<std::string> expected {"single instance", "framework", "CreateDocTemplate",
        "InitDisplayAndDocument", "InitGame", "message banks", "world", "settings", "edition options", "data folder",
        "face points", "pools and caches", "system report", "display mode", "document", "InitSystems", "map caches",
        "sound", "screen", "glyph font", "fonts", "cursor"};
    EXPECT_EQ(app.steps, expected);

    EXPECT_NE(app.GetMessageEngine(), nullptr) << "the demo banks are read";
    CString folder;
    EXPECT_EQ(std::string(GetDataFolderText(folder)), m_demo.Path()) << "the application's folders are installed";
    // The application object itself fills these roles, hence the comparison with its address and
    // not just with null.
    EXPECT_EQ(GetEditionProfile(), &app);
    EXPECT_EQ(GetTaskHost(), &app);
    EXPECT_TRUE(std::filesystem::exists(m_home.Documents() + "/Ruda/Vorn TC/Support/vornuser.txt"));
    ASSERT_NE(Document(app), nullptr);
    EXPECT_NE(DynamicDowncast<CMainFrame>(app.m_pMainWnd), nullptr);
    EXPECT_EQ(GetMainFrame(), app.m_pMainWnd);
    EXPECT_EQ(GetGameApp(), &app);
    EXPECT_TRUE(m_backend.m_open);
    EXPECT_EQ(m_backend.m_title, "VornVX");
    EXPECT_EQ(app.m_nIconId, 128u);
    // These tests call InitInstance directly and not GameAppMain, so they must also call
    // ExitInstance themselves.
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppShellTest, StartUpPreparesTheMapsPoolAndRecordArenaThroughTheScenes)
{
    TaskJournal journal;
    // The recorder must stand before InitInstance, because both counts checked below are taken
    // during start-up.
    CRecordingScenes scenes {journal};
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(scenes.arenaResets, 1);
    EXPECT_EQ(scenes.unitPoolStarts, 1);
    const CMapUnitMotionPool& pool = GetMapUnitMotionPool();
    EXPECT_EQ(pool.CountInUse(), 0);
    EXPECT_EQ(pool.BlockAt(0)[0], kMotionBlockUnusedFill) << "the unit figures' pool is filled and free";
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppShellTest, WithoutInstallInfoTheProgramEndsWithoutAWindow)
{
    // A second, empty settings home put over the one in which SetUp registered the demo data. It
    // is declared before the application so that it outlives it.
    ScopedConfigHome empty; // no data folder named
    CTracedApp app;
    EXPECT_EQ(GameAppMain(app), kStartFailedExitCode) << "a failed start is no success";
    // Each step is appended as it is reached, so the last entry names the step at which start-up
    // gave up.
    EXPECT_EQ(app.steps.back(), "data folder");
    EXPECT_EQ(m_backend.m_opened, 0);
    EXPECT_FALSE(std::filesystem::exists(m_home.Documents() + "/Ruda/Vorn TC/Support/vornuser.txt"))
        << "nothing after the data folder runs";
}

TEST_F(AppShellTest, MissingFontsEndStartUpCleanly)
{
    // Only the test's own copy of the data loses the file, so the other tests still find their
    // fonts.
    std::filesystem::remove(m_demo.File("F_Font.r7"));
    CTracedApp app;
    EXPECT_EQ(GameAppMain(app), kStartFailedExitCode);
    EXPECT_EQ(app.steps.back(), "fonts");
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the window was destroyed";
    // A start that fails this late has already read the settings and still writes them back. The
    // second copy in the next test stops before that and must leave the file alone.
    EXPECT_NE(RegistryBytes().find("MessageSpeed="), std::string::npos) << "the loaded settings were written back";
}

TEST_F(AppShellTest, ASecondCopyEndsAtOnceAndSavesNothing)
{
    // The running copy holds the mutex.
    HANDLE running = CreateMutexA(nullptr, FALSE, kVornMutexName);
    ASSERT_NE(running, nullptr);
    // CreateMutexA also succeeds when the name exists already and then reports
    // ERROR_ALREADY_EXISTS. A zero here proves that the test made the mutex itself and that no
    // earlier application still held it.
    ASSERT_EQ(GetLastError(), 0u);
    // Taken before the second copy is built, so that a write from its constructor, its run or its
    // destructor would show in the comparison after the block.
    const std::string before = RegistryBytes();

    {
        CTracedApp second;
        // The refusal is expected as text on standard error. Capturing it lets the test count the
        // line breaks: exactly one, so one line of message.
        testing::internal::CaptureStderr();
        const int code = GameAppMain(second);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kStartFailedExitCode);
        EXPECT_EQ(second.steps, std::vector<std::string> {"single instance"});
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("another copy"), std::string::npos) << said;
        EXPECT_EQ(m_backend.m_opened, 0);
    }
    EXPECT_EQ(RegistryBytes(), before) << "the settings file is byte for byte as it was";

    // A named mutex goes when its last handle is closed. Until then the next start would be
    // refused as the second one was.
    CloseHandle(running);
    CTracedApp next;
    EXPECT_TRUE(next.InitInstance()) << "a start after the first ended succeeds";
    EXPECT_TRUE(next.HoldsSingleInstance());
    next.ExitInstance();
    EXPECT_FALSE(next.HoldsSingleInstance());
}

TEST_F(AppShellTest, TheGameBoxIsUsedOnlyForItsThreeTypesOnceTheCommonPicturesAreLoaded)
{
    CRecordingDialogs dialogs;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    // The framework's box falls back to standard error on this backend. The capture spans all the
    // calls and its text is thrown away at the end.
    testing::internal::CaptureStderr();
    // The same type, MB_YESNO, is asked again after the pictures are loaded and then reaches the
    // recorder. The type alone does not decide which box is used.
    EXPECT_EQ(app.DoMessageBox("early", MB_YESNO, 0), IDYES) << "the framework's box answers its first button";
    EXPECT_TRUE(dialogs.calls.empty());

    LoadCommonPictures();
    // The answer differs from the framework's, which would be IDYES for this type, so getting IDNO
    // back proves that the game's box was asked.
    dialogs.boxAnswer = IDNO;
    EXPECT_EQ(app.DoMessageBox("q", MB_YESNO, 0), IDNO);
    dialogs.boxAnswer = IDOK;
    // The icon bits must not hide the button type: MB_OK with MB_ICONERROR still arrives as box
    // kind 0 with a single button.
    EXPECT_EQ(app.DoMessageBox("i", MB_OK | MB_ICONERROR, 0), IDOK);
    dialogs.boxAnswer = IDCANCEL;
    EXPECT_EQ(app.DoMessageBox("c", MB_OKCANCEL, 0), IDCANCEL);
    // The recorder would still answer IDCANCEL here, so IDYES can only come from the framework's
    // box. The missing entry in the expected list confirms it.
    EXPECT_EQ(app.DoMessageBox("three", MB_YESNOCANCEL, 0), IDYES) << "other types use the framework's box";
    // Minus one stands for a box that could not be shown. The call is recorded first, and then the
    // framework's box supplies IDOK.
    dialogs.boxAnswer = -1;
    EXPECT_EQ(app.DoMessageBox("not shown", MB_OK, 0), IDOK) << "a box that cannot be shown falls back";
    testing::internal::GetCapturedStderr();
    // Four entries for six calls: "early" and "three" never reached the game's box. The kinds are
    // the game's own numbers, not the MB_ values: MB_YESNO is 4 in Win32 but gives kind 2 here.
    const std::vector<std::string> expected {
        "box 2 q [是] [否]", "box 0 i [關閉]", "box 1 c [執行] [中止]", "box 0 not shown [關閉]"};
    EXPECT_EQ(dialogs.calls, expected);
    app.ExitInstance();
}

TEST_F(AppShellTest, ClosingAsksWhetherToQuitByPlayModeAndChanges)
{
    CRecordingDialogs dialogs;
    // Answering no makes ConfirmClose return false without ending anything, so one document can
    // serve all the rows.
    dialogs.boxAnswer = IDNO;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    LoadCommonPictures();
    CVornDoc* doc = Document(app);
    ASSERT_NE(doc, nullptr);
    // The unsaved warning needs both a modified document and play mode 0 or 1. Modes 2 and 9 get
    // the plain question even with changes, and mode 0 gets it when nothing was changed.
    struct Case {
        int playMode;
        BOOL modified;
        const char* question;
    } cases[] = {
        {0, TRUE, "遊戲尚未儲存，確定要結束嗎？"},
        {1, TRUE, "遊戲尚未儲存，確定要結束嗎？"},
        {0, FALSE, "確定要結束嗎？"},
        {2, TRUE, "確定要結束嗎？"},
        {9, TRUE, "確定要結束嗎？"},
    };
    for (const Case& c : cases) {
        // The world header is shared state that outlives this document, which is why the test sets
        // the field back to 0 before it ends.
        GetWorldHeader().scenarioKind = c.playMode;
        doc->SetModifiedFlag(c.modified);
        dialogs.calls.clear();
        EXPECT_FALSE(doc->ConfirmClose());
        // This must stop the test on failure, since the next line reads the first entry.
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0], std::string("box 2 ") + c.question + " [是] [否]") << c.playMode;
    }

    app.EnableClose(FALSE);
    dialogs.calls.clear();
    EXPECT_FALSE(doc->ConfirmClose());
    EXPECT_TRUE(dialogs.calls.empty()) << "refused without a question while closing is not allowed";
    GetWorldHeader().scenarioKind = 0;
    app.ExitInstance();
}

// The quit box as the player sees it, in the demo data's own art: read back
// from the frame the headless backend was given while the box was up.
TEST_F(AppShellTest, TheQuitBoxFrameLiesOnItsTextAndButtonsAndItsPartsJoin)
{
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    LoadDemoCommonPictures();
    CVornDoc* doc = Document(app);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);

    // The first frame shown with the box up, then a click on its second button.
    std::vector<WORD> shown;
    // Filled in while the box is up, because the dialog and its parts can no longer be asked once
    // ConfirmClose has returned.
    RECT frame {}, content {};
    // ConfirmClose does not return until the box is answered, so the test acts from inside the
    // backend's present call. Presents without a focused message dialog are passed over.
    m_backend.onPresent = [&] {
        auto* box = DynamicDowncast<CMessageDlg>(CWnd::FromHandle(::GetFocus()));
        // Once a frame is kept, later presents do nothing. This keeps the first picture of the box
        // and sends the click only once.
        if (!box || !shown.empty())
            return;
        shown = m_backend.m_frame;
        box->GetFrameObject()->GetRect(&frame);
        content = box->GetContentRect();
        RECT no {};
        box->GetControlObject(CMessageDlg::kFirstButtonId + 1)->GetRect(&no);
        // The click goes to the middle of the button: edges at 500 and 600 give x 550. The pointer
        // is moved there before the button goes down and up at the same place.
        m_backend.MouseMove((no.left + no.right) / 2, (no.top + no.bottom) / 2);
        m_backend.MouseDown(0, (no.left + no.right) / 2, (no.top + no.bottom) / 2);
        m_backend.MouseUp(0, (no.left + no.right) / 2, (no.top + no.bottom) / 2);
    };
    EXPECT_FALSE(doc->ConfirmClose()) << "the box was answered no";
    // The callback refers to locals of this test and must not run for later presents, such as
    // those during the exit below.
    m_backend.onPresent = nullptr;
    app.ExitInstance();
    // Guards every lookup that follows: an empty vector means that the box never came up, and
    // reading it would go out of bounds.
    ASSERT_EQ(shown.size(), 1024u * 768u) << "the box was shown";
    // Pixels lie row by row, 1024 to a row: x 10, y 2 is index 2 * 1024 + 10 = 2058.
    const auto at = [&](LONG x, LONG y) { return shown[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]; };

    // The frame stands 56 out from the text and buttons at the sides, 40 above and below.
    EXPECT_EQ(frame.left, content.left - 56);
    EXPECT_EQ(frame.right, content.right + 56);
    EXPECT_EQ(frame.top, content.top - 40);
    EXPECT_EQ(frame.bottom, content.bottom + 40);

    // It is drawn over all of its rectangle and nowhere beside it.
    const WORD screen = at(0, 0);
    int undrawn = 0;
    for (LONG y = frame.top; y < frame.bottom; ++y)
        for (LONG x = frame.left; x < frame.right; ++x)
            undrawn += at(x, y) == screen;
    EXPECT_EQ(undrawn, 0) << "no gap between its parts";
    // Runs from one pixel left of the frame to one right of it, so the diagonal corner pixels are
    // covered too. The right and bottom edges of a RECT are exclusive, so row frame.bottom is
    // already the first one below the frame.
    for (LONG x = frame.left - 1; x <= frame.right; ++x) {
        EXPECT_EQ(at(x, frame.top - 1), screen) << x;
        EXPECT_EQ(at(x, frame.bottom), screen) << x;
    }
    for (LONG y = frame.top; y < frame.bottom; ++y) {
        EXPECT_EQ(at(frame.left - 1, y), screen) << y;
        EXPECT_EQ(at(frame.right, y), screen) << y;
    }

    // The rim and the band inside it run unbroken over every join of the
    // repeated parts, along all four sides.
    const WORD rim = at(frame.left, frame.top), band = at(frame.left + 10, frame.top + 10);
    EXPECT_NE(rim, band);
    for (LONG x = frame.left; x < frame.right; ++x) {
        EXPECT_EQ(at(x, frame.top), rim) << x;
        EXPECT_EQ(at(x, frame.bottom - 1), rim) << x;
        // The band is a smaller rectangle inside the rim. Within 10 pixels of either end this row
        // crosses the side borders, so those columns are left out.
        if (x >= frame.left + 10 && x < frame.right - 10) {
            EXPECT_EQ(at(x, frame.top + 10), band) << x;
            EXPECT_EQ(at(x, frame.bottom - 11), band) << x;
        }
    }
    for (LONG y = frame.top; y < frame.bottom; ++y) {
        EXPECT_EQ(at(frame.left, y), rim) << y;
        EXPECT_EQ(at(frame.right - 1, y), rim) << y;
        if (y >= frame.top + 10 && y < frame.bottom - 10) {
            EXPECT_EQ(at(frame.left + 10, y), band) << y;
            EXPECT_EQ(at(frame.right - 11, y), band) << y;
        }
    }

    // The border is as thick on the right as on the left and at the bottom as
    // at the top, and the box's ground reaches from it to the text and buttons:
    // a row between the text and the buttons, a column between the two buttons.
    const LONG row = content.top + 24 + 8, column = (content.left + content.right) / 2;
    const WORD ground = at(content.left, row);
    EXPECT_NE(ground, band);
    // Counts the pixels from an outer edge inward until the ground colour is met. The stop at 60
    // lies above both margins, 56 and 40, so a border that never reaches the ground fails the
    // upper limits below instead of running on.
    const auto depth = [&](LONG x, LONG y, int dx, int dy) {
        int n = 0;
        while (at(x + n * dx, y + n * dy) != ground && n < 60)
            ++n;
        return n;
    };
    // The walks from the right and the bottom start one pixel inside the exclusive edge. Without
    // that, they would count one pixel of bare screen and never match the opposite side.
    const int left = depth(frame.left, row, 1, 0), right = depth(frame.right - 1, row, -1, 0);
    const int top = depth(column, frame.top, 0, 1), bottom = depth(column, frame.bottom - 1, 0, -1);
    // The lower limit rules out a border that was hardly drawn, and the upper one a border that
    // reaches into the content.
    EXPECT_GT(left, 3);
    EXPECT_LT(left, 56);
    EXPECT_EQ(right, left);
    EXPECT_GT(top, 3);
    EXPECT_LT(top, 40);
    EXPECT_EQ(bottom, top);
    for (LONG x = frame.left + left; x < frame.right - right; ++x)
        EXPECT_EQ(at(x, row), ground) << "between the text and the buttons, x " << x;
}

TEST_F(AppShellTest, NoKeepsPlayingAndYesShowsTheLogoAndExitsWithoutSavingAGame)
{
    CRecordingDialogs dialogs;
    TaskJournal journal;
    CRecordingScenes scenes {journal};
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    LoadCommonPictures();

    dialogs.boxAnswer = IDNO;
    // The close request is only delivered by the pump inside Pass. Three passes also show that a
    // refused request does not come back with the question.
    m_backend.Close();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Pass(app));
    EXPECT_EQ(dialogs.calls.size(), 1u) << "asked once";
    EXPECT_NE(app.m_pMainWnd, nullptr) << "no keeps playing";
    EXPECT_EQ(journal.Take().find("logo"), std::string::npos);

    dialogs.boxAnswer = IDYES;
    m_backend.Close();
    int passes = 0;
    // Pass returns false once the quit message is pumped. The limit of five keeps a lost quit from
    // hanging the test and leaves passes at 5, which fails the next check.
    while (passes < 5 && Pass(app))
        ++passes;
    EXPECT_LT(passes, 5) << "the quit message came";
    EXPECT_EQ(journal.Take(), "logo.start logo.step logo.del") << "the logo ran to its end first";
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_NE(RegistryBytes().find("MessageSpeed="), std::string::npos) << "the settings are saved";
    EXPECT_FALSE(std::filesystem::exists(m_home.Documents() + "/Ruda/Vorn TC/Savedata")) << "no game is saved";
}

TEST_F(AppShellTest, StopSignalsEndTheRunAtOnceWithoutTheQuestionWhileTheCloseButtonStillAsks)
{
    // A run ended by a signal exits with 128 plus the signal's number, as shells report it:
    // SIGTERM is 15 and gives 143, SIGINT is 2 and gives 130. Only the close button shows the logo
    // and exits with 0.
    struct Case {
        const char* name;
        int signal; // raised at the third idle pass; 0: the close button is pressed there
        bool signalInBox; // the signal comes while the close question waits
        int code;
        size_t asked;
        bool logo;
    } cases[] = {
        {"close button", 0, false, 0, 1, true},
        {"SIGTERM", SIGTERM, false, 128 + SIGTERM, 0, false},
        {"SIGINT", SIGINT, false, 128 + SIGINT, 0, false},
        {"SIGTERM while the question waits", SIGTERM, true, 128 + SIGTERM, 1, false},
    };
    const std::string saves = m_home.Documents() + "/Ruda/Vorn TC/Savedata";
    for (const Case& c : cases) {
        // Dialogs, journal and scenes are made anew for each row and before the application, so
        // they outlive it and no record carries over.
        CRecordingDialogs dialogs;
        TaskJournal journal;
        CRecordingScenes scenes {journal};
        int boxPumps = 0;
        if (c.signalInBox)
            dialogs.onBox = [&] {
                // std::raise returns only after the handler has run on this thread, so the stop is
                // already noted when the loop below first looks at the messages.
                std::raise(c.signal);
                // The box's modal loop: it ends when the pump answers the quit.
                MSG msg {};
                // The pump must answer false at the first call, which leaves boxPumps at 0. The
                // limit of 100 ends the loop if the stop goes unnoticed.
                while (boxPumps < 100 && HookPumpMessages(&msg))
                    ++boxPumps;
                // Minus one is also what a box gives that could not be shown, and normally leads
                // to the framework's box. The empty standard error checked below proves that this
                // does not happen while the program is stopping.
                return -1;
            };
        CTracedApp app;
        // CTracedApp calls this with its count before the real idle work, so the event falls
        // inside the third pass with the loop already running.
        app.onIdle = [&](int idle) {
            if (idle != 3)
                return;
            // The row with the signal in the box takes the other branch, because the close button
            // has to open the question first.
            if (c.signal && !c.signalInBox)
                std::raise(c.signal);
            else
                m_backend.Close();
        };
        testing::internal::CaptureStderr();
        const int code = GameAppMain(app);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(said, "") << c.name << ": no box fell back to standard error";
        EXPECT_EQ(dialogs.calls.size(), c.asked) << c.name;
        EXPECT_EQ(boxPumps, 0) << c.name << ": the box's loop ended at its first look";
        EXPECT_EQ(journal.Take().find("logo") != std::string::npos, c.logo) << c.name;
        // Holds for the close button as well: its question and logo are over without a fourth idle
        // pass.
        EXPECT_EQ(app.idles, 3) << c.name << ": the loop ended at its next look at the messages";
        EXPECT_EQ(app.m_pMainWnd, nullptr) << c.name;
        EXPECT_FALSE(app.HoldsSingleInstance()) << c.name;
        // The noted signal belongs to the whole process. If it were left set, the next row would
        // stop before its own event came.
        EXPECT_EQ(GetStopSignal(), 0) << c.name << ": the signals are given back at the end";
        EXPECT_NE(RegistryBytes().find("MessageSpeed="), std::string::npos)
            << c.name << ": settings kept as at every exit";
        EXPECT_FALSE(std::filesystem::exists(saves)) << c.name << ": no game is saved";
    }
}

TEST_F(AppShellTest, TheSystemCloseIsSwallowedWhileClosingIsNotAllowed)
{
    CRecordingDialogs dialogs;
    dialogs.boxAnswer = IDNO;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    LoadCommonPictures();
    HWND main = app.m_pMainWnd->m_hWnd;

    // EnableClose returns the setting that held before: TRUE here, and FALSE when closing is
    // allowed again below.
    EXPECT_TRUE(app.EnableClose(FALSE));
    // The 1 reports the message as handled, so the system close goes no further and no question is
    // recorded.
    EXPECT_EQ(::SendMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0), 1);
    EXPECT_TRUE(dialogs.calls.empty());

    EXPECT_FALSE(app.EnableClose(TRUE));
    ::SendMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(dialogs.calls.size(), 1u) << "allowed again, the system close asks";
    app.ExitInstance();
}

TEST_F(AppShellTest, TheOpeningSwitchesToALiveMovieViewThatShowsBlack)
{
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    CVornDoc* doc = Document(app);
    ASSERT_NE(doc, nullptr);
    // The first view shows white: a scene that drew nothing would leave it on the screen.
    CVOWindow* first = doc->FindView(CGameDoc::kMainViewId);
    ASSERT_NE(first, nullptr);
    // Counted by references: one belongs to the document, as noted below, and the test does not
    // delete the object itself.
    auto* white = new CDIB;
    ASSERT_TRUE(white->SetBlank(1024, 768, 0x00FFFFFF));
    white->AddRef(); // the document's reference
    doc->SetBackground(white, CGameDoc::kMainViewId);
    // Locking and unlocking makes the view draw again. The checks that follow need the white
    // picture to have reached the backend's frame.
    first->LockUpdate();
    first->UnlockUpdate();
    ASSERT_EQ(m_backend.m_frame.size(), 1024u * 768u);
    // The middle pixel, 384 rows down and 512 across, at index 393728. The value 0x7FFF is white
    // in 5-5-5 colour, 31 in each channel.
    ASSERT_EQ(m_backend.m_frame[1024 * 384 + 512], 0x7FFF);

    CMovieView* movie = nullptr;
    // The cast gives null while the first view is still in place, so the loop ends at the first
    // pass that finds the movie view.
    for (int i = 0; i < 5 && !movie; ++i) {
        ASSERT_TRUE(Pass(app));
        movie = DynamicDowncast<CMovieView>(doc->FindView(CGameDoc::kMainViewId));
    }
    ASSERT_NE(movie, nullptr) << "the opening's first step switched to the movie view";
    EXPECT_TRUE(::IsWindow(movie->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(movie->m_hWnd));
    EXPECT_EQ(GetMainFrame()->GetActiveView(), movie);
    size_t lit = 0;
    // Splits the 5-5-5 pixel into its three channels of 0 to 31. A channel at 0 or 1 still counts
    // as black, while the earlier white has 31 in all three.
    for (WORD pixel : m_backend.m_frame)
        if (((pixel >> 10) & 31) > 1 || ((pixel >> 5) & 31) > 1 || (pixel & 31) > 1)
            ++lit;
    EXPECT_EQ(lit, 0u) << "the whole screen is black";
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppShellTest, TheGameRunsFromTheOpeningIntoTheFirstScenariosTurnLoop)
{
    // Declared before the application so that it is in place when the opening starts a new game,
    // and goes only after the application.
    ScopedNewGameStandIn newGame;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    CVornDoc* doc = Document(app);
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Pass(app));
    CTask* scene = doc->GetRootTask()->GetChild();
    EXPECT_NE(dynamic_cast<CTurnTask*>(scene), nullptr);
    EXPECT_EQ(doc->GetRootTask()->GetMode(), -1);
    EXPECT_EQ(FindFirstScenarioNumber(), 0);
    CForceData* player = nullptr;
    int players = 0;
    // Keeps the first player force but counts them all, so a second one fails the check below
    // instead of passing unseen.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force) && force->IsPlayerCorps()) {
            player = player ? player : force;
            ++players;
        }
    ASSERT_EQ(players, 1);
    EXPECT_EQ(player->GetPlayerNumber(), 0);
    // SetUp clears this bit, so finding it set shows that it was set during this run.
    EXPECT_TRUE(GetGameConfig().GetFlagData() & 0x80) << "the opening passed";
    app.ExitInstance();
}

TEST_F(AppShellTest, TheIdlePassRestsUntilTheNextFrameOnceTheTaskTreeHasStoodStillForAFrame)
{
    ScopedNewGameStandIn newGame;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    // Into the first turn, to a step after which no switch is pending.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Pass(app));
    // The leaf is looked up again each time, because a pass may replace it. A switch still pending
    // would compete with the task put in below.
    for (int i = 0; i < 200 && Document(app)->GetRootTask()->FindLeaf()->IsSwitchPending(); ++i)
        ASSERT_TRUE(Pass(app));
    auto* view = DynamicDowncast<CVornView>(Document(app)->FindView(CGameDoc::kMainViewId));
    ASSERT_NE(view, nullptr);
    // The fixture's clock moves at every reading, which would make exact limits impossible. This
    // one moves only when told, and starts at the other's time so that the application never sees
    // time run backwards.
    CManualClock manual;
    manual.m_now = m_clock.m_now;
    CScopedClock scoped(&manual);
    CTask* leaf = Document(app)->GetRootTask()->FindLeaf();
    ASSERT_FALSE(leaf->IsSwitchPending());
    auto* still = new CStillTask(leaf);
    leaf->SetNext(still, TRUE);
    ASSERT_TRUE(Pass(app)); // the tree moves on to the task that waits
    // Counted only after the pass that moved the tree, so later differences belong to the standing
    // task alone.
    const int waits = m_backend.m_waits;
    // The limit is 100 milliseconds without a move: 99 is still too short, and the single one
    // added below reaches it.
    manual.Advance(99);
    ASSERT_TRUE(Pass(app));
    EXPECT_EQ(m_backend.m_waits, waits) << "still for less than a frame: no rest yet";
    manual.Advance(1);
    ASSERT_TRUE(Pass(app));
    EXPECT_EQ(m_backend.m_waits, waits + 1);
    EXPECT_GT(m_backend.m_lastWaitMs, 0u);
    // The two can be compared exactly because the test does not advance the clock between the rest
    // and this reading.
    EXPECT_EQ(m_backend.m_lastWaitMs, view->GetTimeToNextFrame()) << "the rest lasts until the next frame";
    // A tree that moves at every step never rests, however long it runs.
    still->restless = true;
    // Each round advances a full 100 milliseconds, enough for a rest if the tree stood still. The
    // first step hands over to a sibling, so the test does not use the old pointer again.
    for (int i = 0; i < 5; ++i) {
        manual.Advance(100);
        ASSERT_TRUE(Pass(app));
    }
    EXPECT_EQ(m_backend.m_waits, waits + 1);
    app.ExitInstance();
}

TEST_F(AppShellTest, TheStoryBitsReachTheRegistryAtProgramEndAndTheStoryObjectGoes)
{
    // Counts the shutdown's request to drop the resident story object.
    class CCountingEvents : public IGameEvents {
    public:
        CTask* CreateTutorialEventSet(CTask*) override { return nullptr; }
        CTask* CreateTrialEventSet(CTask*) override { return nullptr; }
        void ShowStageLocationPicture() override { }
        CTask* CreateHistoricalEventSet(CTask*, const int*, int) override { return nullptr; }
        void FailTrialStage() override { }
        void DeleteTrialStoryObject() override { ++deleted; }
        int deleted = 0;
    } events;
    // The events object is a local, so the previous one is put back before the test ends. It is
    // also put back before the second application starts, so that one's shutdown is not counted.
    IGameEvents* previous = SetGameEvents(&events);
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    GetGameConfig().SetStoryCleared(40, TRUE);
    GetGameConfig().SetStoryClear(1, TRUE);
    // The reload must neither write the bits out early nor lose them: the value read next is still
    // 0, and the next start finds both bits.
    GetGameConfig().ReloadSettings();
    EXPECT_EQ(app.GetEditionProfileInt("Configs", "TrialStory01", 0), 0) << "nothing is written before the end";
    app.ExitInstance();
    SetGameEvents(previous);
    EXPECT_EQ(events.deleted, 1);
    CTracedApp next;
    ASSERT_TRUE(next.InitInstance());
    // Story 40 lies in the second word of 32 bits: 40 - 32 = 8, and bit 8 is 0x100. The other
    // flag, number 1, is bit 1 of its own value, 0x2.
    EXPECT_EQ(next.GetEditionProfileInt("Configs", "TrialStory01", 0) & 0x100, 0x100);
    EXPECT_EQ(next.GetEditionProfileInt("Configs", "TrialStoryClear", 0) & 0x2, 0x2);
    next.ExitInstance();
}

TEST_F(AppShellTest, TheEditionProfileLivesUnderTheEditionKey)
{
    CTracedApp app;
    // Before InitInstance the call cannot find a value and hands back the given default, here 5.
    EXPECT_EQ(app.GetEditionProfileInt("Configs", "FlagData", 5), 5) << "no registry key name before start-up";
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.WriteEditionProfileInt("Configs", "Probe", -7));
    // A negative number must survive being stored and read back with its sign.
    EXPECT_EQ(app.GetEditionProfileInt("Configs", "Probe", 0), -7);
    EXPECT_EQ(app.GetEditionProfileInt("Configs", "Missing", 12), 12);
    EXPECT_NE(RegistryBytes().find("[HKEY_CURRENT_USER\\software\\RUDA\\VornVX Tc\\Configs]"), std::string::npos);
    app.ExitInstance();
}

TEST_F(AppShellTest, TheGuidanceCollectsTheWorldsNoticesWhileTheApplicationLives)
{
    RecordingGuidanceNotices recorder;
    {
        CTracedApp app;
        // InitInstance was not called, so the notices are already taken over when the application
        // object is constructed.
        AddGuidanceNotice(GetPersonByIndex(0), kGuidanceNoticeCityTaken);
        EXPECT_TRUE(recorder.notices.empty()) << "the guidance took the notice";
    }
    AddGuidanceNotice(GetPersonByIndex(0), kGuidanceNoticeCityTaken);
    // The earlier receiver is not put back when the application goes, so even the recorder that
    // was there before gets nothing.
    EXPECT_TRUE(recorder.notices.empty()) << "withdrawn at exit: the notice is dropped";
}

TEST_F(AppShellTest, AnUnwritableSupportFolderLeavesOutTheReportAndStartUpGoesOn)
{
    std::filesystem::create_directories(m_home.Documents() + "/Ruda/Vorn TC");
    // A plain file stands where the folder is needed, so creating the folder fails whatever rights
    // the test runs with.
    TempDir::WriteText(m_home.Documents() + "/Ruda/Vorn TC/Support", "not a folder");
    CTracedApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.steps.back(), "cursor");
    app.ExitInstance();
}

TEST_F(AppShellTest, TheGlyphFontLinkIsPutBackAsItWasAtExit)
{
    // Tells a missing key from a missing value, so a failed check shows which of the two it met.
    auto linkValue = [] {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "EUDC\\932", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::string("<no key>");
        char text[MAX_PATH] = {};
        // One byte less than the zero-filled buffer, so the text ends in a zero even if the stored
        // value has none.
        DWORD size = sizeof text - 1;
        DWORD type = 0;
        const LONG rc
            = RegQueryValueExA(key, "SystemDefaultEUDCFont", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? std::string(text) : std::string("<none>");
    };
    {
        CTracedApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_NE(linkValue().find("R7Gaiji.tte"), std::string::npos)
            << "linked to the game's glyph font while it runs";
        app.ExitInstance();
        EXPECT_EQ(linkValue(), "<none>") << "an empty remembered link is deleted, not written";
    }
    ShutdownWndHook();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "EUDC\\932", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const char* own = "C:\\Fonts\\Own.tte";
    // The size of a REG_SZ value includes its closing zero, hence the one added to the length.
    RegSetValueExA(key, "SystemDefaultEUDCFont", 0, REG_SZ, reinterpret_cast<const BYTE*>(own),
        static_cast<DWORD>(std::strlen(own) + 1));
    RegCloseKey(key);
    CTracedApp app;
    // The link is already remembered before InitInstance puts the game's own in its place.
    // Remembering it any later would bring the game's link back at exit.
    EXPECT_STREQ(app.GetRememberedGaijiLink(), own);
    ASSERT_TRUE(app.InitInstance());
    app.ExitInstance();
    EXPECT_EQ(linkValue(), own);
}
