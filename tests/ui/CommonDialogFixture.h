// The common dialogs on the headless backend: the window layer with its
// main window, the back buffer, a document the application hands to every
// dialog, a synthetic picture registry with the pictures the dialogs hit-test
// (button plates and parts, menu frames, strips), the settings in a
// temporary registry, and a recorder of the dialogs' sound. A scripted
// dialog runs an action on each pass of its modal loop; every pass takes one
// millisecond of the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/view/Dialog.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "platform/mfc/Document.h"
#include "tests/framework/WindowFixture.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/SyntheticPictures.h"
#include "tests/support/TempDir.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/MenuDlg.h"
#include "world/store/GameConfig.h"

// A dialog whose modal loop calls the script with the pass number (from 1)
// before its own per-pass work; a dialog still open after the limit ends with 99.
template <class Dialog> class Scripted : public Dialog {
public:
    using Dialog::Dialog;
    void OnModalIdle() override
    {
        ++passes;
        if (script)
            script(passes);
        if (passes > limit && this->IsInModalLoop())
            this->EndModalLoop(99);
        Dialog::OnModalIdle();
    }
    std::function<void(int pass)> script;
    int passes = 0;
    int limit = 30000;
};

// The sound as the dialogs drive it: every call is logged, and the music
// keeps a piece, a position, a volume and a loop flag.
class RecordingDialogSound : public IDialogSound {
public:
    RecordingDialogSound() { m_previous = SetDialogSound(this); }
    ~RecordingDialogSound() override { SetDialogSound(m_previous); }

    void PlayEffect(int channel, int effect, BOOL loop) override { Log("PlayEffect %d %d %d", channel, effect, loop); }
    void PlayEffectOnSpareChannel(int effect) override { Log("PlaySpare %d", effect); }
    void SetEffectVolume(int percent) override { Log("EffectVolume %d", percent); }
    void StopAllEffects() override { Log("StopEffects"); }
    void SaveEffects(CSoundSnapshot& snapshot) override
    {
        snapshot = effects;
        Log("SaveEffects");
    }
    void RestoreEffects(const CSoundSnapshot& snapshot) override
    {
        restored = snapshot;
        Log("RestoreEffects %d", snapshot.channels[0].effect);
    }
    DWORD GetMusicPosition() override { return position; }
    int GetMusicVolume() override { return volume; }
    BOOL GetMusicLoop() override { return loop; }
    BOOL IsMusicPlaying() override { return playing; }
    int ChangeMusic(int piece, BOOL newLoop) override
    {
        Log("ChangeMusic %d %d", piece, newLoop);
        const int before = music;
        music = piece;
        loop = newLoop;
        playing = TRUE;
        return before;
    }
    void PlayMusic(int piece, BOOL newLoop) override
    {
        Log("PlayMusic %d %d from %lu", piece, newLoop, static_cast<unsigned long>(start));
        music = piece;
        loop = newLoop;
        playing = piece >= 0 && piece < 27;
        position = start;
    }
    void SetMusicStart(DWORD milliseconds) override
    {
        start = milliseconds;
        Log("MusicStart %lu", static_cast<unsigned long>(milliseconds));
    }
    void SetMusicVolume(int percent) override
    {
        volume = percent;
        Log("MusicVolume %d", percent);
    }
    void FadeMusicOut(int steps) override { Log("FadeOut %d", steps); }
    void FadeMusicTo(int steps, int percent) override { Log("FadeTo %d %d", steps, percent); }
    void StopMusic(int fade, int newVolume) override
    {
        Log("StopMusic %d %d", fade, newVolume);
        music = -1;
        playing = FALSE;
    }
    void ApplySoundSettings(BOOL report) override { Log("ApplySettings %d", report); }
    BOOL IsChannelPlaying(int channel) override { return busyChannels.count(channel) ? TRUE : FALSE; }
    void SetChannelPan(int channel, int pan) override { Log("Pan %d %d", channel, pan); }
    void StopAmbientEffect(int fade) override { Log("StopAmbient %d", fade); }
    void UnloadEffects() override { Log("UnloadEffects"); }

    template <class... Args> void Log(const char* format, Args... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        log.emplace_back(line);
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> log;
    int music = -1;
    DWORD position = 0;
    DWORD start = 0;
    int volume = 100;
    BOOL loop = FALSE;
    BOOL playing = FALSE;
    CSoundSnapshot effects;
    CSoundSnapshot restored;
    // The effect channels that answer as playing.
    std::set<int> busyChannels;

private:
    IDialogSound* m_previous = nullptr;
};

// Runs an action with the open menu on each pass of its modal loop (the
// menus pump the main map on every pass).
class MenuPassWatcher : public IMenuMapPump {
public:
    explicit MenuPassWatcher(std::function<void(CMenuDlg&, int)> action)
        : m_action(std::move(action))
    {
        m_previous = SetMenuMapPump(this);
    }
    ~MenuPassWatcher() override { SetMenuMapPump(m_previous); }
    void PumpMainMapFrames() override
    {
        ++passes;
        // The language's cast: the command menu's class record does not
        // name CMenuDlg as its base.
        if (auto* menu = dynamic_cast<CMenuDlg*>(CWnd::FromHandle(::GetFocus())))
            m_action(*menu, passes);
    }
    int passes = 0;

private:
    std::function<void(CMenuDlg&, int)> m_action;
    IMenuMapPump* m_previous = nullptr;
};

// The application as the settings see it (the registry keys of the game).
class CommonDialogApp : public CGameApp {
public:
    CommonDialogApp()
        : CGameApp("VornVX")
    {
        SetRegistryKeys();
    }
    LPCSTR GetProductKey() override { return "Vorn TC"; }
};

class CommonDialogFixture : public WindowLayerFixture {
protected:
    static constexpr const char* kConfigKey = "Software\\RUDA\\Vorn TC\\Configs";

    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        m_main = OpenHeadlessScreen("CommonDialogs", 100, 50, RecordingProc);
        ASSERT_NE(m_main, nullptr);
        Recorded().clear();
        // Every dialog takes the application's document.
        m_appDocument.emplace(m_app, m_doc);
        m_savedSpeed = GetGameConfig().GetMessageSpeed();
        m_savedYesNo = GetGameConfig().GetYesNoPosition();
        m_savedConfirm = GetGameConfig().GetConfirmPosition();
        AddDialogPictures();
    }
    void TearDown() override
    {
        GetGameConfig().SetMessageSpeed(m_savedSpeed);
        GetGameConfig().SetYesNoPosition(m_savedYesNo.x, m_savedYesNo.y);
        GetGameConfig().SetConfirmPosition(m_savedConfirm.x, m_savedConfirm.y);
        m_appDocument.reset();
        FreeScreenBuffers();
        WindowLayerFixture::TearDown();
    }

    // The pictures whose sizes and pixels the dialogs' layout and hit tests read.
    void AddDialogPictures()
    {
        // Message box plates: four frames of 92 x 40.
        ASSERT_TRUE(m_pictures.AddFrames(389, 92, 40, 4, 10));
        ASSERT_TRUE(m_pictures.AddFrames(385, 92, 40, 4, 20));
        // Parts of the button style rows 3 (selection), 4 (menus), 5 (sub-items), 15 (chooser).
        for (PictureId id : {386u, 387u, 388u, 5998u, 5999u, 6000u, 6004u, 6005u, 6006u, 484u, 485u, 486u})
            ASSERT_TRUE(m_pictures.AddFrames(id, 8, 32, 4, 30));
        // Menu frames: nine parts of 16 x 16 from each base.
        for (PictureId base : {6007u, 6016u, 475u})
            for (PictureId part = 0; part < 9; ++part)
                ASSERT_TRUE(m_pictures.AddFilled(base + part, 16, 16, static_cast<BYTE>(40 + part)));
        // Strips: the help menu's 24 x 8, the chooser's 16 x 4.
        ASSERT_TRUE(m_pictures.AddFilled(6025, 24, 8, 60));
        ASSERT_TRUE(m_pictures.AddFilled(487, 16, 4, 61));
    }

    // A click at a point of the screen (the dialogs cover it from (0, 0)).
    static void Click(HWND dialog, int x, int y)
    {
        ::SendMessage(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The centre of a control's object.
    static POINT CentreOf(CDialog& dialog, int id)
    {
        RECT r {};
        if (CVisualObject* o = dialog.GetControlObject(id))
            o->GetRect(&r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    ScopedConfigHome m_home;
    CommonDialogApp m_app;
    CGameDoc m_doc;
    std::optional<ScopedAppDocument> m_appDocument;
    CSyntheticPictures m_pictures;
    HWND m_main = nullptr;
    int m_savedSpeed = 1;
    POINT m_savedYesNo {-1, -1};
    POINT m_savedConfirm {-1, -1};
};
