// The duel scene: a full-screen modal dialog that plays a duel script. The
// frozen map darkens; under the black the scene builds the battlefield (the
// tinted screen, a backdrop by terrain and season, both side panels, the two
// duellists, seventeen soldiers and eleven flags a side); the black lifts
// while the ambient sound fades in; then each action of the script plays as a
// small step machine that starts poses, walks, fades, sounds, cut-ins, crowd
// reactions and speech balloons and waits for them. One second after the
// last action the scene closes; the screen, the hidden windows and the sound
// are as they were. The scene decides nothing: every blow comes from the script.
#pragma once

#include <memory>

#include "framework/media/SoundManager.h"
#include "map/anime/IkkiScript.h"
#include "map/ikki/IkkiObjects.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/VornDlg.h"

class CDynamicEffectVO;

// Plays the script modally. A disabled script, or one without an entry for
// either side, shows nothing; the script is never changed.
void PlayDuel(CIkkiScript& script);

// The backdrop record (0..8) of a terrain class and season.
int IkkiBackdropIndex(int terrainClass, int season);
// The duellist pictures of a side for the sex into its ten sheets.
void LoadIkkiDuellistPictures(int side, int female);

enum IkkiPhase : int {
    kIkkiPhaseDarken = 0,
    kIkkiPhaseBuild = 1,
    kIkkiPhaseBrighten = 2,
    kIkkiPhasePlay = 3,
    kIkkiPhaseFinish = 4,
    kIkkiPhaseNone = 5,
};

// The waits of the script runner, one bit each.
enum IkkiWaitBit : int {
    kIkkiWaitPose0 = 0,
    kIkkiWaitPose1 = 1,
    kIkkiWaitWalk0 = 2,
    kIkkiWaitWalk1 = 3,
    kIkkiWaitFade0 = 4,
    kIkkiWaitFade1 = 5,
    kIkkiWaitCutIn = 8,
    kIkkiWaitBars = 9,
    kIkkiWaitFinalBars = 10,
    kIkkiWaitBalloon = 11,
};

class CIkkiDlg : public CVornDlg {
    DECLARE_DYNAMIC(CIkkiDlg)
public:
    static constexpr int kTemplateId = 1820;
    static constexpr PictureId kFirstSheet = 30000;
    static constexpr int kSheetCount = 57;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr int kSoldierCount = 34; // 0..16 side 0, 17..33 side 1
    static constexpr int kFlagsPerSide = 11;
    static constexpr int kSoundSlots = 16;
    static constexpr int kAmbientEffect = 164;
    static constexpr int kAmbientFade = 6;
    // Held, the left button clears these waits (the poses and the bars).
    static constexpr DWORD kButtonKeepsWaits = 0xD3C;

    explicit CIkkiDlg(CIkkiScript& script);
    ~CIkkiDlg() override;

    CDIB* GetControlPicture(int) override { return nullptr; }
    int CreateControls() override;
    // Enter and Escape cannot close the scene.
    void OnOK() override { }
    void OnCancel() override { }
    void OnDestroy() override;
    // The tick; the speech balloon runs it too while it is open.
    void Refresh() override;

    void RequestPhase(int n);
    void RequestNextPhase();
    void EnterPhase(int n);
    void StartWait(DWORD milliseconds);
    bool QueueSound(int channel, int effect, DWORD delay);
    void FlushSounds();
    void ClearSoundQueue();

    // What tests look at.
    int GetPhase() const { return m_phase; }
    DWORD GetWaitBits() const { return m_waitBits; }
    int GetActionStep() const { return m_actionStep; }
    int GetCombo(int side) const { return m_combo[side & 1]; }
    const IkkiSidePanel& GetPanel(int side) const { return m_panels[side & 1]; }
    CIkkiUnitVO* GetDuellist(int side) const { return m_duellists[side & 1]; }
    CIkkiUnitVO* GetSoldier(int slot) const { return slot >= 0 && slot < kSoldierCount ? m_soldiers[slot] : nullptr; }
    const CIkkiActEntry* GetCurrentEntry(int side) const { return m_current[side & 1]; }
    CDynamicEffectVO* GetCutIn() const { return m_cutIn; }
    CIkkiMessageDlg* GetMessage() const { return m_message; }
    bool AreSheetsRegistered() const { return m_sheetsRegistered; }
    int CountFlags() const { return m_flagCount; }
    bool IsBackdropShown() const { return m_backdropShown; }

protected:
    // One action's step; true when the action is finished. Tests watch them.
    virtual bool PlayAction(const CIkkiActBase& action);

private:
    void StepPhase();
    void StepDarken();
    void StepBrighten();
    void BuildScene();
    void LoadScenePictures();
    void RunScript();
    bool TestWaitBit(int bit);
    void ResetActionState();
    bool PlayEntry(const CIkkiActEntry& entry);
    bool PlayExchange(const CIkkiActExchange& exchange);
    bool PlayMessage(const CIkkiActMessage& message);
    bool PlayReady();
    void WalkIn();
    void PlaySpecialSwing(int side, int kind);
    void SetCrowdPose(int side, int pose, bool effects);
    void SpawnCrowdEffects(int side, int type);
    void PlayCutIn(int n);
    void RemoveCutIn();
    void SetDuellistPose(int side, int pose, int loops);
    void SetWaitBit(int bit) { m_waitBits |= 1u << bit; }
    int Stamina(int side) const { return m_panels[side & 1].GetStamina(); }

    struct QueuedSound {
        int effect = -1; // -1: free
        int channel = 0;
        DWORD queued = 0;
        DWORD delay = 0;
    };

    CIkkiScript& m_script;
    const CIkkiActEntry* m_current[2] = {};
    CHiddenWindowList m_hiddenWindows;
    int m_phase = kIkkiPhaseNone;
    int m_request = kIkkiPhaseNone;
    DWORD m_waitLength = 0;
    DWORD m_waitStart = 0;
    CDIB m_background;
    IkkiSidePanel m_panels[2];
    CIkkiUnitVO* m_duellists[2] = {};
    CIkkiUnitVO* m_soldiers[kSoldierCount] = {};
    CShadeVO* m_shade = nullptr;
    bool m_shadeInList = false;
    CDynamicEffectVO* m_cutIn = nullptr;
    CIkkiMessageDlg* m_message = nullptr;
    POSITION m_cursor = nullptr;
    int m_actionStep = 0;
    DWORD m_waitBits = 0;
    int m_clashSide = 0;
    int m_hitSound = 0;
    int m_combo[2] = {};
    QueuedSound m_sounds[kSoundSlots];
    CSoundSnapshot m_soundState;
    bool m_sheetsRegistered = false;
    bool m_closed = false;
    int m_flagCount = 0;
    bool m_backdropShown = false;
};
