/*
 * Lets the player change message speed, progress log detail, music and sound effects through rows
 * of option buttons. CreateControls checks the buttons that match the stored settings. A click on
 * a music button goes through OnCommand to SetMusic and is heard at once, while the other rows are
 * merely checked until OnOK reads them. OnCancel therefore has the music alone to undo, from the
 * state noted at construction.
 */
#include "ui/dialog/KankyouDlg.h"

#include "ui/dialog/DialogSound.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/TurnMusic.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CKankyouDlg, COptionRowsDlg)

// Template 700.
const COptionRowsDlg::Layout CKankyouDlg::kLayout {
    kTemplateId,
    kArea,
    "設定環境",
    4,
    {3, 3, 2, 2},
    {88, 143, 198, 253},
    kFirstLabel,
    22,
    {128, 40},
    kSpeedNormal,
    {158, 254, 350},
    {96, 40},
    kExecute,
    {197, 300},
    kCancel,
    {317, 300},
    kCloseBox,
    {435, 9},
};

namespace {

// The turn music of the force whose turn it is.
int TurnMusic()
{
    return GetTurnMusicNumber(GetGameProgress().GetActingForce());
}

} // namespace

CKankyouDlg::CKankyouDlg()
    : COptionRowsDlg(kLayout)
    , m_musicWasOn(GetGameConfig().GetPlayBGM() > 0)
{
}

CKankyouDlg::~CKankyouDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CKankyouDlg::CreateControls()
{
    COptionRowsDlg::CreateControls();
    const CGameConfig& config = GetGameConfig();
    const int speed = config.GetMessageSpeed();
    // The button ids do not follow the setting's values: fast (1001) is 0, normal (1000) is 1 and
    // wait (1002) is 2. A value outside 0..2 shows as normal here, and as summary in the next row.
    CheckControl(speed == 0 ? kSpeedFast : speed == 2 ? kSpeedWait : kSpeedNormal);
    const int report = config.GetGameReport();
    CheckControl(report == 0 ? kReportOff : report == 2 ? kReportDetail : kReportSummary);
    CheckControl(config.GetPlayBGM() >= 1 ? kMusicOn : kMusicOff);
    CheckControl(config.GetPlaySound() >= 1 ? kSoundOn : kSoundOff);
    return 1;
}

void CKankyouDlg::SetMusic(bool on)
{
    // The two directions mirror each other: switching on stores the setting and applies it before
    // the music starts, switching off fades the music out before the setting is cleared and
    // applied.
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
    default:
        return COptionRowsDlg::OnCommand(wParam, lParam);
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
    // The base call ends the dialog, so the buttons have to be read above it.
    COptionRowsDlg::OnOK();
    CGameConfig& config = GetGameConfig();
    if (speed >= 0)
        config.SetMessageSpeed(speed);
    if (report >= 0)
        config.SetGameReport(report);
    if (sound >= 0) {
        SetPlaySound(sound);
        GetDialogSound().ApplySoundSettings(FALSE);
    }
    // The music has no line of its own here because SetMusic stored it when its button was
    // clicked.
    config.Save();
}

void CKankyouDlg::OnCancel()
{
    // Runs even if the music buttons were not touched; with music on at the start, the turn music
    // is asked for again.
    SetMusic(m_musicWasOn != FALSE);
    COptionRowsDlg::OnCancel();
}
