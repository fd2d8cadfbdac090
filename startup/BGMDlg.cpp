/*
 * Runs a modal jukebox: the constructor lays out a button per track and a back button,
 * CreateControls forces the music switch on and adds the pictures, and a click on a track goes
 * through OnCommand to PlayTrack. m_playing links one click to the next, since PlayTrack must give
 * the previous button its normal look back. The player's own switch setting is held in
 * m_musicWasOn from CreateControls until RestoreMusic writes it back.
 */
#include "startup/BGMDlg.h"

#include "ui/dialog/DialogSound.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionVO.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CBGMDlg, CStartupDlg)

namespace {

constexpr int kTracksPerColumn = 12;
constexpr DWORD kCaptionMessage = 8652;
constexpr DWORD kFirstTrackName = 7535;
constexpr PictureId kFirstTrackPicture = 3886;
constexpr PictureId kBackPicture = 3626;
constexpr PictureId kCursorPicture = 3946;
constexpr PictureId kNoteAnimation = 3909;
constexpr int kCursorFrames = 4;
constexpr DWORD kCursorInterval = 250;
constexpr LONG kCursorDepth = 4;
constexpr BlendMode kTranslucent = 64;

DialogTemplate g_musicRoomTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

// Tracks 0 to 11 stand in the left column, the rest in the right: track 13 gives x 762 and y 102 +
// 42 x 1 = 144, which is 18 below the top of its button.
POINT CursorPlace(int track)
{
    return {track < kTracksPerColumn ? 18 : 762, 102 + 42 * (track % kTracksPerColumn)};
}

} // namespace

CBGMDlg::CBGMDlg()
    : CStartupDlg(&g_musicRoomTemplate, TRUE)
{
    for (int j = 0; j < kTrackCount; ++j) {
        m_labels[j].Format("%2d %s", j + 1, GetMessageText(kFirstTrackName + static_cast<DWORD>(j)));
        const bool left = j < kTracksPerColumn;
        m_controls[j] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kFirstTrack + j),
            left ? 0 : 512, 84 + 42 * (j % kTracksPerColumn), 512, 64, m_labels[j]);
    }
    m_controls[kTrackCount]
        = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kBackButton, 856, 672, 104, 56, "返回");
    m_head.controls = m_controls;
    m_head.controlCount = kTrackCount + 1;
}

CBGMDlg::~CBGMDlg()
{
    // This body runs before the member sprites are destroyed, so the objects that were given
    // pointers to m_stills leave the list while those sprites still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CBGMDlg::GetControlPicture(int id)
{
    if (id >= kFirstTrack && id < kFirstTrack + kTrackCount)
        return &m_tracks[id - kFirstTrack];
    if (id == kBackButton)
        return &m_back;
    return CStartupDlg::GetControlPicture(id);
}

int CBGMDlg::CreateControls()
{
    // The room plays even while the player has music switched off.
    IDialogSound& sound = GetDialogSound();
    sound.StopMusic(kMusicFade, 0);
    // Must be read before the switch is forced on below; afterwards it would be true for everyone,
    // and RestoreMusic would leave music on for a player who had it off.
    m_musicWasOn = GetGameConfig().GetPlayBGM() > 0;
    GetGameConfig().SetPlayBGM(1);
    sound.ApplySoundSettings(FALSE);

    m_caption = GetMessageText(kCaptionMessage);
    m_explanationId = kDefaultExplanation;
    CStartupDlg::CreateControls();
    const struct {
        PictureId picture;
        POINT at;
        BlendMode blend;
    } stills[] = {{3912, {100, 0}, 0}, {3913, {265, 88}, 0}, {3910, {0, 0}, 0}, {3620, {0, 640}, kTranslucent}};
    for (int i = 0; i < 4; ++i)
        if (m_stills[i].SetPicture(stills[i].picture)) {
            m_stills[i].m_blendMode = stills[i].blend;
            AddVisualObject(&m_stills[i], stills[i].at.x, stills[i].at.y, 0, 0);
        }
    // The sprite is released here only when adding it failed.
    if (CPhasedSprite* notes = CreatePhasedSprite(kNoteAnimation, 4))
        if (!AddMotionObject(notes, 4, 1, 512, 546, 1, 0, kCursorInterval))
            CSprite::Release(notes);
    for (int j = 0; j < kTrackCount; ++j) {
        SetStartupButtonLook(
            m_tracks[j], kFirstTrackPicture + static_cast<PictureId>(j), StartupButtonLook::kMusicTrack);
        m_tracks[j].SetLabelPosition(j < kTracksPerColumn ? 18 : 252, 19);
    }
    SetStartupButtonLook(m_back, kBackPicture, StartupButtonLook::kBack);
    if (CPhasedSprite* cursor = CreatePhasedSprite(kCursorPicture, kCursorFrames)) {
        // The cursor waits frozen beside the first track until PlayTrack moves it and gives it a
        // running interval. m_cursor stays null if either step fails, and PlayTrack checks for
        // that.
        m_cursor = AddMotionObject(cursor, kCursorFrames, 1, CursorPlace(0).x, CursorPlace(0).y, kCursorDepth, 0,
            CMotionVO::kFrozenInterval);
        if (!m_cursor)
            CSprite::Release(cursor);
    }
    return 1;
}

BOOL CBGMDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstTrack && id < kFirstTrack + kTrackCount) {
        PlayTrack(id - kFirstTrack);
        return TRUE;
    }
    if (id == kBackButton) {
        Leave();
        return TRUE;
    }
    return CStartupDlg::OnCommand(wParam, lParam);
}

void CBGMDlg::PlayTrack(int track)
{
    IDialogSound& sound = GetDialogSound();
    sound.StopMusic(kMusicFade, 0);
    LockUpdate();
    if (m_cursor) {
        m_cursor->SetPos(CursorPlace(track).x, CursorPlace(track).y);
        m_cursor->SetInterval(kCursorInterval);
    }
    // The old button is reset before the new one is marked, so that clicking the track already
    // playing still ends with the playing look. On the first click m_playing is 0, and track 0
    // just gets its normal look again.
    SetStartupButtonLook(m_tracks[m_playing], kFirstTrackPicture + static_cast<PictureId>(m_playing),
        StartupButtonLook::kMusicTrack);
    m_tracks[m_playing].SetLabelPosition(m_playing < kTracksPerColumn ? 18 : 252, 19);
    SetStartupButtonLook(
        m_tracks[track], kFirstTrackPicture + static_cast<PictureId>(track), StartupButtonLook::kPlayingTrack);
    m_tracks[track].SetLabelPosition(track < kTracksPerColumn ? 18 : 252, 19);
    Invalidate(FALSE);
    UnlockUpdate();
    m_playing = track;
    // Music numbers count from 0 while the labels count from 1: the button labelled 2 plays music
    // 1, the same number as kStartupTrack.
    sound.PlayMusic(track, TRUE);
}

// Both Leave and BeforeClose come here. m_musicWasOn is left unchanged, so a repeated call
// restores the same switch value.
void CBGMDlg::RestoreMusic()
{
    IDialogSound& sound = GetDialogSound();
    sound.StopMusic(kMusicFade, 0);
    GetGameConfig().SetPlayBGM(m_musicWasOn ? 1 : 0);
    sound.ApplySoundSettings(FALSE);
    if (m_musicWasOn)
        sound.PlayMusic(kStartupTrack, TRUE);
}

void CBGMDlg::Leave()
{
    RestoreMusic();
    Finish(kBackResult);
}

void CBGMDlg::OnHover(int id)
{
    const bool track = id >= kFirstTrack && id < kFirstTrack + kTrackCount;
    SetExplanation(track ? kTrackExplanation : kDefaultExplanation, TRUE);
}

int RunBGMDlg()
{
    CBGMDlg room;
    room.DoModal();
    return room.GetResult();
}
