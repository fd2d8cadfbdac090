// The training effect: a full-screen modal dialog that plays one dynamic
// effect (0..27) with its sound over a frozen picture of the screen, waits a
// second (cut short by holding the left button) and for its sounds to end,
// then closes by itself. OK and cancel do nothing meanwhile.
#pragma once

#include "framework/media/SoundManager.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/VornDlg.h"

class CMotionVO;

class CKunrenDlg : public CVornDlg {
    DECLARE_DYNAMIC(CKunrenDlg)
public:
    static constexpr int kTemplateId = 1800;
    static constexpr int kEffectCount = 28;
    static constexpr PictureId kFirstSheet = 30000;
    static constexpr int kSheetCount = 4;
    static constexpr LONG kSheetPalette = 115;
    static constexpr POINT kEffectPoint {512, 384};
    static constexpr int kEffectValue = 3002;
    static constexpr int kEffectChannel = 5;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr DWORD kClosingWait = 1000;
    static constexpr int kSoundSlots = 16;
    static constexpr int kDrainRounds = 200001;
    static constexpr int kAmbientFade = 6;
    enum Phase { kPhaseEffect = 0, kPhaseClosing = 1, kPhaseIdle = 2 };

    // An effect number of 28 or more plays nothing. Registers the effect's
    // picture sheets, hides the other windows, takes the snapshot of the
    // screen and keeps the effect channels' state.
    explicit CKunrenDlg(int effect);
    // Frees the effects, puts the channels back, releases the sheets and
    // shows the hidden windows again.
    ~CKunrenDlg() override;

    CDIB* GetControlPicture(int) override { return nullptr; }
    int CreateControls() override;
    void OnOK() override { }
    void OnCancel() override { }
    void Refresh() override;
    void OnDestroy() override;

    int GetPhase() const { return m_phase; }
    int GetEffect() const { return m_effect; }
    CMotionVO* GetEffectObject() const { return m_effectObject; }

private:
    struct QueuedSound {
        int sound = -1; // -1: a free slot
        int channel = -1;
        DWORD start = 0;
        DWORD delay = 0;
    };
    void QueueSound(int sound, int channel, DWORD delay);
    void PlayDueSounds();
    void ClearSounds();
    void StartWait(DWORD duration);
    void RemoveEffectObject();
    // Waits for the queue's channels to fall silent, then ends the dialog.
    void Close();

    int m_effect = -1;
    int m_phase = kPhaseIdle;
    int m_pending = kPhaseIdle;
    DWORD m_waitStart = 0;
    DWORD m_waitDuration = 0;
    CMotionVO* m_effectObject = nullptr;
    bool m_started = false;
    DWORD m_running = 0;
    QueuedSound m_sounds[kSoundSlots];
    CHiddenWindowList m_hiddenWindows;
    CDIB m_background;
    CSoundSnapshot m_channels;
    bool m_sheetsRegistered = false;
};
