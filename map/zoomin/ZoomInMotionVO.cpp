/*
 * Animates the battle scene's moving pictures: soldiers, waves, dust, arrows with fading trails,
 * flashes and rolling damage digits. The factories take a picture from the stage or the picture
 * registry, set an object up and hand it to the stage, giving up quietly when the picture is
 * lacking. After that Advance carries an object one step at a time, and a result of 0 means it is
 * finished. A soldier's Advance drives much of the rest, raising dust and firing arrows whose
 * arrival puts the target soldier into its hit action. Through the stage they share the
 * fast-forward state, the sound channels and the flag that says the damage number has stopped
 * rolling.
 */
#include "map/zoomin/ZoomInMotionVO.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/draw/Sprite.h"
#include "map/motion/DustMotionVO.h"
#include "map/zoomin/ZoomInSound.h"
#include "map/zoomin/ZoomInTables.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/sprite/ClipSprite.h"

IMPLEMENT_DYNAMIC(CZoomInEffectMotionVOBase, CMotionVO)
IMPLEMENT_DYNAMIC(CZoomInEffectMotionVO, CZoomInEffectMotionVOBase)
IMPLEMENT_DYNAMIC(CZoomInWaveMotionVO, CZoomInEffectMotionVOBase)
IMPLEMENT_DYNAMIC(CZoomInArrowMotionVO, CArrowMotionVO)
IMPLEMENT_DYNAMIC(CZoomInUnitMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CZoomInZanzouMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CZoomInNumberMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CZoomInNumberSmallMotionVO, CMotionVO)

namespace {

// The level goes into bits 8 to 15, above the mode constant, which is where LevelOf reads it back.
// Levels must stay within 0..255 or they spill out of that byte.
constexpr BlendMode Alpha(int level)
{
    return static_cast<BlendMode>(level) * 256 + BLEND_ALPHA;
}
constexpr BlendMode Additive(int level)
{
    return static_cast<BlendMode>(level) * 256 + BLEND_ADDITIVE;
}
// A missing sprite reads as level 0, which the fading Advance methods treat as the end of the
// fade.
int LevelOf(const CDIB* sprite)
{
    return sprite ? static_cast<int>((sprite->m_blendMode >> 8) & 0xFF) : 0;
}

constexpr LONG kEffectDepth = 305;
constexpr LONG kArrowDepth = 408;
constexpr int kLastFrame = kZoomInFigureFrames - 1;

// A pooled object that could not be set up goes back to the pool.
template <class T> T* Discard(T* object)
{
    delete object;
    return nullptr;
}

// A fading dust puff of a shared sheet at the point; skipped when it cannot be made.
void RaiseDust(IZoomInStage& stage, PictureId sheet, LONG x, LONG y, LONG z, int alpha, int fade)
{
    // The copy arrives with a reference that must be given back here if no puff can take it; once
    // Setup has run, the sprite belongs to the puff.
    CPhasedSprite* sprite = stage.CopyPicture(sheet, 4);
    if (!sprite)
        return;
    auto* dust = new CFadeoutDustMotionVO(0, 0);
    if (!dust) {
        CSprite::Release(sprite);
        return;
    }
    dust->Setup(sprite, x, y, z);
    dust->SetBlendMode(Alpha(alpha));
    dust->SetFade(fade);
    stage.AddObject(dust);
}

// Triples a speed while fast-forward is on, so 50 becomes 150. The state is read at the moment of
// the call, that is, when an arrow is launched.
int Speed(IZoomInStage& stage, int speed)
{
    return stage.IsFastForward() ? 3 * speed : speed;
}

} // namespace

// --- effects -----------------------------------------------------------------------------------

BOOL CZoomInEffectMotionVOBase::Bind(
    IZoomInStage& stage, PictureId id, int frames, LONG x, LONG y, LONG z, DWORD interval)
{
    // On failure the object has neither a sprite nor a place on the stage, so the caller has to
    // discard it. Adding to the stage is left to the caller as well, after the mode and the blend
    // are set.
    m_stage = &stage;
    CPhasedSprite* sprite = stage.CopyPicture(id, frames);
    if (!sprite)
        return FALSE;
    Setup(sprite, 1, frames, x, y);
    SetZ(z);
    SetInterval(interval);
    return TRUE;
}

CZoomInEffectMotionVO* CZoomInEffectMotionVO::Create(
    IZoomInStage& stage, int kind, LONG x, LONG y, LONG z, BOOL centred, LONG repeat)
{
    struct Look {
        PictureId sheet;
        DWORD interval;
        BlendMode blend;
    };
    // Indexed by kind: the sheet, the milliseconds per frame and the starting blend. For kinds 0
    // and 1 the level given here also fixes how long the effect lives, because Advance counts it
    // down.
    static constexpr Look kLooks[4] = {{30029, 100, Additive(128)}, {30030, 100, Alpha(166)},
        {30031, 25, Additive(153)}, {30032, 125, 0}};
    if (kind < 0 || kind > 3)
        return nullptr;
    auto* effect = new CZoomInEffectMotionVO(repeat);
    if (!effect)
        return nullptr;
    const Look& look = kLooks[kind];
    if (!effect->Bind(stage, look.sheet, 8, x, y, z, look.interval))
        return Discard(effect);
    effect->m_kind = kind;
    // The size is known only once Bind has attached the sprite, so centring has to come after it.
    // A picture 64 wide asked for at x 100 ends up at x 68.
    if (centred && effect->m_pSprite)
        effect->SetPos(x - effect->m_pSprite->GetWidth() / 2, y - effect->m_pSprite->GetHeight() / 2);
    effect->SetBlendMode(look.blend);
    stage.AddObject(effect);
    return effect;
}

BOOL CZoomInEffectMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    // Tested before the base class moves the frame, so these two kinds play through once and
    // finish on the last frame, whatever repeat count they were made with.
    if ((m_kind == 2 || m_kind == 3) && frame == kLastFrame)
        return 0;
    if (!CZoomInEffectMotionVOBase::Advance(frame, position, depth, frames))
        return 0;
    // These kinds fade while rising 2 pixels a step, and the level left in the sprite is the only
    // counter. Kind 0 starts at 128 and loses 8 a step: 15 steps show 120 down to 8, and the 16th
    // reaches 0 and ends it.
    if (m_kind == 0 || m_kind == 1) {
        const int level = std::max(LevelOf(m_pSprite) - 8, 0);
        if (level == 0)
            return 0;
        SetBlendMode(m_kind == 0 ? Additive(level) : Alpha(level));
        position.y -= 2;
    }
    return 1;
}

// --- waves -------------------------------------------------------------------------------------

POINT CZoomInWaveMotionVO::Placement(int mode, int figureKind)
{
    // Offset of a wave from its figure's corner. Creation, PlaceWave and the figure's Advance all
    // ask here, so a wave does not jump between them; a mode outside 0..2 gets no offset.
    switch (mode) {
    case 0:
        return figureKind == 14 || figureKind == 20 ? POINT {7, 49} : POINT {2, 48};
    case 1:
        return POINT {-7, 69};
    case 2:
        return POINT {-21, 91};
    default:
        return POINT {0, 0};
    }
}

CZoomInWaveMotionVO* CZoomInWaveMotionVO::CreateVesselWave(
    IZoomInStage& stage, PictureId sheet, int figureKind, int mode, LONG x, LONG y)
{
    auto* wave = new CZoomInWaveMotionVO(-1);
    if (!wave)
        return nullptr;
    const POINT at = Placement(mode, figureKind);
    if (!wave->Bind(stage, sheet, 8, x + at.x, y + at.y, 1, 125))
        return Discard(wave);
    wave->m_mode = mode;
    wave->m_figureKind = figureKind;
    // A random starting frame keeps neighbouring vessels' waves from moving in step. The repeat
    // count of -1 and the lack of a fade for modes 0 to 2 leave the wave running beside its
    // figure.
    wave->SetFrame(disp_rnd(8));
    wave->SetBlendMode(Additive(166));
    stage.AddObject(wave);
    return wave;
}

CZoomInWaveMotionVO* CZoomInWaveMotionVO::Create(IZoomInStage& stage, int mode, LONG x, LONG y, LONG z, BOOL side)
{
    PictureId sheet = kZoomInLargeDustSheet;
    int frames = 4;
    DWORD interval = 62;
    LONG repeat = -1;
    int level = 166;
    // The values above are those of modes 3 and 4. Modes 5 and 6 replace what differs, and any
    // other mode is turned away before an object is allocated.
    if (mode == 5) {
        sheet = kZoomInDustSheet;
        interval = 250;
        repeat = 4;
    } else if (mode == 6) {
        sheet = kZoomInSinkingSheet;
        frames = 8;
        interval = 125;
        repeat = 1;
        level = 153;
    } else if (mode != 3 && mode != 4) {
        return nullptr;
    }
    auto* wave = new CZoomInWaveMotionVO(repeat);
    if (!wave)
        return nullptr;
    if (!wave->Bind(stage, sheet, frames, x, y, z, interval))
        return Discard(wave);
    wave->m_mode = mode;
    // Matters only in mode 5, where Advance uses it to choose the direction of the drift.
    wave->m_side = side;
    wave->SetBlendMode(Additive(level));
    stage.AddObject(wave);
    return wave;
}

BOOL CZoomInWaveMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    if (!CZoomInEffectMotionVOBase::Advance(frame, position, depth, frames))
        return 0;
    // Mode 5 fades fast: from 166 it shows 130, 94, 58 and 22, then ends on the fifth step. Modes
    // 3 and 4 lose 10 a step and last 16 steps. The other modes keep their level, so only the base
    // class can end them.
    if (m_mode == 3 || m_mode == 4 || m_mode == 5) {
        const int level = std::max(LevelOf(m_pSprite) - (m_mode == 5 ? 36 : 10), 0);
        if (level == 0)
            return 0;
        SetBlendMode(Additive(level));
        if (m_mode == 5) {
            // With the side set, spray drifts left and slightly up; without it, mostly down.
            // Callers create one of each at the same point to make the spray part in two
            // directions.
            position.x += m_side ? -12 : -4;
            position.y += m_side ? -2 : 16;
        }
    }
    return 1;
}

// --- arrows ------------------------------------------------------------------------------------

namespace {

// An afterimage of the drawable's picture at its frame; skipped when it cannot be made.
void LeaveZanzou(IZoomInStage& stage, const CVisualObject& source, DWORD interval, int level, int step, int floor)
{
    // The frame count and the copy below need a phased sprite, so a source with another kind of
    // picture, or with none, leaves no trail.
    const auto* phased = DynamicDowncast<CPhasedSprite>(source.m_pSprite);
    if (!phased)
        return;
    auto* zanzou = new CZoomInZanzouMotionVO;
    if (!zanzou)
        return;
    // The afterimage gets a sprite of its own because its blend level changes at every step;
    // sharing the source's sprite would fade the source too. AddRef takes the reference that goes
    // with the sprite into Setup.
    auto* copy = new CPhasedSprite;
    CopyPhasedSprite(copy, phased);
    copy->AddRef();
    zanzou->Setup(copy, 1, phased->GetFrameCount(), source.m_x, source.m_y);
    zanzou->SetFrame(source.GetFrame());
    // One depth below the source, so the trail lies behind what left it.
    zanzou->SetZ(source.m_z - 1);
    zanzou->SetInterval(interval);
    // Only the level changes, never the frame.
    zanzou->SetForceAdvance(TRUE);
    zanzou->m_level = level;
    zanzou->m_step = step;
    zanzou->m_floor = floor;
    zanzou->SetBlendMode(Alpha(level));
    stage.AddObject(zanzou);
}

} // namespace

CZoomInArrowMotionVO* CZoomInArrowMotionVO::Create(
    IZoomInStage& stage, int tacticKind, POINT from, CZoomInUnitMotionVO* target, int speed)
{
    // An arrow needs a figure to aim at and to strike on arrival; without one nothing is created.
    if (!target)
        return nullptr;
    CPhasedSprite* sprite = stage.CopyPicture(kZoomInArrowSheet, 16);
    if (!sprite)
        return nullptr;
    auto* arrow = new CZoomInArrowMotionVO;
    if (!arrow) {
        CSprite::Release(sprite);
        return nullptr;
    }
    // Aims at the middle of the target's body rather than its corner. The end point is worked out
    // once from where the target stands now, and nothing here updates it if the target moves.
    const SIZE body = GetZoomInBodyCentre(target->m_figureKind);
    arrow->m_straight = tacticKind == 11;
    arrow->SetupSprite(sprite, from.x, from.y, kArrowDepth, target->m_x + body.cx, target->m_y + body.cy);
    arrow->SetSpeed(speed);
    arrow->SetBlendMode(Alpha(205));
    arrow->m_stage = &stage;
    // Kept as a plain pointer and used again in OnArrive, so the figure has to exist until the
    // arrow lands.
    arrow->m_target = target;
    arrow->m_trail = tacticKind == 11 || tacticKind == 13;
    if (tacticKind == 11)
        arrow->SetInterval(32);
    stage.AddObject(arrow);
    return arrow;
}

BOOL CZoomInArrowMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    // Left before the base class moves the arrow, so the afterimage stays at the old position.
    // With level 192, step 12 and floor 71 it shows 180 down to 72, ten steps, and goes on the
    // eleventh.
    if (m_trail && m_stage)
        LeaveZanzou(*m_stage, *this, m_interval, 192, 12, 71);
    return CArrowMotionVO::Advance(frame, position, depth, frames);
}

void CZoomInArrowMotionVO::OnArrive()
{
    // A falling figure is left to fall. Kinds above 18 that are already in the hit action are not
    // restarted either, while lower kinds start it again with each arrow.
    CZoomInUnitMotionVO* target = m_target;
    if (!target || target->m_action == kZoomInFall)
        return;
    if (target->m_figureKind > 18 && target->m_action == kZoomInHit)
        return;
    // SetAction picks a random first frame for a hit, so SetFrame(0) must follow it to play the
    // hit from its beginning. The two flags then return the figure to standing afterwards and
    // cancel a strike still waiting for its arrival.
    target->SetAction(kZoomInHit);
    target->SetFrame(0);
    target->m_backToStand = TRUE;
    target->m_strikeOnArrival = FALSE;
}

// --- afterimages -------------------------------------------------------------------------------

BOOL CZoomInZanzouMotionVO::Advance(int&, POINT&, LONG&, DWORD)
{
    // The fade ends at the floor and not at 0, so a trail can vanish while still fairly visible. A
    // level equal to the floor already counts as finished.
    m_level = std::max(m_level - m_step, 0);
    if (m_level <= m_floor)
        return 0;
    SetBlendMode(m_additive ? Additive(m_level) : Alpha(m_level));
    return 1;
}

// --- soldiers ----------------------------------------------------------------------------------

CZoomInUnitMotionVO* CZoomInUnitMotionVO::Create(
    IZoomInStage& stage, int figureKind, int tacticKind, int rowFlag, LONG x, LONG y, LONG z)
{
    PictureId sheet = 0;
    int record = 0;
    // The standing picture decides whether the figure kind exists at all; without it no soldier is
    // made.
    if (!GetZoomInFigurePicture(figureKind, kZoomInStand, sheet, record))
        return nullptr;
    CPhasedSprite* sprite = stage.CopyPicture(sheet, kZoomInFigureFrames);
    if (!sprite)
        return nullptr;
    auto* unit = new CZoomInUnitMotionVO;
    if (!unit) {
        CSprite::Release(sprite);
        return nullptr;
    }
    unit->m_stage = &stage;
    unit->m_figureKind = figureKind;
    unit->m_tacticKind = tacticKind;
    // A nonzero row flag silences this soldier's walking dust, flashes, sparks and impacts. Arrows
    // and afterimages are not affected.
    unit->m_noEffects = rowFlag != 0;
    unit->Setup(sprite, 1, kZoomInFigureFrames, x, y);
    unit->SetZ(z);
    unit->SetInterval(kInterval);
    // Soldiers start on random frames so that a formation does not move as one.
    unit->SetFrame(disp_rnd(kZoomInFigureFrames));
    // One frame per update whatever the picture.
    unit->SetForceAdvance(TRUE);
    stage.AddObject(unit);
    return unit;
}

void CZoomInUnitMotionVO::Rebind(int action, int firstFrame)
{
    PictureId sheet = 0;
    int record = 0;
    // If the picture is not to be had, the old sprite and frame simply stay in place.
    if (!m_stage || !GetZoomInFigurePicture(m_figureKind, action, sheet, record))
        return;
    CPhasedSprite* sprite = m_stage->CopyPicture(sheet, kZoomInFigureFrames);
    if (!sprite)
        return;
    // The old sprite is detached first so that its blend can be carried over; a soldier that is
    // partly faded would otherwise jump back to full strength when its action changes. It is
    // released only after the new one is attached.
    CDIB* old = DetachSprite();
    if (old)
        sprite->m_blendMode = old->m_blendMode;
    SetSprite(sprite);
    CSprite::Release(old);
    SetFrame(firstFrame);
    Invalidate();
}

void CZoomInUnitMotionVO::SetAction(int action)
{
    PictureId sheet = 0;
    int record = 0;
    // An action that is out of range, or that this figure kind has no picture for, changes
    // nothing, so the current action goes on.
    if (action < 0 || action >= kZoomInActionCount || !GetZoomInFigurePicture(m_figureKind, action, sheet, record))
        return;
    int first = 0;
    // Falling and shooting play once from frame 0, since FireVolley and the end of a fall depend
    // on the frame number. Other actions loop from a random frame, a strike from one of its first
    // three. Riding loops too, until arrival marks it as one-shot.
    if (action == kZoomInFall || action == kZoomInShoot) {
        m_oneShot = TRUE;
    } else {
        m_oneShot = FALSE;
        first = disp_rnd(action == kZoomInStrike ? 3 : kZoomInFigureFrames);
    }
    Rebind(action, first);
    m_action = action;
    // Kinds 19 to 22 raise a sinking wave as they fall, one depth above themselves. The table
    // starts at kind 19, so kind 21 takes (-102, -94).
    if (action == kZoomInFall && m_figureKind >= 19 && m_figureKind <= 22 && m_stage) {
        static constexpr POINT kSinking[4] = {{-35, -33}, {-46, -30}, {-102, -94}, {-130, -135}};
        const POINT at = kSinking[m_figureKind - 19];
        CZoomInWaveMotionVO::Create(*m_stage, 6, m_x + at.x, m_y + at.y, m_z + 1, FALSE);
    }
    if (m_wave) {
        // The wave shows only in these four actions and is hidden in the rest, such as striking
        // and riding. It is placed first so that it appears at the right spot.
        const bool shown = action == kZoomInStand || action == kZoomInHit || action == kZoomInFall
            || action == kZoomInShoot;
        PlaceWave();
        SetVisualObjectShown(m_wave, shown);
    }
}

void CZoomInUnitMotionVO::PlaceWave()
{
    if (!m_wave)
        return;
    const POINT at = CZoomInWaveMotionVO::Placement(m_wave->m_mode, m_figureKind);
    m_wave->SetPos(m_x + at.x, m_y + at.y);
}

void CZoomInUnitMotionVO::Walk(int action, LONG dx, LONG dy, int speed)
{
    // Turns the offset into an absolute target from the figure's present position, so calling it
    // again in mid-walk measures from there.
    Ride(action, m_x + dx, m_y + dy, speed);
}

void CZoomInUnitMotionVO::Ride(int action, LONG tx, LONG ty, int speed)
{
    // The walk starts even when SetAction refuses the action; the figure then moves with its
    // current picture. A speed of 0 makes it wait until it is given another.
    SetAction(action);
    m_targetX = tx;
    m_targetY = ty;
    m_speed = speed;
    m_walking = TRUE;
}

void CZoomInUnitMotionVO::SetTarget(int i, CZoomInUnitMotionVO* figure)
{
    // An index out of range is ignored, and null empties an entry, which the shooting code skips.
    if (i >= 0 && i < kTargetCount)
        m_targets[i] = figure;
}

CZoomInUnitMotionVO* CZoomInUnitMotionVO::GetTarget(int i) const
{
    return i >= 0 && i < kTargetCount ? m_targets[i] : nullptr;
}

void CZoomInUnitMotionVO::LeaveAfterimage()
{
    if (!m_stage)
        return;
    // Kinds 7 and 8 leave seven visible steps (84 down to 12), kind 9 only three (72, 48, 24). The
    // other kinds start at 128 and stop at the floor of 63 after eight, the last at 64.
    if (m_figureKind == 7 || m_figureKind == 8)
        LeaveZanzou(*m_stage, *this, m_interval, 96, 12, 0);
    else if (m_figureKind == 9)
        LeaveZanzou(*m_stage, *this, m_interval, 96, 24, 0);
    else
        LeaveZanzou(*m_stage, *this, m_interval, 128, 8, 63);
}

bool CZoomInUnitMotionVO::StepToward(POINT& position)
{
    const POINT start = position;
    const LONG dx = m_targetX - start.x, dy = m_targetY - start.y;
    const double speed = m_speed;
    // With both distances 0 the step is 0 and the call reports arrival at once. With 10 pixels
    // left and a speed of 30 the step is cut to 10.
    if (dx == 0 || dy == 0) {
        // Along one axis: by the speed, never past the target.
        const LONG step = std::min<LONG>(m_speed, std::abs(dx) + std::abs(dy));
        position.x += dx > 0 ? step : dx < 0 ? -step : 0;
        position.y += dy > 0 ? step : dy < 0 ? -step : 0;
        return position.x == m_targetX && position.y == m_targetY;
    }
    // The line's points by the larger axis until the distance covered
    // reaches the speed; the nearer of the last two to the speed wins.
    const LONG n = std::max(std::abs(dx), std::abs(dy));
    POINT previous = start;
    // Walking the rounded points keeps the figure on the line at an even pace. For a distance of
    // (30, -15) and speed 9, k = 8 gives (8, -4) at 8.94 and k = 9 gives (9, -5) at 10.30, so the
    // former is taken.
    for (LONG k = 1; k <= n; ++k) {
        const POINT p {start.x + static_cast<LONG>(std::lround(static_cast<double>(dx) * k / n)),
            start.y + static_cast<LONG>(std::lround(static_cast<double>(dy) * k / n))};
        const double d = std::hypot(static_cast<double>(p.x - start.x), static_cast<double>(p.y - start.y));
        if (d >= speed || k == n) {
            // The k > 1 test keeps the start itself out of the choice, so a diagonal call moves by
            // at least one point.
            if (d >= speed && k > 1) {
                const double before = std::hypot(
                    static_cast<double>(previous.x - start.x), static_cast<double>(previous.y - start.y));
                position = speed - before < d - speed ? previous : p;
            } else {
                position = p;
            }
            return position.x == m_targetX && position.y == m_targetY;
        }
        previous = p;
    }
    return true;
}

void CZoomInUnitMotionVO::FadeOut()
{
    if (!m_pSprite)
        return;
    // Called once per update, with the sprite's blend as its only memory. A sprite not yet in
    // alpha mode goes to 224, the next six calls take it down to 32, and the eighth hides it
    // together with its wave. Later calls do nothing.
    const DecodedBlend blend = DecodeBlendMode(m_pSprite->m_blendMode);
    if (blend.flags == BLEND_HIDDEN)
        return;
    if (blend.flags != BLEND_ALPHA) {
        SetBlendMode(Alpha(224));
        return;
    }
    const int level = std::max(blend.level - 32, 0);
    if (level > 0) {
        SetBlendMode(Alpha(level));
        return;
    }
    SetBlendMode(BLEND_HIDDEN);
    SetVisualObjectShown(m_wave, FALSE);
}

void CZoomInUnitMotionVO::RaiseWalkingDust(POINT at)
{
    if (m_noEffects || !m_stage)
        return;
    IZoomInStage& stage = *m_stage;
    const LONG below = m_z - 1, above = m_z + 1;
    switch (m_figureKind) {
    case 7:
    case 8:
        RaiseDust(stage, kZoomInDustSheet, at.x + 27, at.y + 28, below, 255, 12);
        break;
    case 9:
        // While riding, kind 9 raises dust at four points; in any other action it raises the
        // single puff of kinds 7 and 8.
        if (m_action == kZoomInRide) {
            static constexpr POINT kHooves[4] = {{4, 62}, {42, 62}, {22, 29}, {61, 29}};
            for (const POINT& p : kHooves)
                RaiseDust(stage, kZoomInDustSheet, at.x + p.x, at.y + p.y, below, 255, 12);
        } else {
            RaiseDust(stage, kZoomInDustSheet, at.x + 27, at.y + 28, below, 255, 12);
        }
        break;
    case 13:
    case 14: {
        const LONG x = at.x + (m_figureKind == 13 ? -9 : -8);
        CZoomInWaveMotionVO::Create(stage, 5, x, at.y + 3, below, TRUE);
        CZoomInWaveMotionVO::Create(stage, 5, x, at.y + 3, below, FALSE);
        break;
    }
    case 15:
    case 16: {
        struct Wake {
            POINT at;
            BOOL side;
            bool above;
        };
        // Row 0 is for kind 15 and row 1 for kind 16. The last member decides whether the spray
        // lies in front of the figure or behind it.
        static constexpr Wake kWakes[2][4] = {
            {{{-39, 62}, TRUE, false}, {{42, 42}, TRUE, true}, {{42, 42}, FALSE, true}, {{-8, 64}, FALSE, true}},
            {{{-47, 89}, TRUE, false}, {{94, 61}, TRUE, true}, {{50, 90}, FALSE, true}, {{-8, 111}, FALSE, true}}};
        for (const Wake& w : kWakes[m_figureKind - 15])
            CZoomInWaveMotionVO::Create(stage, 5, at.x + w.at.x, at.y + w.at.y, w.above ? above : below, w.side);
        break;
    }
    default:
        if ((m_figureKind >= 2 && m_figureKind <= 6) || (m_figureKind >= 10 && m_figureKind <= 12))
            RaiseDust(stage, kZoomInDustSheet, at.x + 10, at.y + 24, below, 128, 12);
        break;
    }
}

void CZoomInUnitMotionVO::RaiseStrikeDust(POINT at)
{
    // The stage is used without a test here and in the flash, spark and impact methods; Advance
    // checks it before calling them.
    IZoomInStage& stage = *m_stage;
    // n puffs of a random pattern: r and its rotation by s over n bits.
    auto puffs = [&](const POINT* offsets, int n) {
        // Since r is never 0, at least one puff appears. With n = 5, r = 10100 and s = 2 the shift
        // gives 1010000: bit 4 stays in range and the bit pushed out at the top comes back as bit
        // 1. Joined with r, that raises puffs 1, 2 and 4.
        const int r = disp_rnd((1 << n) - 1) + 1;
        const int s = disp_rnd(n - 1) + 1;
        const int shifted = r << s;
        for (int i = 0; i < n; ++i) {
            const int bit = 1 << i;
            if (!(r & bit) && !(shifted & bit) && !((shifted >> n) & bit))
                continue;
            // A faint puff has half the level and also half the fade, which keeps the two sorts in
            // proportion.
            const bool faint = disp_kakuritsu(50) != 0;
            RaiseDust(stage, kZoomInLargeDustSheet, at.x + offsets[i].x, at.y + offsets[i].y, kEffectDepth,
                faint ? 128 : 255, faint ? 6 : 12);
        }
    };
    const LONG above = m_z + 1, below = m_z - 1;
    if (m_figureKind >= 2 && m_figureKind <= 6) {
        static constexpr POINT kFoot[5] = {{13, 20}, {9, -9}, {-2, 4}, {27, 13}, {34, -5}};
        puffs(kFoot, 5);
    } else if (m_figureKind == 7 || m_figureKind == 8) {
        static constexpr POINT kHorse[7] = {{49, 6}, {34, -18}, {17, 21}, {5, 5}, {19, -12}, {38, -14}, {31, 1}};
        puffs(kHorse, 7);
    } else if (m_figureKind == 14) {
        if (m_tacticKind == 14) {
            static constexpr POINT kSplash[4] = {{17, 44}, {-13, 50}, {33, 24}, {6, 32}};
            for (const POINT& p : kSplash)
                CZoomInWaveMotionVO::Create(stage, 3, at.x + p.x, at.y + p.y, above, FALSE);
        } else {
            CZoomInWaveMotionVO::Create(stage, 4, at.x - 70, at.y + 2, above, FALSE);
        }
    } else if (m_figureKind == 16) {
        if (m_tacticKind == 14) {
            static constexpr POINT kSplash[11] = {{-9, 108}, {-10, 128}, {118, 45}, {131, 81}, {119, 93}, {83, 110},
                {27, 132}, {58, 126}, {100, 116}, {83, 133}, {124, 113}};
            // The first three points lie behind the figure and the others in front of it.
            for (int i = 0; i < 11; ++i)
                CZoomInWaveMotionVO::Create(
                    stage, 3, at.x + kSplash[i].x, at.y + kSplash[i].y, i < 3 ? below : above, FALSE);
        } else {
            // Twelve tries at 75 percent give nine bursts on average, scattered over the area
            // rather than at fixed points.
            for (int i = 0; i < 12; ++i) {
                if (!disp_kakuritsu(75))
                    continue;
                const BOOL side = disp_kakuritsu(50) ? TRUE : FALSE;
                const LONG x = at.x + 16 + disp_rnd(129);
                const LONG y = at.y - 64 + disp_rnd(81);
                CZoomInWaveMotionVO::Create(stage, 5, x, y, above, side);
            }
            static constexpr POINT kSplash[3] = {{0, 53}, {-43, 70}, {-8, 76}};
            for (const POINT& p : kSplash)
                CZoomInWaveMotionVO::Create(stage, 4, at.x + p.x, at.y + p.y, above, FALSE);
        }
    }
}

bool CZoomInUnitMotionVO::StrikesFromVessel() const
{
    // The kind range matters beyond the answer itself: callers index tables of four with the kind
    // less 13 only when this is true.
    return (m_tacticKind == 14 || m_tacticKind == 15) && m_figureKind >= 13 && m_figureKind <= 16;
}

void CZoomInUnitMotionVO::RaiseFlash(POINT at)
{
    static constexpr POINT kFlash[4] = {{-13, -64}, {-17, -57}, {18, -42}, {86, -37}};
    // The offset is the middle of the spread; the random part below moves the flash by up to 24
    // pixels either way on both axes.
    const POINT o = StrikesFromVessel() ? kFlash[m_figureKind - 13] : POINT {5, -66};
    CZoomInEffectMotionVO::Create(
        *m_stage, 1, at.x + o.x + disp_rnd(49) - 24, at.y + o.y + disp_rnd(49) - 24, kEffectDepth, FALSE);
}

void CZoomInUnitMotionVO::RaiseSpark(POINT at)
{
    static constexpr POINT kSpark[4] = {{53, 20}, {50, 28}, {89, 37}, {152, 46}};
    const POINT o = StrikesFromVessel() ? kSpark[m_figureKind - 13] : POINT {40, -11};
    CZoomInEffectMotionVO::Create(
        *m_stage, 2, at.x + o.x + disp_rnd(65) - 32, at.y + o.y + disp_rnd(65) - 32, kEffectDepth, FALSE);
    // The stage hands out the channel, and the sound is picked from three neighbouring numbers
    // starting at 115.
    GetZoomInSound().PlayEffect(m_stage->NextCryChannel(), 115 + disp_rnd(3), FALSE);
}

void CZoomInUnitMotionVO::RaiseImpact(POINT at)
{
    static constexpr POINT kImpact[4] = {{-14, -26}, {-17, -18}, {28, -5}, {36, 3}};
    const POINT o = StrikesFromVessel() ? kImpact[m_figureKind - 13] : POINT {5, -29};
    CZoomInEffectMotionVO::Create(
        *m_stage, 3, at.x + o.x + disp_rnd(17) - 8, at.y + o.y + disp_rnd(17) - 8, kEffectDepth, FALSE);
}

void CZoomInUnitMotionVO::FireVolley(int frame)
{
    // Arrows leave only during three frames, counted from a start that depends on the figure kind.
    const int start = m_figureKind == 10 ? 4 : m_figureKind == 12 ? 0 : 3;
    if (frame < start || frame > start + 2 || !m_stage)
        return;
    const SIZE body = GetZoomInBodyCentre(m_figureKind);
    for (CZoomInUnitMotionVO*& target : m_targets) {
        // The chance is 50, then 75, then 100 percent over the three frames, so the arrows are
        // spread out and yet no target remains after the last. An entry is cleared once its arrow
        // is launched, which limits it to one arrow.
        if (!target || !disp_kakuritsu((frame - start + 2) * 25))
            continue;
        // Starts around the body's centre: for a width of 40 the random part is 0..19 and 10 is
        // taken off, giving -10 to 9.
        const POINT from {m_x + body.cx + disp_rnd(body.cx / 2) - body.cx / 4,
            m_y + body.cy + disp_rnd(body.cy / 2) - body.cy / 4};
        CZoomInArrowMotionVO::Create(
            *m_stage, m_tacticKind, from, target, Speed(*m_stage, disp_rnd(3) * 20 + 30));
        target = nullptr;
    }
}

void CZoomInUnitMotionVO::FireRiding(int frame, POINT at)
{
    if (frame % 2 != 0 || !m_stage)
        return;
    static constexpr POINT kBows[4] = {{43, 19}, {65, 47}, {79, 13}, {24, 50}};
    const int count = m_tacticKind == 8 ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        // The first half of the shots uses one of entries 0 and 1, the second half one of 2 and 3,
        // and the choice alternates every second frame. With six shots at frame 2, shots 0 to 2
        // leave from entry 1 and shots 3 to 5 from entry 3.
        const POINT bow = kBows[(i / (count / 2)) * 2 + ((frame / 2) & 1)];
        // Targets are drawn at random and stay in the list, unlike in FireVolley, so one figure
        // may be shot at many times. An empty entry just loses that shot.
        CZoomInUnitMotionVO* target = m_targets[disp_rnd(kTargetCount)];
        const int speed = m_tacticKind == 8 ? (disp_rnd(3) * 60 + 90) / 2 : disp_rnd(3) * 20 + 30;
        if (target)
            CZoomInArrowMotionVO::Create(
                *m_stage, m_tacticKind, POINT {at.x + bow.x, at.y + bow.y}, target, Speed(*m_stage, speed));
    }
}

BOOL CZoomInUnitMotionVO::Advance(int& frame, POINT& position, LONG&, DWORD)
{
    // 1. The walk.
    if (m_walking) {
        // A rider that starts out translucent gains 32 a step as it goes. Once the sum reaches 255
        // the blend becomes 0, which ends the fading in.
        if (m_action == kZoomInRide && m_pSprite) {
            const DecodedBlend blend = DecodeBlendMode(m_pSprite->m_blendMode);
            if (blend.flags == BLEND_ALPHA)
                SetBlendMode(blend.level + 32 >= 255 ? 0 : Alpha(blend.level + 32));
        }
        // A walker of speed 0 waits in place: it stays walking (not
        // arrived) until it is given a speed.
        if (m_speed != 0) {
            if (disp_kakuritsu(50))
                RaiseWalkingDust(position);
            if (m_trail)
                LeaveAfterimage();
        }
        if (m_speed != 0 && StepToward(position)) {
            m_trail = FALSE;
            m_walking = FALSE;
            // A rider does not stop and stand: marking the action one-shot makes part 3 fade it
            // out on the following updates.
            if (m_action == kZoomInRide) {
                m_oneShot = TRUE;
                return 1;
            }
            if (!m_strikeOnArrival) {
                // With a return to standing already pending, the current action is left to finish
                // and part 4 makes the change. Where SetAction does run, frame is the caller's
                // value and must be read again, because a new first frame was chosen.
                if (!m_backToStand) {
                    SetAction(kZoomInStand);
                    frame = GetFrame();
                }
                return 1;
            }
            // The clash shows at the moment of arrival, while the strike itself waits in part 4
            // for the last frame of the current cycle.
            if (!m_noEffects && m_stage) {
                RaiseFlash(position);
                RaiseImpact(position);
            }
            return 1;
        }
    }
    // 2. The action's own motion.
    switch (m_action) {
    case kZoomInStrike: {
        POINT move {0, 0};
        // Tactic 1 lunges on two frames, (36, -18) in all, which six steps of (-6, 3) undo. Tactic
        // 15 goes out for four frames and comes back as far on later ones. Tactics 2, 4 and 5 only
        // press forward, at different rates.
        switch (m_tacticKind) {
        case 1:
            move = frame == 4 || frame == 5 ? POINT {18, -9} : POINT {-6, 3};
            break;
        case 2:
            move = frame % 2 == 0 ? POINT {2, -1} : POINT {0, 0};
            break;
        case 4:
            move = POINT {2, -1};
            break;
        case 5:
            move = frame % 4 == 0 ? POINT {2, -1} : POINT {0, 0};
            break;
        case 15:
            move = frame <= 3 ? POINT {16, -8} : POINT {-16, 8};
            break;
        default:
            break;
        }
        position.x += move.x;
        position.y += move.y;
        // Frame 2 comes round once per cycle, so each strike raises its effects once. Kinds 14 and
        // 16 get up to two extra flashes and a higher chance of sparks and impacts.
        if (frame == 2 && !m_backToStand && !m_noEffects && m_stage) {
            RaiseStrikeDust(position);
            int p = 25;
            if (m_figureKind == 14 || m_figureKind == 16) {
                for (int i = 0; i < 2; ++i)
                    if (disp_kakuritsu(50))
                        RaiseFlash(position);
                p = 75;
            }
            if (disp_kakuritsu(p))
                RaiseSpark(position);
            if (disp_kakuritsu(p))
                RaiseImpact(position);
        }
        break;
    }
    case kZoomInShoot:
        FireVolley(frame);
        break;
    case kZoomInHit:
        // Under these tactics the struck figure is pushed in the same direction as the strikers
        // advance.
        if (m_tacticKind == 4 || (m_tacticKind == 5 && frame % 2 == 0)) {
            position.x += 2;
            position.y -= 1;
        }
        break;
    default:
        break;
    }
    // 3. A one-shot action ends at its last frame.
    if (m_oneShot) {
        // A rider gets this far as one-shot only after arriving. It keeps its frame and fades a
        // little more with each update.
        if (m_action == kZoomInRide) {
            FadeOut();
            return 1;
        }
        // A fallen figure returns before the frame moves on, so it stays on its last frame and
        // fades on each update. A shooter goes back to standing, which also clears the one-shot
        // mark.
        if (frame >= kLastFrame) {
            if (m_action == kZoomInFall) {
                FadeOut();
            } else {
                SetAction(kZoomInStand);
                frame = GetFrame();
            }
            return 1;
        }
    }
    // 4. What follows the walk or the action.
    if (!m_walking && m_strikeOnArrival && frame >= kLastFrame) {
        SetAction(kZoomInStrike);
        frame = GetFrame();
        // The interval is chosen once as the strike begins, about half as long under fast-forward;
        // a button pressed later does not change it.
        if (m_tacticKind == 15)
            SetInterval(m_stage && m_stage->IsFastForward() ? 93 : 187);
        m_strikeOnArrival = FALSE;
    }
    if (m_backToStand && frame >= kLastFrame) {
        SetAction(kZoomInStand);
        frame = GetFrame();
        m_backToStand = FALSE;
    }
    // 5. One frame.
    frame = (frame + 1) % kZoomInFigureFrames;
    // 6. A rider shoots as it goes.
    if (m_walking && m_action == kZoomInRide)
        FireRiding(frame, position);
    if (m_wave && m_wave->m_z >= 0) {
        // Uses the new position, because PlaceWave would still read the coordinates from before
        // this step. A wave with a negative depth is left where it is.
        const POINT at = CZoomInWaveMotionVO::Placement(m_wave->m_mode, m_figureKind);
        m_wave->SetPos(position.x + at.x, position.y + at.y);
    }
    return 1;
}

// --- the big number ----------------------------------------------------------------------------

namespace {

CClipSprite* NewDigitSprite(PictureId sheet, int width, int height, int originY)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    // Checked before anything is allocated. Until AddRef below the sprite can simply be deleted;
    // after it, the caller must use Release.
    if (!registry || !registry->GetPictureSurface(sheet))
        return nullptr;
    auto* sprite = new CClipSprite;
    if (!sprite->SetPicture(sheet) || !sprite->SetClipSize(width, height)) {
        delete sprite;
        return nullptr;
    }
    sprite->SetClipOrigin(0, originY);
    sprite->AddRef();
    return sprite;
}

} // namespace

CZoomInNumberMotionVO* CZoomInNumberMotionVO::Create(
    IZoomInStage& stage, LONG x, LONG y, LONG z, int value, BOOL hits)
{
    const int d = value % 10;
    const BOOL stopped = stage.IsNumberStopped();
    // Each digit covers four rows of the sheet, with 4 * d as its resting row. A rolling digit
    // starts five digits away: for 7 that is rows 8 to 11, so it rolls 17 to 20 rows before
    // stopping at 28.
    const int row = stopped ? 4 * d : ((d + 5) % 10) * 4 + disp_rnd(4);
    CClipSprite* sprite = NewDigitSprite(kZoomInBigDigitSheet, kWidth, kHeight, row * kRowHeight);
    if (!sprite)
        return nullptr;
    auto* digit = new CZoomInNumberMotionVO;
    if (!digit) {
        CSprite::Release(sprite);
        return nullptr;
    }
    digit->m_stage = &stage;
    digit->m_hits = hits;
    // Keeps the higher digits as well, since OnStopped derives the next digit to the left from
    // them.
    digit->m_value = value;
    digit->m_row = row;
    digit->Setup(sprite, 1, 1, x, y);
    digit->SetZ(z);
    digit->SetInterval(10);
    digit->SetForceAdvance(TRUE);
    stage.AddObject(digit);
    // If rolling is already over, the remaining digits are made at once, right to left. Otherwise
    // only this digit appears, with the looping roll sound, and the next waits for it to stop: 350
    // shows 0, then 5, then 3.
    if (stopped) {
        digit->m_stopped = TRUE;
        if (value / 10 != 0)
            Create(stage, x - kWidth, y, z, value / 10, hits);
    } else {
        GetZoomInSound().SetChannelVolume(2, 100);
        GetZoomInSound().PlayEffect(2, 120, TRUE);
    }
    return digit;
}

void CZoomInNumberMotionVO::ShowRow(int row)
{
    if (auto* sprite = static_cast<CClipSprite*>(m_pSprite)) {
        sprite->SetClipOrigin(0, row * kRowHeight);
        Invalidate();
    }
}

void CZoomInNumberMotionVO::OnStopped()
{
    m_stopped = TRUE;
    IZoomInSound& sound = GetZoomInSound();
    int effect = 118;
    // Higher digits remain, so the next one starts to the left. The leftmost digit instead ends
    // the roll sound and marks the whole number as stopped; with hits set it also gets a different
    // closing sound.
    if (m_value / 10 != 0) {
        Create(*m_stage, m_x - kWidth, m_y, m_z, m_value / 10, m_hits);
    } else {
        sound.StopEffect(2, 0);
        m_stage->SetNumberStopped(TRUE);
        if (m_hits)
            effect = 119;
    }
    sound.PlayEffect(3, effect, FALSE);
}

BOOL CZoomInNumberMotionVO::Advance(int&, POINT&, LONG&, DWORD)
{
    if (!m_stage)
        return 1;
    const int d = GetDigit();
    // Read once at the start, because OnStopped below may change the stage's flag. When the flag
    // is set from outside, a rolling digit jumps straight to its resting row.
    const BOOL numberStopped = m_stage->IsNumberStopped();
    if (numberStopped || m_stopped) {
        m_row = 4 * d;
    } else {
        m_row = m_row >= m_rowCount - 1 ? 0 : m_row + 1;
    }
    ShowRow(m_row);
    // The digit's own flag limits OnStopped to one call; without it each later step on the resting
    // row would create the next digit again.
    if ((m_row == 4 * d || numberStopped) && !m_stopped)
        OnStopped();
    return 1;
}

// --- small numbers -----------------------------------------------------------------------------

CZoomInNumberSmallMotionVO* CZoomInNumberSmallMotionVO::Create(
    IZoomInStage& stage, LONG x, LONG y, LONG z, int value)
{
    CClipSprite* sprite = NewDigitSprite(kZoomInSmallDigitSheet, kWidth, kHeight, (value % 10) * kHeight);
    if (!sprite)
        return nullptr;
    auto* digit = new CZoomInNumberSmallMotionVO;
    if (!digit) {
        CSprite::Release(sprite);
        return nullptr;
    }
    digit->m_stage = &stage;
    digit->m_value = value;
    digit->m_baseY = y;
    digit->Setup(sprite, 1, 1, x, y);
    digit->SetZ(z);
    digit->SetInterval(48);
    digit->SetForceAdvance(TRUE);
    stage.AddObject(digit);
    // All digits are made in the same call with their counters at the start, so the number bounces
    // and fades as one piece.
    if (value / 10 != 0)
        Create(stage, x - kPitch, y, z, value / 10);
    return digit;
}

BOOL CZoomInNumberSmallMotionVO::Advance(int&, POINT& position, LONG&, DWORD)
{
    if (m_counter >= 16 || (m_stage && m_stage->IsFastForward()))
        return 0;
    const int c = m_counter;
    // Eight shrinking moves, +8, -7, +6 down to -1, bounce the digit and leave it 4 pixels lower.
    // The next eight steps fade it from 128 to 16, after which the counter ends it; fast-forward
    // ends it at once.
    if (c < 8)
        position.y += c % 2 == 0 ? 8 - c : c - 8;
    else
        SetBlendMode(Alpha(std::max(128 - (c - 8) * 16, 0)));
    ++m_counter;
    return 1;
}

void ShowDamageNumber(IZoomInStage& stage, LONG x, LONG y, LONG z, int value, BOOL hits)
{
    // Must come before Create, which reads the flag to choose between rolling and showing the
    // number finished. If no digit can be made the flag is set again, since no digit would be
    // there to do it.
    stage.SetNumberStopped(FALSE);
    if (!CZoomInNumberMotionVO::Create(stage, x, y, z, value, hits))
        stage.SetNumberStopped(TRUE);
}

void ShowSmallNumber(IZoomInStage& stage, LONG x, LONG y, int value)
{
    // Starts at 1 so that a value of 0 still counts as one digit.
    int digits = 1;
    for (int v = value / 10; v != 0; v /= 10)
        ++digits;
    // The position is that of the rightmost digit, so a longer number starts further right, by
    // half a pitch per digit. Multiplying before halving keeps the half pitch of an odd count.
    // Depth 407 is one below the arrows.
    CZoomInNumberSmallMotionVO::Create(stage, x + digits * CZoomInNumberSmallMotionVO::kPitch / 2 - 20, y - 14, 407, value);
}
