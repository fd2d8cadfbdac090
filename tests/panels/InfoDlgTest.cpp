// The information panel base: the side list and its paging, the scroll bar,
// the help button, the explanation line under the pointer and the values
// filled from the shown record's parameters.
#include "panels/info/InfoDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tests/panels/ListRecords.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/ui/DialogKitFixture.h"
#include "ui/dialog/HelpTopics.h"

namespace {

// Rows 5, names from parameter 1, one item showing parameter 2.
const InfoDlgKind kTestKind {9001, 1, 4, 5, {0, 0, 0, 0}};
// Parameter 2 is the text Open sets to "V<i>", so value slot 0 tells which record the panel shows.
const InfoParamItem kTestItems[] = {{0, 96, 404, 4, 8, 2, 1}};

// A panel the tests can drive from inside its own modal loop: onIdle runs one step there, and
// passes puts a limit on the loop.
class CTestInfoDlg : public CInfoDlg {
public:
    CTestInfoDlg(int templateId, const CGameDataList* list, CGameData* first)
        : CInfoDlg(templateId, list, first, &kTestKind)
    {
    }
    // The window is destroyed here, not in a base destructor, so that messages sent during its
    // destruction still reach this class's overrides. The object list is emptied after that.
    ~CTestInfoDlg() override
    {
        if (m_hWnd)
            DestroyWindow();
        m_objectList.RemoveAll(TRUE);
    }
    // The base builds the common parts first; the one entry of kTestItems is then added as value
    // slot 0.
    void BuildPanel() override
    {
        CInfoDlg::BuildPanel();
        BuildItems(kTestItems, 1, 0);
    }
    // Notes the id and passes the question on, so the answer stays the base class's own.
    int GetControlHelpMessage(int id, BOOL enabled) override
    {
        asked.push_back(id);
        return CInfoDlg::GetControlHelpMessage(id, enabled);
    }
    void OnModalIdle() override
    {
        // Passes 1 to 200 run normally and pass 201 ends the loop with 99, so a press that fails
        // to close the panel gives a wrong result instead of a hanging test. std::exchange empties
        // onIdle before the call, so the step runs once even if it brings the loop back here.
        if (++passes > 200)
            EndModalLoop(99);
        else if (onIdle)
            std::exchange(onIdle, nullptr)();
        CInfoDlg::OnModalIdle();
    }
    std::vector<int> asked;
    std::function<void()> onIdle;
    int passes = 0;
};

// -1 stands for "no topic opened"; RecordTopic overwrites it in place of a help dialog being run.
int g_openedTopic = -1;
void RecordTopic(int topic)
{
    g_openedTopic = topic;
}

class InfoDlgTest : public DialogKitFixture {
protected:
    void SetUp() override
    {
        DialogKitFixture::SetUp();
        m_previousRunner = SetHelpDialogRunner(RecordTopic);
        g_openedTopic = -1;
    }
    void TearDown() override
    {
        // The panel goes first, while the recorder and the fixture are still in place. Left to the
        // member's destructor, it would outlive TearDown.
        dlg.reset();
        SetHelpDialogRunner(m_previousRunner);
        DialogKitFixture::TearDown();
    }
    // A panel over n records named "R0", "R1", ... whose parameter 2 reads "V<i>".
    CTestInfoDlg& Open(size_t n, int first = 0, int templateId = 310)
    {
        // Resizing has to come before FillList, because the list holds the records' addresses and
        // a resize may move them.
        records.resize(n);
        for (size_t i = 0; i < n; ++i) {
            records[i].params[1].text = "R" + std::to_string(i);
            records[i].params[2].text = "V" + std::to_string(i);
        }
        FillList(list, records);
        // emplace destroys a panel left from an earlier call. With n = 0 there is no record to
        // point at, so the panel starts with a null first record.
        dlg.emplace(templateId, &list, n ? &records[static_cast<size_t>(first)] : nullptr);
        dlg->m_pDoc = &m_doc;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dlg->CreateDefault());
        return *dlg;
    }
    void Key(UINT key) { ::SendMessage(dlg->m_hWnd, WM_KEYDOWN, key, 0); }
    // Only the id is passed, so the notification code is 0, which is BN_CLICKED. SendMessage
    // returns after the handler is done, so a test can check the outcome on the next line.
    void Command(int id) { ::SendMessage(dlg->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    HelpDialogRunner m_previousRunner = nullptr;
    CListLabels labels;
    std::vector<CListTestRecord> records;
    CGameDataList list;
    // Declared last and so destroyed first, before the list and the records it points into.
    std::optional<CTestInfoDlg> dlg;
};

TEST_F(InfoDlgTest, FewerRecordsThanRowsShowNoScrollBarAndOnlyThatManyEntries)
{
    // Three records for five rows: entries 0 to 2 are made and entry 3 is not.
    CTestInfoDlg& panel = Open(3);
    EXPECT_EQ(panel.GetEntryCount(), 3);
    EXPECT_TRUE(panel.ControlExists(CInfoDlg::kFirstEntry + 2));
    EXPECT_FALSE(panel.ControlExists(CInfoDlg::kFirstEntry + 3));
    EXPECT_FALSE(panel.IsControlShown(CInfoDlg::kScrollBarId));
    EXPECT_EQ(std::string(panel.GetEntryText(2)), "R2      ") << "style 4 names are \"%-8s\"";
}

TEST_F(InfoDlgTest, MoreRecordsThanRowsShowTheScrollBarStartingAtTheShownRecord)
{
    // Nine records and five rows leave 9 - 5 = 4 as the last scroll position, so starting at
    // record 6 puts the bar at 4, with record 6 still the one shown.
    CTestInfoDlg& panel = Open(9, 6);
    EXPECT_TRUE(panel.IsControlShown(CInfoDlg::kScrollBarId));
    EXPECT_EQ(panel.GetScrollPosition(), 4) << "capped to count - shown lines";
    EXPECT_EQ(std::string(panel.GetValueText(0)->GetShownText()), "V6");
}

TEST_F(InfoDlgTest, AnEmptyListShowsAnEmptyPanel)
{
    CTestInfoDlg& panel = Open(0);
    EXPECT_EQ(panel.GetShownRecord(), nullptr);
    EXPECT_EQ(panel.GetEntryCount(), 0);
    EXPECT_EQ(panel.DrawValues(), 0);
    EXPECT_EQ(std::string(panel.GetValueText(0)->GetShownText()), "");
    // There is no entry to press here; the command must leave the shown index at 0.
    Command(CInfoDlg::kFirstEntry);
    EXPECT_EQ(panel.GetShownIndex(), 0);
}

TEST_F(InfoDlgTest, AFirstRecordNotInTheListShowsTheFirst)
{
    CListTestRecord stranger;
    records.resize(2);
    FillList(list, records);
    // No window is created: the fallback to the first record already holds after construction.
    dlg.emplace(310, &list, &stranger);
    EXPECT_EQ(dlg->GetShownRecord(), &records[0]);
}

TEST_F(InfoDlgTest, ClickingAnEntryShowsItsRecordAndScrollingKeepsTheRecord)
{
    CTestInfoDlg& panel = Open(9);
    // The bar is at 0, so row 3 is record 3.
    Command(CInfoDlg::kFirstEntry + 3);
    EXPECT_EQ(panel.GetShownIndex(), 3);
    EXPECT_EQ(std::string(panel.GetValueText(0)->GetShownText()), "V3");
    panel.GetControlPicture(CInfoDlg::kScrollBarId);
    // Setting the position is followed by a direct call of OnScrollChanged, which refills the
    // entries from the new position.
    static_cast<CVornScrollBarCtrl*>(panel.GetControlPicture(CInfoDlg::kScrollBarId))->SetPosition(2);
    panel.OnScrollChanged();
    EXPECT_EQ(std::string(panel.GetEntryText(0)), "R2      ");
    EXPECT_EQ(panel.GetShownIndex(), 3) << "moving the bar does not change the shown record";
    // Row 0 with the bar at 2 is record 0 + 2 = 2.
    Command(CInfoDlg::kFirstEntry);
    EXPECT_EQ(panel.GetShownIndex(), 2);
}

TEST_F(InfoDlgTest, DownOnTheLastShownEntryScrollsWhileMoreFollow)
{
    // Seven records and five rows give scroll positions 0 to 2. From row 3 the first Down reaches
    // row 4, the next two move the bar to 1 and 2, and the fourth finds nothing more.
    CTestInfoDlg& panel = Open(7);
    panel.SetCurrentControl(CInfoDlg::kFirstEntry + 3);
    Key(VK_DOWN);
    EXPECT_EQ(panel.GetCurrentControlId(), CInfoDlg::kFirstEntry + 4) << "inside the list the pressed entry moves";
    EXPECT_EQ(panel.GetScrollPosition(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 1);
    EXPECT_EQ(std::string(panel.GetEntryText(4)), "R5      ");
    Key(VK_DOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(panel.GetScrollPosition(), 2) << "nothing at the end of the list";
    EXPECT_EQ(panel.GetCurrentControlId(), CInfoDlg::kFirstEntry + 4);
    panel.SetCurrentControl(CInfoDlg::kFirstEntry);
    Key(VK_UP);
    EXPECT_EQ(panel.GetScrollPosition(), 1) << "Up on the first shown entry scrolls back";
}

TEST_F(InfoDlgTest, TheHelpButtonOpensTheTopicOfItsTemplateAndNothingWithoutOne)
{
    const struct {
        int templateId;
        int topic;
    } cases[] = {{310, 59}, {313, 56}, {316, 60}, {9999, -1}};
    for (const auto& c : cases) {
        // Reset for each case, or the topic of the case before would still be there when template
        // 9999 opens none.
        g_openedTopic = -1;
        Open(2, 0, c.templateId);
        Command(CInfoDlg::kHelpId);
        EXPECT_EQ(g_openedTopic, c.topic) << "template " << c.templateId;
        dlg.reset();
    }
}

TEST_F(InfoDlgTest, ThePointerOverTheCloseButtonExplainsItAndElsewhereClearsTheLine)
{
    // The bank holds just the two texts needed: 8354 for the close button and 9001, the first
    // number of kTestKind, whose text the panel opens with.
    CScopedMessageBank bank("8354 Close the panel\n9001 Opening\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    // The close button's face answers the pointer where it is drawn.
    ASSERT_TRUE(m_pictures.AddFrames(308, 108, 44, 4, 3));
    CTestInfoDlg& panel = Open(2);
    EXPECT_EQ(std::string(panel.GetExplanationText()), "Opening");
    POINT at = At(panel, CInfoDlg::kCloseId, 20, 20);
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(std::string(panel.GetExplanationText()), "Close the panel");
    EXPECT_EQ(panel.GetCurrentControlId(), CInfoDlg::kCloseId);
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(500, 300));
    // Leaving the button empties the line; the opening text does not come back.
    EXPECT_EQ(std::string(panel.GetExplanationText()), "");
}

TEST_F(InfoDlgTest, TheCloseButtonsEndTheRunWithCancel)
{
    for (int id : {CInfoDlg::kCloseId, CInfoDlg::kCloseBoxId}) {
        records.resize(2);
        FillList(list, records);
        CTestInfoDlg panel(310, &list, &records[1]);
        panel.m_pDoc = &m_doc;
        // DoModal does not return until the panel closes, so the press is made from the first idle
        // pass.
        panel.onIdle = [&] { ::SendMessage(panel.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); };
        // 2 is IDCANCEL; 99 would mean that the pass limit ended the loop.
        EXPECT_EQ(panel.DoModal(), 2) << id;
        // -1 tells a plain close from a button that leads on to a related list.
        EXPECT_EQ(panel.GetClosingButton(), -1);
        EXPECT_EQ(panel.GetLastRecord(), &records[1]);
    }
}

} // namespace
