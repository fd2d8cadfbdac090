// The game's application on the headless backend over a private copy of the
// demo data: a fresh settings folder and home for every test, the manual
// clock, and recorders for the modal dialogs and the scenes above the shell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/draw/PictureArchive.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/app/VornApp.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "game/task/GameScenes.h"
#include "game/task/ModeTask.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/WatchedBackend.h"
#include "world/store/GameConfig.h"

// The application with its start-up steps and idle passes written down.
class CTracedApp : public CVornApp {
public:
    BOOL InitGame(CCommandLineInfo& info) override
    {
        steps.push_back("InitGame");
        return CVornApp::InitGame(info);
    }
    BOOL InitSystems() override
    {
        steps.push_back("InitSystems");
        return CVornApp::InitSystems();
    }
    void CreateDocTemplate() override
    {
        steps.push_back("CreateDocTemplate");
        CVornApp::CreateDocTemplate();
    }
    BOOL InitDisplayAndDocument() override
    {
        steps.push_back("InitDisplayAndDocument");
        return CVornApp::InitDisplayAndDocument();
    }
    BOOL OnIdle(LONG count) override
    {
        ++idles;
        if (onIdle)
            onIdle(idles);
        if (idles > 2000)
            PostQuitMessage(9); // a runaway loop ends the test instead of hanging it
        return CVornApp::OnIdle(count);
    }

    std::vector<std::string> steps;
    int idles = 0;
    std::function<void(int)> onIdle;

protected:
    void OnStartupStep(LPCSTR step) override { steps.push_back(step); }
};

// Records every modal dialog and answers the message box as told.
class CRecordingDialogs : public IDisplayDialogs {
public:
    CRecordingDialogs() { m_previous = SetDisplayDialogs(this); }
    ~CRecordingDialogs() override { SetDisplayDialogs(m_previous); }

    int RunNarration(LPCSTR text, int sound, int music) override
    {
        calls.push_back(
            "narration " + std::string(text ? text : "") + " " + std::to_string(sound) + " " + std::to_string(music));
        return 0;
    }
    int RunStillNarration(int picture, int kind, LPCSTR text, int, int) override
    {
        calls.push_back("still " + std::to_string(picture) + " " + std::to_string(kind) + " " + (text ? text : ""));
        return 0;
    }
    int RunOfficerMessage(CPersonData*, LPCSTR text, int, int, int) override
    {
        calls.push_back("speech " + std::string(text ? text : ""));
        return 0;
    }
    int RunSpeechByName(LPCSTR speaker, int, LPCSTR text, int, int, LPCSTR) override
    {
        calls.push_back("named speech " + std::string(speaker ? speaker : "") + " " + (text ? text : ""));
        return 0;
    }
    int RunMessageBox(LPCSTR text, int kind, const LPCSTR* buttons, int count) override
    {
        std::string line = "box " + std::to_string(kind) + " " + (text ? text : "");
        for (int i = 0; i < count; ++i)
            line += std::string(" [") + buttons[i] + "]";
        calls.push_back(line);
        return onBox ? onBox() : boxAnswer;
    }
    int RunBlackBackMessage(LPCSTR text, int style, BOOL after) override
    {
        calls.push_back(
            "black back " + std::string(text ? text : "") + " " + std::to_string(style) + " " + std::to_string(after));
        return 0;
    }

    std::vector<std::string> calls;
    int boxAnswer = IDYES;
    // When set, runs while the box is shown and gives its answer instead.
    std::function<int()> onBox;

private:
    IDisplayDialogs* m_previous = nullptr;
};

// A clock that moves one millisecond at every reading, as time passes on its
// own while the scene views' frame pump yields with zero-length sleeps.
class CSteppingClock : public CManualClock {
public:
    ULONGLONG NowMilliseconds() override { return ++m_now; }
};

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&m_backend);
        RequestGameMode(-1);
        SetQueuedDisplay(0);
        ASSERT_TRUE(m_demo.IsReady()) << "the build's demo data folder is missing";
        ASSERT_TRUE(m_demo.RegisterAsDataFolder());
        // The settings object lives for the whole test program: every test
        // starts from the same switches (no movies to look for, no music).
        CGameConfig& config = GetGameConfig();
        config.SetFullScreen(0);
        config.SetPlayMovie(0);
        config.SetPlayBGM(0);
        config.SetPlaySound(0);
        config.SetFlagDataBits(0x80, FALSE);
    }
    void TearDown() override
    {
        // A view switch may end with the screen faded out: the next test's screen starts bright.
        SetFadeState(kFadeNone);
        FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
        RequestGameMode(-1);
        SetQueuedDisplay(0);
    }

    // One pass of the application's loop: the pump, then the idle pass.
    // false once the quit message came.
    static bool Pass(CVornApp& app)
    {
        if (!HookPumpMessages(&app.m_msgCur))
            return false;
        app.OnIdle(0);
        return true;
    }
    // Loads the resident sheets and the common archives, as the first view
    // switch does, from archives written for the test: the game's own
    // message box can be shown from then on.
    void LoadCommonPictures()
    {
        TempDir program;
        WriteCommonPictureArchives(m_demo.Path(), program.Path());
        ScopedAppFolders folders(m_demo.Path(), program.Path() + "/");
        ASSERT_TRUE(PrepareScreenPictures()) << GetPictureArchiveError();
        ASSERT_TRUE(AreCommonPicturesLoaded());
    }
    // Loads the resident sheets and the common archives of the demo data
    // itself: the game's own message box then shows the demo's art.
    void LoadDemoCommonPictures()
    {
        ScopedAppFolders folders(m_demo.Path() + "/", DemoDataCopy::ProgramSourceFolder() + "/");
        ASSERT_TRUE(PrepareScreenPictures()) << GetPictureArchiveError();
        ASSERT_TRUE(AreCommonPicturesLoaded());
    }
    // The settings file as it is now.
    std::string RegistryBytes() const { return TempDir::ReadText(m_config.Dir().File("registry.ini")); }

    CWatchedBackend m_backend;
    CSteppingClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
    ScopedHome m_home;
    ScopedConfigHome m_config;
    DemoDataCopy m_demo;
};
