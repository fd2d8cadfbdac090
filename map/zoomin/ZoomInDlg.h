// The battle (zoom-in) scene: a full-screen modal dialog that darkens the
// frozen map, shows both sides as formations of small soldiers on a
// backdrop of their terrain, plays the tactic's assault, its picture
// overlay, the hits with the damage number and the messages queued with it,
// and closes by itself. It only presents an outcome already decided: the
// block it is given (ZoomInParams) is copied and never written.
#pragma once

#include <map>
#include <vector>

#include "framework/media/SoundManager.h"
#include "map/anime/ZoomInParams.h"
#include "map/zoomin/ZoomInMotionVO.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/String.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/VornDlg.h"

class CPhasedSprite;
class CVornText;

// One soldier of a formation.
struct FormationSlot {
    FormationSlot* next = nullptr;
    CZoomInUnitMotionVO* figure = nullptr;
    CZoomInWaveMotionVO* wave = nullptr;
    int row = 0; // 0 the front row
    int third = 0; // which third of its line, 0..2
};

// Runs the scene over the block, modally; nothing for a null block.
void RunZoomInScene(ZoomInParams& params);

// True while the left or the right mouse button is held.
BOOL IsZoomInFastForward();
// More than ms milliseconds (a third of them while a button is held) have
// passed since start on the millisecond clock.
BOOL HasZoomInElapsed(DWORD start, DWORD ms);

class CZoomInDlg : public CVornDlg, public IZoomInStage {
    DECLARE_DYNAMIC(CZoomInDlg)
public:
    static constexpr int kTemplateId = 1810;
    static constexpr PictureId kFirstSheet = 30000;
    static constexpr int kSheetCount = 33;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr int kMaxFlags = 5;
    static constexpr int kAmbientFade = 6;

    explicit CZoomInDlg(const ZoomInParams& params);
    ~CZoomInDlg() override;

    CDIB* GetControlPicture(int) override { return nullptr; }
    int CreateControls() override;
    void OnOK() override { }
    void OnCancel() override { }
    void Refresh() override;
    void OnDestroy() override;

    // Only when none is pending: min(n, 6) becomes the request.
    void RequestPhase(int n);
    int GetPhase() const { return m_phase; }

    // --- IZoomInStage
    CPhasedSprite* CopyPicture(PictureId id, int frames) override;
    void AddObject(CMotionVO* object) override;
    BOOL IsFastForward() override { return IsZoomInFastForward(); }
    BOOL IsNumberStopped() override { return m_numberStopped; }
    void SetNumberStopped(BOOL stopped) override { m_numberStopped = stopped; }
    int NextCryChannel() override;

    // What tests look at.
    int GetCommanderKind() const { return m_commanderKind; }
    int GetFortClass(bool attacker) const { return attacker ? m_attackerFort : m_defenderFort; }
    int CountFigures(int list) const; // 0 commanders, 1 attackers, 2 defenders
    int CountFlags() const { return m_flagObjects; }
    bool AreSheetsRegistered() const { return m_sheetsRegistered; }
    const std::vector<int>& GetDamageParts() const { return m_parts; }
    const FormationSlot* GetSlots(int list) const { return m_slots[list]; }

private:
    enum List { kCommanders = 0, kAttackers = 1, kDefenders = 2 };

    // Phases.
    void EnterPhase(int phase);
    void StepPhase();
    void LeavePhase(int phase);
    void ChooseNextPhase();
    void StepDarken();
    void StartFadeOut();
    void StepFadeOut();
    void StepOverlay();
    void ShowOverlayFrame(PictureId id);
    void RemoveOverlay();
    void EnterSpecial();
    void StepSpecial();

    // The stage (ZoomInStage.cpp).
    bool BuildStage();
    bool DrawBackdrop();
    bool AddBackdropPiece(CMemDIB* frozen, int record, LONG x, LONG y);
    bool LoadStagePictures();
    bool LoadZoomInPicture(PictureId sheet, int frames, int pictureRecord, int paletteRecord);
    bool LoadZoomInPlate(int paletteSlot, PictureId sheet, int pictureRecord, int paletteRecord);
    bool LoadZoomInEffects();
    bool LoadZoomInFigureKind(int figureKind);
    void PlaceCommanders();
    void ZoomInFormation(bool attacker, ZoomInTacticKind kind, int figureKind);
    void AddSlot(bool attacker, int figureKind, int row, int third, LONG x, LONG y, LONG z, bool scatter);
    void Grid(bool attacker, int figureKind, POINT origin, POINT line, POINT group, POINT row, int n, int groups,
        int rows);
    void TwoBlocks(bool attacker, int figureKind, POINT origin, POINT line, POINT second, int n, int m);
    void Walls(bool attacker, int figureKind);
    void PlacePlates();
    void AddText(CVornText*& text, LPCSTR content, LONG x, LONG y);

    // Assaults and hits (ZoomInAssault.cpp).
    void EnterAssault();
    bool StepAssault();
    void LeaveAssault();
    void EnterMelee();
    bool StepMelee();
    void EnterVolley();
    void NewVolleyOrder();
    bool StepVolley();
    void EnterRidingCharge();
    bool StepRidingCharge();
    void EnterHits();
    void StepHits();
    void LeaveHits();
    int CountSlots(int list) const;
    FormationSlot* RandomDefender(int third);
    void DeleteSlot(FormationSlot* slot);
    void DeleteSlots(int list);

    // The copied block.
    ZoomInTacticKind m_kind = kZoomInNoKind;
    CPtrList m_records;
    POSITION m_cursor = nullptr;
    CSquareData* m_attackerSquare = nullptr;
    CSquareData* m_defenderSquare = nullptr;
    int m_attackerFort = -1;
    int m_defenderFort = -1;
    int m_attackerFigure = -1;
    int m_defenderFigure = -1;
    int m_damage = 0;
    int m_troopsLost = 0;
    int m_flagCount = 0;
    DWORD m_flags = 0;
    int m_overlay = -1;
    int m_flagKind = 0;
    int m_emblems[ZoomInParams::kEmblemCount] = {-1, -1, -1, -1, -1};
    CString m_attackerName;
    CString m_defenderName;
    CString m_attackerTitle;
    CString m_defenderTitle;

    // Phases and the black overlay.
    int m_phase = kZoomInPhaseNone;
    int m_request = kZoomInPhaseNone;
    DWORD m_phaseTime = 0;
    CVisualObject* m_black = nullptr;
    int m_alpha = 0;
    BOOL m_fading = FALSE;
    DWORD m_fadeTime = 0;

    // The picture overlays (tactic and special).
    CVisualObject* m_overlayObject = nullptr;
    int m_overlayFramesLeft = 0;
    int m_overlayFrameCount = 0;
    DWORD m_overlayDelay = 0;
    DWORD m_overlayTime = 0;
    BOOL m_overlayActive = FALSE;
    int m_overlayAlpha = 255;
    bool m_overlayLoaded = false;
    bool m_specialLoaded = false;

    // The stage.
    int m_commanderKind = 0;
    FormationSlot* m_slots[3] = {};
    int m_attackerCount = 0;
    int m_defenderCount = 0;
    int m_flagObjects = 0;
    CVornText* m_texts[5] = {};
    std::vector<FormationSlot*> m_order;
    std::vector<int> m_parts;
    std::map<PictureId, CPhasedSprite*> m_cache;

    // Assault and hits: one scene-wide set of counters.
    int m_subState = 0;
    DWORD m_assaultTime = 0;
    int m_wavesLeft = 0;
    int m_wavesSent = 0;
    BOOL m_passed = FALSE;
    int m_volleysLeft = 0;
    size_t m_shotIndex = 0;
    DWORD m_volleyTime = 0;
    DWORD m_volleyEnd = 0;
    BOOL m_volleyEnded = FALSE;
    int m_hitsLeft = 0;
    DWORD m_hitTime = 0;
    DWORD m_hitStart = 0;
    int m_volume0 = 0;
    int m_volume1 = 0;
    BOOL m_numberStopped = TRUE;
    int m_cryChannel = 0;

    CDIB m_background;
    CHiddenWindowList m_hiddenWindows;
    CSoundSnapshot m_sound;
    bool m_sheetsRegistered = false;
};
