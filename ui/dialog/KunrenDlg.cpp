/*
 * Plays one effect and its sound over a still picture of the screen and then closes itself.
 * Everything is driven by Refresh, a small state machine: m_pending names the phase to enter at
 * the next tick, m_phase the one being run, and a wait started by StartWait holds both back. The
 * constructor changes shared state (picture sheets, other windows, sound channels) and the
 * destructor puts it back. Sounds pass through a queue whose slots also tell Close which channels
 * to wait for.
 */
#include "ui/dialog/KunrenDlg.h"

#include "framework/draw/MemDIB.h"
#include "platform/win32/System.h"
#include "ui/dialog/DialogSound.h"
#include "ui/dialog/DynamicEffects.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNAMIC(CKunrenDlg, CVornDlg)

namespace {

DialogTemplate g_template {CKunrenDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr LONG kBackgroundDepth = 0;
constexpr DWORD kEffectBit = 1;

} // namespace

CKunrenDlg::CKunrenDlg(int effect)
    : CVornDlg(&g_template)
{
    // 28 or more leaves -1, and a negative number stays negative; Refresh creates an effect for 0
    // and up, so both cases just run through the phases.
    if (effect < kEffectCount)
        m_effect = effect;
    if (CFrameBuffer* registry = GetFrameBuffer()) {
        PictureSheetEntry sheets[kSheetCount];
        for (int i = 0; i < kSheetCount; ++i)
            sheets[i] = {kFirstSheet + static_cast<PictureId>(i), kSheetPalette};
        // The result is kept so that the destructor frees sheets 30000 to 30003 only if they were
        // registered.
        m_sheetsRegistered = registry->RegisterPictureSheets(kSheetCount, sheets, false);
    }
    // The picture of the screen as it is, then the other windows go.
    SetScreenSnapshot(m_background);
    // Must follow the snapshot, or the hidden windows would be absent from the background picture.
    m_hiddenWindows.HideAll();
    GetDialogSound().SaveEffects(m_channels);
}

CKunrenDlg::~CKunrenDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // The effect object goes with the list.
    m_effectObject = nullptr;
    m_objectList.RemoveAll(TRUE);
    IDialogSound& sound = GetDialogSound();
    sound.UnloadEffects();
    // The saved channel state goes back after this dialog's own effects are unloaded.
    sound.RestoreEffects(m_channels);
    if (CFrameBuffer* registry = GetFrameBuffer(); registry && m_sheetsRegistered)
        for (int i = 0; i < kSheetCount; ++i)
            registry->FreePictureSheet(kFirstSheet + static_cast<PictureId>(i));
    m_hiddenWindows.ShowAll();
}

int CKunrenDlg::CreateControls()
{
    CVornDlg::CreateControls();
    AddVisualObject(&m_background, 0, 0, kBackgroundDepth, 0);
    // The first Refresh enters the effect phase, as the wait of 0 started below holds nothing
    // back.
    m_pending = kPhaseEffect;
    SetRefreshInterval(kRefreshInterval);
    StartWait(0);
    ClearSounds();
    GetDialogSound().SetChannelPan(kEffectChannel, 0);
    return 1;
}

void CKunrenDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The effect object went with the window's objects.
    m_effectObject = nullptr;
}

void CKunrenDlg::QueueSound(int sound, int channel, DWORD delay)
{
    if (sound < 0)
        return;
    for (QueuedSound& slot : m_sounds)
        if (slot.sound < 0) {
            // A slot is free once its sound is -1, even if it still names a channel; reusing it
            // replaces that channel, and Close then waits for the new one.
            slot = {sound, channel, GetMotionClock(), delay};
            return;
        }
    // A full queue drops the sound.
}

void CKunrenDlg::PlayDueSounds()
{
    for (QueuedSound& slot : m_sounds)
        if (slot.sound >= 0 && ClockElapsedSince(slot.start) >= slot.delay) {
            GetDialogSound().PlayEffect(slot.channel, slot.sound, FALSE);
            // The channel stays noted: the closing waits for it.
            slot.sound = -1;
        }
}

void CKunrenDlg::ClearSounds()
{
    for (QueuedSound& slot : m_sounds)
        slot = QueuedSound {};
}

void CKunrenDlg::StartWait(DWORD duration)
{
    m_waitStart = GetMotionClock();
    m_waitDuration = duration;
}

void CKunrenDlg::RemoveEffectObject()
{
    if (!m_effectObject)
        return;
    LockUpdate();
    m_objectList.Remove(m_effectObject, TRUE);
    UnlockUpdate();
    m_effectObject = nullptr;
}

void CKunrenDlg::Close()
{
    IDialogSound& sound = GetDialogSound();
    // A busy loop without a pause, bounded by kDrainRounds so that a channel that does not fall
    // silent cannot hold the dialog open for good.
    for (int round = 0; round < kDrainRounds; ++round) {
        bool playing = false;
        for (const QueuedSound& slot : m_sounds)
            playing = playing || (slot.channel >= 0 && sound.IsChannelPlaying(slot.channel));
        if (!playing)
            break;
    }
    // The base version is named because this class's own OnCancel does nothing.
    CVornDlg::OnCancel();
    sound.StopAmbientEffect(kAmbientFade);
}

void CKunrenDlg::Refresh()
{
    PlayDueSounds();
    // A negative key state means the button is down. This ends the closing wait but does not
    // shorten the effect, which runs without a wait.
    if (GetKeyState(VK_LBUTTON) < 0)
        m_waitDuration = 0;
    if (m_waitDuration != 0) {
        if (ClockElapsedSince(m_waitStart) < m_waitDuration) {
            CVornDlg::Refresh();
            return;
        }
        m_waitDuration = 0;
    }
    if (m_pending < kPhaseIdle) {
        m_phase = m_pending;
        m_pending = kPhaseIdle;
        if (m_phase == kPhaseEffect) {
            m_started = false;
            m_running = 0;
            ClearSounds();
        } else {
            // The closing runs once the wait is over.
            StartWait(kClosingWait);
            CVornDlg::Refresh();
            return;
        }
    }
    switch (m_phase) {
    case kPhaseEffect: {
        IDynamicEffects* effects = GetDynamicEffects();
        if (m_running) {
            // A missing object or effect player counts as finished, so the dialog cannot get stuck
            // in this phase.
            if (!m_effectObject || !effects || effects->IsDynamicEffectFinished(m_effectObject)) {
                m_running &= ~kEffectBit;
                RemoveEffectObject();
            }
            if (m_running)
                break;
        }
        if (!m_started) {
            if (effects && m_effect >= 0) {
                m_effectObject = effects->CreateDynamicEffect(m_effect, kFirstSheet, kEffectPoint, kEffectValue);
                if (m_effectObject) {
                    LockUpdate();
                    m_objectList.Add(m_effectObject);
                    UnlockUpdate();
                }
                QueueSound(effects->GetDynamicEffectSound(m_effect), kEffectChannel, 0);
            }
            m_started = true;
            // Set even when nothing was created. The next tick then finds no object, clears the
            // bit and goes on to the closing: with effect -1, tick 1 starts, tick 2 asks for the
            // closing and tick 3 begins the wait.
            m_running |= kEffectBit;
        } else {
            PlayDueSounds();
            m_started = false;
            m_running = 0;
            m_pending = kPhaseClosing;
        }
        break;
    }
    case kPhaseClosing:
        Close();
        // The dialog has ended, so the base refresh is left out.
        return;
    default:
        if (m_pending == kPhaseIdle)
            m_pending = kPhaseClosing;
        break;
    }
    CVornDlg::Refresh();
}
