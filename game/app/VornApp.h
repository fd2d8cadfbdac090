// The game's application object: the one CGameApp of the program. It keeps
// a second copy from starting, brings the framework up in its fixed order,
// initialises the game (message banks, world tables, settings, data folder,
// caches, system report), sets up the display, creates the document with
// its root task, and keeps the game running from the idle pass: one task
// step and one frame pump per pass. At the end it stores the settings and
// frees the game's state.
//
// It answers for the application towards the layers below: the active game
// document of the task tree (ITaskHost), the edition's registry values
// (IEditionProfile), the data and program folders (IAppFolders), and it
// owns the message log, the sound manager and the message banks.
#pragma once

#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/file/AppFolders.h"
#include "framework/media/SoundManager.h"
#include "framework/window/GameApp.h"
#include "game/app/GameAccessors.h"
#include "game/app/SingleInstance.h"
#include "game/task/TaskHost.h"
#include "platform/win32/Registry.h"
#include "ui/message/MessageLog.h"
#include "world/store/GameConfig.h"

class CGameMessageManager;

class CVornApp : public CGameApp, public ITaskHost, public IEditionProfile, public IAppFolders {
public:
    // The registry's names of the game.
    static constexpr LPCSTR kWindowClassName = "RUDA_VORNWINDOW";
    static constexpr LPCSTR kProductKey = "Vorn TC";
    static constexpr LPCSTR kEditionKey = "VornVX Tc";
    static constexpr LPCSTR kGaijiFontName = "R7Gaiji.tte";
    static constexpr int kGaijiLinkSize = 260;
    // The message box's kinds: one button, two buttons, a question.
    enum MessageBoxKind { kBoxOk = 0, kBoxOkCancel = 1, kBoxYesNo = 2 };

    CVornApp();
    ~CVornApp() override;

    BOOL InitInstance() override;
    // One task step and the main view's frame pump; then, once the task
    // tree has stood still for a whole frame interval, a rest until the
    // next frame is due or input arrives. Always TRUE.
    BOOL OnIdle(LONG count) override;
    int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;
    LPCSTR GetWindowClassName() override { return kWindowClassName; }
    LPCSTR GetGaijiFontPath() override;
    LPCSTR GetProductKey() override { return kProductKey; }
    BOOL EnableClose(BOOL flag) override;
    void CreateDocTemplate() override;
    BOOL InitDisplayAndDocument() override;
    BOOL InitGame(CCommandLineInfo& info) override;
    BOOL InitSystems() override;
    int ShutDown() override;
    virtual LPCSTR GetEditionKey() { return kEditionKey; }

    // --- message banks
    // Creates and installs the main and biography banks; false (both gone,
    // the reason shown in an error box) when either cannot be made.
    BOOL CreateMessageEngines();
    void DeleteMessageEngines();
    CGameMessageManager* GetMessageEngine() const { return m_pMessageEngine; }
    CGameMessageManager* GetBiographyEngine() const { return m_pBiographyEngine; }

    // --- folders
    // Reads "InstallInfo" of the base product key's "Install" section into
    // the data folder and installs the application's folders; false when
    // the value is missing.
    BOOL ReadInstallFolder();
    void GetDataFolder(CString& out) const { out = m_strDataFolder; }
    CString DataFolder() override { return m_strDataFolder; }
    CString ProgramFolder() override;

    // --- the edition key: software \ maker \ "VornVX Tc"
    // Null on failure; the caller closes the key.
    HKEY GetEditionRegistryKey();
    HKEY GetEditionSectionKey(LPCSTR section);
    int GetEditionProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) override;
    BOOL WriteEditionProfileInt(LPCSTR section, LPCSTR entry, int value) override;

    // --- settings of the window
    // In window mode, the main window's top-left screen position becomes
    // the settings' AppPositionX and AppPositionY.
    void SaveWindowPosition();

    // --- message log
    void AddMessageLog(LPCSTR text, int level, int colour) { m_messageLog.Add(text, level, colour); }
    void ClearMessageLog() { m_messageLog.Clear(); }
    int CollectMessageLog(std::vector<const MessageLogRecord*>& out, int level) const
    {
        return m_messageLog.Collect(out, level);
    }
    MessageLog& GetMessageLog() { return m_messageLog; }

    CSoundManager& GetSoundManager() { return m_soundManager; }

    // --- ITaskHost
    CGameDoc* GetActiveGameDoc() override;

    // The remembered glyph-font link (empty when there was none).
    const char* GetRememberedGaijiLink() const { return m_szGaijiLink; }
    // Whether this copy holds the single-instance mutex.
    bool HoldsSingleInstance() const { return m_singleInstance.IsHeld(); }

protected:
    // Called as each step of the start-up begins (tests follow the order).
    virtual void OnStartupStep(LPCSTR step) { (void)step; }

private:
    // Loads the two game fonts from the data folder; false ends start-up.
    BOOL LoadFonts();
    void RememberGaijiLink();
    void RestoreGaijiLink();

    CFrameBuffer m_pictures; // the program's one picture registry
    CSoundManager m_soundManager;
    CGameMessageManager* m_pMessageEngine = nullptr;
    CGameMessageManager* m_pBiographyEngine = nullptr;
    CSingleInstance m_singleInstance;
    MessageLog m_messageLog;
    CString m_strDataFolder;
    char m_szGaijiLink[kGaijiLinkSize] = {};
    bool m_bLinkOpen = false; // the companion tool's channel listens
    // Set once this copy has passed the single-instance test: a refused copy
    // saves and restores nothing.
    bool m_bStarted = false;
    // Set once the settings were read: only they are ever written back.
    bool m_bSettingsLoaded = false;
    bool m_bFoldersInstalled = false;
    IAppFolders* m_pPreviousFolders = nullptr;
    MessageLog* m_pPreviousLog = nullptr;
    // The idle pass's watch on the task tree: the running leaf after the
    // last step, and the clock when the tree last moved (another leaf, or a
    // switch named for the next step).
    const void* m_idleLeaf = nullptr;
    DWORD m_treeMovedAt = 0;
};
