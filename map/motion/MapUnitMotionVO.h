// The figures of a unit on the main map. A unit shows up to five groups of
// figures laid out in its formation; each figure belongs to the unit's
// display record and follows it: the first figure of group 0 jumps to the
// record's new point, the others walk after it along a short trail, marching
// figures bob, the rear groups look about now and then, the record's state
// turns them, action poses run in loops with random pauses, a figure behind
// a facility is drawn again as a silhouette over it, and a unit that leaves
// the map plays its leaving pose and fades out. Figures come from their own
// pool.
#pragma once

#include "map/motion/UnitMotionVO.h"

class CVornMapData;
class CVornMapUnitData;

// The last points a following figure walks through: a ring of eight from
// which seven can be read, oldest first.
class FigureTrail {
public:
    static constexpr int kSlots = 8;

    FigureTrail() { Reset(); }
    virtual ~FigureTrail() = default;

    // Empty, every slot (-1, -1); the write index stays.
    void Reset();
    // Appends the point; 0 when that dropped the oldest one.
    BOOL Push(POINT point);
    // The oldest point, taken out; 0 when empty.
    BOOL Pop(POINT& point);
    bool IsEmpty() const { return m_read < 0; }
    int Count() const;

private:
    POINT m_points[kSlots];
    int m_write = 0;
    int m_read = -1;
};

// A draw from the display generator seeded with the seed; its state is put
// back afterwards.
int SeededRnd(int seed, int range);

class CMapUnitMotionVO : public CUnitMotionVO {
    DECLARE_DYNAMIC(CMapUnitMotionVO)
public:
    static constexpr int kFadeSteps = 10;
    static constexpr int kLeavingSound = 92;
    static constexpr int kLeavingPose = 2;
    static constexpr int kBlockingPose = 7;

    CMapUnitMotionVO(CVornMapData* record, int group, int member);

    // The map unit pool's blocks; null when it is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void InitPool();

    // --- placing and following
    // Takes the figure's formation point and picture anchor from the layout
    // tables and stands it there in the record's facing and its group's
    // mark; 0 when its picture is missing.
    BOOL Place();
    // The record still has this figure: its width and the kinds of its
    // group and of group 0 are known, and the member is within its group.
    BOOL StillWanted();
    // Walks after the record: see the class comment. 0 when no longer wanted.
    BOOL Reposition(BOOL rebuild) override;
    // Fills the trail with n copies of the point the figure is wanted at.
    void FillTrail(int n);
    void MoveTo(POINT point);
    void Bob();
    // How much this figure hurries: from the owner's percentage (100
    // without owner); without the flag the front group hurries twice as
    // much and the first member of the other groups not at all.
    int GetUrgency(BOOL flag) const;
    // The figure's point on the map plus its bob.
    POINT GetFootPoint() const;

    // --- poses and facings
    // A new picture for the kind, pose and facing, keeping the marks;
    // nothing while fading or leaving.
    void ChangePose(int kind, int pose, int facing);
    BOOL SetFacing(int facing);
    BOOL SetPose(int kind, int pose, int facing);
    // The pose from its first frame now (an action) or from a random frame
    // (standing); 0 when it is the pose shown.
    BOOL SetActionPose(int pose);
    void RestartAction();
    void IdleTurn();
    // Turns the figure by its record's state; 0 when the record has no state picture.
    BOOL ActionTurn();
    void StartActionLoop(CVornMapData* target, int loops, int pose, int sound, int minimum, int maximum);
    // 1 when the loop's pose started on this step.
    BOOL StepActionLoop();
    // Stops the action loop after the pose it shows.
    void StopActionLoop() { m_loop.loops = 0; }
    void UpdateCover();
    // Leaves the map: mode 1 in the facing it has, mode 2 turned outward;
    // the figure belongs to no record from here on.
    void Leave(int mode);

    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    bool IsLeader() const { return m_group == 0 && m_member == 0; }
    CVornMapUnitData* GetUnitRecord() const;

    struct ActionLoop {
        CVornMapData* target = nullptr;
        int loops = 0;
        int countdown = 0;
        int pose = 0;
        int minimum = 0;
        int maximum = 0;
        int sound = -1;
    };
    struct IdleTurnState {
        int turns = 0;
        int wanted = 0;
        int countdown = 0;
    };

    int m_group;
    int m_member;
    int m_leaving = 0;
    POINT m_offset {0, 0}; // formation offset
    POINT m_current {0, 0}; // map point
    POINT m_anchor {0, 0}; // the picture's point that stands on the map point
    int m_fade = 0;
    ActionLoop m_loop;
    FigureTrail m_trail;
    POINT m_bob {0, 0};
    BYTE m_bobPhase = 0;
    IdleTurnState m_idle;
    int m_actionTurn[3] = {}; // the first is the countdown

private:
    // The point the record wants the figure at now.
    POINT WantedPoint() const;
    int GetStatePicture() const;
    int GetOwnerFacing() const;
};
static_assert(FitsMotionBlock<CMapUnitMotionVO, kMapUnitMotionPoolBlockSize>());
