#include "ui/dialog/SetVXEnvDlg.h"

#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSetVXEnvDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kOption = kCtlPushButton | kCtlGroupRadio;
constexpr int kOptionKind = kKindPartsButton;
constexpr SIZE kLabelSize {176, 40};
constexpr SIZE kOptionSize {96, 40};
constexpr int kOptionX[2] = {206, 302};
constexpr int kRowY[4] = {88, 143, 198, 253};

// Template 727: each label with its two options behind it, one radio group
// a row. The captions are the shared texts.
int MakeControls(DialogControl* out)
{
    int n = 0;
    int id = CSetVXEnvDlg::kAnimationsShown;
    for (int row = 0; row < 4; ++row) {
        out[n++] = MakeGameControl(kKindPartsPlateText, 0, static_cast<DWORD>(CSetVXEnvDlg::kFirstLabel + row), 22,
            kRowY[row], kLabelSize.cx, kLabelSize.cy);
        for (int i = 0; i < 2; ++i)
            out[n++] = MakeGameControl(kOptionKind, kOption, static_cast<DWORD>(id++), kOptionX[i], kRowY[row],
                kOptionSize.cx, kOptionSize.cy);
    }
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CSetVXEnvDlg::kExecute, 149, 300, 112, 48);
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CSetVXEnvDlg::kCancel, 269, 300, 112, 48);
    out[n++] = MakeSystemButtonControl(0, CSetVXEnvDlg::kCloseBox, 387, 9, 305);
    return n;
}

DialogTemplate g_head {CSetVXEnvDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, CSetVXEnvDlg::kArea};

bool IsTrialStory()
{
    return GetWorldHeader().scenarioKind == CSetVXEnvDlg::kTrialStoryMode;
}

} // namespace

CSetVXEnvDlg::CSetVXEnvDlg()
    : CVornDlg(&g_head)
{
    DialogControl controls[kMaxControls];
    const int count = MakeControls(controls);
    UseOwnControls(m_head, controls, static_cast<size_t>(count), m_controls);
}

CSetVXEnvDlg::~CSetVXEnvDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSetVXEnvDlg::GetControlPicture(int id)
{
    if (id >= kAnimationsShown && id <= kDeathOff)
        return &m_options[id - kAnimationsShown];
    if (id >= kFirstLabel && id < kFirstLabel + 4)
        return &m_labels[id - kFirstLabel];
    switch (id) {
    case kExecute:
    case kCancel:
        return &m_buttons[id - kExecute];
    case kCloseBox:
        return &m_closeBox;
    default:
        return nullptr;
    }
}

int CSetVXEnvDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    m_panel.AddHeader(*this, "ＶＸ設定", CDialogPanel::kHeaderWidth,
        {kArea.left + CDialogPanel::kHeaderOffset.x, kArea.top + CDialogPanel::kHeaderOffset.y});
    for (int i = 0; i < 4; ++i)
        SetupLabelPlate(m_labels[i], GetTemplateCaption(kTemplateId, kFirstLabel + i), kLabelSize.cx, kLabelSize.cy);
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);

    const WORD options = GetGameProgress().GetVXOptions();
    CheckControl(GetGameConfig().TestEditionFlag(kAnimationFlagBit) ? kAnimationsShown : kAnimationsHidden);
    CheckControl(options & kOrdersOption ? kOrdersShown : kOrdersHidden);
    CheckControl(options & kTacticsOption ? kTacticsShown : kTacticsHidden);
    if (IsTrialStory()) {
        // Not the player's choice: no option is checked, and the row is gone.
        for (int id : {kDeathOn, kDeathOff}) {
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

BOOL CSetVXEnvDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kExecute:
        OnOK();
        return TRUE;
    case kCancel:
    case kCloseBox:
        OnCancel();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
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
    const int animations = group(kAnimationsShown, kAnimationsHidden);
    const int orders = group(kOrdersShown, kOrdersHidden);
    const int tactics = group(kTacticsShown, kTacticsHidden);
    const int death = group(kDeathOn, kDeathOff);
    CVornDlg::OnOK();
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
    config.CopyOptionsToEditionFlags();
    config.Save();
}
