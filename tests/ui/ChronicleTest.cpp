// The chronicle: the text of every kind of event (its message, its objects
// and leading names, nothing for an event whose objects are gone), the
// dated lines of a ruler's ring in the dialog with their colours and scroll
// bar, and the export to a text file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/FileSystem.h"
#include "tests/support/RulesWorld.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/ui/DialogKitFixture.h"
#include "tests/ui/KitWindows.h"
#include "ui/dialog/ChronicleText.h"
#include "ui/dialog/ChronologicalDlg.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/YesNoEditDlg.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/FileNames.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

// Starts each inline escape. A highlighted name is expected as this byte and "[4b", the name, then
// this byte and "[b".
const std::string kEsc = "\x1b";

// Every event kind's message says its kind and, with leads, shows its first
// leading text.
std::string ChronicleBankSource(bool leads = true)
{
    // A source line is a message number, a space and the text. The dialog shows 8540 as its
    // explanation.
    std::string source = "8540 about\n8541 export\n8354 close\n";
    // The doubled backslashes leave the escapes spelt out in the source text. Without leads, kind
    // 31 reads just "K31:", which keeps the expected dialog lines short.
    for (int kind = 0; kind < kChronicleKindCount; ++kind)
        source += std::to_string(GetChronicleMessage(kind)) + " K" + std::to_string(kind) + ":"
            + (leads ? "\\x02\\x79" : "") + "\n";
    return source;
}

class ChronicleTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        InstallStoreReferenceLinks();
        // The log is shared by the whole program, so entries of an earlier test would otherwise
        // show up in this ruler's ring.
        GetChronicleLog().ClearAll();
        // Persons 1 to 5 and no others are made here; tests use 7 as an empty record and 900 as an
        // impossible one.
        ruler = NewPerson(1, kPersonRuler, nullptr);
        for (int i = 2; i <= 5; ++i)
            NewPerson(i, kPersonOfficer, nullptr);
        for (int i = 0; i <= 5; ++i)
            NewCity(i, nullptr, 2 + i * 2, 2);
        force = NewForce(0, ruler);
        // Person 2 rules the second force, so an event whose value names person 2 finds a ruler.
        other = NewForce(1, GetPersonByIndex(2));
        // Colour 3 is what the dialog test expects on the line of an event that carries this
        // force.
        other->SetColor(3);
    }
    void TearDown() override
    {
        // The log and the links are undone before the base class takes down the world they refer
        // to.
        GetChronicleLog().ClearAll();
        SetReferenceLinks(nullptr);
        RulesWorldTest::TearDown();
    }
    // An event of the ruler's force on a day; the colour of `colour`'s force.
    void Add(int year, int month, int day, int kind, CForceData* colour = nullptr, int value = 2)
    {
        // AddEntry gets no date; it takes the current day of the game, so the day has to be set
        // first. Tests must therefore add events in the order they want them dated.
        GetGameProgress().SetDayCount(DateToDayCount(year, month, day));
        ASSERT_EQ(GetChronicleLog().AddEntry(kind, colour, ruler, value, 3, 4, 5), 0);
    }
    // Makes an entry directly, without the log, so that a test can try kinds and values freely.
    static ChronicleEntry Entry(int kind, int subject, int a, int b, int c, int d)
    {
        ChronicleEntry entry;
        entry.year = 200;
        entry.month = 1;
        entry.day = 1;
        entry.kind = kind;
        // 0xFF stands for no colour; the dialog reports it as -1.
        entry.color = 0xFF;
        entry.person = subject;
        // The comments in the tests count these from 4: values[0] is value 4 and values[1] is
        // value 5.
        entry.values[0] = a;
        entry.values[1] = b;
        entry.values[2] = c;
        entry.values[3] = d;
        return entry;
    }
    static std::string Text(const CString& text) { return std::string(static_cast<LPCSTR>(text)); }

    CPersonData* ruler = nullptr;
    CForceData* force = nullptr;
    CForceData* other = nullptr;
};

} // namespace

TEST_F(ChronicleTest, EveryKindGivesItsMessageWithValidObjectsAndNothingWithAnInvalidOne)
{
    CScopedMessageBank bank(ChronicleBankSource());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // Persons 1..5 and cities 0..5 are valid, and 2..5 also serve as name,
    // title and facility-type numbers: every object and name of every kind
    // can be made.
    for (int kind = 0; kind < kChronicleKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const ChronicleEntry entry = Entry(kind, 1, 2, 3, 4, 5);
        const std::string text = Text(BuildChronicleText(entry));
        // rfind with start 0 can match only at the beginning, so this is a prefix test. The colon
        // keeps "K1:" from accepting the text of kind 10.
        ASSERT_EQ(text.rfind("K" + std::to_string(kind) + ":", 0), 0u) << text;

        EXPECT_EQ(Text(BuildChronicleText(Entry(kind, 900, 2, 3, 4, 5))), "") << "the subject must be valid";
        EXPECT_EQ(Text(BuildChronicleText(Entry(kind, 7, 2, 3, 4, 5))), "") << "person 7 is empty";
        // An argument the kind uses makes it fail when out of every range;
        // one it does not use leaves the text alone.
        for (int arg = 0; arg < 4; ++arg) {
            // A fresh copy each time, so that just one argument is bad. For kind 1, 900 in
            // values[1] is no title and empties the text.
            ChronicleEntry broken = entry;
            broken.values[arg] = 900;
            const std::string changed = Text(BuildChronicleText(broken));
            EXPECT_TRUE(changed.empty() || changed == text) << "argument " << arg << ": " << changed;
        }
    }
    // 91 and -1 lie outside the range of kinds walked above, and must give an empty text.
    EXPECT_EQ(Text(BuildChronicleText(Entry(91, 1, 2, 3, 4, 5))), "");
    EXPECT_EQ(Text(BuildChronicleText(Entry(-1, 1, 2, 3, 4, 5))), "");
}

TEST_F(ChronicleTest, LeadingTextsAreTheHighlightedForceAndTitleNamesOrThePlainOnes)
{
    CScopedMessageBank bank(ChronicleBankSource());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // Kind 9: the force of the ruler in value 4, named by value 5.
    EXPECT_EQ(Text(BuildChronicleText(Entry(9, 1, 2, 0, 0, 0))), "K9:" + kEsc + "[4b魏" + kEsc + "[b");
    // Kind 67: the title of value 4, highlighted; kind 1: the title of value 5, plain.
    EXPECT_EQ(Text(BuildChronicleText(Entry(67, 1, 7, 0, 0, 0))), "K67:" + kEsc + "[4b州牧" + kEsc + "[b");
    EXPECT_EQ(Text(BuildChronicleText(Entry(1, 1, 2, 1, 0, 0))), "K1:王");
    EXPECT_EQ(Text(BuildChronicleText(Entry(1, 1, 2, 8, 0, 0))), "") << "titles run 0..7";
    // Kind 4: the facility-type name of value 5 (0..10).
    EXPECT_EQ(Text(BuildChronicleText(Entry(4, 1, 2, 10, 0, 0))), "K4:石兵");
    // Type 10 is the last name, so 11 is the first number that has to fail.
    EXPECT_EQ(Text(BuildChronicleText(Entry(4, 1, 2, 11, 0, 0))), "");
    // A force name index outside -1..19 names no force.
    EXPECT_EQ(Text(BuildChronicleText(Entry(9, 1, 2, 20, 0, 0))), "");
}

TEST_F(ChronicleTest, ForceAndTitleNames)
{
    CString out;
    // The result is a length in bytes, not characters: one double-byte character gives 2.
    EXPECT_EQ(FormatForceName(out, ruler, 19, FALSE), 2);
    EXPECT_EQ(Text(out), "晉");
    // The highlight counts too: 4 bytes to open, 4 for the two characters and 3 to close, 11 in
    // all.
    EXPECT_EQ(FormatForceName(out, ruler, 5, TRUE), static_cast<int>((kEsc + "[4b烏丸" + kEsc + "[b").size()));
    // -1 is within the index range, so it is the missing person that makes this fail. The output
    // is emptied as well and does not keep the name from the call before.
    EXPECT_EQ(FormatForceName(out, nullptr, -1, TRUE), 0);
    EXPECT_EQ(Text(out), "");
    EXPECT_EQ(FormatForceName(out, ruler, 20, FALSE), 0);
    EXPECT_EQ(FormatTitleName(out, 0), static_cast<int>((kEsc + "[4b皇帝" + kEsc + "[b").size()));
    EXPECT_EQ(FormatTitleName(out, 8), 0);
}

TEST(ChronicleStrip, EscapesGoAndDoubleByteCharactersStayWhole)
{
    const std::string esc = "\x1b";
    const struct {
        std::string text, expected;
    } cases[] = {
        {"a" + esc + "[4b魏" + esc + "[b軍", "a魏軍"}, {esc + "[12m" + esc + "[u", ""},
        {"許" + esc + "[3s", "許"}, // "許" ends in the byte of a backslash
        {"x" + esc + "[12", "x"}, // cut short at the end
        {"x" + esc + "[1z", "xz"}, // cut short by another byte
    };
    // The letters b, m, u and s end an escape and vanish with it. In the last case z ends none, so
    // the unfinished escape goes but the z stays.
    for (const auto& c : cases) {
        CString out;
        StripTextEscapes(out, c.text.c_str());
        EXPECT_EQ(std::string(static_cast<LPCSTR>(out)), c.expected);
    }
}

namespace {

class ChronicleDlgTest : public ChronicleTest {
protected:
    void SetUp() override
    {
        ChronicleTest::SetUp();
        // The windows start once the world is filled and stop before it is torn down, so no dialog
        // outlives the records it shows.
        m_windows.Start();
    }
    void TearDown() override
    {
        m_windows.Stop();
        ChronicleTest::TearDown();
    }
    void Open(CChronologicalDlg& dialog)
    {
        // The document has to be known before the window is created; the tests later look dialogs
        // up through it.
        dialog.m_pDoc = &m_windows.doc;
        ASSERT_TRUE(dialog.CreateDefault());
    }

    CKitWindows m_windows;
};

// Answers the game's message boxes as they come up, through the manual
// clock their modal loops sleep on, and keeps their texts and kinds.
class CBoxAnswerer {
public:
    explicit CBoxAnswerer(CGameDoc& doc)
        : m_doc(doc)
    {
        // The hook captures this object, so an answerer must stay where it was built for as long
        // as its clock is in use.
        m_clock.onSleep = [this](ULONGLONG now) { Step(now); };
    }
    struct Box {
        std::string text;
        int type;
    };
    std::vector<Box> boxes;
    int answer = IDYES; // IDNO presses the second button of a yes/no box

private:
    void Step(ULONGLONG now)
    {
        auto* box = DynamicDowncast<CMessageDlg>(m_doc.GetView(CMessageDlg::kTemplateId));
        // A box counts only while its modal loop runs. This passes over a box that is not yet
        // waiting or has already been answered.
        if (box && (box->GetModalFlags() & CDialog::kContinueModal)) {
            boxes.push_back({box->GetText(), box->GetType()});
            // Only a yes/no box, type 2, has a second button; a plain report gets its first button
            // whatever the answer is set to.
            const bool second = box->GetType() == 2 && answer == IDNO;
            ::SendMessage(box->m_hWnd, WM_COMMAND, CMessageDlg::kFirstButtonId + (second ? 1 : 0), 0);
        }
        // A way out: if a modal loop is still sleeping at this time on the manual clock, the quit
        // message ends it and the test fails instead of hanging.
        if (now > 100000)
            PostQuitMessage(0);
    }

    CGameDoc& m_doc;
    // Declared before m_scoped, which takes its address, and so destroyed after it.
    CHookedClock m_clock;
    CScopedClock m_scoped {&m_clock};
};

// The POSIX path of a file of the base documents folder.
std::string BaseFolderFile(const std::string& name)
{
    // The base folder comes as a Windows path, so the name is joined with a backslash before the
    // whole is mapped.
    char folder[kPathBufferSize];
    if (!GetBaseFolder(folder, sizeof folder))
        return "";
    return MapWindowsPath((std::string(folder) + "\\" + name).c_str());
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps CR LF as written. A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(ChronicleDlgTest, LinesShowTheirDateOnceAndTheColourOfTheOtherForce)
{
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // Days 4, 15 and 25 fall in the first, middle and last third of a month, which is all a line
    // shows of the day.
    Add(200, 3, 4, 31, other); // colour 3
    Add(200, 3, 4, 33); // the same day: blank date columns
    Add(200, 3, 15, 31); // the next third of the month
    Add(200, 5, 25, 33); // another month of the same year
    Add(201, 5, 25, 31); // another year
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ASSERT_EQ(dialog.GetLineCount(), 5);
    EXPECT_EQ(std::string(dialog.GetLine(0)), "200年 3月上旬  K31:");
    EXPECT_EQ(std::string(dialog.GetLine(1)), "               K33:");
    // Only the parts of the date that changed are printed. A new third leaves year and month
    // blank, a new month brings the month back, and a new year brings back everything.
    EXPECT_EQ(std::string(dialog.GetLine(2)), "         中旬  K31:");
    EXPECT_EQ(std::string(dialog.GetLine(3)), "      5月下旬  K33:");
    EXPECT_EQ(std::string(dialog.GetLine(4)), "201年 5月下旬  K31:");
    EXPECT_EQ(dialog.GetLineColour(0), 3);
    EXPECT_EQ(dialog.GetLineColour(1), -1) << "colour 255 is none";
    EXPECT_EQ(dialog.GetRows().GetShownColour(0), 3);
    EXPECT_EQ(dialog.GetRows().GetShownColour(1), -1);
    EXPECT_EQ(Text(dialog.GetRows().GetShownText(4)), "201年 5月下旬  K31:");
    EXPECT_EQ(Text(dialog.GetRows().GetShownText(5)), "") << "rows past the end are empty";
    EXPECT_EQ(Text(dialog.GetExplanation()), "about");
}

TEST_F(ChronicleDlgTest, EventsWithoutTextGiveNoLineButStillSetTheDate)
{
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Add(200, 3, 4, 2, nullptr, 900); // person 900 does not exist: no line
    Add(200, 3, 5, 31);
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ASSERT_EQ(dialog.GetLineCount(), 1);
    // Days 4 and 5 share a third, so the columns are blank even though no line above shows that
    // date.
    EXPECT_EQ(std::string(dialog.GetLine(0)), "               K31:") << "the date was the dropped event's";
}

TEST_F(ChronicleDlgTest, TwentyTwoLinesHideTheScrollBarAndTwentyThreeShowIt)
{
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    for (int i = 0; i < 23; ++i) {
        // Three events a month on days 1, 11 and 21, so each gets a date of its own; the 23rd
        // falls in August.
        Add(200, 1 + i / 3, 1 + (i % 3) * 10, 31 + (i % 2) * 2);
        // The first dialog lives only in this block and is gone before the 23rd event is added.
        if (i == 21) {
            CChronologicalDlg dialog(ruler);
            Open(dialog);
            EXPECT_EQ(dialog.GetLineCount(), 22);
            EXPECT_FALSE(dialog.IsControlShown(CChronologicalDlg::kScrollBar));
        }
    }
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    EXPECT_EQ(dialog.GetLineCount(), 23);
    EXPECT_TRUE(dialog.IsControlShown(CChronologicalDlg::kScrollBar));
    EXPECT_EQ(dialog.GetScrollBar().GetMinimum(), 0);
    // The maximum is the last possible first row: 23 lines less the 22 on a page leave one step.
    EXPECT_EQ(dialog.GetScrollBar().GetMaximum(), 1);
    EXPECT_EQ(dialog.GetScrollBar().GetPage(), 22);

    // The wheel scrolls the rows by one line.
    dialog.GetScrollBar().SetPosition(1);
    dialog.OnScrollChanged();
    EXPECT_EQ(dialog.GetScrollPosition(), 1);
    EXPECT_EQ(Text(dialog.GetRows().GetShownText(0)), std::string(dialog.GetLine(1)));
}

TEST_F(ChronicleDlgTest, TheRingIsReadFromItsOldestEntry)
{
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // 102 events: the first two were overwritten, the ring starts at the third.
    for (int i = 0; i < 102; ++i)
        Add(200 + i / 12, 1 + i % 12, 1, 31 + (i % 2) * 2);
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ASSERT_EQ(dialog.GetLineCount(), 100);
    // Event i = 2 is the oldest one kept: March 200, kind 31.
    EXPECT_EQ(std::string(dialog.GetLine(0)), "200年 3月上旬  K31:");
    // Event i = 101 is June 208, kind 33. The year is blank because the event before it, May 208,
    // already showed it.
    EXPECT_EQ(std::string(dialog.GetLine(99)), "      6月上旬  K33:");
}

TEST_F(ChronicleDlgTest, TheExportWritesTheTitleAndThePlainLinesWithCrLf)
{
    ScopedHome home;
    CScopedMessageBank bank(ChronicleBankSource());
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // Value 1 is the ruler and the fixed 3 after it picks the force name that the file shows as 成.
    Add(200, 3, 4, 9, other, 1); // a highlighted force name in the line
    Add(200, 3, 4, 67, nullptr, 1); // a highlighted title
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ASSERT_NE(std::string(dialog.GetLine(0)).find(kEsc), std::string::npos) << "the line carries escapes";
    CBoxAnswerer answerer(m_windows.doc);
    ASSERT_TRUE(dialog.ExportToFile("chronicle"));

    const std::string path = BaseFolderFile("chronicle.txt");
    const std::string file = ReadFile(path);
    const std::string title = Text(dialog.GetTitle());
    // The escapes are gone but the blank date columns stay, so the second line still lines up with
    // the first.
    EXPECT_EQ(file, title + "\r\n200年 3月上旬  K9:成\r\n               K67:王\r\n");
    EXPECT_EQ(file.find('\x1b'), std::string::npos);
    EXPECT_TRUE(answerer.boxes.empty()) << "a new file asks nothing";
}

TEST_F(ChronicleDlgTest, AnExistingFileIsReplacedOnlyAfterAYes)
{
    ScopedHome home;
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Add(200, 3, 4, 31);
    // Worked out after ScopedHome is in place, so that the test and the export mean the same
    // folder.
    const std::string path = BaseFolderFile("old.txt");
    TempDir::WriteText(path, "previous");

    CChronologicalDlg dialog(ruler);
    Open(dialog);
    CBoxAnswerer answerer(m_windows.doc);
    answerer.answer = IDNO;
    EXPECT_FALSE(dialog.ExportToFile("old"));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].type, 2) << "a yes/no box";
    EXPECT_NE(answerer.boxes[0].text.find("old.txt"), std::string::npos);
    // A refused export must not have touched the file, so its old contents are compared in full.
    EXPECT_EQ(ReadFile(path), "previous");

    answerer.answer = IDYES;
    EXPECT_TRUE(dialog.ExportToFile("old"));
    EXPECT_EQ(ReadFile(path).rfind(Text(dialog.GetTitle()) + "\r\n", 0), 0u);
}

TEST_F(ChronicleDlgTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    ScopedHome home;
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Add(200, 3, 4, 31);
    const std::string path = BaseFolderFile("kept.txt");
    TempDir::WriteText(path, "the earlier export\r\n");

    CChronologicalDlg dialog(ruler);
    Open(dialog);
    CBoxAnswerer answerer(m_windows.doc);
    // The limit makes the write fail partway. It is a static setting, so it is lifted right after
    // the export, before an assertion can leave the test early.
    CAtomicFileWriter::SetWriteLimitForTesting(4);
    const BOOL written = dialog.ExportToFile("kept");
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "the earlier export\r\n");
    // The answer is still the default yes, so the export gets past the question and fails only
    // while writing.
    ASSERT_EQ(answerer.boxes.size(), 2u) << "the question, then the report";
    EXPECT_EQ(answerer.boxes[1].type, 0) << "a box with one button";
    EXPECT_NE(answerer.boxes[1].text.find("kept.txt"), std::string::npos);
}

TEST_F(ChronicleDlgTest, TheExportAsksForTheNameWithTheTitleAsDefault)
{
    ScopedHome home;
    CScopedMessageBank bank(ChronicleBankSource(false));
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Add(200, 3, 4, 31);
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    // The name entry comes up modally; the test accepts its default.
    CHookedClock clock;
    CScopedClock scoped(&clock);
    std::string offered;
    clock.onSleep = [&](ULONGLONG now) {
        auto* entry = DynamicDowncast<CYesNoEditDlg>(m_windows.doc.GetView(CYesNoEditDlg::kTemplateId));
        // The empty check makes the hook press the button once; later sleeps find the name already
        // stored.
        if (entry && offered.empty()) {
            offered = Text(entry->GetField().GetText());
            ::SendMessage(entry->m_hWnd, WM_COMMAND, CYesNoEditDlg::kYes, 0);
        }
        if (now > 5000)
            PostQuitMessage(0);
    };
    EXPECT_TRUE(dialog.Export());
    EXPECT_EQ(offered, Text(dialog.GetTitle()));
    const std::string path = BaseFolderFile(offered + ".txt");
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ChronicleDlgTest, TheRulesShowTheChronicleAndHandEveryOtherQuestionOn)
{
    // The rules' scripted dialogs stand before the chronicle's answer.
    IRuleDialogs* before = &GetRuleDialogs();
    // The chronicle's answer wraps whatever is installed, so the test first makes sure that this
    // is the fixture's own scripted dialogs.
    ASSERT_EQ(before, static_cast<IRuleDialogs*>(&dialogs));
    InstallChronicleRuleDialog();
    ASSERT_NE(&GetRuleDialogs(), before);

    dialogs.answers.push_back(false);
    EXPECT_FALSE(GetRuleDialogs().AskYesNo(DisplayText {})) << "the question went to the earlier answer";

    CHookedClock clock;
    CScopedClock scoped(&clock);
    // -1 means the dialog never came up, which sets it apart from a chronicle shown with 0 lines.
    int shownLines = -1;
    clock.onSleep = [&](ULONGLONG now) {
        auto* chronicle = DynamicDowncast<CChronologicalDlg>(m_windows.doc.GetView(CChronologicalDlg::kTemplateId));
        if (chronicle && (chronicle->GetModalFlags() & CDialog::kContinueModal)) {
            shownLines = chronicle->GetLineCount();
            ::SendMessage(chronicle->m_hWnd, WM_COMMAND, CChronologicalDlg::kClose, 0);
        }
        if (now > 5000)
            PostQuitMessage(0);
    };
    GetRuleDialogs().RunChronologicalDlg(ruler);
    EXPECT_EQ(shownLines, 0) << "the ruler's (empty) chronicle was shown";
    EXPECT_TRUE(dialogs.chronicles.empty()) << "not handed on";

    // Withdrawn before the test ends, as the installed answer is shared and would reach later
    // tests.
    WithdrawChronicleRuleDialog();
    EXPECT_EQ(&GetRuleDialogs(), before);
}

TEST_F(ChronicleDlgTest, ALongLineIsCutAtACharacterBoundary)
{
    std::string source = ChronicleBankSource(false);
    std::string longText;
    // 70 characters of two bytes are 140 bytes, more than the 127 a line can hold even without its
    // date.
    for (int i = 0; i < 70; ++i)
        longText += "許";
    source += std::to_string(GetChronicleMessage(62)) + " " + longText + "\n";
    // The kind's line in the source above is replaced by the long one.
    source.erase(source.find(std::to_string(GetChronicleMessage(62)) + " K62:"), 11);
    CScopedMessageBank bank(source);
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    Add(200, 3, 4, 62);
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ASSERT_EQ(dialog.GetLineCount(), 1);
    const std::string line = dialog.GetLine(0);
    EXPECT_LE(line.size(), 127u);
    // The date part has an odd length, so an odd total means that no character was cut in half.
    EXPECT_EQ(line.size() % 2, 1u) << "17 bytes of date and spaces, then whole characters";
    EXPECT_EQ(line.substr(17), longText.substr(0, line.size() - 17));
}

TEST_F(ChronicleDlgTest, HelpOpensTopic61AndTheCloseBoxEndsTheDialog)
{
    // Static, because the runner is a lambda without captures and can reach no ordinary local. It
    // is cleared first since it keeps its contents between runs.
    static std::vector<int> opened;
    opened.clear();
    const HelpDialogRunner previous = SetHelpDialogRunner([](int topic) { opened.push_back(topic); });
    CChronologicalDlg dialog(ruler);
    Open(dialog);
    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CChronologicalDlg::kHelp, 0);
    // Put back before the checks, so that a failure cannot leave the test's runner installed.
    SetHelpDialogRunner(previous);
    EXPECT_EQ(opened, std::vector<int> {61});
    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CChronologicalDlg::kCloseBox, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}
