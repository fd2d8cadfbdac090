// The moving and drawn parts of the duel scene: the side panels with their
// stamina bars, the duellists and soldiers, the short crowd and impact
// effects, the darkening shade and the speech balloon. The scene decides when
// each starts and what it shows; the objects carry it out over time on the
// motion clock, advanced by the frames elapsed since their last step.
#pragma once

#include "framework/draw/Sprite.h"
#include "ui/dialog/NarrationDlg.h"
#include "ui/font/VornText.h"
#include "ui/motion/MotionVO.h"

class CVornDlg;

// --- the scene's fixed places and sheets ------------------------------------------------------
constexpr PictureId kIkkiFaceSheet = 30004; // + side
constexpr PictureId kIkkiBarSheet = 30006; // + side
constexpr PictureId kIkkiBalloonSheet = 30008; // + 3 x side: left end, middle, right end
constexpr PictureId kIkkiFrameSheet = 30014; // + side
constexpr PictureId kIkkiSoldierSheet = 30016; // + 3 x row + pose
constexpr PictureId kIkkiEffectSheet = 30034; // + effect type
constexpr PictureId kIkkiDuellistSheet = 30037; // + 10 x side + pose

constexpr POINT kIkkiStart[2] = {{236, 352}, {576, 184}};
constexpr POINT kIkkiPlace[2] = {{368, 288}, {444, 252}};
constexpr POINT kIkkiPanelOrigin[2] = {{14, 482}, {430, 0}};
constexpr POINT kIkkiBalloonOrigin[2] = {{223, 470}, {283, 166}};

// The poses of one figure: pose p is sheet first + p, cut into its frame
// count of columns and one row.
struct IkkiPoseTable {
    PictureId firstSheet;
    int poseCount;
    int frames[10];
};
// Duellist poses: 0 stand, 1 flourish, 2 walk, 3 victory, 4 and 5 swing,
// 6 special swing, 7 recoil or parry, 8 struck, 9 knocked down.
const IkkiPoseTable& GetIkkiDuellistPoses(int side);
// Soldier poses (rows 0..5): 0 idle, 1 cheer, 2 dismay.
const IkkiPoseTable& GetIkkiSoldierPoses(int row);

// --- a sprite that draws only part of its picture ---------------------------------------------
class CLimitedSprite : public CSprite {
    DECLARE_DYNAMIC(CLimitedSprite)
public:
    CLimitedSprite() = default;
    // A new binding shows the whole picture.
    void OnChanged() override;
    void Draw(int x, int y, const RECT& clip) override;

    void SetLimitParams(int threshold, int minimumWidth);
    // Shows value / maximum of the width, from the left edge or up to the
    // right one; a value at or below the threshold shows nothing, any other
    // at least the minimum width. Answers the width not drawn.
    int SetLimit(BOOL fromLeft, int value, int maximum);
    const RECT& GetLimit() const { return m_limit; }

private:
    RECT m_limit {0, 0, 0, 0};
    int m_threshold = 0;
    int m_minimumWidth = 0;
};

// --- stamina bar ----------------------------------------------------------------------------------
// Shows a value of 0..maximum as a part of its picture; a new target moves
// it there gradually: a change of a tenth of the maximum or more in ten
// frames, a smaller one a point per frame.
class CIkkiBarVO : public CMotionVO {
    DECLARE_DYNAMIC(CIkkiBarVO)
public:
    static constexpr DWORD kInterval = 100;
    CIkkiBarVO() = default;
    // The bar's picture of the side; false when the sprite cannot be made.
    BOOL Setup(int side, POINT position, LONG depth, int maximum);
    void SetTarget(int delta);
    void SetValue(int value);
    void Redraw();
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int GetShown() const { return m_shown; }
    int GetTarget() const { return m_target; }
    BOOL IsMoving() const { return m_moving; }
    CLimitedSprite* GetLimitedSprite() const { return m_limited; }

private:
    CLimitedSprite* m_limited = nullptr; // the object's own drawable
    int m_maximum = 100;
    int m_side = 0;
    int m_shown = 0;
    int m_target = 0;
    int m_lastChange = 0;
    BOOL m_moving = FALSE;
};
static_assert(FitsMotionBlock<CIkkiBarVO, kMotionPoolBlockSize>());

// --- side panel -----------------------------------------------------------------------------------
// One side's face, frame, name, war ability and the two stamina bars: bar A
// (translucent) shows falling stamina gradually, bar B rising stamina.
class IkkiSidePanel {
public:
    static constexpr BlendMode kBarABlend = 0xCC02;
    IkkiSidePanel() = default;
    virtual ~IkkiSidePanel() = default;
    IkkiSidePanel(const IkkiSidePanel&) = delete;
    IkkiSidePanel& operator=(const IkkiSidePanel&) = delete;

    // The panel's objects join the dialog's list at the depth.
    void Build(CVornDlg& dialog, LONG depth, int side);
    void Set(LPCSTR name, int face, int shownValue, int stamina, int healthGrade);
    void SetShownValue(int value, int healthGrade);
    // Both bars jump to the value.
    void SetStamina(int value);
    // A fall slides bar A and moves bar B at once; a rise the other way round.
    void ChangeStamina(int delta);
    // The side's stamina: bar A's target, right at once.
    int GetStamina() const;
    BOOL IsBarMoving() const;

    // The panel's objects went with their list: it holds on to none of them.
    void ForgetObjects();

    int GetSetCount() const { return m_setCount; }
    void ResetSetCount() { m_setCount = 0; }
    CIkkiBarVO* GetBar(int which) const { return which == 0 ? m_barA : m_barB; }
    const CVornText& GetNameText() const { return m_name; }
    const CVornText& GetValueText() const { return m_value; }

private:
    int m_side = 0;
    int m_setCount = 0;
    POINT m_origin {0, 0};
    LONG m_depth = 0;
    CDIB m_face;
    CSprite m_frame;
    CVisualObject* m_frameObject = nullptr;
    CVornText m_name;
    CVornText m_warLabel;
    CVornText m_value;
    CVisualObject* m_valueObject = nullptr;
    CVornText m_staminaLabel;
    CIkkiBarVO* m_barA = nullptr;
    CIkkiBarVO* m_barB = nullptr;
};

// --- the shade ------------------------------------------------------------------------------------
// A dark cover whose opacity steps each frame until it is opaque or gone.
class CShadeVO : public CMotionVO {
    DECLARE_DYNAMIC(CShadeVO)
public:
    static constexpr DWORD kColour = 0x80080808u;
    CShadeVO() = default;
    BOOL Setup(const RECT& rectangle, LONG depth);
    // With restart the level starts one step in: step, or 255 + step.
    void SetFade(int step, BOOL restart);
    BOOL IsDone() const { return m_level >= 255 || m_level <= 0; }
    int GetLevel() const { return m_level; }
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

private:
    void ApplyLevel();
    int m_level = 0;
    int m_step = 0;
};
static_assert(FitsMotionBlock<CShadeVO, kMotionPoolBlockSize>());

// --- frames with an optional order and timing --------------------------------------------------
class CIkkiMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CIkkiMotionVO)
public:
    static constexpr DWORD kInterval = 100;
    CIkkiMotionVO();
    // count frames shown in the sequence's order (null: 0..count-1), each for
    // the interval of its index (null: 100 ms). The tables are static.
    void StartFrames(int count, const int* sequence, const DWORD* intervals);
    // Plays the frames; finished when the remaining loops run out, on the last frame.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int GetIndex() const { return m_index; }
    int GetRemainingLoops() const { return m_remainingLoops; }
    // The frame the index shows.
    int ShownFrame() const;

protected:
    const int* m_sequence = nullptr;
    int m_count = 0;
    int m_index = 0;
    const DWORD* m_intervals = nullptr;
    int m_remainingLoops = -1;
};
static_assert(FitsMotionBlock<CIkkiMotionVO, kMotionPoolBlockSize>());

// --- a duellist or a soldier --------------------------------------------------------------------
class CIkkiUnitVO : public CIkkiMotionVO {
    DECLARE_DYNAMIC(CIkkiUnitVO)
public:
    CIkkiUnitVO() = default;
    // Standing pose 0, looping, at the position; false without a sprite.
    BOOL Init(const IkkiPoseTable& poses, POINT position, LONG depthBase);
    // loops -1 endless; a pose outside the table is ignored.
    void SetPose(int pose, int loops, BOOL backwards);
    void SetPoseSequence(int pose, int count, const int* sequence, const DWORD* intervals);
    // Finishes the current loop, then the pose.
    void QueuePose(int pose, int loops);
    // Plays the frames shown so far backwards, then the pose.
    void ReversePose(int pose, int loops);
    void WalkTo(POINT point, DWORD milliseconds);
    void SetFast(BOOL fast);
    void FadeTo(int level, DWORD milliseconds);
    BOOL IsAtPlace(int side) const;
    void MoveToStart(int side);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int GetPose() const { return m_pose; }
    int GetQueuedPose() const { return m_queuedPose; }
    BOOL IsWalking() const { return m_walking; }
    BOOL IsFading() const { return m_fading; }
    BlendMode GetMode() const { return m_pSprite ? m_pSprite->m_blendMode : 0; }

private:
    void ShowFrame();

    const IkkiPoseTable* m_poses = nullptr;
    LONG m_depthBase = 0;
    CPhasedSprite* m_phased = nullptr; // the object's drawable
    int m_pose = 0;
    int m_queuedPose = -1;
    int m_queuedLoops = -1;
    BOOL m_walking = FALSE;
    POINT m_walkStart {0, 0};
    POINT m_walkEnd {0, 0};
    int m_walkSteps = 0;
    int m_walkStep = 0;
    BOOL m_fast = FALSE;
    BOOL m_fading = FALSE;
    DWORD m_fadeStart = 0;
    int m_fadeFrom = 0;
    int m_fadeTo = 0;
    DWORD m_fadeLength = 0;
};
static_assert(FitsMotionBlock<CIkkiUnitVO, kMotionPoolBlockSize>());

// --- impact, cheering and dismay --------------------------------------------------------------
// Plays its eight frames once, additively, and is removed by its list.
class CIkkiUnitEffectVO : public CMotionVO {
    DECLARE_DYNAMIC(CIkkiUnitEffectVO)
public:
    static constexpr int kPositionCount = 21;
    static constexpr BlendMode kBlend = 0xA504;
    CIkkiUnitEffectVO()
        : CMotionVO(0, 1)
    {
    }
    // type 0 impact, 1 cheering, 2 dismay at effect position 0..20.
    BOOL Setup(int type, int positionIndex, LONG depthBase);
    int GetType() const { return m_type; }

private:
    int m_type = 0;
};
static_assert(FitsMotionBlock<CIkkiUnitEffectVO, kMotionPoolBlockSize>());
// Effect position 0..20 ((0, 0) outside).
POINT GetIkkiEffectPosition(int index);

// --- the speech balloon ---------------------------------------------------------------------------
// Up to three lines of a duellist's speech in a balloon of that side; it
// closes at its first advance (3 seconds or a click). While it is open its
// refresh also runs the owner's, so the duel keeps moving behind it.
class CIkkiMessageDlg : public CNarrationDlg {
    DECLARE_DYNAMIC(CIkkiMessageDlg)
public:
    static constexpr int kLineCount = 3;
    static constexpr int kLineSize = 2049; // at most 2,048 bytes and the zero
    static constexpr int kNarrowest = 28;
    static constexpr int kAutoAdvance = 3000;

    // face: -1 none. The owner may be null (nothing more is refreshed).
    CIkkiMessageDlg(LPCSTR text, int face, int side, CVornDlg* owner);
    ~CIkkiMessageDlg() override;

    int CreateControls() override;
    void Refresh() override;
    BOOL NextPage() override;

    int GetLineCount() const { return m_lineCount; }
    int GetWidest() const { return m_widest; }
    LPCSTR GetLine(int i) const { return i >= 0 && i < kLineCount ? m_lineBuffers[i] : ""; }
    POINT GetOrigin() const;

private:
    void PlaceLines();

    int m_side = 0;
    CVornDlg* m_owner = nullptr;
    CVornText m_lines[kLineCount];
    char m_lineBuffers[kLineCount][kLineSize] = {};
    int m_lineCount = 0;
    int m_widest = kNarrowest;
    int m_balloonPageCount = 0;
    int m_balloonPage = 0;
    CVisualObject* m_lineObjects[kLineCount] = {};
};
