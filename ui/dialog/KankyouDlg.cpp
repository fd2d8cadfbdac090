#include "ui/dialog/KankyouDlg.h"

#include "ui/dialog/DialogSound.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/TurnMusic.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CKankyouDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kOption = kCtlPushButton | kCtlGroupRadio;
// The option buttons take the parts of style row 0.
constexpr int kOptionKind = kKindPartsButton;
constexpr SIZE kLabelSize {128, 40};
constexpr SIZE kOptionSize {96, 40};
constexpr int kOptionX[3] = {158, 254, 350};
constexpr int kRowY[4] = {88, 143, 198, 253};

// Template 700: each label with its row of options behind it, so that every
// row is one radio group. The captions are the shared texts.
int MakeControls(DialogControl* out)
{
    constexpr int rowButtons[4] = {3, 3, 2, 2};
    int n = 0;
    int id = CKankyouDlg::kSpeedNormal;
    for (int row = 0; row < 4; ++row) {
        out[n++] = MakeGameControl(kKindPartsPlateText, 0, static_cast<DWORD>(CKankyouDlg::kFirstLabel + row), 22,
            kRowY[row], kLabelSize.cx, kLabelSize.cy);
        for (int i = 0; i < rowButtons[row]; ++i)
            out[n++] = MakeGameControl(kOptionKind, kOption, static_cast<DWORD>(id++), kOptionX[i], kRowY[row],
                kOptionSize.cx, kOptionSize.cy);
    }
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CKankyouDlg::kExecute, 197, 300, 112, 48);
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CKankyouDlg::kCancel, 317, 300, 112, 48);
    out[n++] = MakeSystemButtonControl(0, CKankyouDlg::kCloseBox, 435, 9, 305);
    return n;
}

DialogTemplate g_head {CKankyouDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, CKankyouDlg::kArea};

// The turn music of the force whose turn it is.
int TurnMusic()
{
    return GetTurnMusicNumber(GetGameProgress().GetActingForce());
}

} // namespace

CKankyouDlg::CKankyouDlg()
    : CVornDlg(&g_head)
    , m_musicWasOn(GetGameConfig().GetPlayBGM() > 0)
{
    DialogControl controls[kMaxControls];
    const int count = MakeControls(controls);
    UseOwnControls(m_head, controls, static_cast<size_t>(count), m_controls);
}

CKankyouDlg::~CKankyouDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CKankyouDlg::GetControlPicture(int id)
{
    if (id >= kSpeedNormal && id <= kSoundOff)
        return &m_options[id - kSpeedNormal];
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

int CKankyouDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    m_panel.AddHeader(*this, "設定環境", CDialogPanel::kHeaderWidth,
        {kArea.left + CDialogPanel::kHeaderOffset.x, kArea.top + CDialogPanel::kHeaderOffset.y});
    for (int i = 0; i < 4; ++i)
        SetupLabelPlate(m_labels[i], GetTemplateCaption(kTemplateId, kFirstLabel + i), kLabelSize.cx, kLabelSize.cy);
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);

    const CGameConfig& config = GetGameConfig();
    const int speed = config.GetMessageSpeed();
    CheckControl(speed == 0 ? kSpeedFast : speed == 2 ? kSpeedWait : kSpeedNormal);
    const int report = config.GetGameReport();
    CheckControl(report == 0 ? kReportOff : report == 2 ? kReportDetail : kReportSummary);
    CheckControl(config.GetPlayBGM() >= 1 ? kMusicOn : kMusicOff);
    CheckControl(config.GetPlaySound() >= 1 ? kSoundOn : kSoundOff);
    return 1;
}

void CKankyouDlg::SetMusic(bool on)
{
    IDialogSound& sound = GetDialogSound();
    if (on) {
        SetPlayBGM(1);
        sound.ApplySoundSettings(FALSE);
        sound.PlayMusic(TurnMusic(), TRUE);
    } else {
        sound.StopMusic(kMusicFade, 0);
        SetPlayBGM(0);
        sound.ApplySoundSettings(FALSE);
    }
}

BOOL CKankyouDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kMusicOn:
        SetMusic(true);
        return TRUE;
    case kMusicOff:
        SetMusic(false);
        return TRUE;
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

void CKankyouDlg::OnOK()
{
    // The checked options, read while the dialog still stands.
    const int speed = IsControlChecked(kSpeedNormal) ? 1
        : IsControlChecked(kSpeedFast)               ? 0
        : IsControlChecked(kSpeedWait)               ? 2
                                                     : -1;
    const int report = IsControlChecked(kReportDetail) ? 2
        : IsControlChecked(kReportSummary)             ? 1
        : IsControlChecked(kReportOff)                 ? 0
                                                       : -1;
    const int sound = IsControlChecked(kSoundOn) ? 1 : IsControlChecked(kSoundOff) ? 0 : -1;
    CVornDlg::OnOK();
    CGameConfig& config = GetGameConfig();
    if (speed >= 0)
        config.SetMessageSpeed(speed);
    if (report >= 0)
        config.SetGameReport(report);
    if (sound >= 0) {
        SetPlaySound(sound);
        GetDialogSound().ApplySoundSettings(FALSE);
    }
    config.Save();
}

void CKankyouDlg::OnCancel()
{
    SetMusic(m_musicWasOn != FALSE);
    CVornDlg::OnCancel();
}
