#include "game/app/VornApp.h"

#include <cstdio>
#include <cstring>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "framework/file/AppFolders.h"
#include "framework/media/SoundServices.h"
#include "framework/view/Dialog.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameFrame.h"
#include "framework/window/WndHook.h"
#include "game/app/CompanionLink.h"
#include "game/app/MainFrame.h"
#include "game/app/SystemReport.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "game/guidance/GuidanceCheck.h"
#include "game/task/GameFlowTask.h"
#include "game/turn/GameEvents.h"
#include "game/task/GameScenes.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/File.h"
#include "platform/win32/Clock.h"
#include "platform/win32/StopSignal.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/VornView.h"
#include "ui/font/GameFonts.h"
#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionVO.h"
#include "world/search/MapCaches.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"

namespace {

CVornApp* g_app = nullptr;

// The idle pass's pause while no frame pump paces the loop.
constexpr DWORD kIdlePause = 10;

// The button captions of the game's message box, by kind.
const LPCSTR kOkButtons[] = {"關閉"};
const LPCSTR kOkCancelButtons[] = {"執行", "中止"};
const LPCSTR kYesNoButtons[] = {"是", "否"};

void CloseKey(HKEY key)
{
    if (key)
        RegCloseKey(key);
}

HKEY CreateKey(HKEY parent, LPCSTR name)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

CVornApp* GetGameApp()
{
    return g_app;
}

CVornApp::CVornApp()
    : CGameApp("VornVX")
{
    g_app = this;
    m_nIconId = 128;
    RememberGaijiLink();
    SetTaskHost(this);
    SetEditionProfile(this);
    InstallDisplayRequests();
    // The world's notices (a city taken, a foe captured) may bring a player
    // force a young soldier.
    InstallGuidanceNotices();
    m_pPreviousLog = SetMessageLog(&m_messageLog);
    // The game's views and dialogs play through the application's sound manager.
    SetAppSoundManager(&m_soundManager);
}

CVornApp::~CVornApp()
{
    // The channel's socket goes with the game, and with it the tool's rules.
    if (m_bLinkOpen)
        GetCompanionLink()->Close();
    DeleteMessageEngines();
    WithdrawGuidanceNotices();
    WithdrawDisplayRequests();
    if (GetAppSoundManager() == &m_soundManager)
        SetAppSoundManager(nullptr);
    SetMessageLog(m_pPreviousLog);
    if (m_bFoldersInstalled)
        SetAppFolders(m_pPreviousFolders);
    if (GetEditionProfile() == this)
        SetEditionProfile(nullptr);
    if (GetTaskHost() == this)
        SetTaskHost(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

// --- start-up -------------------------------------------------------------------

BOOL CVornApp::InitInstance()
{
    // Raising the running copy's window has no counterpart here: the
    // refused copy says why it ends and leaves everything as it was.
    OnStartupStep("single instance");
    if (ActivateRunningInstance(kVornMutexName, GetWindowClassName()) || !m_singleInstance.Create(kVornMutexName)) {
        std::fprintf(stderr, "VornVX: another copy of the game is running; this one ends.\n");
        return FALSE;
    }
    m_bStarted = true;
    // The companion tool's channel: opened only with the lock held, so a
    // socket left by a copy that died is stale and may be replaced.
    if (ICompanionLink* link = GetCompanionLink())
        m_bLinkOpen = link->Open();
    OnStartupStep("framework");
    if (!CGameApp::InitInstance())
        return FALSE;
    OnStartupStep("glyph font");
    LinkGaijiFont(GetGaijiFontPath());
    OnStartupStep("fonts");
    if (!LoadFonts())
        return FALSE;
    OnStartupStep("cursor");
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CVornApp::InitDisplayAndDocument()
{
    // Command-line arguments change nothing.
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!InitGame(info))
        return FALSE;
    OnStartupStep("display mode");
    const CGameConfig& config = GetGameConfig();
    const POINT position = config.GetAppPosition();
    SetDisplayMode(config.GetFullScreen() == 1, position.x, position.y, 1024, 768, 16);
    OnStartupStep("document");
    return ProcessShellCommand(info);
}

BOOL CVornApp::InitGame(CCommandLineInfo&)
{
    OnStartupStep("message banks");
    CreateMessageEngines(); // without banks the game runs with empty texts
    OnStartupStep("world");
    ClearWorld();
    ResetRegisteredPersons();
    OnStartupStep("settings");
    CGameConfig& config = GetGameConfig();
    config.Load();
    config.LoadTrialStory();
    m_bSettingsLoaded = true;
    OnStartupStep("edition options");
    config.CopyEditionFlagsToOptions();
    OnStartupStep("data folder");
    if (!ReadInstallFolder()) {
        std::fprintf(stderr,
            "VornVX: no data folder is named in %s (\"InstallInfo\"); script/run makes the demo "
            "data and starts the game on it\n",
            GetRegistryFilePath().c_str());
        return FALSE;
    }
    OnStartupStep("face points");
    LoadFacePoints();
    OnStartupStep("pools and caches");
    GetGameScenes().ResetAnimeArena();
    CMotionVO::InitPool();
    GetGameScenes().InitMapUnitPool();
    ResetPictureCaches();
    OnStartupStep("system report");
    SystemReport(); // a report that cannot be written changes nothing
    return TRUE;
}

BOOL CVornApp::InitSystems()
{
    OnStartupStep("map caches");
    InstallMapCaches();
    // Route travel times of the map geometry walk the unit route search.
    InstallUnitRouteSearch();
    OnStartupStep("sound");
    m_soundManager.Init(GetRealWindow());
    m_soundManager.ApplySoundSettings(TRUE);
    OnStartupStep("screen");
    SetScreenRect(RECT {0, 0, 1024, 768});
    CDialog::SetControlDepths(3, 4);
    SetScreenColourDepth(16);
    return CreateScreenBuffers();
}

BOOL CVornApp::LoadFonts()
{
    if (LoadGameFonts())
        return TRUE;
    CString path;
    std::fprintf(stderr, "VornVX: the font files in %s cannot be read\n", static_cast<LPCSTR>(GetDataFolderText(path)));
    return FALSE;
}

void CVornApp::CreateDocTemplate()
{
    AddDocTemplate(
        new CSingleDocTemplate(128, RUNTIME_CLASS(CVornDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CVornView)));
}

LPCSTR CVornApp::GetGaijiFontPath()
{
    static CString path;
    if (path.IsEmpty())
        GetProgramPath(kGaijiFontName, path);
    return path;
}

// --- the idle pass ---------------------------------------------------------------------

BOOL CVornApp::OnIdle(LONG count)
{
    CWinApp::OnIdle(count);
    // What the companion tool sent is read without waiting and takes effect
    // here, between task steps, never inside one.
    if (m_bLinkOpen) {
        GetCompanionLink()->Poll();
        GetCompanionLink()->ApplyPending();
    }
    auto* frame = DynamicDowncast<CMainFrame>(m_pMainWnd);
    auto* doc = frame ? DynamicDowncast<CVornDoc>(frame->GetActiveDocument()) : nullptr;
    if (!doc)
        return TRUE;
    doc->StepTasks(count);
    const DWORD now = timeGetTime();
    CTask* leaf = doc->GetRootTask() ? doc->GetRootTask()->FindLeaf() : nullptr;
    if (leaf != m_idleLeaf || (leaf && leaf->IsSwitchPending())) {
        m_idleLeaf = leaf;
        m_treeMovedAt = now;
    }
    // The main view's frame pump paces the loop; a view of the framework's
    // own (before the first scene) rests a moment instead.
    auto* view = DynamicDowncast<CVornView>(doc->FindView(CGameDoc::kMainViewId));
    if (!view) {
        ::Sleep(kIdlePause);
        return TRUE;
    }
    view->PumpFrames();
    // A tree that has stood still for a whole frame waits for a frame, for
    // input or for time: the loop rests until the next frame is due or input
    // arrives. A tree that moves steps on at once, as fast as it can.
    if (now - m_treeMovedAt >= CVornView::kFrameInterval)
        view->WaitForNextFrame();
    return TRUE;
}

// --- message box --------------------------------------------------------------------------

int CVornApp::DoMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    auto* frame = DynamicDowncast<CMainFrame>(m_pMainWnd);
    const bool gameBox
        = AreCommonPicturesLoaded() && frame && DynamicDowncast<CVornDoc>(frame->GetActiveDocument()) != nullptr;
    if (gameBox && !GetStopSignal()) {
        int result = -1;
        switch (type & 0xF) {
        case MB_OK:
            result = GetDisplayDialogs().RunMessageBox(text, kBoxOk, kOkButtons, 1);
            break;
        case MB_OKCANCEL:
            result = GetDisplayDialogs().RunMessageBox(text, kBoxOkCancel, kOkCancelButtons, 2);
            break;
        case MB_YESNO:
            result = GetDisplayDialogs().RunMessageBox(text, kBoxYesNo, kYesNoButtons, 2);
            break;
        default:
            break;
        }
        if (result != -1)
            return result;
    }
    // A stop signal ends the program: a box it ended, or one asked for after
    // it, shows nothing more and answers the button that changes nothing.
    if (GetStopSignal()) {
        switch (type & 0xF) {
        case MB_YESNO:
            return IDNO;
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }
    return CGameApp::DoMessageBox(text, type, helpId);
}

// --- closing ------------------------------------------------------------------------------------

BOOL CVornApp::EnableClose(BOOL flag)
{
    if (HWND real = GetRealWindow())
        sys::EnableMenuItem(real, SC_CLOSE, flag ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
    return CGameApp::EnableClose(flag);
}

int CVornApp::ShutDown()
{
    EnableClose(FALSE);
    if (m_bSettingsLoaded) {
        CGameConfig& config = GetGameConfig();
        config.CopyOptionsToEditionFlags();
        config.Save();
        config.SaveTrialStory();
    }
    GetGameEvents().DeleteTrialStoryObject();
    DeleteMessageEngines();
    FreeFacePoints();
    ReleaseUnitRouteSearch();
    ReleaseMapCaches();
    if (m_bStarted)
        RestoreGaijiLink();
    m_soundManager.Shutdown();
    m_singleInstance.Close();
    return 0;
}

void CVornApp::SaveWindowPosition()
{
    CGameConfig& config = GetGameConfig();
    if (config.GetFullScreen() == 1 || !m_pMainWnd || !m_pMainWnd->m_hWnd)
        return;
    RECT rect {};
    ::GetWindowRect(m_pMainWnd->m_hWnd, &rect);
    config.SetAppPosition(rect.left, rect.top);
}

// --- the glyph-font link ---------------------------------------------------------------------

void CVornApp::RememberGaijiLink()
{
    m_szGaijiLink[0] = '\0';
    const BOOL disabled = EnableEudcRetry(FALSE);
    // Read only: a key made here would change the settings file before this
    // copy knows whether it may run.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "EUDC\\932", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = sizeof m_szGaijiLink - 1;
        if (RegQueryValueExA(
                key, "SystemDefaultEUDCFont", nullptr, &type, reinterpret_cast<BYTE*>(m_szGaijiLink), &size)
                != ERROR_SUCCESS
            || type != REG_SZ)
            m_szGaijiLink[0] = '\0';
        m_szGaijiLink[sizeof m_szGaijiLink - 1] = '\0';
        RegCloseKey(key);
    }
    (void)disabled;
    EnableEudcRetry(TRUE);
}

void CVornApp::RestoreGaijiLink()
{
    if (!EnableEudcRetry(FALSE))
        return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(
            HKEY_CURRENT_USER, "EUDC\\932", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr)
        == ERROR_SUCCESS) {
        if (m_szGaijiLink[0])
            RegSetValueExA(key, "SystemDefaultEUDCFont", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_szGaijiLink),
                static_cast<DWORD>(std::strlen(m_szGaijiLink) + 1));
        else
            RegDeleteValueA(key, "SystemDefaultEUDCFont");
        RegCloseKey(key);
    }
    EnableEudcRetry(TRUE);
}

// --- message banks -----------------------------------------------------------------------------

BOOL CVornApp::CreateMessageEngines()
{
    DeleteMessageEngines();
    LPCSTR failure = nullptr;
    CString path;
    m_pMessageEngine = new CGameMessageManager(GetDataPath(kMainMessageArchive, path));
    if (!m_pMessageEngine->Init(0, kMainMessageBankSize, kMessageWorkSize))
        failure = "訊息管理的初始化動作失敗。";
    if (!failure) {
        m_pBiographyEngine = new CGameMessageManager(GetDataPath(kBiographyMessageArchive, path));
        if (!m_pBiographyEngine->Init(0, kBiographyMessageBankSize, kMessageWorkSize))
            failure = "武將訊息管理的初始化動作失敗。";
    }
    if (failure) {
        DeleteMessageEngines();
        AfxMessageBox(failure, MB_ICONERROR);
        return FALSE;
    }
    InstallMessageBanks(m_pMessageEngine, m_pBiographyEngine);
    return TRUE;
}

void CVornApp::DeleteMessageEngines()
{
    if (m_pMessageEngine || m_pBiographyEngine)
        InstallMessageBanks(nullptr, nullptr);
    delete m_pMessageEngine;
    delete m_pBiographyEngine;
    m_pMessageEngine = nullptr;
    m_pBiographyEngine = nullptr;
}

// --- folders ------------------------------------------------------------------------------------

BOOL CVornApp::ReadInstallFolder()
{
    if (!m_pszRegistryKey)
        return FALSE;
    m_strDataFolder = ReadInstallInfo();
    if (m_strDataFolder.IsEmpty())
        return FALSE;
    if (!m_bFoldersInstalled) {
        m_pPreviousFolders = SetAppFolders(this);
        m_bFoldersInstalled = true;
    }
    return TRUE;
}

CString CVornApp::ProgramFolder()
{
    return GetRunningProgramFolder();
}

// --- the edition key --------------------------------------------------------------------------------

HKEY CVornApp::GetEditionRegistryKey()
{
    HKEY software = CreateKey(HKEY_CURRENT_USER, "software");
    if (!software)
        return nullptr;
    HKEY maker = CreateKey(software, m_pszRegistryKey ? m_pszRegistryKey : "RUDA");
    HKEY edition = maker ? CreateKey(maker, GetEditionKey()) : nullptr;
    CloseKey(maker);
    CloseKey(software);
    return edition;
}

HKEY CVornApp::GetEditionSectionKey(LPCSTR section)
{
    HKEY edition = GetEditionRegistryKey();
    if (!edition)
        return nullptr;
    HKEY key = CreateKey(edition, section);
    CloseKey(edition);
    return key;
}

int CVornApp::GetEditionProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (!m_pszRegistryKey)
        return defaultValue;
    HKEY key = GetEditionSectionKey(section);
    if (!key)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const bool found
        = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS
        && size == sizeof value;
    RegCloseKey(key);
    return found ? static_cast<int>(value) : defaultValue;
}

BOOL CVornApp::WriteEditionProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (!m_pszRegistryKey)
        return FALSE;
    HKEY key = GetEditionSectionKey(section);
    if (!key)
        return FALSE;
    const DWORD word = static_cast<DWORD>(value);
    const bool written
        = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written ? TRUE : FALSE;
}

// --- the task tree's host -------------------------------------------------------------------------------

CGameDoc* CVornApp::GetActiveGameDoc()
{
    auto* frame = DynamicDowncast<CFrameWnd>(m_pMainWnd);
    return frame ? DynamicDowncast<CGameDoc>(frame->GetActiveDocument()) : nullptr;
}
