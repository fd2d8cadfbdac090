/*
 * Cuts a text into pages and shows them one at a time in a modal dialog; a second dialog shows a
 * framed still and runs such a narration below it. The constructor splits the text and places the
 * content, CreateControls builds the picture and starts the sound, and the timer counts each page
 * down until NextPage answers that none is left. A click turns no page itself: it clears the
 * countdown and the music flag, and the next timer tick does the turning. Music taken over in
 * StartMusic is given back in OnDestroy.
 */
#include "ui/dialog/NarrationDlg.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/PictureCache.h"
#include "framework/draw/TextEngine.h"
#include "platform/win32/Clock.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/message/BoundedText.h"
#include "ui/motion/MotionVO.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CNarrationDlg, CVornDlg)

namespace {

constexpr int kUnitWidth = 12;
constexpr int kLineHeight = 24;
constexpr int kFrameExtraHeight = 112;
constexpr SIZE kFrameShrink {32, 32};
constexpr POINT kFrameOffset {-80, -40};
constexpr POINT kMoreMarkOffset {8, -46}; // from the right, bottom corner
constexpr LONG kFrameDepth = 0;
constexpr LONG kLabelDepth = 4;
constexpr LONG kMoreMarkDepth = 3;
constexpr BlendMode kMarkBlend = 64;

DialogTemplate g_narrationTemplate {static_cast<DWORD>(CNarrationDlg::kTemplateId), "CNarrationDlg",
    WS_POPUP | WS_BORDER, 0, 0, 0, nullptr, RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

} // namespace

// With three lines a page, "a\nb\nc\nd" gives the pages "a\nb\nc" and "d".
int SplitTextPages(LPCSTR text, int linesPerPage, int maxPages, int pageSize, char* pages)
{
    if (!pages || maxPages <= 0 || pageSize <= 0)
        return 0;
    pages[0] = '\0';
    if (!text || !*text)
        return 0;
    int count = 0;
    const char* start = text;
    while (count < maxPages) {
        // The page runs to its last line's break, or to the end of the text.
        const char* end = start;
        // Only breaks are counted, and the loop stops on the page's last one without stepping over
        // it, so the copy leaves it out.
        int lines = 0;
        while (*end) {
            if (*end == '\n' && ++lines >= linesPerPage)
                break;
            ++end;
        }
        char* page = pages + static_cast<size_t>(count) * static_cast<size_t>(pageSize);
        AppendBoundedText(page, static_cast<size_t>(pageSize), 0, start, static_cast<size_t>(end - start));
        ++count;
        if (!*end)
            break;
        start = end + 1;
    }
    return count;
}

int NarrationFrameHeight(LPCSTR text)
{
    return kLineHeight * TextLineCount(text) + kFrameExtraHeight;
}

// --- the narration ---------------------------------------------------------------------

CNarrationDlg::CNarrationDlg(LPCSTR text, int sound)
    : CNarrationDlg(text, sound, &g_narrationTemplate)
{
}

// The delegated constructor has already centred the content, so only the shift is added here: an
// offset of 320 moves it down by (320 + 32) / 2 = 176.
CNarrationDlg::CNarrationDlg(LPCSTR text, int sound, int placement, int offset)
    : CNarrationDlg(text, sound, &g_narrationTemplate)
{
    if (placement == 1) {
        const int down = (offset + 32) / 2;
        m_content.top += down;
        m_content.bottom += down;
    }
}

CNarrationDlg::CNarrationDlg(LPCSTR text, int sound, DialogTemplate* dialogTemplate)
    : CVornDlg(dialogTemplate)
    , m_sound(sound)
{
    Layout(text);
}

CNarrationDlg::~CNarrationDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    // The object list refers to the label and frame members, so it is emptied before they are
    // destroyed.
    m_objectList.RemoveAll(TRUE);
}

void CNarrationDlg::Layout(LPCSTR text)
{
    m_pageCount = SplitTextPages(text, kLinesPerPage, kMaxPages, kPageSize, &m_pages[0][0]);
    // An empty text still shows its one empty page.
    int widest = 0, lines = 0;
    // The size is the largest over all pages, so the box keeps its size and place when a page
    // turns. 20 units by 3 lines make 240 x 72 pixels.
    for (int i = 0; i < std::max(m_pageCount, 1); ++i) {
        widest = std::max(widest, TextMaxLineWidth(m_pages[i], TRUE));
        lines = std::max(lines, TextLineCount(m_pages[i]));
    }
    const int width = kUnitWidth * widest, height = kLineHeight * lines;
    m_content.left = (kScreenWidth - width) / 2;
    m_content.top = (kScreenHeight - height) / 2;
    m_content.right = m_content.left + width;
    m_content.bottom = m_content.top + height;
}

// CreateControls starts the piece, so a call after that plays nothing. The hold works only
// together with m_musicFlag, that is, until the piece has ended.
void CNarrationDlg::SetMusic(int piece)
{
    m_music = piece;
    if (piece == kHoldingMusic)
        m_hold = TRUE;
}

int CNarrationDlg::GetPageTime()
{
    int time = kNormalPage;
    switch (GetGameConfig().GetMessageSpeed()) {
    case 0:
        time = kFastPage;
        break;
    case 2:
        // This is counted down like any other time, but 0x7FFFFFFF ms last more than 24 days, so
        // in practice a click ends the page.
        time = kWaitForClick;
        break;
    default:
        break;
    }
    return std::max(kShortestPage, time);
}

void CNarrationDlg::ShowPage()
{
    const int index = std::clamp(m_pageIndex, 0, kMaxPages - 1);
    // The member's 0 stands for the default colour, which the label is given as -1.
    m_label.Setup(m_pages[index], m_textColour == 0 ? -1 : m_textColour, 0, 0, 0);
    m_countdown = GetPageTime();
}

BOOL CNarrationDlg::NextPage()
{
    // The index steps on even when no page is left. Three pages answer FALSE, FALSE, TRUE; an
    // empty text, with a count of 0, answers TRUE at the first call.
    if (++m_pageIndex >= m_pageCount)
        return TRUE;
    LockUpdate();
    ShowPage();
    InvalidateAll();
    UnlockUpdate();
    return FALSE;
}

void CNarrationDlg::PlacePageLabel(LONG x, LONG y, LONG depth)
{
    AddVisualObject(&m_label, x, y, depth, 0);
}

// The reference taken here passes to the mark on success; on both failure paths it is given back,
// so nothing is left over.
CMotionVO* CNarrationDlg::AddMoreMark(LONG x, LONG y, LONG depth, const PictureId* frames, int count)
{
    auto* sprite = new CPhasedSprite2;
    sprite->AddRef();
    if (!SetPhasedSprite2Frames(sprite, frames, count)) {
        CSprite::Release(sprite);
        return nullptr;
    }
    sprite->m_blendMode = kMarkBlend;
    CMotionVO* mark = AddMotionObject(sprite, count, 1, x, y, depth, 0, kMoreMarkInterval);
    if (!mark)
        CSprite::Release(sprite); // the pool is full: no mark
    return mark;
}

int CNarrationDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const int width = m_content.right - m_content.left;
    const int height = m_content.bottom - m_content.top;
    // The frame rounds its inside up to steps of 24 and adds its corners, so it gets less than the
    // content. A content of 240 x 72 asks for 208 x 40, which becomes 216 + 192 = 408 by 48 + 112
    // = 160. Placed 80 to the left and 40 above, it then stands out 88 at the right and 48 below.
    m_frame.Create(width - kFrameShrink.cx, height - kFrameShrink.cy);
    AddVisualObject(&m_frame, m_content.left + kFrameOffset.x, m_content.top + kFrameOffset.y, kFrameDepth, 0);
    // This fills the label before it is placed and starts the first page's time.
    ShowPage();
    PlacePageLabel(m_content.left, m_content.top, kLabelDepth);
    // A number outside 0..169, such as the default -1, plays no effect.
    if (m_sound >= 0 && m_sound < kEffectCount)
        GetDialogSound().PlayEffectOnSpareChannel(m_sound);
    SetRefreshInterval(kTick);
    PictureId marks[kMoreMarkFrames];
    for (int i = 0; i < kMoreMarkFrames; ++i)
        marks[i] = kFirstMoreMark + static_cast<PictureId>(i);
    AddMoreMark(m_content.right + kMoreMarkOffset.x, m_content.bottom + kMoreMarkOffset.y, kMoreMarkDepth, marks,
        kMoreMarkFrames);
    if (m_music >= 0 && m_music < kNoMusic)
        StartMusic();
    return 1;
}

// Blocks for half a second in its two sleeps. The effects are saved before their volume is
// touched, and the music's position, volume and loop are read before ChangeMusic replaces the
// piece they belong to.
void CNarrationDlg::StartMusic()
{
    IDialogSound& sound = GetDialogSound();
    // The effects fade out in two steps before the piece starts.
    sound.SaveEffects(m_snapshot);
    sound.SetEffectVolume(50);
    ::Sleep(kEffectFadeStep);
    sound.SetEffectVolume(25);
    ::Sleep(kEffectFadeStep);
    sound.StopAllEffects();
    sound.SetEffectVolume(100);
    m_savedPosition = sound.GetMusicPosition();
    m_savedVolume = sound.GetMusicVolume();
    m_savedLoop = sound.GetMusicLoop();
    m_previousMusic = sound.ChangeMusic(m_music, FALSE);
    // The two flags part ways later: m_musicFlag holds the pages back and falls when the piece
    // ends or the player clicks, while m_musicTaken stays set until RestoreMusic has run.
    m_musicFlag = TRUE;
    m_musicTaken = TRUE;
}

void CNarrationDlg::RestoreMusic()
{
    IDialogSound& sound = GetDialogSound();
    m_musicFlag = FALSE;
    // A piece still playing (the player clicked through) fades out rather
    // than breaking off; one that has ended needs no fade.
    if (sound.IsMusicPlaying())
        sound.FadeMusicOut(kMusicFadeSteps);
    // The earlier piece starts again silently at its saved position and is then faded up. With no
    // earlier piece there is no fade, so the volume is also set directly afterwards; otherwise it
    // would stay at 0.
    sound.SetMusicVolume(0);
    sound.SetMusicStart(m_savedPosition);
    sound.PlayMusic(m_previousMusic, m_savedLoop);
    if (m_previousMusic >= 0 && m_previousMusic < kNoMusic)
        sound.FadeMusicTo(kMusicFadeSteps, m_savedVolume);
    sound.SetMusicVolume(m_savedVolume);
    sound.RestoreEffects(m_snapshot);
    m_musicTaken = FALSE;
}

void CNarrationDlg::OnOK()
{
    if (NextPage())
        CVornDlg::OnOK();
}

// Cancel turns the page like OK and closes the dialog only after the last one. While the holding
// piece plays it does nothing.
void CNarrationDlg::OnCancel()
{
    if (m_hold && m_musicFlag)
        return;
    if (NextPage())
        CVornDlg::OnCancel();
}

void CNarrationDlg::OnModalIdle()
{
    // The flag can only fall here, never rise: once a click has cleared it, a piece that is still
    // playing does not hold the pages again.
    if (m_musicFlag)
        m_musicFlag = GetDialogSound().IsMusicPlaying();
    CVornDlg::OnModalIdle();
}

void CNarrationDlg::Refresh()
{
    m_ready = TRUE;
    CVornDlg::Refresh();
}

int CNarrationDlg::OnCreate(CREATESTRUCT* cs)
{
    const int result = CVornDlg::OnCreate(cs);
    SetTimer(kTimerId, kTick, nullptr);
    return result;
}

void CNarrationDlg::OnTimer(UINT_PTR id)
{
    if (id != kTimerId) {
        CVornDlg::OnTimer(id);
        return;
    }
    // The count stops at 0 and waits there while the piece plays, so the page turns on the first
    // tick after its end. A page of 4000 ms takes 80 ticks; late timer messages make it longer,
    // since each one takes off just 50.
    m_countdown = std::max(m_countdown - static_cast<int>(kTick), 0);
    // A page turns when its time is up and the narration's piece has ended.
    if (m_countdown == 0 && !m_musicFlag && NextPage())
        CVornDlg::OnCancel();
}

BOOL CNarrationDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A click before the first refresh, or while the holding piece plays,
    // is not meant for the page.
    if (message == WM_LBUTTONUP && m_ready && !(m_hold && m_musicFlag)) {
        // Both conditions of OnTimer are met at once, so the page turns within about one tick. The
        // piece itself plays on; RestoreMusic fades it out if it is still playing at the end.
        m_countdown = 0;
        m_musicFlag = FALSE;
    }
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}

void CNarrationDlg::OnDestroy()
{
    KillTimer(kTimerId);
    // The flag is set only by StartMusic, so a narration without a piece leaves the music and
    // effects alone.
    if (m_musicTaken)
        RestoreMusic();
    CVornDlg::OnDestroy();
}

// --- the still narration --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStillNarrationDlg, CVornDlg)

namespace {
DialogTemplate g_stillTemplate {static_cast<DWORD>(CStillNarrationDlg::kTemplateId), "", WS_POPUP, 0, 0, 0, nullptr,
    RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};
constexpr LONG kStillFrameDepth = 1;
constexpr LONG kStillPictureDepth = 0;
constexpr int kFrameCut = 177;
constexpr int kSideEdgeTop = 88;
} // namespace

CStillNarrationDlg::CStillNarrationDlg(int picture, int kind, LPCSTR text, int sound, int music)
    : CVornDlg(&g_stillTemplate)
    , m_picture(picture)
    , m_kind(kind)
    , m_text(text ? text : "")
    , m_sound(sound)
    , m_music(music)
{
}

CStillNarrationDlg::~CStillNarrationDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// Only the event still's number is checked here, before its table lookup; the other kinds pass
// theirs to the function that makes the drawable.
CDIB* CStillNarrationDlg::NewStillPicture(int picture, int kind)
{
    switch (kind) {
    case 0:
    case 1:
        return NewLargeFaceDrawable(picture, kind);
    case 2:
        if (picture < 0 || picture >= kEventStillCount)
            return nullptr;
        return NewPictureDrawable(static_cast<PictureId>(GetNarrationStill(picture)));
    case 3:
        return NewItemInfoStillDrawable(picture);
    default:
        return nullptr;
    }
}

int CStillNarrationDlg::CreateControls()
{
    CVornDlg::CreateControls();
    // Must run before the first Refresh, which places the narration by m_frameHeight. Without a
    // picture that height stays 0 and the narration sits just 16 pixels below the centre.
    BuildStill();
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

void CStillNarrationDlg::BuildStill()
{
    CDIB* picture = NewStillPicture(m_picture, m_kind);
    if (!picture)
        return;
    m_frameWidth = picture->GetWidth() + 2 * kFrameMargin;
    m_frameHeight = picture->GetHeight() + 2 * kFrameMargin;
    const int x = (kScreenWidth - m_frameWidth) / 2;
    // The still's frame and the narration's height are centred as one stack: a frame of 320 over
    // three lines counts as 320 + 184 = 504 pixels.
    const int y = (kScreenHeight - m_frameHeight - NarrationFrameHeight(m_text)) / 2;

    CPartsBitmapBuilder frame(m_frameWidth, m_frameHeight);
    const SIZE top = PictureSizeOr0(kTopEdge), bottom = PictureSizeOr0(kBottomEdge);
    const SIZE left = PictureSizeOr0(kLeftEdge), right = PictureSizeOr0(kRightEdge);
    // The top and bottom edges: an odd number of pieces, centred.
    if (top.cx > 0) {
        // 177 is twice 88 plus 1, so the division rounds up the pieces needed between two ends of
        // 88. A frame 320 wide with pieces of 40 gives 183 / 40 = 4, made odd as 5, starting at
        // (320 - 200) / 2 = 60.
        const int count = ((static_cast<int>(top.cx) + m_frameWidth - kFrameCut) / static_cast<int>(top.cx)) | 1;
        const int first = (m_frameWidth - count * static_cast<int>(top.cx)) / 2;
        for (int i = 0; i < count; ++i)
            frame.Part(kTopEdge, first + i * static_cast<int>(top.cx), 0);
    }
    if (bottom.cx > 0) {
        const int count = ((static_cast<int>(bottom.cx) + m_frameWidth - kFrameCut) / static_cast<int>(bottom.cx)) | 1;
        const int first = (m_frameWidth - count * static_cast<int>(bottom.cx)) / 2;
        for (int i = 0; i < count; ++i)
            frame.Part(kBottomEdge, first + i * static_cast<int>(bottom.cx), m_frameHeight - bottom.cy);
    }
    // The sides, downward from y 88.
    if (left.cy > 0) {
        // The same rounding without the odd count: a height of 320 leaves 144 to cover, which
        // takes 4 pieces of 40.
        const int count = (static_cast<int>(left.cy) + m_frameHeight - kFrameCut) / static_cast<int>(left.cy);
        for (int i = 0; i < count; ++i)
            frame.Part(kLeftEdge, 0, kSideEdgeTop + i * static_cast<int>(left.cy));
    }
    if (right.cy > 0) {
        const int count = (static_cast<int>(right.cy) + m_frameHeight - kFrameCut) / static_cast<int>(right.cy);
        for (int i = 0; i < count; ++i)
            frame.Part(kRightEdge, m_frameWidth - right.cx, kSideEdgeTop + i * static_cast<int>(right.cy));
    }
    // The corners come after the edges, whose runs may reach into them.
    frame.Part(kTopLeft, 0, 0);
    frame.Part(kTopRight, m_frameWidth - PictureSizeOr0(kTopRight).cx, 0);
    frame.Part(kBottomLeft, 0, m_frameHeight - PictureSizeOr0(kBottomLeft).cy);
    frame.Part(
        kBottomRight, m_frameWidth - PictureSizeOr0(kBottomRight).cx, m_frameHeight - PictureSizeOr0(kBottomRight).cy);
    if (std::unique_ptr<CSprite> sprite = frame.Finish(64)) {
        sprite->AddRef(); // the object's reference
        m_pFrameObject = AddVisualObject(sprite.release(), x, y, kStillFrameDepth, 0);
    }
    // The picture's own reference from NewStillPicture goes to this object, so no AddRef is
    // needed. It is shown even when the frame could not be built.
    m_pPictureObject = AddVisualObject(picture, x + kFrameMargin, y + kFrameMargin, kStillPictureDepth, 0);
}

void CStillNarrationDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    m_pFrameObject = m_pPictureObject = nullptr;
}

void CStillNarrationDlg::Refresh()
{
    CVornDlg::Refresh();
    if (m_narrated)
        return;
    // Set before DoModal, whose message loop can refresh this dialog again; a second narration
    // would otherwise start inside the first.
    m_narrated = TRUE;
    CNarrationDlg narration(m_text, m_sound, 1, m_frameHeight);
    narration.m_pDoc = m_pDoc;
    if (m_music >= 0 && m_music < CNarrationDlg::kNoMusic)
        narration.SetMusic(m_music);
    // The narration lives on the stack, so the pointer is valid only during DoModal and is cleared
    // right after it.
    m_pNarration = &narration;
    narration.DoModal();
    m_pNarration = nullptr;
    CVornDlg::OnCancel();
}
