// The edition settings ("ＶＸ設定") of the running game: the tactic
// animations, the reports on other forces' units and their tactics, and the
// death of officers in battle, each a row of two option buttons. "執行"
// takes them into the game's options, keeps them as the defaults of the
// edition's flag word and saves the settings; in a trial story the death of
// officers is not the player's to choose.
#pragma once

#include "ui/dialog/OptionRowsDlg.h"

class CSetVXEnvDlg : public COptionRowsDlg {
    DECLARE_DYNAMIC(CSetVXEnvDlg)
public:
    static constexpr int kTemplateId = 727;
    static constexpr int kAnimationsShown = 1000;
    static constexpr int kAnimationsHidden = 1001;
    static constexpr int kOrdersShown = 1002;
    static constexpr int kOrdersHidden = 1003;
    static constexpr int kTacticsShown = 1004;
    static constexpr int kTacticsHidden = 1005;
    static constexpr int kDeathOn = 1006;
    static constexpr int kDeathOff = 1007;
    static constexpr int kExecute = 1009;
    static constexpr int kCancel = 1010;
    static constexpr int kCloseBox = 1011;
    static constexpr int kFirstLabel = 1100; // 1100..1103
    static constexpr int kDeathLabel = 1103;
    static constexpr RECT kArea {296, 204, 727, 564};
    // The edition flag bit of the tactic animations, and the option bits.
    static constexpr int kAnimationFlagBit = 16;
    static constexpr WORD kOrdersOption = 0x02;
    static constexpr WORD kTacticsOption = 0x01;
    static constexpr WORD kDeathOption = 0x10;
    // The play mode of the trial stories.
    static constexpr int kTrialStoryMode = 9;

    CSetVXEnvDlg();
    ~CSetVXEnvDlg() override;

    int CreateControls() override;
    // Ends the dialog, then takes the checked options and saves the settings.
    void OnOK() override;

private:
    static const Layout kLayout;
};
