// The pre-ending dialog's frame: its template, the text pages, the waits,
// the fade, the scrolling layers and the pictures the script places.
#include "game/ending/PreEndingDlg.h"

#include "framework/draw/VisualObject.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "game/display/DisplayRequests.h"
#include "game/ending/OfficerSpeech.h"
#include "platform/win32/Clock.h"
#include "ui/message/BoundedText.h"
#include "ui/message/MessageText.h"
#include "ui/motion/MotionClock.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/GameConfig.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CPreEndingDlg, CVornDlg)

namespace {

constexpr DWORD kRulerAloneSpeech = 7578;
constexpr DWORD kRulerAndForceSpeech = 7579;
constexpr DWORD kVictoryNarration = 7574;
constexpr DWORD kStateTitleNarration = 7577;
constexpr int kNoSound = 170;
constexpr int kVictoryPicture = 18;
constexpr int kVictoryMusic = 26;
constexpr int kSceneMusic = 21;
constexpr int kChronicleVictory = 9;
constexpr int kTitleToDrop = 9;
constexpr PictureId kStartBackground = 3047;
constexpr PictureId kTopBar = 3045;
constexpr PictureId kBottomBar = 3046;
constexpr DWORD kAllLayers = CPreEndingDlg::kBackgroundLayer | CPreEndingDlg::kFrameLayer
    | CPreEndingDlg::kPortraitLayer | CPreEndingDlg::kCaptionLayer | CPreEndingDlg::kScrollLayer
    | CPreEndingDlg::kBarLayer;
// Each read byte keeps a page 100 ms.
constexpr DWORD kReadingPerByte = 100;

// Template 702: the whole screen and the three text lines at its foot.
// clang-format off
DialogControl g_controls[] = {
    MakeGameControl(kKindText + 1, 0, 1100, 0, 664, 1024, 20),
    MakeGameControl(kKindText + 1, 0, 1101, 0, 688, 1024, 20),
    MakeGameControl(kKindText + 1, 0, 1102, 0, 712, 1024, 20),
};
// clang-format on
DialogTemplate g_template {CPreEndingDlg::kTemplateId, "", WS_POPUP, 0, 0,
    static_cast<DWORD>(sizeof(g_controls) / sizeof(g_controls[0])), g_controls, RECT {0, 0, 1024, 768}};

// The pictures of the conquest and prosperity tableaux: frame and portrait.
struct PortraitPair {
    PictureId frame;
    POINT frameAt;
    PictureId portrait;
    POINT portraitAt;
};
// Indexed by n - 1. The portrait sits inside its frame: the first is 16 pixels right of and 18
// below the frame's corner.
constexpr PortraitPair kConquestPortraits[4] = {
    {3010, {560, 104}, 3037, {576, 122}},
    {3011, {368, 116}, 3038, {384, 136}},
    {3012, {480, 320}, 3039, {496, 344}},
    {3013, {184, 128}, 3040, {204, 176}},
};
constexpr PortraitPair kProsperityPortraits[4] = {
    {3018, {112, 88}, 3041, {166, 162}},
    {3019, {200, 392}, 3042, {256, 460}},
    {3020, {624, 408}, 3043, {690, 483}},
    {3021, {704, 80}, 3044, {763, 157}},
};

CSoundManager* Sound()
{
    return GetAppSoundManager();
}

} // namespace

void WaitHalfSeconds(int n)
{
    // Zero and negative counts return at once; the test comes before the cast, which would turn -1
    // into an enormous wait. A count of 3 sleeps 1500 ms.
    if (n > 0)
        Sleep(static_cast<DWORD>(n) * 500);
}

CPreEndingDlg::CPreEndingDlg(DialogTemplate* dialogTemplate)
    : CVornDlg(dialogTemplate ? dialogTemplate : &g_template)
{
}

CPreEndingDlg::~CPreEndingDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    // Members are destroyed after this body, so the objects leave the list while the sprites and
    // text lines they were built on still exist.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CPreEndingDlg::GetControlPicture(int id)
{
    return GetControl(id);
}

CVornText* CPreEndingDlg::GetControl(int id)
{
    // 1100 gives m_lines[0] and 1102 gives m_lines[2]; 1099 and 1103 give null.
    return id >= kFirstLine && id < kFirstLine + kLineCount ? &m_lines[id - kFirstLine] : nullptr;
}

int CPreEndingDlg::CreateControls()
{
    // The base creates the controls before Prepare adds the background and runs its narrations.
    // Its own answer is dropped: this method returns 1 in every case.
    CVornDlg::CreateControls();
    Prepare();
    return 1;
}

void CPreEndingDlg::OnDialogShown()
{
    CVornDlg::OnDialogShown();
    SetRefreshInterval(kRefreshInterval);
}

CVisualObject* CPreEndingDlg::Add(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD layer)
{
    return AddVisualObject(drawable, x, y, depth, layer);
}

// --- the four shared operations ------------------------------------------------

void CPreEndingDlg::ShowFramedPicture(PictureId picture)
{
    LockUpdate();
    m_frameSprite.SetPicture(kCaptionFramePicture);
    Add(&m_frameSprite, 240, 176, 5, kCaptionLayer);
    // At equal depth the later object lies in front: the picture over its frame.
    m_pictureSprite.SetPicture(picture);
    Add(&m_pictureSprite, 256, 192, 5, kCaptionLayer);
    UnlockUpdate();
}

int CPreEndingDlg::CountMarkedForces()
{
    int count = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsForceMarked())
            ++count;
    }
    return count;
}

// With m_bMorePages at 0, the next completed wait moves on to m_nNextState instead of turning a
// page. That state must therefore be set beforehand, as Page does.
void CPreEndingDlg::EndTextPages()
{
    m_bMorePages = 0;
    m_nState = kStateWaitForPages;
}

// Needs the ruler, force and officer count that Prepare sets. The text also becomes m_strText, the
// current text that ShowTextPage compares against.
int CPreEndingDlg::ShowRulerSpeech()
{
    int next;
    if (m_nOfficerCount >= 5) {
        m_strText = GetMessageText(kRulerAndForceSpeech, 2, m_pRuler, m_pForce);
        next = 2;
    } else {
        m_strText = GetMessageText(kRulerAloneSpeech, 1, m_pRuler);
        next = 3;
    }
    IOfficerSpeech* speech = GetOfficerSpeech();
    // With no speech display installed the result is 0, yet the script still moves on to the
    // chosen state.
    const int result = speech ? speech->ShowOfficerMessage(m_strText, m_pRuler, kNoSound, 0, 1) : 0;
    m_nState = next;
    return result;
}

// --- the start --------------------------------------------------------------------

void CPreEndingDlg::Prepare()
{
    m_pForce = nullptr;
    // The loop ends at the first valid main force that belongs to a player; later ones are not
    // looked at.
    for (int i = 0; i < kForceCount && !m_pForce; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && force->IsPlayerForce())
            m_pForce = force;
    }
    m_nState = 0;
    m_nClosingKind = kLastClosingKind;
    m_nYear = GetGameProgress().GetYear();
    if (!m_pForce) {
        // Nobody to tell of: the scene ends at once.
        m_nState = kStateEnd;
        return;
    }
    m_pRuler = m_pForce->GetRuler();
    // Bits 0x2000 to 0x20000 of the flag word stand for options 0 to 4: n = 2 tests 0x8000 and
    // sets option 2. A clear bit leaves its option as it was.
    for (int n = 0; n < 5; ++n)
        if (m_pForce->GetFlagWord() & (0x2000u << n))
            GetGameConfig().SetOptionFlag(n, TRUE);
    if (CSoundManager* sound = Sound())
        sound->StopMusic(30, 0);
    const LONG year[5] = {m_nYear, 0, 0, 0, 0};
    ShowListedPictureNarration(kVictoryPicture, GetMessageTextWithValues(nullptr, year, kVictoryNarration, 1, m_pForce),
        kNoSound, kVictoryMusic);
    if (m_pForce->IsPlayerCorps()) {
        // The title index is read here, ahead of the step below that may reset it, so the entry
        // carries the title held until now. A ruler who is not valid is passed as -1.
        AddChronicleEntryIfPlayer(kChronicleVictory, m_pForce, m_pForce,
            IsGameObjectValid(m_pRuler) ? m_pRuler->GetIndex() : -1, m_pForce->GetStateTitleIndex(), 0, 0);
        GetRuleDialogs().RunChronologicalDlg(m_pRuler);
    }
    ShowBackground(kStartBackground, 0, 0, 0);
    if (CSoundManager* sound = Sound())
        sound->PlayMusic(kSceneMusic, TRUE);
    // Title 9 is reset to -1 first, so ChooseStateTitle starts without it. The narration follows
    // only when that call answers nonzero.
    if (m_pForce->GetStateTitleIndex() == kTitleToDrop)
        m_pForce->SetStateTitleIndex(-1);
    if (m_pForce->ChooseStateTitle())
        Narrate(GetMessageText(kStateTitleNarration, 2, m_pRuler, m_pForce));
    CPersonList officers;
    // Only the count outlives this method; ShowRulerSpeech picks its message and next state by it.
    m_nOfficerCount = m_pForce->CollectOfficers(officers);
    m_bMorePages = m_bWeakReign = m_bTableauSucceeded = m_bClicked = 0;
}

// --- pages --------------------------------------------------------------------------

void CPreEndingDlg::ShowTextPage(LPCSTR text)
{
    char buffer[kMaxTextBytes + 1];
    // The cut copy is both stored and compared, so a text over 399 bytes still matches itself when
    // its next page is asked for.
    CopyBoundedText(buffer, sizeof(buffer), text ? text : "");
    if (m_strText != buffer) {
        m_strText = buffer;
        m_nLinesShown = 0;
    }
    // Skip the lines already shown.
    const char* p = m_strText.GetString();
    // After one page of "a\nb\nc\nd" three lines are skipped and p stands at "d". A text that runs
    // out stops at its terminator.
    for (int skipped = 0; skipped < m_nLinesShown && *p; ++skipped) {
        while (*p && *p != '\n')
            ++p;
        if (*p == '\n')
            ++p;
    }
    int bytes = 0;
    LockUpdate();
    for (int i = 0; i < kLineCount; ++i) {
        char row[kMaxLineBytes + 1];
        int n = 0;
        while (*p && *p != '\n') {
            // Bytes past the 247th are dropped, but p still moves to the line's end, so the next
            // row starts at the next line.
            if (n < kMaxLineBytes)
                row[n++] = *p;
            ++p;
        }
        row[n] = 0;
        if (*p == '\n')
            ++p;
        bytes += n;
        m_shownLines[i] = row;
        m_lines[i].ChangeText(row, kAlignTextCentre);
    }
    // Three are counted even when fewer lines were left; the skip above stops at the terminator
    // anyway.
    m_nLinesShown += kLineCount;
    for (int i = 0; i < kLineCount; ++i)
        if (CVisualObject* object = GetControlObject(kFirstLine + i))
            object->Invalidate();
    UnlockUpdate();
    // Only the bytes put into the rows count, without line breaks: 40 bytes keep the page for 4000
    // ms.
    m_readAt = GetMotionClock() + kReadingPerByte * static_cast<DWORD>(bytes);
    m_nState = kStateWaitForPages;
    // A final line break after the third line leaves p at the terminator, so no blank page
    // follows; a fourth line sets the flag to 1.
    m_bMorePages = *p ? 1 : 0;
    if (!m_bMorePages)
        EndTextPages();
}

// Only the rows on screen are emptied. m_strText and m_nLinesShown stay, so the same text shown
// again would continue after its last page.
void CPreEndingDlg::ClearTexts()
{
    LockUpdate();
    for (int i = 0; i < kLineCount; ++i) {
        m_shownLines[i].Empty();
        m_lines[i].ChangeText("", kAlignTextCentre);
        if (CVisualObject* object = GetControlObject(kFirstLine + i))
            object->Invalidate();
    }
    UnlockUpdate();
}

void CPreEndingDlg::Page(const CString& text, int next)
{
    // Stored before the page is shown, because ShowTextPage puts the script into the waiting state
    // and StepWait reads the follower once the last page is done. A text of four lines takes two
    // waits.
    m_nNextState = next;
    ShowTextPage(text);
}

void CPreEndingDlg::Say(CPersonData* speaker, const CString& text)
{
    // The script state is left alone, so the caller chooses what follows. Without a speech display
    // the line is skipped.
    if (IOfficerSpeech* speech = GetOfficerSpeech())
        speech->ShowOfficerMessage(text, speaker, kNoSound, 0, 1);
}

void CPreEndingDlg::Narrate(const CString& text)
{
    ShowNarration(text, kNoSound, kKeepMusic);
}

// --- each refresh ---------------------------------------------------------------------

void CPreEndingDlg::Refresh()
{
    // The script runs first, so a page or fade it starts gets its first step in this same refresh.
    // Scrolling goes on in every state while layers exist. The end is tested last, which lets a
    // wait or fade that leads to state 50 close the dialog at once, without the base refresh.
    RunScript();
    if (m_nState == kStateWaitForPages)
        StepWait();
    else if (m_nState == kStateFadeIn)
        StepFade();
    StepScroll();
    if (m_nState == kStateEnd) {
        OnOK();
        return;
    }
    CVornDlg::Refresh();
}

void CPreEndingDlg::StepWait()
{
    // Message speed 2 switches timed paging off, leaving only the click. The signed difference
    // survives a wrap of the clock: read time 0xFFFFFFF0 and clock 0x10 give 32, so the page
    // counts as read.
    const bool read = GetGameConfig().GetMessageSpeed() != 2 && static_cast<LONG>(GetMotionClock() - m_readAt) >= 0;
    if (!m_bClicked && !read)
        return;
    // Cleared on a timed advance too, so one click never turns two pages.
    m_bClicked = 0;
    if (m_bMorePages)
        ShowTextPage(m_strText);
    else
        m_nState = m_nNextState;
}

void CPreEndingDlg::StepFade()
{
    // Levels 4 to 252 are drawn over 63 refreshes; the 64th reaches 256, resets the level for the
    // next fade and enters the following state. At 50 ms each that is about 3.2 seconds.
    m_nFadeLevel += 4;
    if (m_nFadeLevel > 254) {
        m_nFadeLevel = 0;
        m_nState = m_nNextState;
        return;
    }
    LockUpdate();
    // The level goes into the second byte and mode 2 into the lowest: level 4 gives 1026. The
    // objects showing the sprite are then invalidated so that the new blend is drawn.
    m_background.m_blendMode = static_cast<BlendMode>(m_nFadeLevel * 256 + 2);
    CObList objects;
    m_objectList.SelectByFlags(objects, kBackgroundLayer, 1);
    for (POSITION pos = objects.GetHeadPosition(); pos;)
        static_cast<CVisualObject*>(objects.GetNext(pos))->Invalidate();
    UnlockUpdate();
}

void CPreEndingDlg::StepScroll()
{
    // Layer 0 stands for the whole set: without it none of the layers moves.
    if (!m_pScroll[0])
        return;
    LockUpdate();
    for (int i = 0; i < kLineCount; ++i) {
        if (!m_pScroll[i])
            continue;
        // Each refresh moves a layer one pixel left until it reaches its limit, then puts it back.
        // With limit -1024 and reset 0, x goes from -1023 to -1024 and then to 0, the place its
        // copy has just reached.
        if (m_scrollX[i] <= m_scrollLimit[i])
            m_scrollX[i] = m_scrollReset[i];
        else
            --m_scrollX[i];
        m_pScroll[i]->SetPos(m_scrollX[i], m_scrollY[i]);
        if (m_pScrollCopy[i])
            m_pScrollCopy[i]->SetPos(m_scrollX[i] + 1024, m_scrollY[i]);
    }
    UnlockUpdate();
}

BOOL CPreEndingDlg::OnCommand(WPARAM wParam, LPARAM)
{
    // The end command closes the scene in any state. Every other command is answered FALSE without
    // asking the base class.
    if (LOWORD(wParam) == kEndCommand) {
        OnOK();
        return TRUE;
    }
    return FALSE;
}

BOOL CPreEndingDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The base handles the message first and its answer is returned unchanged. A button release is
    // noted whether or not it was handled, and several before the next wait step count as one.
    const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
    if (message == WM_LBUTTONUP)
        m_bClicked = 1;
    return handled;
}

// --- pictures ------------------------------------------------------------------------

void CPreEndingDlg::RemoveLayer(DWORD flag)
{
    // The matches go into a list of their own, so removing them from m_objectList does not disturb
    // the walk. Several layer flags can be combined in one call.
    CObList objects;
    m_objectList.SelectByFlags(objects, flag, 1);
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(objects.GetNext(pos));
        // StepScroll keeps using these pointers on each refresh, so they are cleared before their
        // object is removed.
        for (int i = 0; i < kLineCount; ++i) {
            if (m_pScroll[i] == object)
                m_pScroll[i] = nullptr;
            if (m_pScrollCopy[i] == object)
                m_pScrollCopy[i] = nullptr;
        }
        m_objectList.Remove(object, TRUE);
    }
}

void CPreEndingDlg::ClearLayers()
{
    LockUpdate();
    RemoveLayer(kAllLayers);
    UnlockUpdate();
}

void CPreEndingDlg::ShowBackground(PictureId picture, LONG x, LONG y, BlendMode blend)
{
    LockUpdate();
    // There is one background sprite, so the old object goes before the sprite takes its new
    // picture and blend.
    RemoveLayer(kBackgroundLayer);
    m_background.SetPicture(picture);
    m_background.m_blendMode = blend;
    Add(&m_background, x, y, 0, kBackgroundLayer);
    UnlockUpdate();
}

void CPreEndingDlg::ShowBars(LONG topDepth, LONG bottomDepth)
{
    LockUpdate();
    m_bars[0].SetPicture(kTopBar);
    Add(&m_bars[0], 0, 0, topDepth, kBarLayer);
    m_bars[1].SetPicture(kBottomBar);
    Add(&m_bars[1], 0, 648, bottomDepth, kBarLayer);
    UnlockUpdate();
}

void CPreEndingDlg::ShowConquestPortraits(int n)
{
    LockUpdate();
    RemoveLayer(kCaptionLayer | kFrameLayer | kPortraitLayer);
    // Counts down, so that where pairs overlap at equal depth the lower number is added later and
    // lies in front. n = 3 adds 3, 2, 1; n = 0 only clears the layers. The table has four entries,
    // so n must not exceed 4.
    for (int i = n; i >= 1; --i) {
        const PortraitPair& pair = kConquestPortraits[i - 1];
        m_portraitFrames[i - 1].SetPicture(pair.frame);
        Add(&m_portraitFrames[i - 1], pair.frameAt.x, pair.frameAt.y, 1, kFrameLayer);
        m_portraits[i - 1].SetPicture(pair.portrait);
        Add(&m_portraits[i - 1], pair.portraitAt.x, pair.portraitAt.y, 2, kPortraitLayer);
    }
    UnlockUpdate();
}

void CPreEndingDlg::ShowProsperityPortrait(int n)
{
    // A number outside 1 to 4 changes nothing. Within it only the caption layer is cleared, so
    // pairs from earlier calls stay and the tableau builds up one by one.
    if (n < 1 || n > kOfficeCount)
        return;
    const PortraitPair& pair = kProsperityPortraits[n - 1];
    LockUpdate();
    RemoveLayer(kCaptionLayer);
    m_portraitFrames[n - 1].SetPicture(pair.frame);
    Add(&m_portraitFrames[n - 1], pair.frameAt.x, pair.frameAt.y, 1, kFrameLayer);
    // The first portrait comes after a pause, still under the same lock.
    if (n == 1)
        WaitHalfSeconds(10);
    m_portraits[n - 1].SetPicture(pair.portrait);
    Add(&m_portraits[n - 1], pair.portraitAt.x, pair.portraitAt.y, 2, kPortraitLayer);
    UnlockUpdate();
}

void CPreEndingDlg::StartScrollLayers(
    const PictureId* pictures, const POINT* at, BlendMode blend, const int* resets, const int* limits, bool copies)
{
    // All five arrays need three entries; their values are taken over here, so they need not
    // outlive the call. Scroll objects still standing from an earlier start would no longer be
    // moved, since their pointers are overwritten.
    LockUpdate();
    for (int i = 0; i < kLineCount; ++i) {
        m_scrollSprites[i].SetPicture(pictures[i]);
        m_scrollSprites[i].m_blendMode = blend;
        m_scrollX[i] = at[i].x;
        m_scrollY[i] = at[i].y;
        m_scrollReset[i] = resets[i];
        m_scrollLimit[i] = limits[i];
        m_pScroll[i] = Add(&m_scrollSprites[i], at[i].x, at[i].y, 3, kScrollLayer);
        // The copy shares its layer's sprite and stands 1024 pixels, one screen width, to the
        // right. Without copies the null keeps StepScroll from moving one.
        m_pScrollCopy[i] = copies ? Add(&m_scrollSprites[i], at[i].x + 1024, at[i].y, 3, kScrollLayer) : nullptr;
    }
    UnlockUpdate();
}

void CPreEndingDlg::SlideBackground(DWORD waitHalfSeconds)
{
    ClearTexts();
    LockUpdate();
    RemoveLayer(kBarLayer);
    UnlockUpdate();
    CObList objects;
    m_objectList.SelectByFlags(objects, kBackgroundLayer, 1);
    CVisualObject* background = objects.IsEmpty() ? nullptr : static_cast<CVisualObject*>(objects.GetHead());
    // The whole slide runs inside this call: 384 steps of one pixel, ending at y = -1, with x
    // unchanged. Each step has its own lock, so the display can update between positions. Without
    // a background the steps are skipped, but the wait, music stop and clearing still follow.
    for (LONG y = -384; y <= -1 && background; ++y) {
        LockUpdate();
        background->SetPos(background->m_x, y);
        UnlockUpdate();
    }
    WaitHalfSeconds(static_cast<int>(waitHalfSeconds));
    if (CSoundManager* sound = Sound())
        sound->StopMusic(60, 0);
    ClearLayers();
}

// --- tests of the world ---------------------------------------------------------------

bool CPreEndingDlg::IsWorthySuccession(const CPersonData* ruler, const CPersonData* first, const CPersonData* fourth)
{
    if (!IsGameObjectValid(first) || !IsGameObjectValid(fourth) || first->GetAbility(kAbilityPolitics) < 80)
        return false;
    const int distance = fourth->GetCompatibilityDistance(first);
    // Politics 71 at distance 15 passes here. At distance 16 it fails, and the family rule below
    // fails too, as it allows at most 5. That rule ignores the fourth's politics and is the only
    // one that needs a valid ruler.
    if (fourth->GetAbility(kAbilityPolitics) > 70 && distance < 16)
        return true;
    return IsGameObjectValid(ruler) && fourth->IsSameFamily(ruler) && distance <= 5;
}

int CPreEndingDlg::CountForceItems(const CForceData* force)
{
    int count = 0;
    for (int i = 0; i < kItemCount; ++i) {
        const CItemData* item = GetItemByIndex(i);
        if (!IsGameObjectValid(item) || (item->GetItemKind() != 11 && item->GetItemKind() != 12))
            continue;
        const CPersonData* holder = item->GetHolder();
        // An item without a valid holder belongs to no force here and adds nothing.
        if (IsGameObjectValid(holder) && holder->IsInSameForceAs(force))
            ++count;
    }
    return count;
}
