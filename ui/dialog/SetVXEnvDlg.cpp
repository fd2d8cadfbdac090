/*
 * Fills rows of option buttons from the running settings and writes them back on OK. The animation
 * row lives in the game configuration, the other three are bits of the progress's VX options, and
 * CreateControls and OnOK must agree on this split. A trial story takes the death row out of play
 * for both.
 */
#include "ui/dialog/SetVXEnvDlg.h"

#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSetVXEnvDlg, COptionRowsDlg)

// Template 727.
const COptionRowsDlg::Layout CSetVXEnvDlg::kLayout {
    kTemplateId,
    kArea,
    "ＶＸ設定",
    4,
    {2, 2, 2, 2},
    {88, 143, 198, 253},
    kFirstLabel,
    22,
    {176, 40},
    kAnimationsShown,
    {206, 302, 0},
    {96, 40},
    kExecute,
    {149, 300},
    kCancel,
    {269, 300},
    kCloseBox,
    {387, 9},
};

namespace {

bool IsTrialStory()
{
    return GetWorldHeader().scenarioKind == CSetVXEnvDlg::kTrialStoryMode;
}

} // namespace

CSetVXEnvDlg::CSetVXEnvDlg()
    : COptionRowsDlg(kLayout)
{
}

CSetVXEnvDlg::~CSetVXEnvDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CSetVXEnvDlg::CreateControls()
{
    COptionRowsDlg::CreateControls();
    const WORD options = GetGameProgress().GetVXOptions();
    CheckControl(GetGameConfig().TestEditionFlag(kAnimationFlagBit) ? kAnimationsShown : kAnimationsHidden);
    CheckControl(options & kOrdersOption ? kOrdersShown : kOrdersHidden);
    CheckControl(options & kTacticsOption ? kTacticsShown : kTacticsHidden);
    if (IsTrialStory()) {
        // Not the player's choice: no option is checked, and the row is gone.
        for (int id : {kDeathOn, kDeathOff}) {
            // Unchecked and disabled, the two buttons make the group in OnOK answer -1, so the
            // stored death bit survives a trial story.
            UncheckControl(id);
            EnableControl(id, FALSE);
            HideControl(id);
        }
        HideControl(kDeathLabel);
    } else {
        CheckControl(options & kDeathOption ? kDeathOn : kDeathOff);
    }
    return 1;
}

void CSetVXEnvDlg::OnOK()
{
    // A group counts when one of its options is checked and can be chosen;
    // -1 leaves its bit.
    const auto group = [this](int shown, int hidden) {
        for (int id : {shown, hidden})
            if (IsControlChecked(id) && IsControlEnabled(id))
                return id == shown ? 1 : 0;
        return -1;
    };
    // The buttons are read before the base OnOK ends the dialog, while they still hold the
    // player's choice.
    const int animations = group(kAnimationsShown, kAnimationsHidden);
    const int orders = group(kOrdersShown, kOrdersHidden);
    const int tactics = group(kTacticsShown, kTacticsHidden);
    const int death = group(kDeathOn, kDeathOff);
    COptionRowsDlg::OnOK();
    CGameConfig& config = GetGameConfig();
    CGameProgress& progress = GetGameProgress();
    if (animations >= 0)
        config.SetEditionFlag(kAnimationFlagBit, animations);
    if (orders >= 0)
        progress.SetVXOption(kOrdersOption, orders);
    if (tactics >= 0)
        progress.SetVXOption(kTacticsOption, tactics);
    if (death >= 0)
        progress.SetVXOption(kDeathOption, death);
    // The copy comes after the option bits are set and before Save, so that what is saved includes
    // this choice.
    config.CopyOptionsToEditionFlags();
    config.Save();
}
