// The save and load screen on the headless backend over the demo data, with
// save heads written for each test into the user's save folder.
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "startup/SaveLoadDlg.h"
#include "tests/startup/StartupScreenFixture.h"
#include "tests/support/RiffFixtures.h"
#include "ui/dialog/HelpTopics.h"
#include "world/records/GameProgress.h"
#include "world/store/FileNames.h"
#include "world/store/SaveFormat.h"

namespace {

// The fields of a save head the screen shows, at their offsets.
struct Head {
    // The game date is six years after the start date, so a line that mixed up the two fields
    // would show 190年 where 184年 belongs.
    int dayCount = DateToDayCount(190, 3, 15);
    int startDayCount = DateToDayCount(184, 1, 1);
    int face = 3;
    int year = 2026;
    int difficulty = 0;
    int history = 0;
    int players = 1;
    // Hour and minute have one digit each, which brings out the padding: the screen shows them as
    // " 9:05", the hour filled with a space and the minute with a zero.
    int month = 12, day = 15, hour = 9, minute = 5;
    int colour = 2;
    int shape = 4;
    std::string note = "note";
    std::string force = "force";
    std::string scenario = "scenario";

    // Builds the head as it lies in the file. The buffer starts as zeros, so what no field covers,
    // such as bytes 4 to 7, stays zero, and so does the rest of a short text.
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> b(kSaveHeadSize, 0);
        // Writes the low byte first, whatever the host's byte order. A face of 60000 is 0xEA60 and
        // becomes 60 EA at offsets 14 and 15; bits above the width are dropped.
        auto put = [&](size_t at, DWORD value, int width) {
            for (int i = 0; i < width; ++i)
                b[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
        };
        put(0, kSaveFormatStamp, 4);
        put(8, static_cast<DWORD>(dayCount), 4);
        // The start date gets two bytes where the game date above has four, so a start day count
        // must stay below 65536 to be kept whole.
        put(12, static_cast<DWORD>(startDayCount), 2);
        put(14, static_cast<DWORD>(face), 2);
        put(16, static_cast<DWORD>(year), 2);
        // The order of this list is the order in the head: nine single bytes at offsets 20 to 28,
        // directly before the note at 29. A new entry or a swap here would shift what the screen
        // reads.
        const int bytes[] = {difficulty, history, players, month, day, hour, minute, colour, shape};
        for (int i = 0; i < 9; ++i)
            b[20 + static_cast<size_t>(i)] = static_cast<BYTE>(bytes[i]);
        // The three texts have fixed widths and adjoin: 29 + 41 = 70 and 70 + 10 = 80. The min
        // keeps a longer text out of the next field, but a text that fills its field then has no
        // zero at its end.
        std::memcpy(&b[29], note.data(), std::min<size_t>(note.size(), 41));
        std::memcpy(&b[70], force.data(), std::min<size_t>(force.size(), 10));
        std::memcpy(&b[80], scenario.data(), std::min<size_t>(scenario.size(), 32));
        return b;
    }
};

// The slot is not checked here, so -1 and 40 give file names as well, which the last test makes
// use of.
std::string SlotFile(int slot)
{
    return MapWindowsPath(SaveFileName(slot));
}

// Takes a head of any length, so a test can pass one that is too short. The ASSERT returns from
// this helper alone; the calling test runs on after a failure.
void WriteHead(int slot, const std::vector<BYTE>& head)
{
    const std::string path = SlotFile(slot);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteRiffFixture(path, ChunkId::kSaveForm, {{ChunkId::kHead, head}})) << path;
}

// The screen with the note question answered from a list (true: yes, with
// the note "written"), every question written down as its slot.
class CScriptedSaveLoad : public Scripted<CSaveLoadDlg> {
public:
    using Scripted<CSaveLoadDlg>::Scripted;
    // Each question uses up one answer from the front of the list, and an empty list counts as no.
    // The note is touched just on yes, so after a refusal it keeps what the caller put in.
    bool AskNote(int slot, CString& note) override
    {
        asked.push_back(slot);
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        if (yes)
            note = "written";
        return yes;
    }
    // Slots counted from 0, in the order asked. An empty list means that the question did not come
    // up.
    std::vector<int> asked;
    std::vector<bool> answers;
};

class SaveLoadDlgTest : public StartupScreenTest {
protected:
    void SetUp() override
    {
        StartupScreenTest::SetUp();
        // The page is kept in the game config and the tests change it. On page 0, slot button i
        // stands for slot i, which most tests here rely on.
        GetGameConfig().SetSvLdPage(0);
    }
    // The function given does not have to close the screen: the help test and the damaged-file
    // test send no closing command, and the latter then expects the result -1.
    static void Run(CScriptedSaveLoad& screen, const std::function<void()>& firstPass)
    {
        RunScripted<CSaveLoadDlg>(screen, firstPass);
    }
};

} // namespace

TEST_F(SaveLoadDlgTest, PageSevenShowsSlotsThirtySixToFortyAndAnswersThirtyFiveToThirtyNine)
{
    // Page 7 with five slots to a page begins at 7 * 5 = 35. The slots need heads because a load
    // screen does not let an empty one be chosen.
    for (int slot = 35; slot < 40; ++slot)
        WriteHead(slot, Head().Bytes());
    GetGameConfig().SetSvLdPage(7);
    // A chosen slot ends the screen, so each button gets a screen of its own.
    for (int i = 0; i < CSaveLoadDlg::kSlotsPerPage; ++i) {
        CScriptedSaveLoad screen(CSaveLoadDlg::kStartupLoad);
        CString number;
        Run(screen, [&] {
            number = screen.GetSlotButton(i).GetText(CSaveLoadBtn::kNumber);
            Command(screen, CSaveLoadDlg::kFirstSlotButton + i);
        });
        // Numbers on the screen count from 1 and results from 0: the first button shows 36 and
        // answers 35.
        EXPECT_EQ(number, CString(std::to_string(36 + i).c_str()));
        EXPECT_EQ(screen.GetResult(), 35 + i);
    }
}

TEST_F(SaveLoadDlgTest, AnEmptySlotIsChosenOnlyWhenSavingAndDecliningTheNoteKeepsTheScreenOpen)
{
    WriteHead(0, Head().Bytes()); // slot 1 stays empty
    const struct {
        int mode;
        bool emptyEnabled;
        int result;
    } cases[] = {{CSaveLoadDlg::kSave, true, 1}, {CSaveLoadDlg::kLoad, false, -1},
        {CSaveLoadDlg::kStartupLoad, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CScriptedSaveLoad screen(c.mode);
        // The first click is declined and the second accepted. In the two load modes neither
        // answer is used, since the question is not asked.
        screen.answers = {false, true};
        BOOL enabled = -1;
        bool openAfterDecline = false;
        Run(screen, [&] {
            enabled = screen.IsControlEnabled(CSaveLoadDlg::kFirstSlotButton + 1);
            Command(screen, CSaveLoadDlg::kFirstSlotButton + 1);
            // Must be read between the two clicks: the screen is still in its loop and -1 says
            // that nothing has been chosen yet.
            openAfterDecline = screen.IsInModalLoop() && screen.GetResult() == -1;
            Command(screen, CSaveLoadDlg::kFirstSlotButton + 1);
        });
        EXPECT_EQ(enabled != FALSE, c.emptyEnabled);
        EXPECT_EQ(screen.GetResult(), c.result);
        if (c.mode == CSaveLoadDlg::kSave) {
            EXPECT_TRUE(openAfterDecline);
            EXPECT_EQ(screen.asked, (std::vector<int> {1, 1}));
            EXPECT_EQ(screen.GetNote(), CString("written"));
        } else {
            EXPECT_TRUE(screen.asked.empty());
        }
    }
}

TEST_F(SaveLoadDlgTest, APageChangeIsStoredEvenOnCancelAndAStoredPageOutsideZeroToSevenBecomesZero)
{
    // 3 and 7 lie in the range and are kept, 7 being its upper end; 9 and -1 fall outside on
    // either side.
    const struct {
        int stored;
        int shown;
    } pages[] = {{3, 3}, {9, 0}, {-1, 0}, {7, 7}};
    for (const auto& p : pages) {
        GetGameConfig().SetSvLdPage(p.stored);
        CScriptedSaveLoad screen(CSaveLoadDlg::kLoad);
        // The screen has not been run at this point, so the constructor alone has to read the
        // page, correct it and write the corrected value back to the config.
        EXPECT_EQ(screen.GetPage(), p.shown) << p.stored;
        EXPECT_EQ(GetGameConfig().GetSvLdPage(), p.shown) << p.stored;
    }
    for (int leave : {CSaveLoadDlg::kCancelButton, CStartupDlg::kCloseButton}) {
        GetGameConfig().SetSvLdPage(0);
        CScriptedSaveLoad screen(CSaveLoadDlg::kStartupLoad);
        CString first;
        int current = 0;
        Run(screen, [&] {
            // Read before the page button is clicked, so that it tells where the focus lies when
            // the screen opens on page 0.
            current = screen.GetCurrentControlId();
            Command(screen, CSaveLoadDlg::kFirstPageButton + 5);
            first = screen.GetSlotButton(0).GetText(CSaveLoadBtn::kNumber);
            Command(screen, leave);
        });
        EXPECT_EQ(current, CSaveLoadDlg::kFirstPageButton) << "the page's button has the focus";
        // Page 5 begins at slot 5 * 5 = 25, which is shown as 26.
        EXPECT_EQ(first, CString("26"));
        // The two ways out differ in their result, yet both leave the new page 5 in the config.
        EXPECT_EQ(screen.GetResult(), leave == CSaveLoadDlg::kCancelButton ? CSaveLoadDlg::kCancelResult : -1);
        EXPECT_EQ(GetGameConfig().GetSvLdPage(), 5);
    }
}

TEST_F(SaveLoadDlgTest, EscapeCancelsWithForty)
{
    // Saving is the mode that asks for a note, so the empty list at the end shows that Escape
    // leaves without the question.
    CScriptedSaveLoad screen(CSaveLoadDlg::kSave);
    Run(screen, [&] {
        ::SendMessage(screen.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessage(screen.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
    });
    EXPECT_EQ(screen.GetResult(), CSaveLoadDlg::kCancelResult);
    EXPECT_TRUE(screen.asked.empty());
}

TEST_F(SaveLoadDlgTest, TheLineShowsDifficultyAndTheThirdOfTheMonth)
{
    // Days 1, 11 and 21 each begin a third of the month, and 30 still belongs to the last.
    // Difficulty 0 has a text of its own, while 1, 2 and even 255 share the other.
    const struct {
        int difficulty;
        int day;
        const char* difficultyText;
        const char* date;
    } cases[] = {{0, 1, "初級", "190年 3月上旬"}, {1, 11, "高級", "190年 3月中旬"}, {2, 21, "高級", "190年 3月下旬"},
        {255, 30, "高級", "190年 3月下旬"}};
    for (int i = 0; i < 4; ++i) {
        Head head;
        head.difficulty = cases[i].difficulty;
        head.dayCount = DateToDayCount(190, 3, cases[i].day);
        WriteHead(i, head.Bytes());
    }
    CScriptedSaveLoad screen(CSaveLoadDlg::kStartupLoad);
    Run(screen, [&] {
        for (int i = 0; i < 4; ++i) {
            const CSaveLoadBtn& line = screen.GetSlotButton(i);
            EXPECT_EQ(line.GetText(CSaveLoadBtn::kDifficulty), CString(cases[i].difficultyText)) << i;
            EXPECT_EQ(line.GetText(CSaveLoadBtn::kGameDate), CString(cases[i].date)) << i;
            EXPECT_EQ(line.GetText(CSaveLoadBtn::kStartDate), CString("184年 1月")) << i;
            EXPECT_EQ(line.GetText(CSaveLoadBtn::kTimeStamp), CString("2026/12/15  9:05")) << i;
        }
    });
}

TEST_F(SaveLoadDlgTest, AHeadWithValuesOutOfRangeShowsItsTextsAndNoPictureMadeFromThem)
{
    Head good;
    Head bad;
    // 60000 still fits the two bytes of the face, and 77 and 200 fit one byte, so these values
    // reach the screen unchanged and are turned down there.
    bad.face = 60000;
    bad.colour = 77;
    bad.shape = 200;
    bad.history = 1;
    // Its face stays valid, so a missing flag can come from the colour alone.
    Head noFlag;
    noFlag.colour = 255;
    WriteHead(0, good.Bytes());
    WriteHead(1, bad.Bytes());
    WriteHead(2, noFlag.Bytes());
    CScriptedSaveLoad screen(CSaveLoadDlg::kStartupLoad);
    Run(screen, [&] {
        const CSaveLoadBtn& shown = screen.GetSlotButton(0);
        EXPECT_NE(shown.GetFace(), nullptr);
        EXPECT_TRUE(shown.HasFlag());
        EXPECT_EQ(shown.GetText(CSaveLoadBtn::kHistory), CString("史實"));

        const CSaveLoadBtn& line = screen.GetSlotButton(1);
        // Values out of range do not make the slot empty: it keeps its data and texts and loses
        // just the face and the flag.
        EXPECT_TRUE(line.HasData());
        EXPECT_EQ(line.GetFace(), nullptr);
        EXPECT_FALSE(line.HasFlag());
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kForceName), CString("force"));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kScenarioTitle), CString("scenario"));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kNote), CString("note"));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kHistory), CString("虛擬"));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kPlayers), CString("1人遊戲"));

        EXPECT_FALSE(screen.GetSlotButton(2).HasFlag()) << "colour 255 is no force";
        EXPECT_NE(screen.GetSlotButton(2).GetFace(), nullptr);
    });
}

TEST_F(SaveLoadDlgTest, TextsAreBoundedAndAHalfCharacterAtTheirEndIsDropped)
{
    Head head;
    // The nine letters and the lead byte fill all ten bytes of the field, so there is neither a
    // second half for the character nor a zero after it. The screen has to stop at the field's end
    // and drop the lone byte.
    head.force = std::string(9, 'a') + "\xB1"; // a lead byte in the last place
    // The head takes 41 of these 60 letters and the screen shows 37 of them, so the note has a
    // limit on the screen below its field's width. The scenario's 40 letters are cut to 32, the
    // whole field, and all are shown.
    head.note = std::string(60, 'n');
    head.scenario = std::string(40, 's');
    WriteHead(0, head.Bytes());
    CScriptedSaveLoad screen(CSaveLoadDlg::kStartupLoad);
    Run(screen, [&] {
        const CSaveLoadBtn& line = screen.GetSlotButton(0);
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kForceName), CString(std::string(9, 'a').c_str()));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kNote), CString(std::string(37, 'n').c_str()));
        EXPECT_EQ(line.GetText(CSaveLoadBtn::kScenarioTitle), CString(std::string(32, 's').c_str()));
    });
}

TEST_F(SaveLoadDlgTest, MissingShortCutOrFlippedHeadsGiveEmptyOrPartialSlotsAndTheScreenStillDraws)
{
    const std::vector<BYTE> head = Head().Bytes();
    // Slot 0 stays good and its file is read back, so that the damaged files below start from a
    // complete one, chunk headers included.
    WriteHead(0, head);
    std::vector<BYTE> file;
    {
        const std::string text = TempDir::ReadText(SlotFile(0));
        file.assign(text.begin(), text.end());
    }
    // The fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 rng(46);
    auto write = [](int slot, const std::vector<BYTE>& bytes) {
        TempDir::WriteText(SlotFile(slot), std::string(bytes.begin(), bytes.end()));
    };
    // Slot 1: a head chunk shorter than a head; 2: the file cut in its head;
    // 3: an empty file; 4: missing; the other 35 a few random bytes flipped
    // anywhere in the file.
    WriteHead(1, std::vector<BYTE>(head.begin(), head.begin() + 60));
    write(2, std::vector<BYTE>(file.begin(), file.begin() + static_cast<long>(file.size() / 2)));
    write(3, {});
    for (int slot = 5; slot < CSaveLoadDlg::kSlotCount; ++slot) {
        std::vector<BYTE> flipped = file;
        // One to six flips. Each XOR value is from 1 to 255 and so changes its byte, though a
        // second flip on the same byte may undo the first.
        const int flips = 1 + static_cast<int>(rng() % 6);
        for (int f = 0; f < flips; ++f)
            flipped[rng() % flipped.size()] ^= static_cast<BYTE>(1 + rng() % 255);
        write(slot, flipped);
    }
    for (int page = 0; page < CSaveLoadDlg::kPageCount; ++page) {
        GetGameConfig().SetSvLdPage(page);
        CScriptedSaveLoad screen(CSaveLoadDlg::kSave);
        Run(screen, [&] {
            // Just the first page has contents that are known beforehand. A flipped file may still
            // read as a good head or not, so the other pages are merely drawn.
            if (page == 0) {
                EXPECT_TRUE(screen.GetSlotButton(0).HasData());
                for (int i = 1; i < CSaveLoadDlg::kSlotsPerPage; ++i)
                    EXPECT_FALSE(screen.GetSlotButton(i).HasData()) << i;
            }
            // The refresh and the update make the screen paint within this pass, so each page's
            // damaged heads go through the drawing code.
            screen.Refresh();
            ::UpdateWindow(screen.m_hWnd);
        });
        EXPECT_EQ(screen.GetResult(), -1);
    }
}

TEST_F(SaveLoadDlgTest, HelpOpensTopicFiftyOneWhenSavingAndSixtySevenWhenLoading)
{
    // Static, so that the lambda below can reach it without a capture. It is cleared because a
    // static list would keep its entries if the test ran again in the same process.
    static std::vector<int> topics;
    topics.clear();
    const HelpDialogRunner previous = SetHelpDialogRunner([](int topic) { topics.push_back(topic); });
    for (int mode : {CSaveLoadDlg::kSave, CSaveLoadDlg::kLoad, CSaveLoadDlg::kStartupLoad}) {
        CScriptedSaveLoad screen(mode);
        Run(screen, [&] { Command(screen, CStartupDlg::kHelpButton); });
    }
    // The earlier runner is put back, or help opened by later tests would still be written to this
    // list.
    SetHelpDialogRunner(previous);
    EXPECT_EQ(topics, (std::vector<int> {51, 67, 67}));
}

TEST_F(SaveLoadDlgTest, ACancelOrCloseResultNamesNoSaveFile)
{
    // Files under the names a slot of -1 or 40 would make, with good heads.
    for (int slot : {0, -1, CSaveLoadDlg::kCancelResult})
        WriteHead(slot, Head().Bytes());
    SaveSummary summary;
    // Slot 0 holds the same good head as the other two, so the refusals below come from the slot
    // number and not from the file.
    EXPECT_TRUE(ReadSaveSummary(&summary, 0));
    for (int result : {-1, CSaveLoadDlg::kCancelResult}) {
        EXPECT_FALSE(IsSaveSlot(result)) << result;
        EXPECT_FALSE(ReadSaveSummary(&summary, result)) << result;
        EXPECT_FALSE(LoadGameFromSlot(result)) << result;
        // The contents are compared before and after, since a refused save must also leave the
        // file under that name as it was.
        const std::string before = TempDir::ReadText(SlotFile(result));
        EXPECT_FALSE(SaveGameToSlot(result, "x")) << result;
        EXPECT_EQ(TempDir::ReadText(SlotFile(result)), before) << result;
    }
}
