// The main panel on its own on the headless backend, over the demo data: the
// demo scenario, its message banks and fonts, the resident pictures and the
// main view's panel pictures, a game document whose deepest task records the
// panel's task commands, a recorder for the main map view the panel drives
// (with a window that records what the panel forwards), a recorder for its
// sound, and the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/view/ScreenPresent.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlg.h"
#include "tests/framework/WindowFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/DemoMessageBanks.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/ScopedHome.h"
#include "tests/ui/CommonDialogFixture.h"
#include "ui/font/GameFonts.h"
#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"
#include "world/records/SquareData.h"
#include "world/store/GameConfig.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// The main map view as the panel drives it: every call is logged.
class CRecordingPanelView : public IPanelMapView {
public:
    HWND window = nullptr;
    RECT viewRect {0, 0, 1024, 768};
    int bordersHidden = 0;
    BOOL hold = FALSE;
    std::vector<std::string> log;

    HWND GetViewWindow() override { return window; }
    RECT GetViewRect() override { return viewRect; }
    BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) override
    {
        log.push_back(StoryLine("CenterOnPoint (%ld,%ld) %d %d", static_cast<long>(point.x), static_cast<long>(point.y),
            remember, refresh));
        return TRUE;
    }
    BOOL CenterOnSquare(CSquarePos square, BOOL remember, BOOL refresh) override
    {
        log.push_back(StoryLine("CenterOnSquare (%d,%d) %d %d", square.x, square.y, remember, refresh));
        return TRUE;
    }
    CSquareData* GetSquareAtViewPoint(POINT) override { return GetMapSquare(0, 0); }
    void ResetCursor() override { log.push_back("ResetCursor"); }
    int GetBordersHidden() override { return bordersHidden; }
    void SetBordersHidden(BOOL hidden) override
    {
        bordersHidden = hidden;
        log.push_back(StoryLine("SetBordersHidden %d", hidden));
    }
    void SetHighlighted(CVornMapData* record) override { log.push_back("SetHighlighted " + RecordName(record)); }
    void SetQueueHold(BOOL value) override
    {
        hold = value;
        log.push_back(StoryLine("SetQueueHold %d", value));
    }
    BOOL IsQueueHeld() override { return hold; }

    // The lines that start with one of the prefixes.
    std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const
    {
        std::vector<std::string> out;
        for (const std::string& l : log)
            for (const char* prefix : prefixes)
                if (l.rfind(prefix, 0) == 0)
                    out.push_back(l);
        return out;
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }
};

// The deepest task of the recording document: it keeps the commands it gets.
class CCommandRecorderTask : public CTask {
public:
    explicit CCommandRecorderTask(CTask* parent, std::vector<UINT>& commands)
        : CTask(parent)
        , m_commands(commands)
    {
    }
    void Step() override { }
    int OnCommand(UINT code) override
    {
        m_commands.push_back(code);
        return 1;
    }

private:
    std::vector<UINT>& m_commands;
};

class MainPanelTest : public WindowLayerFixture {
protected:
    static constexpr LONG kRecorderWindowX = 0;

    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        m_main = OpenHeadlessScreen("MainPanel", 100, 50, RecordingProc);
        ASSERT_NE(m_main, nullptr);
        Recorded().clear();
        // The dialogs the panel opens take the application's document.
        m_appDocument.emplace(m_app, m_doc);
        m_savedReport = GetGameConfig().GetGameReport();
        m_savedJump = GetGameConfig().GetJumpList();
        m_savedFlags = GetGameConfig().GetFlagData();

        const std::string data = DemoDataCopy::SourceFolder();
        m_folders = std::make_unique<ScopedAppFolders>(data + "/");
        ASSERT_EQ(LoadGameFonts(), 1);
        ASSERT_TRUE(m_banks.Install(data));

        ResetAnimeArena();
        ClearWorld();
        const std::string scenario = data + "/D_Sce001.R7";
        ASSERT_TRUE(LoadScenarioFile(scenario.c_str())) << scenario;
        PostLoadPasses(true);
        GetMapDisplayTable().RefreshAll();
        LoadPanelPictures();

        m_recorder = new CCommandRecorderTask(m_doc.GetRootTask(), m_commands);
        m_recorder->AddRef(); // the root's child link
        m_doc.GetRootTask()->SetChild(m_recorder);
        m_view.window = Make(WS_CHILD | WS_VISIBLE, 0, 0, 1024, 768, m_main);
        Recorded().clear();
    }
    void TearDown() override
    {
        m_panel.reset();
        GetGameConfig().SetGameReport(m_savedReport);
        GetGameConfig().SetJumpList(m_savedJump);
        GetGameConfig().SetFlagDataBits(0xFFFFFFFFu, FALSE);
        GetGameConfig().SetFlagDataBits(m_savedFlags, TRUE);
        ClearWorld();
        ResetAnimeArena();
        InstallMessageBanks(nullptr, nullptr);
        m_appDocument.reset();
        FreeScreenBuffers();
        WindowLayerFixture::TearDown();
    }

    // The resident pictures and the main view's panel sheets, from the demo data.
    void LoadPanelPictures()
    {
        ASSERT_TRUE(RegisterResidentPictureSheets());
        for (const CommonPictureArchive& a : kCommonPictureArchives) {
            // The edition's archives (the program folder's) hold nothing the panel shows.
            if (!a.programFolder) {
                ASSERT_TRUE(LoadPictureArchive(a.name, a.paletteBase, a.pictureBase)) << GetPictureArchiveError();
            }
        }
        // The main view's own sheets 5975..6072, one palette per run.
        static constexpr int kRuns[][3] = {{5975, 5992, 60}, {5993, 5995, 67}, {5996, 5996, 68}, {5997, 5997, 69},
            {5998, 6006, 70}, {6007, 6025, 71}, {6026, 6033, 66}, {6034, 6035, 72}, {6036, 6037, 73}, {6038, 6038, 74},
            {6039, 6042, 61}, {6043, 6047, 62}, {6048, 6050, 63}, {6051, 6056, 75}, {6057, 6060, 76}, {6061, 6062, 64},
            {6063, 6063, 77}, {6064, 6069, 65}, {6070, 6070, 78}, {6071, 6071, 79}, {6072, 6072, 80}};
        for (const auto& run : kRuns)
            for (int sheet = run[0]; sheet <= run[1]; ++sheet)
                ASSERT_TRUE(
                    m_registry.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(sheet), run[2]}, false));
        ASSERT_TRUE(LoadPictureArchive("G_Main.r7", 60, 5975)) << GetPictureArchiveError();
    }

    // Makes the panel as a child of the recording view's window.
    CVornMainDlg& MakePanel()
    {
        m_panel = std::make_unique<CVornMainDlg>(&m_view);
        EXPECT_TRUE(m_panel->CreatePanel(m_view.window, &m_doc));
        Recorded().clear();
        m_view.log.clear();
        return *m_panel;
    }

    // The main force of the demo's player, with its corps.
    static CForceData* Force(int index = 0) { return GetForceByIndex(index); }

    // A click on the panel at a point of the screen.
    void Click(int x, int y, UINT keys = 0)
    {
        const HWND panel = m_panel->m_hWnd;
        ::SendMessage(panel, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
        ::SendMessage(panel, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        ::SendMessage(panel, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }
    void ClickControl(int id)
    {
        RECT r {};
        if (CVisualObject* o = m_panel->GetControlObject(id))
            o->GetRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void RightClick(int x, int y, UINT keys = 0)
    {
        ::SendMessage(m_panel->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON | keys, MAKELPARAM(x, y));
        ::SendMessage(m_panel->m_hWnd, WM_RBUTTONUP, keys, MAKELPARAM(x, y));
    }
    // The messages of a kind the view's window received.
    std::vector<RecordedMessage> ToView(UINT message) const { return Received(m_view.window, message); }

    HWND m_main = nullptr;
    ScopedConfigHome m_home;
    CommonDialogApp m_app;
    std::unique_ptr<ScopedAppFolders> m_folders;
    CDemoMessageBanks m_banks;
    CFrameBuffer m_registry;
    CVornDoc m_doc;
    std::optional<ScopedAppDocument> m_appDocument;
    std::vector<UINT> m_commands;
    CCommandRecorderTask* m_recorder = nullptr;
    CRecordingPanelView m_view;
    RecordingDialogSound m_sound;
    std::unique_ptr<CVornMainDlg> m_panel;
    int m_savedReport = 0;
    int m_savedJump = 0;
    DWORD m_savedFlags = 0;
};
