// The trial-story and tutorial choice on the headless backend over the demo
// data: which stories the progress bits open, the chapter list, the stage
// screens' buttons, marks and results, and the tutorial screen's results.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "startup/StartupTask.h"
#include "startup/TrialStoryDlg.h"
#include "startup/TutorialDlg.h"
#include "tests/startup/StartupScreenFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/RiffFixtures.h"
#include "tests/ui/DialogKitFixture.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/message/MessageText.h"
#include "ui/message/MissingMessages.h"
#include "world/store/FileNames.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Plays the screens by script: RunScripted calls the script while a modal screen is up, the script
// reads the controls and presses one, and the answer is read once the screen has ended. What is on
// offer depends on progress bits in the global game config, which the fixture clears before and
// after each test, and, for chapter 4, on story files on disk. The last test drives the start-up
// controller itself and acts from inside the clock's sleep, because Step does not return while its
// screen is up.
void ClearProgress()
{
    CGameConfig& config = GetGameConfig();
    for (int n = 0; n < 64; ++n)
        config.SetStoryCleared(n, FALSE);
    // A second set of bits under a nearly identical name: the ones above open stories on the stage
    // charts, while bits 0 to 2 of this one bring chapter 3 into the chapter list.
    for (int k = 0; k < 32; ++k)
        config.SetStoryClear(k, FALSE);
}

// The head of story file n, readable from now on.
void WriteStoryHead(int n)
{
    const std::string path = MapWindowsPath(StoryFileName(n));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Only a head chunk is written, enough for the chapter list to count the story as present. A
    // failed ASSERT leaves this function alone; the calling test runs on.
    ASSERT_TRUE(WriteRiffFixture(path, "R7SC", {{ChunkId::kHead, std::vector<BYTE>(kScenarioHeadSize, 1)}})) << path;
}

using Screens = StartupScreenTest;

// A root for the start-up controller, as the game flow's root is.
class CStartupHost : public CTask {
public:
    // The cast gives the null a type, so the constructor taking a document is chosen.
    CStartupHost()
        : CTask(static_cast<CGameDoc*>(nullptr))
    {
    }
    void Step() override { }
};

// What a stage screen showed, and its answer to one control.
struct StageRun {
    std::vector<bool> shown; // buttons 1000..1007
    std::vector<bool> enabled;
    int marks = 0;
    int result = 0;
};

// The buttons and marks are read before the control is pressed, since an accepted press ends the
// screen. The answer is -1 when the control was not accepted.
template <class Stage> StageRun RunStage(int control)
{
    StageRun run;
    Scripted<Stage> screen;
    Screens::RunScripted(screen, [&] {
        for (int i = 0; i < CSelectTrialStoryStageDlg::kStoryButtons; ++i) {
            run.shown.push_back(screen.IsControlShown(1000 + i) != FALSE);
            run.enabled.push_back(screen.IsControlEnabled(1000 + i) != FALSE);
        }
        run.marks = screen.GetMarkCount();
        // The key shares the parameter with the control ids; its value, 27, lies far below the
        // story buttons, which start at 1000.
        if (control == VK_ESCAPE)
            Screens::PressEscape(screen);
        else
            Screens::Command(screen, control);
    });
    run.result = screen.GetResult();
    return run;
}

// Turns a chapter number known only at run time into the screen type the template needs. Numbers
// above 4 also land on the last chapter's screen, so callers keep to 0..4.
StageRun RunChapterStage(int chapter, int control)
{
    switch (chapter) {
    case 0:
        return RunStage<CSelectTrialStoryStage00Dlg>(control);
    case 1:
        return RunStage<CSelectTrialStoryStage01Dlg>(control);
    case 2:
        return RunStage<CSelectTrialStoryStage02Dlg>(control);
    case 3:
        return RunStage<CSelectTrialStoryStage03Dlg>(control);
    default:
        return RunStage<CSelectTrialStoryStage04Dlg>(control);
    }
}

class TrialStoryDlgTest : public StartupScreenTest {
protected:
    void SetUp() override
    {
        StartupScreenTest::SetUp();
        ASSERT_TRUE(PrepareAlternateLookPictures()) << GetPictureArchiveError(); // loads "G_Start2.r7"
        // The config outlives a single test, so bits set elsewhere would open stories that a test
        // expects to be closed.
        ClearProgress();
    }
    void TearDown() override
    {
        ClearProgress();
        StartupScreenTest::TearDown();
    }

    // The chapter screen's rows, and its answer to one control.
    std::vector<int> RunChapters(int control, int* result)
    {
        std::vector<int> rows;
        Scripted<CSelectTrialStoryDlg> screen;
        RunScripted(screen, [&] {
            for (int row = 0; row < CSelectTrialStoryDlg::kRowCount; ++row) {
                // A row counts as offered only when it is both visible and enabled, and that must
                // agree with its having a chapter. The check runs on every call, whatever the test
                // is after.
                const bool shown = screen.IsControlShown(1000 + row) && screen.IsControlEnabled(1000 + row);
                EXPECT_EQ(shown, screen.GetRowChapter(row) != CSelectTrialStoryDlg::kNoChapter) << row;
                rows.push_back(screen.GetRowChapter(row));
            }
            Command(screen, control);
        });
        *result = screen.GetResult();
        return rows;
    }

};

} // namespace

TEST_F(TrialStoryDlgTest, EachStoryOpensByTheProgressBitsBeforeItOnTheChart)
{
    // Per chapter and index: the progress bits each of which opens it.
    const struct {
        int chapter;
        int index;
        std::vector<int> bits;
    } cases[] = {
        {0, 1, {0}}, {0, 2, {1}}, {0, 3, {2, 4}}, {0, 4, {3, 5}}, {0, 5, {6}}, {0, 6, {7, 8}}, {0, 7, {9}},
        {1, 1, {10}}, {1, 2, {11}}, {1, 3, {12, 14}}, {1, 4, {13, 15}}, {1, 5, {16}}, {1, 6, {17, 18}}, {1, 7, {19}},
        {2, 1, {20}}, {2, 2, {21}}, {2, 3, {22}}, {2, 4, {23}}, {2, 5, {24}}, {2, 6, {25, 26}}, {2, 7, {27}},
        {3, 1, {28}}, {3, 2, {29}}, {3, 3, {30}}, {4, 1, {31}}, {4, 2, {32}}, {4, 3, {33}},
    };
    // A case with several bits means "or": story 3 of chapter 0 opens with bit 2 alone or bit 4
    // alone, so exactly two of its 34 rounds expect it open.
    for (const auto& c : cases) {
        ClearProgress();
        EXPECT_TRUE(IsTrialStoryOpen(c.chapter, 0)) << c.chapter;
        EXPECT_FALSE(IsTrialStoryOpen(c.chapter, c.index)) << c.chapter << "/" << c.index << " without progress";
        for (int bit = 0; bit < 34; ++bit) {
            // Cleared in each round so that the bit is tried alone; with earlier bits still set, a
            // story would stay open and hide a wrong mapping.
            ClearProgress();
            GetGameConfig().SetStoryCleared(bit, TRUE);
            const bool opens = std::find(c.bits.begin(), c.bits.end(), bit) != c.bits.end();
            EXPECT_EQ(IsTrialStoryOpen(c.chapter, c.index), opens) << c.chapter << "/" << c.index << " bit " << bit;
        }
    }
    // Both ends of the index range: chapter 3 has the indices 0 to 3, so 4 is just past its end
    // and -1 just before a start.
    EXPECT_FALSE(IsTrialStoryOpen(3, 4)) << "a four-story chapter has no fifth story";
    EXPECT_FALSE(IsTrialStoryOpen(0, -1));
}

TEST_F(TrialStoryDlgTest, WithoutProgressEachStageOpensItsFirstStoryAndAnswersFirstStoryPlusIndexOrBack)
{
    // Chapters 0 to 2 hold eight stories each, the last two four each: 24 + 4 = 28 and 28 + 4 =
    // 32. The back answer, 32, is therefore the first number that is no story.
    const int firstStories[kTrialChapterCount] = {0, 8, 16, 24, 28};
    // Set up before the screens run so that it collects each text they ask for and do not find;
    // the loop at the end turns those into failures.
    CMissingMessages missing;
    for (int chapter = 0; chapter < kTrialChapterCount; ++chapter) {
        SCOPED_TRACE(chapter);
        const StageRun first = RunChapterStage(chapter, CSelectTrialStoryStageDlg::kFirstStoryButton);
        EXPECT_EQ(first.shown, (std::vector<bool> {true, false, false, false, false, false, false, false}));
        EXPECT_EQ(first.enabled, first.shown);
        EXPECT_EQ(first.marks, 0);
        EXPECT_EQ(first.result, firstStories[chapter]);
        EXPECT_EQ(RunChapterStage(chapter, CSelectTrialStoryStageDlg::kFirstStoryButton + 1).result, -1)
            << "a closed story does not answer";
        EXPECT_EQ(RunChapterStage(chapter, CSelectTrialStoryStageDlg::kBackButton).result, 32);
        EXPECT_EQ(RunChapterStage(chapter, VK_ESCAPE).result, 32);
    }
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "message without text: " << m.bank << " " << m.number;
}

TEST_F(TrialStoryDlgTest, ChapterZerosFourthStoryOpensWithBitTwoOrBitFourAndTheChartMarksEachSetBit)
{
    // Each bit is tried by itself, because either is enough. One set bit gives one mark, and story
    // 3 of chapter 0 answers 0 + 3 = 3.
    for (int bit : {2, 4}) {
        ClearProgress();
        GetGameConfig().SetStoryCleared(bit, TRUE);
        const StageRun run = RunChapterStage(0, CSelectTrialStoryStageDlg::kFirstStoryButton + 3);
        EXPECT_TRUE(run.shown[3]) << bit;
        EXPECT_EQ(run.result, 3) << bit;
        EXPECT_EQ(run.marks, 1) << bit;
    }
}

TEST_F(TrialStoryDlgTest, AFourStoryChapterHidesButtonsFourToSevenWhateverTheProgress)
{
    for (int n = 0; n < 64; ++n)
        GetGameConfig().SetStoryCleared(n, TRUE);
    for (int chapter : {3, 4}) {
        const StageRun run = RunChapterStage(chapter, CSelectTrialStoryStageDlg::kFirstStoryButton + 3);
        EXPECT_EQ(run.shown, (std::vector<bool> {true, true, true, true, false, false, false, false})) << chapter;
        // One mark for each bit of the chapter's own chart: 28 to 30 for chapter 3, 31 to 33 for
        // chapter 4. Bits of other chapters are set too but add none.
        EXPECT_EQ(run.marks, 3) << chapter;
        EXPECT_EQ(run.result, chapter == 3 ? 27 : 31);
    }
    // The contrast with eight stories: bits 20 to 27 give eight marks, and the last button answers
    // 16 + 7 = 23.
    const StageRun eight = RunChapterStage(2, CSelectTrialStoryStageDlg::kFirstStoryButton + 7);
    EXPECT_EQ(eight.shown, std::vector<bool>(8, true));
    EXPECT_EQ(eight.marks, 8);
    EXPECT_EQ(eight.result, 23);
}

TEST_F(TrialStoryDlgTest, TheChapterListHoldsChaptersZeroToTwoThenThreeWhenTheyAreClearedAndFourWithItsFiles)
{
    const int none = CSelectTrialStoryDlg::kNoChapter;
    int result = 0;
    CMissingMessages missing;
    // The steps below build on each other: files and bits from one stay in place for the next, so
    // their order matters.
    EXPECT_EQ(RunChapters(1002, &result), (std::vector<int> {0, 1, 2, none, none}));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(RunChapters(1003, &result), (std::vector<int> {0, 1, 2, none, none}));
    EXPECT_EQ(result, -1) << "an empty row does not answer";
    EXPECT_EQ(RunChapters(CSelectTrialStoryDlg::kBackButton, &result), (std::vector<int> {0, 1, 2, none, none}));
    EXPECT_EQ(result, 5);

    // These four are the stories of chapter 4. With chapter 3 still locked, chapter 4 moves up
    // into row 3, which shows that a row answers with its chapter and not with its own index.
    for (int n = 28; n <= 31; ++n)
        WriteStoryHead(n);
    EXPECT_EQ(RunChapters(1003, &result), (std::vector<int> {0, 1, 2, 4, none}));
    EXPECT_EQ(result, 4) << "the fourth row holds chapter 4";

    for (int k = 0; k < 3; ++k)
        GetGameConfig().SetStoryClear(k, TRUE);
    EXPECT_EQ(RunChapters(1004, &result), (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(result, 4);

    // One missing file of the four is enough to take chapter 4 off the list; chapter 3, opened by
    // the bits, keeps row 3.
    std::filesystem::remove(MapWindowsPath(StoryFileName(30)));
    EXPECT_EQ(RunChapters(1003, &result), (std::vector<int> {0, 1, 2, 3, none}));
    EXPECT_EQ(result, 3);
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "message without text: " << m.bank << " " << m.number;
}

TEST_F(TrialStoryDlgTest, TheChapterLabelIsTheVirtueAndItsHouseInBrackets)
{
    EXPECT_EQ(GetTrialChapterLabel(0), CString("霸之章（雲氏篇）"));
    EXPECT_EQ(GetTrialChapterLabel(4), CString("孝之章（孟青篇）"));
}

TEST_F(TrialStoryDlgTest, TutorialsAnswerZeroToFiveAndBackOrEscapeSix)
{
    // Back answers 6, the number after the last tutorial, while the close button gives -1, so a
    // caller can tell the two apart.
    const struct {
        int control;
        int result;
    } cases[] = {{1000, 0}, {1003, 3}, {1005, 5}, {CTutorialDlg::kBackButton, 6}, {VK_ESCAPE, 6},
        {CStartupDlg::kCloseButton, -1}};
    CMissingMessages missing;
    for (const auto& c : cases) {
        Scripted<CTutorialDlg> screen;
        RunScripted(screen, [&] {
            if (c.control == VK_ESCAPE)
                PressEscape(screen);
            else
                Command(screen, c.control);
        });
        EXPECT_EQ(screen.GetResult(), c.result) << c.control;
    }
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "message without text: " << m.bank << " " << m.number;
}

TEST_F(TrialStoryDlgTest, HoveringATutorialMakesItCurrent)
{
    Scripted<CTutorialDlg> screen;
    int before = -1, after = -1;
    // Both readings are taken inside the script, while the window and its controls exist. Only a
    // move is sent, no press; button 1004 is tutorial 1004 - 1000 = 4.
    RunScripted(screen, [&] {
        before = screen.GetCurrent();
        RECT r {};
        screen.GetControlObject(1004)->GetRect(&r);
        ::SendMessage(screen.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        after = screen.GetCurrent();
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 4);
}

TEST_F(TrialStoryDlgTest, AClickOnAStageWhoseFileIsDamagedTellsThePlayerLoadsNothingAndTheStageScreenStays)
{
    // The edition's first stage of the last chapter, cut in half: its head
    // still reads, so the chapter is offered, but the stage does not load.
    const std::string path = MapWindowsPath(StoryFileName(28));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(DemoDataCopy::ProgramSourceFolder() + "/Scedata/D_Trst29.R7", path,
        std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

    // The program's stage screen, its first entry clicked once it is up.
    CHookedClock clock;
    CScopedClock scopedClock(&clock);
    int clicks = 0;
    // Called whenever the program sleeps, which the screen's modal loop does while it waits. Other
    // active windows, and a stage screen whose loop is not running, are passed over.
    clock.onSleep = [&](ULONGLONG) {
        auto* stage = DynamicDowncast<CSelectTrialStoryStageDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!stage || !(stage->GetModalFlags() & CDialog::kContinueModal))
            return;
        // The first call clicks and later ones force an end, so the test cannot hang. A forced end
        // leaves clicks at 2 or more, which the check for 1 below reports.
        if (clicks++ > 0) {
            stage->EndModalLoop(99); // a click that did not end the screen ends the test instead
            return;
        }
        const POINT at = CentreOf(*stage, CSelectTrialStoryStageDlg::kFirstStoryButton);
        // The pointer goes over the button before it is pressed, as it would with a real mouse.
        MoveTo(*stage, at);
        ::SendMessage(stage->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessage(stage->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    CRecordingDialogs dialogs;
    CMissingMessages missing;
    CStartupHost host;
    CStartupTask controller(&host, TRUE);
    // Set directly, so the one Step below opens the last chapter's stage screen without playing
    // through the screens before it.
    controller.SetState(CStartupTask::kStateLastStoryStage);
    controller.Step();

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialogs.calls, (std::vector<std::string> {std::string("narration ") + GetMessageText(7565) + " 170 27"}))
        << "the player is told";
    EXPECT_EQ(FindPersonByNumber(4), nullptr) << "nothing of the stage is loaded";
    // An unchanged state means that the next Step would open the same screen again.
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateLastStoryStage) << "the stage screen reopens";
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "message without text: " << m.bank << " " << m.number;
}
