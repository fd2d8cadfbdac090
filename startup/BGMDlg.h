// The music room: any of the 23 music tracks on a click, even while the
// player has music switched off; leaving puts the music switch back as it
// was and, when music was on, the start-up's own track.
#pragma once

#include "startup/StartupDlg.h"

class CMotionVO;

class CBGMDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CBGMDlg)
public:
    static constexpr int kTrackCount = 23;
    static constexpr int kFirstTrack = 1000;
    static constexpr int kBackButton = 1023;
    static constexpr int kBackResult = 23;
    static constexpr int kDefaultExplanation = 8114;
    static constexpr int kTrackExplanation = 8115;
    static constexpr int kMusicFade = 30;
    // The start-up's music, played again on leaving when music was on.
    static constexpr int kStartupTrack = 1;

    CBGMDlg();
    ~CBGMDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Leave(); }
    void BeforeClose() override { RestoreMusic(); }

    int GetPlayingTrack() const { return m_playing; }
    CMotionVO* GetCursor() const { return m_cursor; }

protected:
    void OnHover(int id) override;

private:
    void PlayTrack(int track);
    // The music switch as it was; with music on, the start-up's track.
    void RestoreMusic();
    void Leave();

    DialogControl m_controls[kTrackCount + 1] = {};
    CVornTextBtn m_tracks[kTrackCount];
    CVornTextBtn m_back;
    CString m_labels[kTrackCount];
    CSprite m_stills[4];
    CMotionVO* m_cursor = nullptr;
    BOOL m_musicWasOn = FALSE;
    int m_playing = 0;
};

// Runs the music room: 23 (back, Escape) or -1 (close).
int RunBGMDlg();
