// The moving pictures of the battle scene: the soldiers that stand, walk,
// strike, shoot, ride, get hit and fall; the dust, wakes, flashes, sparks,
// impacts and bursts they raise; arrows with their afterimage trails; and
// the digits of the damage numbers. Every one is a pooled motion object of
// the scene's list; they reach the scene (its shared pictures, its list, the
// fast-forward of a held button, the number's state) through IZoomInStage.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "map/motion/ArrowMotionVO.h"
#include "ui/motion/MotionVO.h"

class CPhasedSprite;

// What the scene's objects ask of it.
class IZoomInStage {
public:
    virtual ~IZoomInStage() = default;
    // A new copy of the shared picture (30014..30032) with its frames,
    // counted once for the caller; null when it cannot be had.
    virtual CPhasedSprite* CopyPicture(PictureId id, int frames) = 0;
    // The object joins the scene's list (the list owns it from here on).
    virtual void AddObject(CMotionVO* object) = 0;
    // A mouse button is held: waits a third as long, walks three times as fast.
    virtual BOOL IsFastForward() = 0;
    // The scene-wide state of the big damage number.
    virtual BOOL IsNumberStopped() = 0;
    virtual void SetNumberStopped(BOOL stopped) = 0;
    // The next of channels 4..8 for a figure's cry.
    virtual int NextCryChannel() = 0;
};

// Shared sheets.
constexpr PictureId kZoomInArrowSheet = 30023;
constexpr PictureId kZoomInDustSheet = 30024;
constexpr PictureId kZoomInLargeDustSheet = 30025;
constexpr PictureId kZoomInAttackerWaveSheet = 30026;
constexpr PictureId kZoomInDefenderWaveSheet = 30027;
constexpr PictureId kZoomInSinkingSheet = 30028;
constexpr PictureId kZoomInBurstSheet = 30029;
constexpr PictureId kZoomInBigDigitSheet = 30012;
constexpr PictureId kZoomInSmallDigitSheet = 30013;

// Soldier actions.
enum ZoomInAction : int {
    kZoomInStand = 0,
    kZoomInHit = 1,
    kZoomInFall = 2,
    kZoomInWalk = 3,
    kZoomInStrike = 4,
    kZoomInShoot = 5,
    kZoomInRide = 6,
};

// The one-picture effects: a shared picture of the scene, bound with its
// frames in order, the repeat count given at construction.
class CZoomInEffectMotionVOBase : public CMotionVO {
    DECLARE_DYNAMIC(CZoomInEffectMotionVOBase)
public:
    explicit CZoomInEffectMotionVOBase(LONG repeat = -1)
        : CMotionVO(0, repeat)
    {
    }
    // The copy of the picture at the point and depth; false without it.
    BOOL Bind(IZoomInStage& stage, PictureId id, int frames, LONG x, LONG y, LONG z, DWORD interval);

    IZoomInStage* m_stage = nullptr;
};
static_assert(FitsMotionBlock<CZoomInEffectMotionVOBase, kMotionPoolBlockSize>());

// Burst (0), strike flash (1), spark (2), impact (3).
class CZoomInEffectMotionVO : public CZoomInEffectMotionVOBase {
    DECLARE_DYNAMIC(CZoomInEffectMotionVO)
public:
    explicit CZoomInEffectMotionVO(LONG repeat = -1)
        : CZoomInEffectMotionVOBase(repeat)
    {
    }
    // Made, set up and added to the scene; null when it cannot be.
    static CZoomInEffectMotionVO* Create(
        IZoomInStage& stage, int kind, LONG x, LONG y, LONG z, BOOL centred, LONG repeat = -1);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int m_kind = 4;
};
static_assert(FitsMotionBlock<CZoomInEffectMotionVO, kMotionPoolBlockSize>());

// A vessel's wave (modes 0..2), a splash (3, 4), a wake (5) and the splash
// of a sinking vessel (6).
class CZoomInWaveMotionVO : public CZoomInEffectMotionVOBase {
    DECLARE_DYNAMIC(CZoomInWaveMotionVO)
public:
    explicit CZoomInWaveMotionVO(LONG repeat = -1)
        : CZoomInEffectMotionVOBase(repeat)
    {
    }
    // A vessel's wave of the sheet under the figure at (x, y).
    static CZoomInWaveMotionVO* CreateVesselWave(
        IZoomInStage& stage, PictureId sheet, int figureKind, int mode, LONG x, LONG y);
    // Modes 3..6 at the point and depth (side: the wake's drift).
    static CZoomInWaveMotionVO* Create(IZoomInStage& stage, int mode, LONG x, LONG y, LONG z, BOOL side);
    // Where the wave of a mode stands from its figure.
    static POINT Placement(int mode, int figureKind);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int m_mode = 7;
    int m_figureKind = -1;
    BOOL m_side = FALSE;
};
static_assert(FitsMotionBlock<CZoomInWaveMotionVO, kMotionPoolBlockSize>());

class CZoomInUnitMotionVO;

// An arrow from a shooter to a target figure; the target plays its hit when
// the arrow arrives.
class CZoomInArrowMotionVO : public CArrowMotionVO {
    DECLARE_DYNAMIC(CZoomInArrowMotionVO)
public:
    CZoomInArrowMotionVO() = default;
    // From the point to the target's body centre; null when it cannot be made.
    static CZoomInArrowMotionVO* Create(
        IZoomInStage& stage, int tacticKind, POINT from, CZoomInUnitMotionVO* target, int speed);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    void OnHit() override { OnArrive(); }
    void OnArrive();

    IZoomInStage* m_stage = nullptr;
    CZoomInUnitMotionVO* m_target = nullptr;
    BOOL m_trail = FALSE;
};
static_assert(FitsMotionBlock<CZoomInArrowMotionVO, kMotionPoolBlockSize>());

// One soldier.
class CZoomInUnitMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CZoomInUnitMotionVO)
public:
    static constexpr int kTargetCount = 24;
    static constexpr DWORD kInterval = 125;

    CZoomInUnitMotionVO()
        : CMotionVO(0, -1)
    {
    }
    // Made standing at the point and added to the scene; null for a kind
    // outside 0..22 or when it cannot be made.
    static CZoomInUnitMotionVO* Create(IZoomInStage& stage, int figureKind, int tacticKind, int rowFlag, LONG x, LONG y, LONG z);

    // Actions 0..6; a kind without the action's picture keeps its picture.
    void SetAction(int action);
    void Walk(int action, LONG dx, LONG dy, int speed);
    void Ride(int action, LONG tx, LONG ty, int speed);
    void SetTarget(int i, CZoomInUnitMotionVO* figure);
    CZoomInUnitMotionVO* GetTarget(int i) const;
    // The wave under the figure (not owned: the scene deletes it).
    void SetWave(CZoomInWaveMotionVO* wave) { m_wave = wave; }
    CZoomInWaveMotionVO* GetWave() const { return m_wave; }
    // An afterimage of the figure as it now shows.
    void LeaveAfterimage();
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    IZoomInStage* m_stage = nullptr;
    BOOL m_oneShot = FALSE;
    int m_action = kZoomInStand;
    int m_figureKind = -1;
    int m_tacticKind = -1;
    LONG m_targetX = 0;
    LONG m_targetY = 0;
    int m_speed = 0;
    BOOL m_walking = FALSE;
    BOOL m_strikeOnArrival = FALSE;
    BOOL m_backToStand = FALSE;
    BOOL m_trail = FALSE;
    CZoomInWaveMotionVO* m_wave = nullptr;
    CZoomInUnitMotionVO* m_targets[kTargetCount] = {};
    BOOL m_noEffects = FALSE;

private:
    void Rebind(int action, int firstFrame);
    void PlaceWave();
    bool StepToward(POINT& position);
    void FadeOut();
    void RaiseWalkingDust(POINT at);
    void RaiseStrikeDust(POINT at);
    bool StrikesFromVessel() const;
    void RaiseFlash(POINT at);
    void RaiseSpark(POINT at);
    void RaiseImpact(POINT at);
    void FireVolley(int frame);
    void FireRiding(int frame, POINT at);
};
static_assert(FitsMotionBlock<CZoomInUnitMotionVO, kMotionPoolBlockSize>());

// An afterimage: a copy of a soldier's or an arrow's picture that fades.
class CZoomInZanzouMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CZoomInZanzouMotionVO)
public:
    CZoomInZanzouMotionVO()
        : CMotionVO(0, -1)
    {
    }
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int m_level = 0;
    int m_floor = 0;
    int m_step = 0;
    BOOL m_additive = FALSE;
};
static_assert(FitsMotionBlock<CZoomInZanzouMotionVO, kMotionPoolBlockSize>());

// One digit of the big rolling damage number; each digit makes the next to
// its left when it stops.
class CZoomInNumberMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CZoomInNumberMotionVO)
public:
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 96;
    static constexpr int kRowHeight = 24;
    static constexpr int kRowCount = 39;

    CZoomInNumberMotionVO()
        : CMotionVO(0, -1)
    {
    }
    static CZoomInNumberMotionVO* Create(IZoomInStage& stage, LONG x, LONG y, LONG z, int value, BOOL hits);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    int GetDigit() const { return m_value % 10; }

    IZoomInStage* m_stage = nullptr;
    BOOL m_hits = FALSE;
    BOOL m_stopped = FALSE;
    int m_value = 0;
    int m_row = 0;
    int m_rowCount = kRowCount;

private:
    void ShowRow(int row);
    void OnStopped();
};
static_assert(FitsMotionBlock<CZoomInNumberMotionVO, kMotionPoolBlockSize>());

// One digit of a small hit number: it bounces, settles and fades.
class CZoomInNumberSmallMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CZoomInNumberSmallMotionVO)
public:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 28;
    static constexpr int kPitch = 15;

    CZoomInNumberSmallMotionVO()
        : CMotionVO(0, -1)
    {
    }
    // The units digit at the point; the others follow to its left.
    static CZoomInNumberSmallMotionVO* Create(IZoomInStage& stage, LONG x, LONG y, LONG z, int value);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    IZoomInStage* m_stage = nullptr;
    int m_value = 0;
    LONG m_baseY = 0;
    int m_counter = 0;
};
static_assert(FitsMotionBlock<CZoomInNumberSmallMotionVO, kMotionPoolBlockSize>());

// Starts the big number with its units digit at the point; the number
// counts as stopped at once when that digit cannot be made.
void ShowDamageNumber(IZoomInStage& stage, LONG x, LONG y, LONG z, int value, BOOL hits);
// A small number of n digits centred over the point.
void ShowSmallNumber(IZoomInStage& stage, LONG x, LONG y, int value);
