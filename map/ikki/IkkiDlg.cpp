/*
 * Plays a duel as nested state machines driven by the dialog's tick: Refresh moves through the
 * phases, RunScript walks the script's actions during the play phase, and an action runs one
 * numbered step per call. A step starts something, sets wait bits or the single timed wait, and
 * returns; the following step runs once those are over. Drawables belong to m_objectList from the
 * moment they are added, so the member pointers to them are borrowed and must be cleared when the
 * list lets them go. The side panels hold the stamina that later steps read to pick poses, sounds
 * and cut-ins. The constructor takes over sheets, windows and sound state, and the destructor
 * gives them back.
 */
#include "map/ikki/IkkiDlg.h"

#include <algorithm>
#include <cstdlib>

#include "framework/draw/PictureArchive.h"
#include "map/ikki/DynamicEffectVO.h"
#include "map/motion/FlagMotionVO.h"
#include "map/zoomin/ZoomInSound.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/System.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CIkkiDlg, CVornDlg)

namespace {

DialogTemplate g_template {CIkkiDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr LPCSTR kPictures = "G_Ikki.r7";
constexpr LPCSTR kPalettes = "P_Ikki.r7";
// Depths grow towards the viewer. Flags add their own y to the figure depth, at most 559 here, so
// they stay below the effects at 2000; the shade has the highest value because it must cover the
// whole scene.
constexpr LONG kBackgroundDepth = 0;
constexpr LONG kFigureDepth = 1000;
constexpr LONG kEffectDepth = 2000;
constexpr LONG kPanelDepth = 3000;
constexpr LONG kCutInDepth = 3002;
constexpr LONG kShadeDepth = 3003;
constexpr DWORD kShadeInterval = 125;
constexpr DWORD kTint = 0x80462707u;
constexpr int kTintLevel = 179;
constexpr POINT kBackdropAt {24, 104};
constexpr POINT kCutInCentre {512, 384};
constexpr DWORD kFinishWait = 1000;
constexpr DWORD kFadeLength = 1000;

// Effects 144 to 154 are the ones PlayEntry and PlayExchange queue for blows, falls and crowds.
constexpr int kPreloaded[] = {144, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154};

// Gives sheet 30000 + i its palette slot. Sheets 30034 to 30036 have one slot each: i = 35 is
// sheet 30035 and gets 121 + 1 = 122. The ranges are tested in ascending order, so a new one has
// to go in at its place.
LONG SheetPalette(int i)
{
    const int sheet = 30000 + i;
    if (sheet <= 30003)
        return 115;
    if (sheet <= 30005)
        return 316;
    if (sheet <= 30007)
        return 116;
    if (sheet <= 30013)
        return 117;
    if (sheet <= 30015)
        return 118;
    if (sheet <= 30024)
        return 119;
    if (sheet <= 30033)
        return 120;
    if (sheet <= 30036)
        return 121 + (sheet - 30034);
    return sheet <= 30046 ? 124 : 125;
}

// Soldier rows 0..2 belong to side 0, 3..5 to side 1; slots in row order.
struct SoldierRow {
    int count;
    POINT positions[6];
};
// Each side's rows must add up to 17 (6 + 5 + 6 and 5 + 6 + 6): SetCrowdPose splits the sides at
// slot 17, and m_soldiers has room for 34.
constexpr SoldierRow kSoldierRows[6] = {
    {6, {{280, 448}, {168, 488}, {240, 512}, {208, 448}, {128, 440}, {200, 402}}},
    {5, {{136, 392}, {72, 368}, {104, 320}, {176, 352}, {72, 288}}},
    {6, {{392, 560}, {312, 536}, {312, 496}, {392, 520}, {464, 536}, {496, 568}}},
    {5, {{848, 400}, {840, 352}, {832, 296}, {776, 312}, {824, 248}}},
    {6, {{744, 240}, {664, 208}, {800, 216}, {736, 192}, {656, 160}, {720, 136}}},
    {6, {{472, 112}, {528, 128}, {584, 136}, {640, 104}, {528, 96}, {576, 88}}},
};

// The flags of side 0, then those of side 1; y also sets a flag's depth in BuildScene.
constexpr POINT kFlagPositions[2][CIkkiDlg::kFlagsPerSide] = {
    {{72, 268}, {121, 328}, {194, 360}, {94, 401}, {173, 426}, {248, 424}, {241, 484}, {289, 498}, {358, 523},
        {446, 557}, {549, 559}},
    {{441, 94}, {559, 87}, {622, 122}, {671, 169}, {732, 138}, {680, 226}, {758, 251}, {804, 223}, {796, 285},
        {852, 333}, {857, 400}},
};

// The long flourish and the long swing of pose 6.
constexpr int kFlourish[14] = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7};
// One time in milliseconds per entry of kFlourish: 13 * 70 + 100 = 1010 in all. PlaySpecialSwing
// passes the length 14 as a number, so both arrays and that call change together.
constexpr DWORD kFlourishTimes[14] = {70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 100};
constexpr int kLongSwing[20] = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7};
// Frames 1 to 6 run three times here instead of twice, which makes 19 * 70 + 100 = 1430
// milliseconds. The length 20 is repeated in PlaySpecialSwing.
constexpr DWORD kLongSwingTimes[20]
    = {70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 100};

// GetKeyState sets the high bit while the button is down, which makes the result negative. This
// reports a held button, not a click, so callers act on it at each tick.
bool LeftButtonDown()
{
    return GetKeyState(VK_LBUTTON) < 0;
}

// Turns a shade level into a volume in percent, the darker the quieter: level 0 gives 100, 128
// gives 50, and 255 already rounds down to 0.
int VolumeOf(int level)
{
    return (256 - level) * 100 / 256;
}

} // namespace

// Seasons 0 and 1 share a backdrop, and a season outside 0..3 counts as 0. Class 2 in season 3
// gives 6; classes 3, 4, 5 and 7 ignore the season, as does the default.
int IkkiBackdropIndex(int terrainClass, int season)
{
    const int s = season >= 0 && season <= 3 ? season : 0;
    switch (terrainClass) {
    case 0:
        return s <= 1 ? 0 : s == 2 ? 1 : 2;
    case 2:
        return s <= 1 ? 4 : s == 2 ? 5 : 6;
    case 3:
    case 4:
    case 7:
        return 7;
    case 5:
        return 8;
    default: // 1, 6 and anything else
        return 3;
    }
}

// The ten records start at 40, plus 10 for side 1, plus 20 for a female duellist: side 1 and
// female reads records 70 to 79 into the second block of ten sheets. The sheet depends on the side
// alone, so a change of sex overwrites the pictures in place.
void LoadIkkiDuellistPictures(int side, int female)
{
    const int first = 40 + (side == 1 ? 10 : 0) + (female ? 20 : 0);
    const PictureId sheet = kIkkiDuellistSheet + static_cast<PictureId>(side == 1 ? 10 : 0);
    // One record at a time: a missing record leaves only its own pose out.
    for (int pose = 0; pose < 10; ++pose)
        LoadIndexedPictures(static_cast<int>(sheet) + pose, kPictures, first + pose, -1);
}

void PlayDuel(CIkkiScript& script)
{
    // The scene shows each side's duellist from the first action on: a script
    // that lacks one is refused rather than shown half empty.
    if (!script.IsEnabled() || !script.FindFirstEntry(0) || !script.FindFirstEntry(1))
        return;
    // The dialog is a local object, so its destructor has put windows, sheets and sound back
    // before PlayDuel returns.
    CIkkiDlg dialog(script);
    dialog.DoModal();
}

// --- life ------------------------------------------------------------------------------------------

CIkkiDlg::CIkkiDlg(CIkkiScript& script)
    : CVornDlg(&g_template)
    , m_script(script)
{
    if (CFrameBuffer* registry = GetFrameBuffer()) {
        PictureSheetEntry sheets[kSheetCount];
        for (int i = 0; i < kSheetCount; ++i)
            sheets[i] = {kFirstSheet + static_cast<PictureId>(i), SheetPalette(i)};
        // Remembered so that the destructor frees the sheets only if this registration succeeded;
        // without a frame buffer it stays false.
        m_sheetsRegistered = registry->RegisterPictureSheets(kSheetCount, sheets, false);
    }
    // The first entry of each side stands in until its action is played, so BuildScene can already
    // fill the panels and load the right duellist pictures.
    for (int side = 0; side < 2; ++side)
        m_current[side] = script.FindFirstEntry(side);
    // The screen is copied before the windows are hidden, so that hiding them does not alter the
    // frozen picture.
    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
    m_cursor = script.GetHeadPosition();
    // Until the darken phase adds it to m_objectList the shade belongs to the dialog;
    // m_shadeInList records which of the two has to delete it.
    m_shade = new CShadeVO;
    if (m_shade) {
        m_shade->Setup(RECT {0, 0, kScreenWidth, kScreenHeight}, kShadeDepth);
        m_shade->SetInterval(kShadeInterval);
    }
    IZoomInSound& sound = GetZoomInSound();
    // The state has to be saved before the scene changes anything in the sound, since the
    // destructor restores exactly this copy.
    sound.SaveState(m_soundState);
    sound.SetPreloadEffects(kPreloaded, static_cast<int>(std::size(kPreloaded)));
}

CIkkiDlg::~CIkkiDlg()
{
    // The panels' drawables are members: the window and its objects go first.
    if (m_hWnd)
        DestroyWindow();
    // Takes out what is still in the list while the panels, whose drawables are members, exist.
    m_objectList.RemoveAll(TRUE);
    // A shade that never reached the list has no other owner. One that did has gone with the list
    // and must not be deleted a second time.
    if (m_shade && !m_shadeInList)
        delete m_shade;
    m_shade = nullptr;
    IZoomInSound& sound = GetZoomInSound();
    sound.UnloadEffects();
    sound.RestoreState(m_soundState);
    if (CFrameBuffer* registry = GetFrameBuffer(); registry && m_sheetsRegistered)
        for (int i = 0; i < kSheetCount; ++i)
            registry->FreePictureSheet(kFirstSheet + static_cast<PictureId>(i));
    m_hiddenWindows.ShowAll();
}

int CIkkiDlg::CreateControls()
{
    CVornDlg::CreateControls();
    AddVisualObject(&m_background, 0, 0, kBackgroundDepth, 0);
    // Only a request: the first Refresh enters the phase, so darkening starts with the tick and
    // not during creation.
    RequestPhase(kIkkiPhaseDarken);
    SetRefreshInterval(kRefreshInterval);
    m_waitLength = 0;
    ClearSoundQueue();
    IZoomInSound& sound = GetZoomInSound();
    for (int channel = 1; channel <= 5; ++channel)
        sound.SetChannelPan(channel, 0);
    return 1;
}

// Drops the borrowed pointers after the base class has run, so that a later tick or the destructor
// finds null instead of a deleted object. The shade is cleared only if the list owned it;
// otherwise the destructor still needs the pointer to delete it.
void CIkkiDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The objects went with the window's list.
    m_duellists[0] = m_duellists[1] = nullptr;
    std::fill(std::begin(m_soldiers), std::end(m_soldiers), nullptr);
    m_cutIn = nullptr;
    for (IkkiSidePanel& panel : m_panels)
        panel.ForgetObjects();
    if (m_shadeInList)
        m_shade = nullptr;
}

// --- phases and the tick -----------------------------------------------------------------------

void CIkkiDlg::RequestPhase(int n)
{
    if (m_request == kIkkiPhaseNone)
        m_request = std::min(n, static_cast<int>(kIkkiPhaseFinish));
}

// Does nothing while a request is pending or from the finish phase on, so a step may call it on
// every tick without skipping a phase.
void CIkkiDlg::RequestNextPhase()
{
    if (m_request == kIkkiPhaseNone && m_phase < kIkkiPhaseFinish)
        m_request = m_phase + 1;
}

// There is one timed wait: a second call replaces the first, and a length of 0 means no wait.
// While it runs, Refresh neither changes the phase nor steps it, though queued sounds and drawing
// go on.
void CIkkiDlg::StartWait(DWORD milliseconds)
{
    m_waitLength = milliseconds;
    m_waitStart = GetMotionClock();
}

// One tick, in a fixed order: due sounds, the timed wait, a requested phase change, the phase's
// step, then the base class. The speech balloon runs it as well, so it can be entered again from
// inside StepPhase.
void CIkkiDlg::Refresh()
{
    FlushSounds();
    // Holding the button ends a timed wait at once, including the second before the scene closes.
    if (LeftButtonDown())
        m_waitLength = 0;
    if (m_waitLength != 0) {
        if (!HasClockElapsed(m_waitStart, m_waitLength)) {
            CVornDlg::Refresh();
            return;
        }
        m_waitLength = 0;
    }
    if (m_request != kIkkiPhaseNone) {
        const int phase = m_request;
        // Cleared before the phase is entered; otherwise RequestPhase would ignore a request made
        // by the entry or by the step that follows.
        m_request = kIkkiPhaseNone;
        EnterPhase(phase);
    }
    // The finish's step waits for the second its entry started.
    if (m_waitLength == 0)
        StepPhase();
    // The finish step may have closed the window, and the base tick must not run without one.
    if (m_hWnd)
        CVornDlg::Refresh();
}

void CIkkiDlg::EnterPhase(int n)
{
    m_phase = n;
    IZoomInSound& sound = GetZoomInSound();
    switch (n) {
    case kIkkiPhaseDarken:
        if (m_shade) {
            m_shade->SetInterval(kShadeInterval);
            m_shade->SetFade(32, TRUE);
            // From here the list owns the shade, which is why the flag is set along with it.
            m_objectList.Add(m_shade);
            m_shadeInList = true;
        }
        break;
    case kIkkiPhaseBuild:
        // The whole scene is built in one call while the shade is still at full; the brighten
        // phase is entered on the next tick.
        BuildScene();
        break;
    case kIkkiPhaseBrighten:
        if (m_shade) {
            m_shade->SetInterval(kShadeInterval);
            m_shade->SetFade(-32, TRUE);
        }
        sound.PlayAmbientEffect(kAmbientEffect, TRUE);
        break;
    case kIkkiPhasePlay:
        m_cursor = m_script.GetHeadPosition();
        ResetActionState();
        break;
    case kIkkiPhaseFinish:
        StartWait(kFinishWait);
        break;
    default:
        break;
    }
}

void CIkkiDlg::StepPhase()
{
    switch (m_phase) {
    case kIkkiPhaseDarken:
        StepDarken();
        break;
    case kIkkiPhaseBuild:
        RequestPhase(kIkkiPhaseBrighten);
        break;
    case kIkkiPhaseBrighten:
        StepBrighten();
        break;
    case kIkkiPhasePlay:
        RunScript();
        break;
    case kIkkiPhaseFinish:
        // Closes once, however many ticks still arrive. The base version is called by name because
        // this class's own OnCancel is empty, to keep Escape from closing the scene.
        if (!m_closed) {
            m_closed = true;
            CVornDlg::OnCancel();
            GetZoomInSound().StopAmbientEffect(kAmbientFade);
        }
        break;
    default:
        RequestPhase(kIkkiPhaseFinish);
        break;
    }
}

// Lowers the effect volume as the shade darkens. Without a shade the phase ends on its first step.
void CIkkiDlg::StepDarken()
{
    IZoomInSound& sound = GetZoomInSound();
    if (!m_shade || m_shade->IsDone()) {
        RequestNextPhase();
        // The effects are stopped before the volume goes back to 100; the other way round, sounds
        // just faded out would be heard again at full strength.
        sound.StopAllEffects();
        sound.SetEffectVolume(100);
        return;
    }
    sound.SetEffectVolume(VolumeOf(m_shade->GetLevel()));
    // A held button doubles the fade step from 32 to 64.
    if (LeftButtonDown())
        m_shade->SetFade(64, FALSE);
}

// The mirror of StepDarken: the ambient volume rises as the shade lifts. Once it is clear the
// shade is no longer needed and is deleted, through the list if the list owns it and directly
// otherwise.
void CIkkiDlg::StepBrighten()
{
    IZoomInSound& sound = GetZoomInSound();
    if (m_shade && !m_shade->IsDone()) {
        sound.SetAmbientVolume(VolumeOf(m_shade->GetLevel()));
        if (LeftButtonDown())
            m_shade->SetFade(-64, FALSE);
        return;
    }
    RequestNextPhase();
    sound.SetAmbientVolume(100);
    if (m_shade && m_shadeInList) {
        LockUpdate();
        m_objectList.Remove(m_shade, TRUE);
        UnlockUpdate();
        m_shadeInList = false;
    } else {
        delete m_shade;
    }
    m_shade = nullptr;
}

// --- the build ----------------------------------------------------------------------------------------

void CIkkiDlg::LoadScenePictures()
{
    // The records 9 to 59 read below include 40 to 59, the male duellists of both sides, so only a
    // side whose first entry is female needs another load.
    LoadPaletteRecords(116, kPalettes, 9, 18);
    // One record at a time: a missing one leaves only its own picture out.
    for (int r = 9; r <= 59; ++r)
        LoadIndexedPictures(static_cast<int>(kIkkiBarSheet) + (r - 9), kPictures, r, -1);
    for (int side = 0; side < 2; ++side)
        if (m_current[side] && m_current[side]->female)
            LoadIkkiDuellistPictures(side, 1);
}

// Builds everything between LockUpdate and UnlockUpdate, so no half-built scene is drawn. The
// pictures are loaded before the panels and figures that use them are made.
void CIkkiDlg::BuildScene()
{
    LockUpdate();
    if (CMemDIB* frozen = m_background.m_pMemDIB) {
        frozen->BlendFillRect(0, 0, kScreenWidth, kScreenHeight, kTint, kTintLevel);
        const int n = IkkiBackdropIndex(m_script.m_terrainClass, m_script.m_season);
        // A backdrop that cannot be read leaves the tinted screen; the duel
        // is still built on it.
        if (DrawArchivePicture(frozen, kPictures, static_cast<DWORD>(n), kPalettes, n, kBackdropAt.x, kBackdropAt.y))
            m_backdropShown = true;
        m_background.OnChanged();
    }
    LoadScenePictures();
    for (int side = 0; side < 2; ++side) {
        m_panels[side].Build(*this, kPanelDepth, side);
        if (const CIkkiActEntry* e = m_current[side]) {
            m_panels[side].Set(e->name, e->face, e->shownValue, e->stamina, e->healthGrade);
            // Filling the panel here must not count as an entry: PlayEntry takes a set count above
            // 1 as a replacement duellist, and without the reset the very first entry would look
            // like one.
            m_panels[side].ResetSetCount();
        }
    }
    for (int side = 0; side < 2; ++side) {
        auto* duellist = new CIkkiUnitVO;
        if (!duellist)
            continue;
        duellist->Init(GetIkkiDuellistPoses(side), kIkkiStart[side], kFigureDepth);
        m_objectList.Add(duellist);
        m_duellists[side] = duellist;
    }
    int slot = 0;
    // The slot advances in the loop header, so a soldier that is left out keeps its slot empty and
    // the others stay on their side of the split at 17.
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < kSoldierRows[row].count; ++i, ++slot) {
            auto* soldier = new CIkkiUnitVO;
            if (!soldier)
                continue;
            soldier->Init(GetIkkiSoldierPoses(row), kSoldierRows[row].positions[i], kFigureDepth);
            m_objectList.Add(soldier);
            m_soldiers[slot] = soldier;
        }
    const int colours[2] = {m_script.m_flagColour0, m_script.m_flagColour1};
    const int emblems[2] = {m_script.m_emblem0, m_script.m_emblem1};
    for (int side = 0; side < 2; ++side)
        for (const POINT& at : kFlagPositions[side]) {
            auto* flag = new CFlagMotionVO;
            if (!flag)
                continue;
            flag->SetPos(at.x, at.y);
            // The phase is cut to 0..7. A flag whose setup fails has not been added to the list
            // yet, so it is deleted here and not counted.
            if (!flag->Setup(m_script.m_flagPhase & 7, 0, colours[side], emblems[side], TRUE)) {
                delete flag;
                continue;
            }
            // A flag further down the screen lies in front of one further up: y 559 gives depth
            // 1559, y 87 gives 1087.
            flag->SetZ(kFigureDepth + at.y);
            m_objectList.Add(flag);
            ++m_flagCount;
        }
    InvalidateAll();
    UnlockUpdate();
}

// --- the script runner --------------------------------------------------------------------------

void CIkkiDlg::ResetActionState()
{
    m_actionStep = 0;
    m_waitBits = 0;
    ClearSoundQueue();
}

// True when the wait is over. A missing duellist counts as finished, so the script cannot hang on
// it. Two cases also act: an ended walk puts the duellist in pose 0, and an ended cut-in is
// removed.
bool CIkkiDlg::TestWaitBit(int bit)
{
    switch (bit) {
    case kIkkiWaitPose0:
    case kIkkiWaitPose1: {
        const CIkkiUnitVO* d = m_duellists[bit];
        return !d || d->GetRemainingLoops() == 0;
    }
    case kIkkiWaitWalk0:
    case kIkkiWaitWalk1: {
        CIkkiUnitVO* d = m_duellists[bit - kIkkiWaitWalk0];
        if (d && d->IsWalking())
            return false;
        if (d)
            d->SetPose(0, -1, FALSE);
        // The walking sound stops when the last walker arrives.
        if ((m_waitBits & ~(1u << bit) & ((1u << kIkkiWaitWalk0) | (1u << kIkkiWaitWalk1))) == 0)
            GetZoomInSound().StopEffect(1, kAmbientFade);
        return true;
    }
    case kIkkiWaitFade0:
    case kIkkiWaitFade1: {
        const CIkkiUnitVO* d = m_duellists[bit - kIkkiWaitFade0];
        return !d || !d->IsFading();
    }
    case kIkkiWaitCutIn:
        if (m_cutIn && m_cutIn->IsRunning())
            return false;
        RemoveCutIn();
        return true;
    // Both bits test the same thing. They differ in the button: kButtonKeepsWaits contains bit 10
    // but not bit 9, so the bars after a deciding blow cannot be skipped.
    case kIkkiWaitBars:
    case kIkkiWaitFinalBars:
        return !m_panels[0].IsBarMoving() && !m_panels[1].IsBarMoving();
    case kIkkiWaitBalloon:
        return m_message == nullptr;
    default:
        return true;
    }
}

// Runs at most one step per call, and only once every wait bit is clear. When the last one clears,
// the next step follows in the same tick.
void CIkkiDlg::RunScript()
{
    if (m_waitBits != 0) {
        const bool down = LeftButtonDown();
        // Set afresh on each tick, so a walk speeds up while the button is held and returns to its
        // normal pace on release.
        if (m_waitBits & ((1u << kIkkiWaitWalk0) | (1u << kIkkiWaitWalk1)))
            for (CIkkiUnitVO* d : m_duellists)
                if (d)
                    d->SetFast(down ? TRUE : FALSE);
        // The mask 0xD3C keeps bits 2 to 5, 8, 10 and 11. Only the pose waits and the plain bar
        // wait are dropped; walks, fades, cut-ins and the balloon run to their end.
        if (down)
            m_waitBits &= kButtonKeepsWaits;
        for (int bit = 0; bit < 12; ++bit)
            if ((m_waitBits & (1u << bit)) && TestWaitBit(bit))
                m_waitBits &= ~(1u << bit);
        if (m_waitBits != 0)
            return;
    }
    if (!m_cursor) {
        RequestNextPhase();
        return;
    }
    const CIkkiActBase* action = m_script.GetAt(m_cursor);
    if (!action || PlayAction(*action)) {
        // Plays the sounds the last step has just queued; ResetActionState empties the queue and
        // they would be lost.
        FlushSounds();
        m_script.GetNext(m_cursor);
        ResetActionState();
    }
}

bool CIkkiDlg::PlayAction(const CIkkiActBase& action)
{
    switch (action.GetKind()) {
    case kIkkiActEntry:
        return PlayEntry(static_cast<const CIkkiActEntry&>(action));
    case kIkkiActExchange:
        return PlayExchange(static_cast<const CIkkiActExchange&>(action));
    case kIkkiActMessage:
        return PlayMessage(static_cast<const CIkkiActMessage&>(action));
    case kIkkiActReady:
        return PlayReady();
    default:
        // An action of an unknown kind counts as finished, so the script moves on past it.
        return true;
    }
}

void CIkkiDlg::SetDuellistPose(int side, int pose, int loops)
{
    if (CIkkiUnitVO* d = m_duellists[side & 1])
        d->SetPose(pose, loops, FALSE);
}

// The first call starts the walk; the second comes when the walk bits are clear and ends the
// action.
bool CIkkiDlg::PlayReady()
{
    if (m_actionStep == 0) {
        WalkIn();
        ++m_actionStep;
        return false;
    }
    return true;
}

// Sends each duellist who is not yet at his place there. Someone already in place is skipped, so
// later exchanges start without a walk or its sound.
void CIkkiDlg::WalkIn()
{
    bool walking = false;
    for (int side = 0; side < 2; ++side) {
        CIkkiUnitVO* d = m_duellists[side];
        if (!d || d->IsAtPlace(side))
            continue;
        d->SetPose(2, -1, FALSE);
        const POINT& place = kIkkiPlace[side];
        // The time gives 60 pixels a second, measured along x only: 180 pixels take 180 * 1000 /
        // 60 = 3000 milliseconds.
        d->WalkTo(place, static_cast<DWORD>(std::abs(place.x - d->m_x)) * 1000 / 60);
        SetWaitBit(kIkkiWaitWalk0 + side);
        walking = true;
    }
    if (walking)
        QueueSound(1, 143, 0);
    SetCrowdPose(0, 0, false);
    SetCrowdPose(1, 0, false);
}

// Brings a duellist on in four steps: the old one fades out, the new one takes over panel and
// pictures and fades in, he shows a pose, and the crowd greets him. Both fades are left out if the
// side's duellist is not at his place, as before the first walk.
bool CIkkiDlg::PlayEntry(const CIkkiActEntry& entry)
{
    const int s = entry.side == 1 ? 1 : 0, o = 1 - s;
    CIkkiUnitVO* d = m_duellists[s];
    switch (m_actionStep++) {
    case 0:
        m_combo[0] = m_combo[1] = 0;
        if (d && d->IsAtPlace(s)) {
            d->FadeTo(0, kFadeLength);
            SetWaitBit(kIkkiWaitFade0 + s);
        }
        return false;
    case 1: {
        // Compared with the entry shown so far, before m_current changes. Only a change of sex
        // loads pictures, and it happens here because the old figure has faded out by now.
        const int wasFemale = m_current[s] ? m_current[s]->female : 0;
        if ((entry.female != 0) != (wasFemale != 0)) {
            LoadIkkiDuellistPictures(s, entry.female);
            // The sheets hold other pictures now: bind them again.
            if (d)
                d->SetPose(d->GetPose(), -1, FALSE);
        }
        m_current[s] = &entry;
        m_panels[s].Set(entry.name, entry.face, entry.shownValue, entry.stamina, entry.healthGrade);
        if (d && d->IsAtPlace(s)) {
            // The newcomer appears at the start position; the next WalkIn brings him to his place.
            d->MoveToStart(s);
            SetDuellistPose(0, 0, -1);
            SetDuellistPose(1, 0, -1);
            d->FadeTo(255, kFadeLength);
            GetZoomInSound().SetChannelPan(s + 1, 0);
            SetWaitBit(kIkkiWaitFade0 + s);
        }
        return false;
    }
    case 2:
        if (disp_rnd(2) != 0) {
            SetDuellistPose(s, 1, 1);
            QueueSound(s + 1, 148, 0);
        } else {
            PlaySpecialSwing(s, 2);
        }
        SetCrowdPose(o, 0, false);
        SetWaitBit(kIkkiWaitPose0 + s);
        return false;
    default: {
        // A side's second and later entries replace a beaten duellist; the opponent who stays then
        // regains 20 stamina, and the crowd greets the newcomer with effects.
        const bool replacement = m_panels[s].GetSetCount() > 1;
        if (replacement)
            m_panels[o].ChangeStamina(20);
        SetCrowdPose(s, 1, replacement);
        QueueSound(s + 3, 153, 0);
        return true;
    }
    }
}

// Kind 1 plays pose 6 once as it is, 2 is the flourish of an entry, 3 the long swing before a
// deadly blow. Another kind does nothing. The caller sets the pose wait.
void CIkkiDlg::PlaySpecialSwing(int side, int kind)
{
    CIkkiUnitVO* d = m_duellists[side & 1];
    switch (kind) {
    case 1:
        if (d)
            d->SetPose(6, 1, FALSE);
        QueueSound(1, 149, 0);
        break;
    case 2:
        if (d)
            d->SetPoseSequence(6, 14, kFlourish, kFlourishTimes);
        QueueSound(1, 155, 0);
        break;
    case 3:
        if (d)
            d->SetPoseSequence(6, 20, kLongSwing, kLongSwingTimes);
        QueueSound(1, 156, 0);
        break;
    default:
        break;
    }
}

// One blow in up to fifteen steps: walk in, optional clashes, wind-up, the swing, the damage, then
// the reactions. The step number is advanced before the switch, so a case can overwrite it to jump
// ahead.
bool CIkkiDlg::PlayExchange(const CIkkiActExchange& blow)
{
    const int a = blow.attacker == 1 ? 1 : 0, d = 1 - a;
    const int r = blow.result;
    const int step = m_actionStep;
    m_actionStep = step + 1;
    switch (step) {
    case 0:
        WalkIn();
        return false;
    case 1: {
        IZoomInSound& sound = GetZoomInSound();
        sound.SetChannelPan(1, 0);
        sound.SetChannelPan(2, 0);
        // Step 6 means no clash, 4 one clash, 2 two, since steps 2 to 5 then run through in order.
        // Critical and deadly blows go straight to their wind-up.
        if (r == kIkkiCritical || r == kIkkiDeadly || disp_rnd(3) != 0)
            m_actionStep = 6;
        else
            m_actionStep = disp_rnd(3) != 0 ? 4 : 2;
        return false;
    }
    case 2:
    case 4: {
        // Kept in a member because the parry comes in the following step, in a later tick, and has
        // to know which side struck.
        m_clashSide = disp_rnd(2);
        const int swing = disp_rnd(2);
        SetDuellistPose(m_clashSide, swing ? 4 : 5, 1);
        StartWait(swing ? 200 : 100);
        return false;
    }
    case 3:
    case 5: {
        const int other = 1 - m_clashSide;
        QueueSound(other + 1, 144, 0);
        SetDuellistPose(other, 7, 1);
        SetWaitBit(kIkkiWaitPose0 + other);
        return false;
    }
    case 6:
        if (r == kIkkiCritical || r == kIkkiDeadly) {
            SetDuellistPose(d, 0, -1);
            PlaySpecialSwing(a, r == kIkkiDeadly ? 3 : 1);
            SetWaitBit(kIkkiWaitPose0 + a);
        }
        return false;
    case 7:
        if (m_script.m_cutIns && r == kIkkiDeadly) {
            const int female0 = m_current[0] && m_current[0]->female ? 1 : 0;
            const int female1 = m_current[1] && m_current[1]->female ? 1 : 0;
            // The number encodes the attacker and both sexes and runs from 19 to 26: attacker 1,
            // side 0 male and side 1 female give 19 + 4 + 0 + 1 = 24.
            PlayCutIn(19 + 4 * a + 2 * female0 + female1);
            SetWaitBit(kIkkiWaitCutIn);
        }
        return false;
    case 8: {
        const int swing = disp_rnd(2);
        // The sound is picked together with the swing but queued in the next step, after the wait,
        // so that it falls on the moment of the hit. A beaten defender gets sound 145 instead.
        m_hitSound = r == kIkkiParried ? 148 : r == kIkkiHit ? (swing == 0 ? 151 : 150) : 152;
        SetDuellistPose(a, swing ? 4 : 5, 1);
        if (r == kIkkiParried)
            StartWait(swing ? 200 : 100);
        else
            StartWait(swing ? 300 : 200);
        return false;
    }
    case 9:
        // The damage comes off first: the combo test below and all later steps read the defender's
        // stamina from the panel. A shown value of -1 leaves the panel's value as it is.
        m_panels[d].ChangeStamina(-blow.damage);
        if (blow.shownValue != -1)
            m_panels[d].SetShownValue(blow.shownValue, blow.healthGrade);
        // Counts blows that hurt and leave the defender weaker than the attacker; any other blow
        // by this side sets its count back to 0. With 50 against 60 after the hit it counts, with
        // 70 against 60 it does not.
        if (r != kIkkiParried && blow.damage > 0 && Stamina(d) < Stamina(a))
            ++m_combo[a];
        else
            m_combo[a] = 0;
        if (r >= kIkkiCritical)
            SpawnCrowdEffects(a, 0);
        if (Stamina(d) > 0) {
            QueueSound(a + 1, m_hitSound, 0);
            SetDuellistPose(d, r != kIkkiParried ? 8 : 7, 1);
        } else {
            QueueSound(a + 1, 145, 0);
            SetDuellistPose(d, 9, 1);
            SetWaitBit(kIkkiWaitFinalBars);
        }
        StartWait(300);
        return false;
    case 10:
        // A run of blows by the stronger side plays its cut-in whatever the script says.
        if (Stamina(d) > 0 && m_combo[a] >= 3) {
            PlayCutIn(27);
            SetWaitBit(kIkkiWaitCutIn);
        }
        return false;
    case 11: {
        // Poses are chosen from weak to strong reasons, and later tests overwrite earlier ones: a
        // critical blow sets the attacker's crowd to 1 even if his low stamina had given 2. A side
        // left at 0 keeps its present pose.
        int pose[2] = {0, 0};
        bool effects[2] = {false, false};
        int soundSide = -1;
        // Picks the one crowd that is heard. Called with the defender, it gives his crowd if he is
        // the player's side and the attacker's crowd otherwise.
        auto soundFor = [&](int side) { return side == m_script.m_playerSide ? d : a; };
        if (Stamina(d) <= 0) {
            pose[a] = 1;
            pose[d] = 2;
            soundSide = soundFor(d);
        } else {
            const int s0 = Stamina(0), s1 = Stamina(1);
            // 70 against 35 differs by 35, so the stronger side gets pose 1 and the weaker pose 2.
            // 25 against 15 differs by 10, and only the weaker side reacts, being below 20.
            if (std::abs(s0 - s1) >= 30) {
                const int stronger = s0 > s1 ? 0 : 1;
                pose[stronger] = 1;
                pose[1 - stronger] = 2;
            } else if (s0 != s1) {
                const int weaker = s0 < s1 ? 0 : 1;
                if (Stamina(weaker) < 20)
                    pose[weaker] = 2;
            }
            if (r == kIkkiParried) {
                if (Stamina(a) < Stamina(d))
                    pose[a] = 2;
            } else if (r >= kIkkiCritical) {
                pose[a] = 1;
                effects[a] = true;
                pose[d] = 2;
                effects[d] = true;
                soundSide = soundFor(d);
            }
            if (m_combo[a] >= 3) {
                pose[a] = 1;
                effects[a] = true;
            }
        }
        bool any = false;
        for (int side = 0; side < 2; ++side) {
            if (pose[side] == 0)
                continue;
            any = true;
            SetCrowdPose(side, pose[side], effects[side]);
            if (side == soundSide)
                QueueSound(side + 3, pose[side] == 1 ? 153 : 154, 0);
        }
        if (any)
            StartWait(800);
        return false;
    }
    case 12:
        // Step 10 needs a defender still standing and this one a beaten one, so cut-in 27 plays at
        // most once per blow.
        if (m_script.m_cutIns && Stamina(d) <= 0) {
            PlayCutIn(27);
            SetWaitBit(kIkkiWaitCutIn);
        }
        return false;
    case 13:
        if (Stamina(d) <= 0) {
            SetDuellistPose(a, 3, 1);
            SetWaitBit(kIkkiWaitPose0 + a);
        }
        return false;
    default:
        if (Stamina(d) <= 0) {
            SetCrowdPose(a, 1, true);
            SetCrowdPose(d, 2, true);
            if (d == m_script.m_playerSide)
                QueueSound(d + 1, 147, 0);
            else
                QueueSound(a + 1, 146, 0);
        } else {
            SetDuellistPose(0, 0, -1);
            SetDuellistPose(1, 0, -1);
        }
        SetWaitBit(kIkkiWaitBars);
        return true;
    }
}

bool CIkkiDlg::PlayMessage(const CIkkiActMessage& message)
{
    auto balloon = std::make_unique<CIkkiMessageDlg>(message.text, -1, message.side, this);
    m_message = balloon.get();
    // The modal loop ticks this scene through Refresh while PlayMessage has not returned. This bit
    // stops RunScript from playing the same message again, as the cursor has not moved yet; the
    // button mask keeps bit 11, so a held button cannot lift it.
    SetWaitBit(kIkkiWaitBalloon);
    balloon->DoModal();
    balloon.reset();
    m_message = nullptr;
    return true;
}

// --- the crowd and the cut-ins ----------------------------------------------------------------------

void CIkkiDlg::SetCrowdPose(int side, int pose, bool effects)
{
    const int first = side == 1 ? 17 : 0;
    const int loops = pose == 2 ? 1 : -1;
    for (int slot = first; slot < first + 17; ++slot) {
        CIkkiUnitVO* soldier = m_soldiers[slot];
        if (!soldier)
            continue;
        if (soldier->GetQueuedPose() >= 0)
            soldier->QueuePose(pose, loops);
        else if (soldier->GetPose() == 0)
            soldier->SetPose(pose, loops, FALSE);
        else if (soldier->GetPose() == 2)
            soldier->ReversePose(pose, loops);
        else
            soldier->QueuePose(pose, loops);
    }
    if (effects && pose != 0)
        SpawnCrowdEffects(side, pose);
}

// The range of effect places depends on type and side: type 1 uses 1 to 6 or 7 to 12, type 2 uses
// 13 to 16 or 17 to 20. Type 0 is the single place 0 for both sides. No pointer is kept; the list
// owns the effects.
void CIkkiDlg::SpawnCrowdEffects(int side, int type)
{
    int first = 0, count = 1;
    if (type == 1) {
        first = side == 1 ? 7 : 1;
        count = 6;
    } else if (type == 2) {
        first = side == 1 ? 17 : 13;
        count = 4;
    }
    for (int i = first; i < first + count; ++i) {
        auto* effect = new CIkkiUnitEffectVO;
        if (!effect)
            continue;
        effect->Setup(type, i, kEffectDepth);
        m_objectList.Add(effect);
    }
}

// The previous cut-in is removed first, as m_cutIn can track only one. For a number without a
// table entry the object is never running, so the wait ends at its next test, and no sound is
// queued.
void CIkkiDlg::PlayCutIn(int n)
{
    RemoveCutIn();
    auto* cutIn = new CDynamicEffectVO;
    if (!cutIn)
        return;
    cutIn->Setup(n, kFirstSheet, kCutInCentre, kCutInDepth);
    m_objectList.Add(cutIn);
    m_cutIn = cutIn;
    if (GetDynamicEffectEntry(n))
        QueueSound(5, GetDynamicEffectSoundOf(n), 0);
}

void CIkkiDlg::RemoveCutIn()
{
    if (!m_cutIn)
        return;
    LockUpdate();
    m_objectList.Remove(m_cutIn, TRUE);
    UnlockUpdate();
    m_cutIn = nullptr;
}

// --- the sound queue ----------------------------------------------------------------------------

bool CIkkiDlg::QueueSound(int channel, int effect, DWORD delay)
{
    for (QueuedSound& slot : m_sounds)
        if (slot.effect < 0) {
            slot = QueuedSound {effect, channel, GetMotionClock(), delay};
            return true;
        }
    return false;
}

// Plays each sound whose delay has passed since it was queued and frees its slot, so it is heard
// once.
void CIkkiDlg::FlushSounds()
{
    for (QueuedSound& slot : m_sounds) {
        if (slot.effect < 0 || !HasClockElapsed(slot.queued, slot.delay))
            continue;
        GetZoomInSound().PlayEffect(slot.channel, slot.effect, FALSE);
        slot = QueuedSound {};
    }
}

// Only forgets sounds that are still waiting; those already handed to the player go on.
void CIkkiDlg::ClearSoundQueue()
{
    for (QueuedSound& slot : m_sounds)
        slot = QueuedSound {};
}
