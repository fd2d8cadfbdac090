// The environment settings ("設定環境"): the message speed, the detail of the
// progress log, the music and the sound effects, each a row of option
// buttons beside its label. The music switch acts at once and is put back on
// cancel; the rest is taken on "執行", when the settings are also saved to
// the registry.
#pragma once

#include "ui/dialog/OptionRowsDlg.h"

class CKankyouDlg : public COptionRowsDlg {
    DECLARE_DYNAMIC(CKankyouDlg)
public:
    static constexpr int kTemplateId = 700;
    // Message speed: normal, fast, wait.
    static constexpr int kSpeedNormal = 1000;
    static constexpr int kSpeedFast = 1001;
    static constexpr int kSpeedWait = 1002;
    // Progress log: detailed, summary, off.
    static constexpr int kReportDetail = 1003;
    static constexpr int kReportSummary = 1004;
    static constexpr int kReportOff = 1005;
    static constexpr int kMusicOn = 1006;
    static constexpr int kMusicOff = 1007;
    static constexpr int kSoundOn = 1008;
    static constexpr int kSoundOff = 1009;
    static constexpr int kExecute = 1011;
    static constexpr int kCancel = 1012;
    static constexpr int kCloseBox = 1013;
    static constexpr int kFirstLabel = 1100; // 1100..1103
    static constexpr RECT kArea {272, 204, 751, 564};
    // The music fades out over this many steps.
    static constexpr int kMusicFade = 30;

    // Remembers whether the music was on.
    CKankyouDlg();
    ~CKankyouDlg() override;

    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Ends the dialog, then takes the checked options and saves the settings.
    void OnOK() override;
    // Puts the music switch back as it was, then ends the dialog.
    void OnCancel() override;

    BOOL WasMusicOn() const { return m_musicWasOn; }

private:
    void SetMusic(bool on);

    static const Layout kLayout;
    BOOL m_musicWasOn = FALSE;
};
