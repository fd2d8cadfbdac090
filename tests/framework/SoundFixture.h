// The sound manager on the dummy audio driver inside a running framework
// application: the main frame and the main view send their messages to the
// movie filter first (as the game's frame and scene views do), the mixer
// renders by hand, the clock is manual and can act at given times, and the
// data and program folders are temporary ones that the media writer fills
// with generated files.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "framework/window/GameApp.h"
#include "framework/window/GameFrame.h"
#include "framework/window/GameView.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "tests/support/MediaWriter.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

// The manager the test frame and view filter through.
CSoundManager*& FilteringSoundManager();

class CSoundTestFrame : public CGameFrame {
    DECLARE_DYNCREATE(CSoundTestFrame)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Messages that reached the frame's own handling.
    static std::vector<UINT>& Handled();
};

class CSoundTestView : public CGameView {
    DECLARE_DYNCREATE(CSoundTestView)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The movie child's notifications (wParam, lParam), in order.
    static std::vector<std::pair<WPARAM, LPARAM>>& Commands();
};

class CSoundTestApp : public CGameApp {
public:
    CSoundTestApp()
        : CGameApp("SoundTest")
    {
    }
    LPCSTR GetWindowClassName() override { return "SoundTestWindow"; }
    void CreateDocTemplate() override;
    BOOL InitDisplayAndDocument() override;
    BOOL InitSystems() override;
    int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;
    BOOL EnableClose(BOOL flag) override;

    std::vector<std::pair<std::string, UINT>> m_messages;
    std::vector<BOOL> m_closeFlags;
};

// A manual clock that runs the test's actions when time passes them.
class CActingClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override;
    // Runs once, at the first sleep that reaches the time.
    void At(ULONGLONG time, std::function<void()> action);
    // Runs at every sleep.
    std::function<void(ULONGLONG)> onSleep;

private:
    std::vector<std::pair<ULONGLONG, std::function<void()>>> m_actions;
};

class FakeSoundSettings : public ISoundSettings {
public:
    int GetPlayBGM() override { return bgm; }
    int GetPlaySound() override { return sound; }
    int GetPlayMovie() override { return movie; }
    void SetPlayBGM(int on) override { bgm = on ? 1 : 0; }
    void SetPlaySound(int on) override { sound = on ? 1 : 0; }
    void SetPlayMovie(int on) override { movie = on ? 1 : 0; }
    int bgm = 1, sound = 1, movie = 1;
};

// The main map view as positional effects see it.
class FakeMainMapView : public IMainMapView {
public:
    bool GetVisibleArea(RECT& area) override
    {
        area = visible;
        return true;
    }
    bool GetKeyPosition(POINT& point, int key) override;
    HWND GetMainDialogWindow() override { return dialog; }

    RECT visible {0, 0, 1024, 768};
    std::vector<std::pair<int, POINT>> keys;
    HWND dialog = nullptr;
};

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Generated files in the data folder under the tables' names.
    void MakeMusic(int track, double seconds = 2.0);
    void MakeEffect(int effect, int frames = 22050);
    void MakeMovie(int movie, const MovieSpec& spec = MovieSpec());
    std::string DataFile(const std::string& relative) const;
    // Frames rendered by the mixer, as the audio thread would.
    void RenderMilliseconds(int ms);
    // One pass of the application's pump.
    void Pump();
    HWND MainWindow() const;
    CSoundTestView* MainView() const;

    TempDir m_dir;
    ScopedAppFolders m_folders {m_dir.File("data"), m_dir.File("program")};
    CHeadlessBackend m_backend;
    CActingClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
    FakeSoundSettings m_settings;
    CSoundTestApp* m_app = nullptr;
    CSoundManager m_sound;
};
