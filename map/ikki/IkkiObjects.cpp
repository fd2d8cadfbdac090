/*
 * Carries out the visible actions of the duel scene: bars sliding, figures changing pose, walking
 * and fading, a cover darkening, and a speech balloon opening. Callers set a goal, such as a
 * target value, a queued pose or an end point, and each object's Advance later moves its state
 * towards that goal by the number of frames elapsed. The side panel drives two bars that share one
 * position and keeps their targets equal. Units build on a frame player that steps an index
 * through an optional sequence, and that player reports the end of its last loop once, which is
 * what starts a queued pose. Pictures are bound before limits or frames are set, because both are
 * worked out from the picture's size or frame count.
 */
#include "map/ikki/IkkiObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/draw/PictureCache.h"
#include "ui/dialog/VornDlg.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CLimitedSprite, CSprite)
IMPLEMENT_DYNAMIC(CIkkiBarVO, CMotionVO)
IMPLEMENT_DYNAMIC(CShadeVO, CMotionVO)
IMPLEMENT_DYNAMIC(CIkkiMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CIkkiUnitVO, CIkkiMotionVO)
IMPLEMENT_DYNAMIC(CIkkiUnitEffectVO, CMotionVO)
IMPLEMENT_DYNAMIC(CIkkiMessageDlg, CNarrationDlg)

namespace {

constexpr IkkiPoseTable kDuellistPoses[2] = {
    {kIkkiDuellistSheet, 10, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
    {kIkkiDuellistSheet + 10, 10, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
};
constexpr IkkiPoseTable kSoldierPoses[6] = {
    {kIkkiSoldierSheet + 0, 3, {8, 8, 8}},
    {kIkkiSoldierSheet + 3, 3, {8, 8, 8}},
    {kIkkiSoldierSheet + 6, 3, {8, 8, 8}},
    {kIkkiSoldierSheet + 9, 3, {8, 8, 8}},
    {kIkkiSoldierSheet + 12, 3, {8, 8, 8}},
    {kIkkiSoldierSheet + 15, 3, {8, 8, 8}},
};
// A backwards run of n frames is the last n entries.
constexpr int kDescending[8] = {7, 6, 5, 4, 3, 2, 1, 0};

constexpr POINT kEffectPositions[CIkkiUnitEffectVO::kPositionCount] = {{375, 222}, {69, 155}, {73, 273},
    {129, 345}, {259, 373}, {343, 413}, {429, 437}, {467, -37}, {561, 19}, {697, 19}, {689, 101}, {775, 107},
    {771, 227}, {24, 301}, {87, 397}, {218, 481}, {372, 507}, {463, 63}, {592, 117}, {693, 198}, {753, 301}};

// The panel's layout from its origin, per side.
struct PanelLayout {
    POINT face;
    RECT name, warLabel, value, staminaLabel;
    POINT bars;
};
constexpr PanelLayout kPanelLayouts[2] = {
    {{51, 56}, {281, 163, 377, 187}, {418, 137, 450, 153}, {414, 163, 450, 187}, {450, 197, 482, 213}, {245, 200}},
    {{372, 53}, {193, 80, 289, 104}, {116, 54, 148, 70}, {117, 80, 153, 104}, {84, 114, 116, 130}, {124, 116}},
};

// Packs the level into the second byte, above the blend kind in the low byte: level 128 gives
// 0x8000 plus BLEND_ALPHA. CIkkiUnitVO::FadeTo unpacks it the same way, so the two must change
// together.
constexpr BlendMode Alpha(int level)
{
    return static_cast<BlendMode>(level) * 256 + BLEND_ALPHA;
}

CVisualObject* AddMember(CVornDlg& dialog, CDIB& drawable, POINT at, LONG depth)
{
    return dialog.AddVisualObject(&drawable, at.x, at.y, depth, 0);
}

void SetBoxText(CVornText& text, LPCSTR content, const RECT& box, int colour, int font)
{
    text.SetTextPlain(content, box.right - box.left, box.bottom - box.top, colour, font, kAlignTextCentre);
}

} // namespace

// Any side other than 1 is taken as side 0, so the reference is valid for every argument.
const IkkiPoseTable& GetIkkiDuellistPoses(int side)
{
    return kDuellistPoses[side == 1 ? 1 : 0];
}

// A row outside 0..5 is pulled to the nearest end, so -1 gives row 0 and 9 gives row 5.
const IkkiPoseTable& GetIkkiSoldierPoses(int row)
{
    return kSoldierPoses[std::clamp(row, 0, 5)];
}

POINT GetIkkiEffectPosition(int index)
{
    return index >= 0 && index < CIkkiUnitEffectVO::kPositionCount ? kEffectPositions[index] : POINT {0, 0};
}

// --- CLimitedSprite -------------------------------------------------------------------------------

void CLimitedSprite::OnChanged()
{
    m_limit = {0, 0, m_width, m_height};
}

// The new values count from the next SetLimit; the part now showing is not worked out again.
void CLimitedSprite::SetLimitParams(int threshold, int minimumWidth)
{
    m_threshold = threshold;
    m_minimumWidth = minimumWidth;
}

// The product is formed in 64 bits before dividing, so a wide picture and a large value do not
// overflow. With width 50, threshold 0 and minimum 1, a value of 30 out of 100 shows 15 pixels and
// answers 35; a value of 1 would round down to 0 and is raised to 1 pixel.
int CLimitedSprite::SetLimit(BOOL fromLeft, int value, int maximum)
{
    const int width = m_width, height = m_height;
    // Without a usable maximum there is no ratio to form: the whole picture shows, and the
    // division below is never reached.
    if (maximum < 1) {
        m_limit = {0, 0, width, height};
        return 0;
    }
    int w = 0;
    if (value > m_threshold)
        w = std::max(m_minimumWidth, static_cast<int>(static_cast<long long>(width) * value / maximum));
    // A value above the maximum, or a minimum width above the picture's, must not reach past the
    // picture.
    w = std::min(w, width);
    if (fromLeft)
        m_limit = {0, 0, w, height};
    else
        m_limit = {width - w, 0, width, height};
    return width - w;
}

void CLimitedSprite::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden()
        || !Destination(x + m_limit.left, y + m_limit.top, m_limit.right - m_limit.left, m_limit.bottom - m_limit.top,
            clip, target, &dest))
        return;
    // The source offset is measured from x and y, not from the limit's corner, so each pixel lands
    // where it would if the whole picture were drawn. The shown part therefore stays still while
    // the limit cuts into it.
    DrawSource(target, dest, m_rcCell.left + dest.left - x, m_rcCell.top + dest.top - y, true, m_colourKey);
}

// --- CIkkiBarVO -------------------------------------------------------------------------------------

BOOL CIkkiBarVO::Setup(int side, POINT position, LONG depth, int maximum)
{
    auto* sprite = new CLimitedSprite;
    sprite->SetPicture(kIkkiBarSheet + static_cast<PictureId>(side));
    sprite->m_blendMode = BLEND_PALETTE_ALPHA;
    // Threshold 0 with minimum width 1: only an empty bar disappears, and the last point of
    // stamina still shows as a sliver.
    sprite->SetLimitParams(0, 1);
    sprite->AddRef();
    m_limited = sprite;
    SetSprite(sprite);
    SetPos(position.x, position.y);
    m_z = depth;
    m_side = side;
    m_maximum = maximum;
    SetInterval(kInterval);
    SetSteps(1, 1);
    SetForceAdvance(TRUE);
    m_moving = FALSE;
    m_lastChange = 0;
    return TRUE;
}

// The change is added to the target, not to the value shown, so changes that arrive during a slide
// add up. The speed is taken from the delta as asked, before clamping: from 10, a delta of -30
// ends at 0 but still moves at the pace of 30.
void CIkkiBarVO::SetTarget(int delta)
{
    m_target = std::clamp(m_target + delta, 0, std::max(m_maximum, 0));
    m_lastChange = delta;
    m_moving = m_target != m_shown;
}

// Jumps without a slide and drops any slide under way, because the target is pulled to the shown
// value.
void CIkkiBarVO::SetValue(int value)
{
    m_shown = std::clamp(value, 0, std::max(m_maximum, 0));
    Redraw();
    m_target = m_shown;
    m_moving = FALSE;
}

void CIkkiBarVO::Redraw()
{
    Invalidate();
    // Side 0 keeps the right end of its bar fixed and side 1 the left end, so the two bars shrink
    // in opposite directions.
    if (m_limited)
        m_limited->SetLimit(m_side != 0, m_shown, m_maximum);
    Invalidate();
}

BOOL CIkkiBarVO::Advance(int&, POINT&, LONG&, DWORD frames)
{
    if (!m_moving)
        return TRUE;
    // With a maximum of 100, a change of 30 gives a step of 3 and takes ten frames; a change of 5
    // would give 0 and is raised to 1, taking five frames.
    const int step = m_maximum < 1 ? 1 : std::max(1, std::abs(m_lastChange) * 10 / m_maximum);
    const long long room = std::abs(m_target - m_shown);
    // The move never exceeds the distance left, so a late call with many frames lands on the
    // target instead of swinging past it.
    int move = static_cast<int>(std::min<long long>(room, static_cast<long long>(step) * frames));
    if (m_shown >= m_target)
        move = -move;
    m_shown = std::clamp(m_shown + move, 0, std::max(m_maximum, 0));
    Redraw();
    m_moving = m_target != m_shown;
    return TRUE;
}

// --- IkkiSidePanel ------------------------------------------------------------------------------

void IkkiSidePanel::Build(CVornDlg& dialog, LONG depth, int side)
{
    m_side = side == 1 ? 1 : 0;
    m_setCount = 0;
    m_origin = kIkkiPanelOrigin[m_side];
    m_depth = depth;
    const PanelLayout& l = kPanelLayouts[m_side];
    // Turns a layout offset into a dialog position: side 0's face at (51, 56) from the origin (14,
    // 482) lands at (65, 538).
    auto at = [&](LONG x, LONG y) { return POINT {m_origin.x + x, m_origin.y + y}; };
    AddMember(dialog, m_face, at(l.face.x, l.face.y), depth);
    m_frame.SetPicture(kIkkiFrameSheet + static_cast<PictureId>(m_side));
    m_frame.m_blendMode = BLEND_PALETTE_ALPHA;
    m_frameObject = AddMember(dialog, m_frame, m_origin, depth);
    SetBoxText(m_name, "", l.name, 7, 0);
    AddMember(dialog, m_name, at(l.name.left, l.name.top), depth);
    SetBoxText(m_warLabel, "武力", l.warLabel, 0, 1);
    AddMember(dialog, m_warLabel, at(l.warLabel.left, l.warLabel.top), depth);
    SetBoxText(m_value, "", l.value, 7, 0);
    m_valueObject = AddMember(dialog, m_value, at(l.value.left, l.value.top), depth);
    SetBoxText(m_staminaLabel, "體力", l.staminaLabel, 0, 1);
    AddMember(dialog, m_staminaLabel, at(l.staminaLabel.left, l.staminaLabel.top), depth);
    for (CIkkiBarVO** bar : {&m_barA, &m_barB}) {
        *bar = new CIkkiBarVO;
        if (!*bar)
            continue;
        (*bar)->Setup(m_side, at(l.bars.x, l.bars.y), depth, 100);
        dialog.GetMotionList()->Add(*bar);
    }
    if (m_barA)
        m_barA->SetBlendMode(kBarABlend);
}

// Each side loads its face into a sheet of its own, so setting one panel leaves the other's face
// alone. The sheet is filled before m_face is bound to it and cropped. A null name shows as empty
// text.
void IkkiSidePanel::Set(LPCSTR name, int face, int shownValue, int stamina, int healthGrade)
{
    SetBoxText(m_name, name ? name : "", kPanelLayouts[m_side].name, 7, 0);
    const PictureId sheet = kIkkiFaceSheet + static_cast<PictureId>(m_side);
    // A face that cannot be read leaves face record 0 in the sheet.
    LoadLargeFaceInto(face, static_cast<int>(sheet));
    if (m_face.SetPicture(sheet))
        CropFace(&m_face, face, 160, 180);
    SetShownValue(shownValue, healthGrade);
    SetStamina(stamina);
    if (m_frameObject)
        m_frameObject->Invalidate();
    ++m_setCount;
}

void IkkiSidePanel::SetShownValue(int value, int healthGrade)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    SetBoxText(m_value, text, kPanelLayouts[m_side].value, 7, 0);
    // The text was just set with colour 7, so the colour for a nonzero health grade has to be
    // applied after it, on each change.
    m_value.SetTextColor(healthGrade != 0 ? 2 : 7);
    if (m_valueObject)
        m_valueObject->Invalidate();
}

void IkkiSidePanel::SetStamina(int value)
{
    for (CIkkiBarVO* bar : {m_barA, m_barB})
        if (bar)
            bar->SetValue(value);
}

// With both bars at 100, a delta of -30 puts bar B at 70 at once while bar A slides from 100 to
// 70. The jumping bar starts from its target, not from its shown value, so a slide it was still
// making is completed first and both targets stay equal. A delta of 0 takes the branch for a rise.
void IkkiSidePanel::ChangeStamina(int delta)
{
    CIkkiBarVO* sliding = delta < 0 ? m_barA : m_barB;
    CIkkiBarVO* jumping = delta < 0 ? m_barB : m_barA;
    if (sliding)
        sliding->SetTarget(delta);
    if (jumping)
        jumping->SetValue(jumping->GetTarget() + delta);
}

// Has to be called when the dialog's lists drop their objects; after it the setters skip the bars
// and frame, and GetStamina answers 0.
void IkkiSidePanel::ForgetObjects()
{
    m_frameObject = m_valueObject = nullptr;
    m_barA = m_barB = nullptr;
}

int IkkiSidePanel::GetStamina() const
{
    return m_barA ? m_barA->GetTarget() : 0;
}

BOOL IkkiSidePanel::IsBarMoving() const
{
    return m_barA && m_barA->IsMoving();
}

// --- CShadeVO ---------------------------------------------------------------------------------------

BOOL CShadeVO::Setup(const RECT& rectangle, LONG depth)
{
    auto* blank = new CDIB;
    blank->SetBlank(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, kColour);
    blank->AddRef();
    SetSprite(blank);
    SetPos(rectangle.left, rectangle.top);
    m_z = depth;
    SetSteps(1, 1);
    SetForceAdvance(TRUE);
    return TRUE;
}

void CShadeVO::ApplyLevel()
{
    SetBlendMode(Alpha(m_level));
}

// Without restart only the direction and speed change, from the present level. A shade that has
// already reached 0 or 255 then stays there, because Advance leaves a finished shade alone.
void CShadeVO::SetFade(int step, BOOL restart)
{
    m_step = step;
    if (!restart)
        return;
    // Starting exactly at 0 or 255 would count as done and never move, so the level begins one
    // step in. A step of 20 starts at 20, and a step of -20 starts at 235.
    m_level = step > 0 ? step : std::clamp(255 + step, 0, 255);
    ApplyLevel();
}

BOOL CShadeVO::Advance(int&, POINT&, LONG&, DWORD frames)
{
    if (!IsDone()) {
        // Summed in 64 bits and clamped, so the level comes to rest exactly on an end: 240 with a
        // step of 20 becomes 255, which IsDone takes as the finish.
        const long long level = m_level + static_cast<long long>(m_step) * frames;
        m_level = static_cast<int>(std::clamp<long long>(level, 0, 255));
        ApplyLevel();
    }
    return TRUE;
}

// --- CIkkiMotionVO ----------------------------------------------------------------------------------

CIkkiMotionVO::CIkkiMotionVO()
{
    SetInterval(kInterval);
}

// The sequence entry is used only if the bound picture has that frame. With no sequence, no sprite
// or an entry out of range, the index itself is the frame.
int CIkkiMotionVO::ShownFrame() const
{
    if (m_sequence && m_index >= 0 && m_index < m_count) {
        const int frame = m_sequence[m_index];
        const int frames = m_pSprite ? m_pSprite->GetFrameCount() : 0;
        if (frame >= 0 && frame < frames)
            return frame;
    }
    return m_index;
}

// Keeps the pointers and copies nothing, so both tables must live as long as they are played. The
// loop count is left as it was; callers set it themselves.
void CIkkiMotionVO::StartFrames(int count, const int* sequence, const DWORD* intervals)
{
    m_count = count;
    m_sequence = sequence;
    m_intervals = intervals;
    m_index = 0;
    SetSteps(1, count);
    // The frame interval stays as it is: only an advance through an interval
    // table changes it.
    SetFrame(ShownFrame());
}

BOOL CIkkiMotionVO::Advance(int& frame, POINT&, LONG&, DWORD frames)
{
    // Zero remaining loops means the end was already reported, so the last frame is held and TRUE
    // answered. That makes the FALSE below a single event for each run.
    if (m_count <= 0 || m_remainingLoops == 0)
        return TRUE;
    long long index = static_cast<long long>(m_index) + frames;
    BOOL alive = TRUE;
    if (index / m_count > 0) {
        // One call can cross several loops. With 8 frames, index 6 and 11 elapsed, the sum 17
        // makes 2 wraps and leaves index 1; if just 2 loops remained, the index is put on 7
        // instead and the run ends. A negative loop count is never reduced, so it plays endlessly.
        const long long wraps = index / m_count;
        index %= m_count;
        if (m_remainingLoops > 0) {
            m_remainingLoops = static_cast<int>(std::max<long long>(m_remainingLoops - wraps, 0));
            if (m_remainingLoops == 0) {
                index = m_count - 1;
                alive = FALSE;
            }
        }
    }
    m_index = static_cast<int>(index);
    if (m_intervals)
        SetInterval(m_intervals[m_index]);
    frame = ShownFrame();
    return alive;
}

// --- CIkkiUnitVO ------------------------------------------------------------------------------------

BOOL CIkkiUnitVO::Init(const IkkiPoseTable& poses, POINT position, LONG depthBase)
{
    m_poses = &poses;
    m_depthBase = depthBase;
    m_walking = FALSE;
    m_fading = FALSE;
    m_queuedPose = -1;
    // Depth grows with y, so figures lower on the screen get a greater depth than those behind
    // them.
    m_z = depthBase + position.y;
    auto* sprite = new CPhasedSprite;
    sprite->AddRef();
    m_phased = sprite;
    SetSprite(sprite);
    SetPos(position.x, position.y);
    SetPose(0, -1, FALSE);
    return TRUE;
}

void CIkkiUnitVO::ShowFrame()
{
    if (m_phased) {
        m_phased->SetPicture(m_poses->firstSheet + static_cast<PictureId>(m_pose));
        m_phased->SetRowCount(1);
        m_phased->SetColumnCount(m_poses->frames[m_pose]);
    }
    Invalidate();
}

// Also drops a queued pose. A loop count below -1 becomes -1, endless, and 0 holds the first
// frame, since the player does not advance with no loops left.
void CIkkiUnitVO::SetPose(int pose, int loops, BOOL backwards)
{
    if (!m_poses || pose < 0 || pose >= m_poses->poseCount)
        return;
    m_pose = pose;
    m_queuedPose = -1;
    // The new sheet is bound before the frames start, because ShownFrame checks each sequence
    // entry against the sprite's frame count.
    ShowFrame();
    const int frames = std::clamp(m_poses->frames[pose], 1, 8);
    // For 3 frames the run begins at entry 5 of the table and reads 2, 1, 0. The clamp to 1..8
    // keeps that start inside the table.
    StartFrames(frames, backwards ? &kDescending[8 - frames] : nullptr, nullptr);
    m_remainingLoops = std::max(-1, loops);
}

// Plays the sequence once and then holds its last entry, unless a pose is queued meanwhile. The
// count is the length of the sequence, which may differ from the number of frames in the sheet.
void CIkkiUnitVO::SetPoseSequence(int pose, int count, const int* sequence, const DWORD* intervals)
{
    if (!m_poses || pose < 0 || pose >= m_poses->poseCount)
        return;
    m_pose = pose;
    m_queuedPose = -1;
    ShowFrame();
    StartFrames(count, sequence, intervals);
    m_remainingLoops = 1;
}

void CIkkiUnitVO::QueuePose(int pose, int loops)
{
    if (pose == m_queuedPose)
        return;
    // Cutting the loops to 1 lets even an endless pose end at its next wrap. A pose already held
    // on its last frame wraps at the next advance, so the queued one starts then. Asking again for
    // the pose already queued changes nothing, not even its loop count.
    m_remainingLoops = 1;
    m_queuedPose = pose;
    m_queuedLoops = loops;
}

void CIkkiUnitVO::ReversePose(int pose, int loops)
{
    // At index 3 the run is 2, 1, 0: the frames before the present one. At index 0 there is
    // nothing to play back, and the pose starts at once. Until the run ends, GetPose still answers
    // the old pose.
    const int c = std::min(m_index, 8);
    if (c <= 0) {
        SetPose(pose, loops, FALSE);
        return;
    }
    StartFrames(c, &kDescending[8 - c], nullptr);
    m_remainingLoops = 1;
    m_queuedPose = pose;
    m_queuedLoops = loops;
}

void CIkkiUnitVO::WalkTo(POINT point, DWORD milliseconds)
{
    m_walking = TRUE;
    m_walkStart = POINT {m_x, m_y};
    m_walkEnd = point;
    // One step stands for 100 ms, the default frame interval, so 750 ms gives 7 steps. Below 100
    // ms there are none, and the next advance goes straight to the end point. An interval table
    // that changes the frame interval changes the walking pace too.
    m_walkSteps = static_cast<int>(milliseconds / 100);
    m_walkStep = 0;
    m_fast = FALSE;
}

// Counts only during a walk, and WalkTo clears it, so it must be called after WalkTo.
void CIkkiUnitVO::SetFast(BOOL fast)
{
    if (m_walking)
        m_fast = fast;
}

// Starts from the opacity now showing, so a fade that interrupts another one does not jump. A
// hidden unit counts as 0, and a blend kind other than alpha as fully opaque. The fade runs on
// clock milliseconds, not on frames, and is therefore independent of the frame interval.
void CIkkiUnitVO::FadeTo(int level, DWORD milliseconds)
{
    const BlendMode mode = GetMode();
    m_fading = TRUE;
    if ((mode & 0xFF) == BLEND_HIDDEN)
        m_fadeFrom = 0;
    else if ((mode & 0xFF) == BLEND_ALPHA)
        m_fadeFrom = static_cast<int>((mode >> 8) & 0xFF);
    else
        m_fadeFrom = 255;
    m_fadeTo = level;
    m_fadeLength = milliseconds;
    m_fadeStart = GetMotionClock();
}

// Compares exactly, which works after a walk because the last step assigns the end point itself
// rather than a rounded value.
BOOL CIkkiUnitVO::IsAtPlace(int side) const
{
    const POINT& place = kIkkiPlace[side == 1 ? 1 : 0];
    return m_x == place.x && m_y == place.y;
}

void CIkkiUnitVO::MoveToStart(int side)
{
    const POINT& start = kIkkiStart[side == 1 ? 1 : 0];
    SetPos(start.x, start.y);
}

// Fade, walk and frames run independently in one call, so a unit can do all three at once. It
// answers TRUE even when its frames run out: the end of a pose only triggers the queued one.
BOOL CIkkiUnitVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    if (m_fading) {
        const DWORD t = ClockElapsedSince(m_fadeStart);
        // A length of 0 fails this test at once, so the division below never sees it. Fading from
        // 255 to 0 over 500 ms, at 200 ms the level is 300 * 255 / 500 = 153.
        if (t < m_fadeLength) {
            const long long level
                = (static_cast<long long>(t) * m_fadeTo + static_cast<long long>(m_fadeLength - t) * m_fadeFrom)
                / m_fadeLength;
            SetBlendMode(Alpha(static_cast<int>(std::clamp<long long>(level, 0, 255))));
        } else {
            // The end level picks a plain state where it can: hidden at 0 and no blending at 255.
            // FadeTo reads both back as 0 and 255.
            if (m_fadeTo <= 0)
                SetBlendMode(BLEND_HIDDEN);
            else if (m_fadeTo < 255)
                SetBlendMode(Alpha(m_fadeTo));
            else
                SetBlendMode(0);
            m_fading = FALSE;
        }
    }
    if (m_walking) {
        const long long grown = static_cast<long long>(m_walkStep) + static_cast<long long>(frames) * (m_fast ? 2 : 1);
        m_walkStep = static_cast<int>(std::min<long long>(grown, 0x7FFFFFFF));
        if (m_walkSteps > 0 && m_walkStep < m_walkSteps) {
            const long long rest = m_walkSteps - m_walkStep;
            // A weighted mean of start and end: from x 236 to 368 in 10 steps, step 4 gives (6 *
            // 236 + 4 * 368) / 10 = 288, rounded down from 288.8. Working from the start each time
            // keeps rounding errors from adding up.
            position.x = static_cast<LONG>((rest * m_walkStart.x + static_cast<long long>(m_walkStep) * m_walkEnd.x)
                / m_walkSteps);
            position.y = static_cast<LONG>((rest * m_walkStart.y + static_cast<long long>(m_walkStep) * m_walkEnd.y)
                / m_walkSteps);
        } else {
            position = m_walkEnd;
            m_walking = FALSE;
        }
    }
    if (!CIkkiMotionVO::Advance(frame, position, depth, frames) && m_queuedPose >= 0) {
        SetPose(m_queuedPose, m_queuedLoops, FALSE);
        // The base call has already written the old pose's last frame, so it is replaced by the
        // first frame of the new one.
        frame = ShownFrame();
    }
    return TRUE;
}

// --- CIkkiUnitEffectVO ------------------------------------------------------------------------------

BOOL CIkkiUnitEffectVO::Setup(int type, int positionIndex, LONG depthBase)
{
    m_type = type;
    auto* sprite = new CPhasedSprite;
    sprite->AddRef();
    sprite->SetPicture(kIkkiEffectSheet + static_cast<PictureId>(type));
    sprite->SetRowCount(1);
    sprite->SetColumnCount(8);
    sprite->m_blendMode = kBlend;
    const POINT at = GetIkkiEffectPosition(positionIndex);
    m_z = depthBase + at.y;
    SetInterval(100);
    return CMotionVO::Setup(sprite, 1, 8, at.x, at.y);
}

// --- CIkkiMessageDlg ------------------------------------------------------------------------------

namespace {
DialogTemplate g_balloonTemplate {static_cast<DWORD>(CNarrationDlg::kTemplateId), "CIkkiMessageDlg", WS_POPUP, 0, 0,
    0, nullptr, RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};
constexpr LONG kBalloonDepth = 0;
constexpr LONG kLineDepth = 1;
} // namespace

CIkkiMessageDlg::CIkkiMessageDlg(LPCSTR text, int face, int side, CVornDlg* owner)
    : CNarrationDlg(text, face, &g_balloonTemplate)
    , m_side(side == 1 ? 1 : 0)
    , m_owner(owner)
{
    // One line a page: at most three lines, each cut whole at its buffer's end.
    m_lineCount = std::min(SplitTextPages(text, 1, kLineCount, kLineSize, &m_lineBuffers[0][0]), kLineCount);
    m_widest = kNarrowest;
    // The width is counted in bytes, not characters, so a double-byte character counts as two. It
    // never falls below 28, which gives short lines a balloon of the smallest size.
    for (int i = 0; i < m_lineCount; ++i)
        m_widest = std::max(m_widest, static_cast<int>(std::strlen(m_lineBuffers[i])));
    m_balloonPageCount = m_lineCount / 3;
}

CIkkiMessageDlg::~CIkkiMessageDlg()
{
    // The line texts are members: the window and its objects go first.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

POINT CIkkiMessageDlg::GetOrigin() const
{
    POINT origin = kIkkiBalloonOrigin[m_side];
    if (m_side == 1 && m_widest > kNarrowest)
        origin.x += 336 - m_widest;
    return origin;
}

int CIkkiMessageDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const POINT origin = GetOrigin();
    const PictureId first = kIkkiBalloonSheet + static_cast<PictureId>(3 * m_side);
    LONG x = origin.x;
    LONG leftWidth = 0;
    // Places one balloon piece at x and moves x on by the width of its picture, so the pieces join
    // without a gap whatever their sizes.
    auto piece = [&](PictureId sheet) {
        auto* sprite = new CSprite;
        sprite->SetPicture(sheet);
        sprite->m_blendMode = BLEND_PALETTE_ALPHA;
        sprite->AddRef();
        const LONG width = sprite->GetWidth();
        AddVisualObject(sprite, x, origin.y, kBalloonDepth, 0);
        x += width;
        return width;
    };
    leftWidth = piece(first);
    // One middle piece for every two bytes of the widest line: the smallest width of 28 gives 14
    // pieces, and an odd byte adds none.
    for (int i = 0; i < m_widest / 2; ++i)
        piece(first + 1);
    piece(first + 2);
    m_countdown = kAutoAdvance;
    for (int i = 0; i < kLineCount; ++i) {
        m_lines[i].Setup(i < m_lineCount ? m_lineBuffers[i] : "", 0, 0, 0, 0);
        m_lineObjects[i] = AddVisualObject(&m_lines[i], origin.x + leftWidth, origin.y + 20 + 28 * i, kLineDepth, 0);
    }
    SetRefreshInterval(16);
    return 1;
}

void CIkkiMessageDlg::PlaceLines()
{
    LockUpdate();
    for (int i = 0; i < kLineCount; ++i)
        m_lines[i].Setup(i < m_lineCount ? m_lineBuffers[i] : "", 0, 0, 0, 0);
    InvalidateAll();
    UnlockUpdate();
}

void CIkkiMessageDlg::Refresh()
{
    CNarrationDlg::Refresh();
    if (m_owner)
        m_owner->Refresh();
}

BOOL CIkkiMessageDlg::NextPage()
{
    // Closing at or past the count: a balloon of one or two lines has no
    // full page and must still close.
    if (++m_balloonPage >= m_balloonPageCount)
        return TRUE;
    PlaceLines();
    m_countdown = kAutoAdvance;
    return FALSE;
}
