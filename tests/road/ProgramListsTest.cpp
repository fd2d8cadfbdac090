// The program's list answers as the road installs them (InstallProgramServices),
// on the headless backend over the full-size world: the pre-ending's four
// office lists, the rules' successor choice and the map-object menu's "其他"
// open the real list dialogs, and a click on a row through the backend is
// the answer the caller gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/vornvx/ProgramServices.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "framework/window/WndHook.h"
#include "game/display/DisplayDialogs.h"
#include "game/ending/OfficerSpeech.h"
#include "game/ending/PreEndingDlg.h"
#include "panels/list/ListKinds.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/mfc/Document.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "tests/support/FullWorld.h"
#include "tests/support/HeadlessScreen.h"
#include "ui/dialog/MapObjectMenu.h"
#include "world/lists/TypedLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// At every sleep of a modal loop: a list dialog newly up is answered by a
// click on the given row (and on 決定 when the row does not confirm by
// itself); what it showed is written down.
class CRowClicker : public CManualClock {
public:
    explicit CRowClicker(CHeadlessBackend& backend)
        : m_backend(backend)
    {
    }
    void SleepMilliseconds(DWORD ms) override
    {
        CManualClock::SleepMilliseconds(ms);
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        auto* d = DynamicDowncast<CVornListDlg>(active);
        // A list still up long after its answer is a new one that took the
        // answered one's place in memory (the clicks end a list at the next
        // pass of its loop); one that keeps refusing the answer ends the test.
        if (d && d == m_answered && (d->GetModalFlags() & CDialog::kContinueModal) && ++m_waits > kWaitLimit) {
            if (++m_reanswers > kWaitLimit) {
                closed.push_back("a list refusing its answer");
                d->EndModalLoop(2);
                return;
            }
            m_answered = nullptr;
        }
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal) || d == m_answered) {
            // Another dialog waiting for the player would hang the test: it ends instead.
            auto* other = DynamicDowncast<CDialog>(active);
            if (other && !d && (other->GetModalFlags() & CDialog::kContinueModal) && ++m_waits > kWaitLimit) {
                closed.push_back(active->GetRuntimeClass()->m_lpszClassName);
                other->EndModalLoop(2);
                m_waits = 0;
            }
            return;
        }
        m_waits = 0;
        m_answered = d;
        const ListPage* first = d->GetPage(0);
        pages.push_back(first && first->tabName ? first->tabName : "");
        rowRecords.push_back(d->GetTable().GetRecord(row));
        Click(*d, CGameListDlg::kFirstRow + row);
        if (d->GetModalFlags() & CDialog::kContinueModal)
            Click(*d, CVornListDlg::kOkButton);
    }

    int row = 0;
    std::vector<std::string> pages;
    std::vector<CGameData*> rowRecords;
    // The other dialogs that waited for the player, closed.
    std::vector<std::string> closed;

private:
    void Click(CVornListDlg& d, int id)
    {
        EXPECT_NE(d.GetControlObject(id), nullptr) << id;
        ClickControl(m_backend, d, id);
    }

    static constexpr int kWaitLimit = 50;
    CHeadlessBackend& m_backend;
    const CVornListDlg* m_answered = nullptr;
    int m_waits = 0;
    int m_reanswers = 0;
};

// The pre-ending's narrations, speeches and its question, answered without a dialog.
class CQuietDialogs : public IDisplayDialogs, public IOfficerSpeech {
public:
    CQuietDialogs()
        : m_display(SetDisplayDialogs(this))
        , m_speech(SetOfficerSpeech(this))
    {
    }
    ~CQuietDialogs() override
    {
        SetOfficerSpeech(m_speech);
        SetDisplayDialogs(m_display);
    }
    int RunNarration(LPCSTR, int, int) override { return 0; }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return 0; }
    int RunOfficerMessage(CPersonData*, LPCSTR, int, int, int) override { return 0; }
    int RunSpeechByName(LPCSTR, int, LPCSTR, int, int, LPCSTR) override { return 0; }
    int RunMessageBox(LPCSTR, int kind, const LPCSTR*, int) override { return kind == 2 ? IDYES : IDOK; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return 0; }
    int ShowOfficerMessage(const char*, CPersonData*, int, int, int) override { return 1; }

private:
    IDisplayDialogs* m_display;
    IOfficerSpeech* m_speech;
};

// The player's answer to the framework's boxes: yes to a question.
class CYesApp : public CGameApp {
public:
    CYesApp()
        : CGameApp("VornVX")
    {
    }
    int DoMessageBox(LPCSTR, UINT type, UINT) override { return (type & 0xF) == MB_YESNO ? IDYES : IDOK; }
};

class ProgramListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&backend);
        ASSERT_TRUE(InitWndHook());
        ASSERT_NE(OpenHeadlessScreen("ProgramLists"), nullptr);
        appDocument.emplace(app, doc);
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
        InstallProgramServices();
        quiet.emplace();
    }
    void TearDown() override
    {
        quiet.reset();
        appDocument.reset();
        FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
        ClearWorld();
    }

    CYesApp app;
    CHeadlessBackend backend;
    CRowClicker clicker {backend};
    CScopedClock scopedClock {&clicker};
    CGameDoc doc;
    std::optional<ScopedAppDocument> appDocument;
    std::optional<CQuietDialogs> quiet;
};

TEST_F(ProgramListsTest, ThePreEndingsFourListsOpenTheirPagesAndTakeTheClickedRow)
{
    CForceData* force = GetForceByIndex(0);
    force->SetPlayerControlled(true);
    CPreEndingDlg dialog;
    dialog.m_pDoc = &doc;
    ASSERT_TRUE(dialog.CreateDefault());
    ASSERT_EQ(dialog.m_pForce, force);
    ASSERT_GE(dialog.m_nOfficerCount, 5) << "enough officers for the four offices";
    // The scene's opening (its chronicle, the state title) is not this test's.
    clicker.pages.clear();
    clicker.rowRecords.clear();
    clicker.closed.clear();
    clicker.row = 1;
    dialog.m_nState = 2;
    dialog.RunScript();
    EXPECT_EQ(dialog.m_nState, 3) << "the four offices filled";
    EXPECT_TRUE(clicker.closed.empty()) << clicker.closed.front();
    EXPECT_EQ(clicker.pages, (std::vector<std::string> {"相國", "元帥", "都護", "繼承人"}));
    ASSERT_EQ(clicker.rowRecords.size(), 4u);
    for (int i = 0; i < CPreEndingDlg::kOfficeCount; ++i) {
        EXPECT_NE(dialog.m_pOfficers[i], nullptr) << i;
        EXPECT_EQ(dialog.m_pOfficers[i], clicker.rowRecords[i]) << "office " << i << " is the clicked row";
    }
    dialog.DestroyWindow();
    force->SetPlayerControlled(false);
}

TEST_F(ProgramListsTest, TheSuccessorChoiceAndOthersOpenTheirListsAndTakeTheClickedRow)
{
    CPersonList persons;
    for (int i = 0; i < 3; ++i)
        persons.Add(GetPersonByIndex(i));
    clicker.row = 2;
    EXPECT_EQ(GetRuleDialogs().SelectPerson(persons, DisplayText(7184, {})), GetPersonByIndex(2));

    CUnitList units;
    units.Add(GetUnitByIndex(0));
    units.Add(GetUnitByIndex(1));
    clicker.row = 1;
    ASSERT_NE(GetMapObjectListChooser(), nullptr);
    EXPECT_EQ(GetMapObjectListChooser()->ChooseFromMapObjectList(units), GetUnitByIndex(1));

    ASSERT_EQ(clicker.pages.size(), 2u) << "two list dialogs opened";
    EXPECT_TRUE(clicker.closed.empty());
    EXPECT_EQ(clicker.pages[0], std::string(kPersonPageSuccessor.tabName));
}

} // namespace
