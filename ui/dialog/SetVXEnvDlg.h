// The edition settings ("ＶＸ設定") of the running game: the tactic
// animations, the reports on other forces' units and their tactics, and the
// death of officers in battle, each a row of two option buttons. "執行"
// takes them into the game's options, keeps them as the defaults of the
// edition's flag word and saves the settings; in a trial story the death of
// officers is not the player's to choose.
#pragma once

#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

class CSetVXEnvDlg : public CVornDlg {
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

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Ends the dialog, then takes the checked options and saves the settings.
    void OnOK() override;

private:
    CDialogPlateText m_labels[4];
    CVornTextPartsBtn m_options[8]; // 1000..1007
    CVornTextBtn m_buttons[2];
    CVornSysBtn m_closeBox;
    CDialogPanel m_panel;
    static constexpr int kMaxControls = 16;
    DialogControl m_controls[kMaxControls] = {};
};
