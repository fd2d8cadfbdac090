/*
 * Makes the figures of a unit follow their record, turn, play poses and finally fade away. Place
 * comes first, since it sets the formation offset, anchor and picture the rest works with.
 * Reposition then compares the record's point with the figure's: the leader jumps, while a
 * follower takes its oldest trail point and queues the new one. Advance walks off that trail or
 * bobs the figure, then chooses between state turns, the action loop and idle looks before
 * stepping the frame. Leave cuts the record off, after which Advance alone carries the figure to
 * its end.
 */
#include "map/motion/MapUnitMotionVO.h"

#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/display/MapSoundOutput.h"
#include "map/motion/MapVOManager.h"
#include "map/display/UnitLayout.h"
#include "map/view/VornMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionClock.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"

IMPLEMENT_DYNAMIC(CMapUnitMotionVO, CUnitMotionVO)

namespace {

// Bob speed by state picture 0..4, and without one.
constexpr int kBobSpeeds[5] = {40, 50, 60, 100, 25};
constexpr int kPlainBobSpeed = 35;

// Turns of the record's state (state pictures 0..3; 4 turns nothing): the
// countdown, then the turn of each group.
constexpr int kActionTurns[4][6] = {
    {1, 1, 1, 1, 1, 1},
    {1, 0, -1, 1, -1, 1},
    {0, -1, 1, -1, 1, -1},
    {1, 1, -1, 1, -1, 1},
};

// Fixed-building indexes whose pictures stand two squares high.
int CoverDepth(int fixedBuilding)
{
    return fixedBuilding == 0 || (fixedBuilding >= 2 && fixedBuilding <= 5) ? 2 : 1;
}

bool SquareInRect(POINT s, const RECT& r)
{
    return s.x >= r.left && s.x < r.right && s.y >= r.top && s.y < r.bottom;
}

int Clamp100(int v)
{
    return minmax(v, 0, 100);
}

} // namespace

// --- the trail ---------------------------------------------------------------------------

void FigureTrail::Reset()
{
    // A read index of -1 alone means empty; the write index can stay because the next Push starts
    // reading from that slot.
    m_read = -1;
    for (POINT& p : m_points)
        p = POINT {-1, -1};
}

BOOL FigureTrail::Push(POINT point)
{
    m_points[m_write] = point;
    if (m_read < 0)
        m_read = m_write;
    m_write = (m_write + 1) % kSlots;
    // The write index has caught up with the oldest point, so that point is given up. Starting
    // empty at slot 0, the eighth push wraps the write index to 0, moves the read index to 1 and
    // leaves seven points.
    if (m_write == m_read) {
        m_read = (m_read + 1) % kSlots;
        return 0;
    }
    return 1;
}

BOOL FigureTrail::Pop(POINT& point)
{
    if (m_read < 0)
        return 0;
    point = m_points[m_read];
    m_points[m_read] = POINT {-1, -1};
    // Taking the last point must mark the trail empty, since Count reads equal indexes as a full
    // ring.
    if ((m_read + 1) % kSlots == m_write)
        m_read = -1;
    else
        m_read = (m_read + 1) % kSlots;
    return 1;
}

int FigureTrail::Count() const
{
    if (m_read < 0)
        return 0;
    const int n = (m_write - m_read + kSlots) % kSlots;
    return n == 0 ? kSlots : n;
}

int SeededRnd(int seed, int range)
{
    // Putting the generator back keeps the draws of other callers undisturbed. Figures of one
    // group pass the same seed, so IdleTurn gives them equal pauses.
    const int saved = disp_grand();
    disp_srand(seed);
    const int value = disp_rnd(range);
    disp_srand(saved);
    return value;
}

// --- the figure ------------------------------------------------------------------------------

CMapUnitMotionVO::CMapUnitMotionVO(CVornMapData* record, int group, int member)
    : m_group(group)
    , m_member(member)
{
    SetOwnerRecord(record, kDisplayKindUnit);
    SetInterval(kInterval);
    m_trail.Reset();
}

void* CMapUnitMotionVO::operator new(size_t size) noexcept
{
    // Because this is noexcept, a null answer makes the new expression yield null without running
    // the constructor, so callers must test the pointer.
    return size <= kMapUnitMotionPoolBlockSize ? GetMapUnitMotionPool().Allocate() : nullptr;
}

void CMapUnitMotionVO::operator delete(void* p) noexcept
{
    GetMapUnitMotionPool().Release(p);
}

void CMapUnitMotionVO::InitPool()
{
    GetMapUnitMotionPool().Init();
}

CVornMapUnitData* CMapUnitMotionVO::GetUnitRecord() const
{
    return DynamicDowncast<CVornMapUnitData>(GetOwnerRecord());
}

int CMapUnitMotionVO::GetStatePicture() const
{
    const CVornMapData* owner = GetOwnerRecord();
    return owner ? owner->GetStatePicture() : -1;
}

int CMapUnitMotionVO::GetOwnerFacing() const
{
    const CVornMapUnitData* unit = GetUnitRecord();
    return unit ? unit->m_facing : 0;
}

POINT CMapUnitMotionVO::WantedPoint() const
{
    const POINT pos = GetOwnerRecord()->GetPos();
    return POINT {pos.x + m_offset.x, pos.y + m_offset.y};
}

POINT CMapUnitMotionVO::GetFootPoint() const
{
    return POINT {m_current.x + m_bob.x, m_current.y + m_bob.y};
}

int CMapUnitMotionVO::GetUrgency(BOOL flag) const
{
    const CVornMapData* owner = GetOwnerRecord();
    // With a percentage of 70 the front group gets 60, the first member of another group 0 and its
    // other members 30; with the flag the answer is 30 throughout. At 40 the doubled 120 is cut to
    // 100.
    const int v = owner ? owner->m_percentage : 100;
    if (flag)
        return Clamp100(100 - v);
    if (m_group == 0)
        return Clamp100(2 * (100 - v));
    if (m_member == 0)
        return 0;
    return Clamp100(100 - v);
}

void CMapUnitMotionVO::MoveTo(POINT point)
{
    m_current = point;
    // The picture is lifted with the ground, but the depth uses the unlifted y, so high ground
    // does not alter the drawing order. m_current stays free of the bob, which lets Bob pass it in
    // again without drifting.
    const POINT p = GetFootPoint();
    const POINT raised = RaiseByGround(p);
    SetPos(raised.x - m_anchor.x, raised.y - m_anchor.y);
    SetZ(p.y + kDepthOffset);
    UpdateCover();
}

void CMapUnitMotionVO::Bob()
{
    // Groups 0 to 4 advance by 6, 6, 7, 7 and 8, so their swings drift apart; the byte wraps at
    // 256.
    m_bobPhase = static_cast<BYTE>(m_bobPhase + m_group / 2 + 6);
    const int state = GetStatePicture();
    const int speed = state >= 0 && state <= 4 ? kBobSpeeds[state] : kPlainBobSpeed;
    const int s = SineOfPhase(m_bobPhase);
    // The swing runs along the formation offset. At the top of the wave, urgency 50 and speed 40
    // give 256 * 50 * 40 / 25600 = 20 percent, so offset (30, -20) bobs by (6, -4).
    const int amplitude = (s + 256) / 2 * GetUrgency(FALSE) * speed / 25600;
    m_bob = POINT {m_offset.x * amplitude / 100, m_offset.y * amplitude / 100};
    MoveTo(m_current);
}

void CMapUnitMotionVO::FillTrail(int n)
{
    m_trail.Reset();
    if (!GetOwnerRecord())
        return;
    const POINT wanted = WantedPoint();
    for (int i = 0; i < n; ++i)
        m_trail.Push(wanted);
}

BOOL CMapUnitMotionVO::Reposition(BOOL)
{
    // Leave has already cut the owner off, so StillWanted would report the figure as unwanted
    // during its last pose.
    if (m_leaving)
        return 1;
    if (!StillWanted())
        return 0;
    const POINT wanted = WantedPoint();
    if (wanted.x == m_current.x && wanted.y == m_current.y)
        return 1;
    if (IsLeader()) {
        MoveTo(wanted);
        return 1;
    }
    POINT next {};
    // Taking the oldest point before queuing the new one keeps the lag: behind three stored
    // points, a new one is reached on the fourth pop. With an empty trail the figure stands still
    // for this call.
    if (m_trail.Pop(next))
        MoveTo(next);
    m_dwFlags |= kMapVOTrailing;
    m_trail.Push(wanted);
    return 1;
}

// --- poses and facings ---------------------------------------------------------------------------

void CMapUnitMotionVO::ChangePose(int kind, int pose, int facing)
{
    // Once the leaving pose is bound, no later request may replace it. SetFacing and SetPose
    // therefore compare the fields afterwards to learn whether their change took.
    if (m_fade > 0 || m_pose == kLeavingPose)
        return;
    const CUnitSprite* old = GetUnitSprite();
    const DWORD overlay = old ? old->m_overlay : 0;
    const DWORD mark = old ? old->m_mark : 0;
    CUnitSprite* sprite = MakeSprite(kind, pose, facing);
    if (!sprite)
        return;
    sprite->m_overlay = overlay;
    sprite->m_mark = mark;
    const int frame = GetFrame();
    BindNewSprite(*this, sprite);
    SetFrame(frame < kFigureFrames ? frame : 0);
    if (pose == kBlockingPose)
        m_dwFlags |= kMapVOBlocking;
    else
        m_dwFlags &= ~static_cast<DWORD>(kMapVOBlocking);
}

BOOL CMapUnitMotionVO::SetFacing(int facing)
{
    const int f = ((facing % 8) + 8) % 8;
    if (f == m_facing)
        return 0;
    ChangePose(m_kind, m_pose, f);
    return m_facing == f;
}

BOOL CMapUnitMotionVO::SetPose(int kind, int pose, int facing)
{
    if (kind == m_kind && pose == m_pose && facing == m_facing)
        return 0;
    ChangePose(kind, pose, facing);
    return kind == m_kind && pose == m_pose && facing == m_facing;
}

void CMapUnitMotionVO::RestartAction()
{
    if (m_passLength <= 0)
        return;
    if (m_pose == 0) {
        // The random frame and, for followers, the randomly lengthened interval keep standing
        // figures from moving in unison.
        SetFrame(disp_rnd(m_passLength));
        SetInterval(IsLeader() ? kInterval : kInterval + static_cast<DWORD>(disp_rnd(GetUrgency(FALSE))));
        return;
    }
    // The action starts from its first frame now.
    SetFrame(0);
    m_referenceTime = GetMotionClock();
    m_started = 1;
}

BOOL CMapUnitMotionVO::SetActionPose(int pose)
{
    if (pose == m_pose)
        return 0;
    ChangePose(m_kind, pose, m_facing);
    RestartAction();
    return 1;
}

void CMapUnitMotionVO::IdleTurn()
{
    if (m_idle.countdown > 0) {
        --m_idle.countdown;
        return;
    }
    const CVornMapData* owner = GetOwnerRecord();
    // A new look goes outward along the formation offset or, when the figure already faces that
    // way, to the unit's facing, so the two alternate.
    if (m_idle.turns == 0 || m_facing == m_idle.wanted) {
        m_idle.countdown = SeededRnd(m_group, 5) + 10;
        m_idle.wanted = GetVectorFacing(m_offset.x, m_offset.y);
        if (m_idle.wanted == m_facing)
            m_idle.wanted = GetOwnerFacing();
        m_idle.turns = 1;
    } else if (m_idle.turns > (owner && owner->TestFlags(kDisplayBusy) ? 1 : 3)) {
        // The turn budget is used up: turns starts at 1, so a figure gets three eighth turns
        // before it is sent back to the unit's facing, or just one while the record is busy.
        m_idle.countdown = SeededRnd(m_group, 15) + 10;
        m_idle.wanted = GetOwnerFacing();
        m_idle.turns = 1;
    }
    if (m_idle.countdown == 0 && m_facing != m_idle.wanted) {
        // The nearer way round; half way round turns back (-1).
        const int ahead = ((m_idle.wanted - m_facing) % 8 + 8) % 8;
        // From facing 6 to 1, ahead is 3, so the figure goes through 7, 0 and 1; SetFacing wraps
        // the 8 to 0.
        SetFacing(m_facing + (ahead < 4 ? 1 : -1));
        ++m_idle.turns;
        m_idle.countdown = 3;
    }
}

BOOL CMapUnitMotionVO::ActionTurn()
{
    const int state = GetStatePicture();
    if (state < 0) {
        for (int& counter : m_actionTurn)
            counter = 0;
        return 0;
    }
    if (IsLeader())
        return 1;
    if (m_actionTurn[0] > 0) {
        --m_actionTurn[0];
    } else if (state != 4 && state < 4 && m_group >= 0 && m_group < 5) {
        // Entry 0 of the row is the pause and entries 1 to 5 belong to groups 0 to 4. A pause of 1
        // turns the figure on every second call, a pause of 0 on each call.
        SetFacing(m_facing + kActionTurns[state][1 + m_group]);
        m_actionTurn[0] = kActionTurns[state][0];
    }
    return 1;
}

void CMapUnitMotionVO::StartActionLoop(CVornMapData* target, int loops, int pose, int sound, int minimum, int maximum)
{
    m_loop.target = target;
    m_loop.loops = loops;
    m_loop.pose = pose;
    m_loop.sound = sound;
    m_loop.minimum = minimum;
    m_loop.maximum = maximum;
    m_loop.countdown = minimum + disp_rnd(maximum - minimum);
    if (loops > 0)
        StepActionLoop();
}

BOOL CMapUnitMotionVO::StepActionLoop()
{
    if (m_loop.countdown > 0) {
        --m_loop.countdown;
        return 0;
    }
    m_loop.countdown = disp_rnd(m_loop.maximum - m_loop.minimum) + m_loop.minimum + 8;
    --m_loop.loops;
    SetActionPose(m_loop.pose);
    // The leader sounds at each start, other figures only on a lucky draw, so a large unit does
    // not play the effect once per figure.
    if (m_loop.sound != -1 && (IsLeader() || disp_rnd(20) == 0))
        GetMapSoundOutput().PlayEffectAt(m_loop.sound, m_current, -1, FALSE);
    if (m_loop.loops > 0)
        m_dwFlags |= kMapVOActionLoop;
    else
        m_dwFlags &= ~static_cast<DWORD>(kMapVOActionLoop);
    return 1;
}

void CMapUnitMotionVO::UpdateCover()
{
    // Looks at the square diagonally next to the foot's and then at the one beyond it, for a shown
    // facility whose rectangle holds the square. The second look counts only where CoverDepth
    // gives 2. A missing or invalid square ends the search with the figure uncovered.
    const POINT foot = GetFootPoint();
    const CSquarePos under = MapPixelToSquare(foot.x, foot.y);
    POINT square {under.x + 1, under.y + 1};
    bool covered = false;
    for (int looked = 0; looked < 2; ++looked) {
        const CSquareData* data = GetMapSquare(square.x, square.y);
        if (!data || !data->IsValid())
            break;
        const int id = data->GetRegionFacilityId();
        CVornMapBuildingData* record
            = id >= 0 && id < kDisplayBuildingCount ? GetMapDisplayTable().GetBuildingSlot(id) : nullptr;
        if (record && record->TestFlags(kDisplayShown) && looked < CoverDepth(record->m_fixedBuilding)
            && SquareInRect(square, record->m_rect)) {
            covered = true;
            if (record->m_fixedBuilding != 0)
                break;
            // Inside a city only its rim hides a figure.
            const RECT& r = record->m_rect;
            // For a rectangle from 10 to 14 the inner one runs from 11 to 13, so squares 10 and 13
            // are the rim. It counts only on the first look; otherwise the cover is taken back and
            // the search goes on.
            const RECT inner {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            if (looked == 0 && !SquareInRect(square, inner))
                break;
            covered = false;
        }
        square.x += 1; // the neighbour in direction 3
        square.y += 1;
    }
    SetOverlay(0x1, covered ? TRUE : FALSE);
}

void CMapUnitMotionVO::Leave(int mode)
{
    m_leaving = mode;
    const int facing = mode == 2 ? GetVectorFacing(m_offset.x, m_offset.y) : m_facing;
    ChangePose(m_kind, kLeavingPose, facing);
    m_pOwner = nullptr;
    m_nKey = 0;
    // Plain assignment drops the marching, trailing, blocking and loop bits together.
    m_dwFlags = kMapVOSurvivesClear;
}

BOOL CMapUnitMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD)
{
    if (ConsumeLoops(1) == 0)
        return 0;
    if (m_fade > 0) {
        // The fade is set to 1 when the leaving pose ends, so the alpha runs from 204 at step 2
        // down to 0 at step 10, and the next step ends the figure.
        if (++m_fade > kFadeSteps)
            return 0;
        SetBlendMode(static_cast<BlendMode>((255 - m_fade * 255 / kFadeSteps) * 256 + BLEND_ALPHA));
        Invalidate();
        return 1;
    }
    bool trailed = false;
    const BOOL hold = CVornMapView::GetHoldFlag();
    if (!m_leaving) {
        if (!hold) {
            // A marching figure takes its trail points from Reposition alone and bobs here. One
            // that no longer marches walks off the remaining points, one a step, until an empty
            // trail clears the bit.
            if ((m_dwFlags & kMapVOMarching) || !(m_dwFlags & kMapVOTrailing)) {
                Bob();
            } else {
                trailed = true;
                POINT next {};
                if (m_trail.Pop(next))
                    MoveTo(next);
                else
                    m_dwFlags &= ~static_cast<DWORD>(kMapVOTrailing);
            }
        }
        const BOOL turned = ActionTurn();
        if (m_loop.loops > 0) {
            if (StepActionLoop()) {
                frame = GetFrame();
                position = POINT {m_x, m_y};
                depth = m_z;
                return 1;
            }
            m_idle = IdleTurnState {};
        } else if (turned || hold || trailed || m_pose != 0) {
            // Clearing the state makes the next IdleTurn choose a fresh look and wait its full
            // pause.
            m_idle = IdleTurnState {};
        } else if (m_group > 0) {
            IdleTurn();
        }
    }
    position = POINT {m_x, m_y};
    depth = m_z;
    frame = GetFrame();
    // On the last frame a leaving figure begins to fade, poses 0 and 1 wrap round, and other poses
    // fall back to standing.
    if (frame + 1 >= m_passLength) {
        if (m_leaving) {
            m_fade = 1;
            SetInterval(kInterval);
            if (IsLeader()) {
                const POINT sound {m_x + m_anchor.x, m_y + m_anchor.y};
                GetMapSoundOutput().PlayEffectAt(kLeavingSound, sound, -1, FALSE);
            }
            return 1;
        }
        if (m_pose != 0 && m_pose != 1) {
            SetActionPose(0);
            frame = GetFrame();
            return 1;
        }
    }
    frame = m_passLength > 0 ? (frame + 1) % m_passLength : 0;
    return 1;
}

// --- placing -------------------------------------------------------------------------------------

BOOL CMapUnitMotionVO::StillWanted()
{
    const CVornMapUnitData* unit = GetUnitRecord();
    if (!unit || unit->m_width < 0 || unit->m_width > 6 || m_group < 0 || m_group > 4)
        return 0;
    const int kind = unit->m_figureKinds[m_group], leading = unit->m_figureKinds[0];
    if (kind < 0 || kind >= kUnitFigureKinds || leading < 0 || leading >= kUnitFigureKinds)
        return 0;
    return m_member < GetUnitFigureCount(unit->m_width, m_group, kind, leading);
}

BOOL CMapUnitMotionVO::Place()
{
    CVornMapUnitData* unit = GetUnitRecord();
    if (!unit || m_group < 0 || m_group > 4)
        return 0;
    const int kind = unit->m_figureKinds[m_group];
    m_offset = POINT {0, 0};
    GetUnitFigureOffset(m_offset, unit->m_width, kind, m_group, m_member, unit->m_figureKinds[0]);
    const SIZE cell = GetUnitCellSize(kind);
    m_anchor = POINT {cell.cx, cell.cy};
    const POINT pos = unit->GetPos();
    m_current = POINT {pos.x + m_offset.x, pos.y + m_offset.y};
    const POINT raised = RaiseByGround(m_current);
    if (!SetupFigure(kind, unit->m_groupMarks[m_group], unit->m_facing, raised.x - m_anchor.x, raised.y - m_anchor.y,
            m_current.y + kDepthOffset))
        return 0;
    // RestartAction needs a pass length, so it comes after the picture is set up. Old trail points
    // are dropped so that the figure is not walked back to where it stood before.
    RestartAction();
    m_trail.Reset();
    UpdateCover();
    return 1;
}
