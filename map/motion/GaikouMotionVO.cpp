/*
 * Animates the figures of a diplomacy scene as a small state machine of rest, gesture and
 * reaction. Picture sheets are loaded into a shared cache, and each figure copies the sheet it
 * needs into a sprite of its own. SetPhase starts a phase, and Advance plays it and falls back to
 * rest by itself. DiplomacyPair creates one or two figures, hands them to a list and drives them
 * together.
 */
#include "map/motion/GaikouMotionVO.h"

#include "framework/draw/Sprite.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVOList.h"

IMPLEMENT_DYNAMIC(CGaikouMotionVO, CMotionVO)

namespace {

constexpr int kFirstSheet = 30000;
constexpr int kCachedSheets = 17;

// Sheets by kind, phase and side; -1: the phase keeps the sheet shown.
constexpr int kSheets[5][3][2] = {
    {{30002, 30004}, {30001, 30003}, {30002, 30004}},
    {{30005, 30006}, {-1, -1}, {30005, 30006}},
    {{30007, 30009}, {30007, 30009}, {30008, 30010}},
    {{30011, 30012}, {30011, 30012}, {-1, -1}},
    {{30013, 30014}, {30013, 30014}, {-1, -1}},
};

struct SheetCache {
    CPhasedSprite* sheets[kCachedSheets] = {};

    ~SheetCache() { Clear(); }
    void Clear()
    {
        // Emptying the cache leaves the figures their own sprite objects, and the nulled slots
        // make the next request load again.
        for (CPhasedSprite*& sheet : sheets) {
            if (sheet)
                CSprite::Release(sheet);
            sheet = nullptr;
        }
    }
};

SheetCache& Cache()
{
    static SheetCache cache;
    return cache;
}

} // namespace

CPhasedSprite* GetDiplomacySheet(int sheet)
{
    const int i = sheet - kFirstSheet;
    if (i < 0 || i >= kCachedSheets)
        return nullptr;
    CPhasedSprite*& cached = Cache().sheets[i];
    // A failed load leaves the slot null, so the next call tries again. The sheet stays owned by
    // the cache, and callers must not release it.
    if (!cached)
        cached = CreatePhasedSprite(static_cast<PictureId>(sheet), CGaikouMotionVO::kFrames);
    return cached;
}

void ClearDiplomacySheets()
{
    Cache().Clear();
}

int CGaikouMotionVO::GetSheet(int kind, int phase, int side)
{
    if (kind < 0 || kind > 4 || phase < 0 || phase > 2 || side < 0 || side > 1)
        return -1;
    return kSheets[kind][phase][side];
}

bool CGaikouMotionVO::ShowSheet(int sheet)
{
    const CPhasedSprite* source = GetDiplomacySheet(sheet);
    auto* own = DynamicDowncast<CPhasedSprite>(m_pSprite);
    if (!source || !own)
        return false;
    CopyPhasedSprite(own, source);
    Invalidate();
    return true;
}

BOOL CGaikouMotionVO::Setup(int kind, int side, LONG x, LONG y, LONG depth, BOOL alternative)
{
    // A bad kind or side gives -1 from GetSheet, which the range check in GetDiplomacySheet turns
    // into null, so nothing is created.
    const CPhasedSprite* source = GetDiplomacySheet(GetSheet(kind, 0, side));
    if (!source)
        return FALSE;
    auto* own = new CPhasedSprite;
    CopyPhasedSprite(own, source);
    own->AddRef();
    if (side == 1)
        own->m_blendMode = kListenerBlend;
    m_kind = kind;
    m_side = side;
    m_alternative = alternative;
    m_phase = 0;
    m_backward = FALSE;
    CMotionVO::Setup(own, 1, kFrames, x, y);
    SetZ(depth);
    SetFrame(0);
    SetInterval(kInterval);
    return TRUE;
}

void CGaikouMotionVO::SetPhase(int phase)
{
    m_phase = phase;
    m_backward = FALSE;
    const int sheet = GetSheet(m_kind, phase, m_side);
    // Going back to rest also comes through here, which restores the resting sheet after a gesture
    // or reaction that had its own.
    if (sheet >= 0)
        ShowSheet(sheet);
    SetFrame(0);
    SetInterval(phase == 2 && !m_alternative ? kSlowReactionInterval : kInterval);
}

BOOL CGaikouMotionVO::Advance(int& frame, POINT&, LONG&, DWORD)
{
    switch (m_phase) {
    case 1:
        // A gesture: 0..9, then back to 0, then rest.
        if (!m_backward) {
            // The turn comes on the 9th update at frame 9, and frame 0 is reached again on the
            // 18th, which starts the rest.
            if (++frame >= kFrames - 1) {
                frame = kFrames - 1;
                m_backward = TRUE;
            }
        } else if (--frame <= 0) {
            SetPhase(0);
            // SetPhase resets the object's frame, but this one is the caller's variable and has to
            // be reset as well.
            frame = 0;
        }
        break;
    case 2:
        // A reaction: 0..9 once, then rest.
        if (++frame > kFrames - 1) {
            SetPhase(0);
            frame = 0;
        }
        break;
    default:
        frame = 0;
        break;
    }
    return 1;
}

// --- the pair -------------------------------------------------------------------------

BOOL DiplomacyPair::Setup(CMotionVOList& list, int kind, LONG x, LONG y, LONG depth, BOOL alternative)
{
    // Cleared first, so that after a failed setup Play does nothing and IsIdle is true.
    m_speaker = nullptr;
    m_listener = nullptr;
    auto* speaker = new CGaikouMotionVO;
    if (!speaker)
        return FALSE;
    if (!speaker->Setup(kind, 0, x, y, depth, alternative)) {
        delete speaker;
        return FALSE;
    }
    list.Add(speaker);
    m_speaker = speaker;
    // From here on the result is TRUE: a pair without a listener is valid, and the other methods
    // check for it.
    if (alternative)
        return TRUE;
    auto* listener = new CGaikouMotionVO;
    if (!listener)
        return TRUE;
    if (!listener->Setup(kind, 1, x, y, depth - 1, alternative)) {
        delete listener;
        return TRUE;
    }
    list.Add(listener);
    m_listener = listener;
    return TRUE;
}

void DiplomacyPair::PlaceShadow(LONG x, LONG y)
{
    if (m_listener)
        m_listener->SetPos(x, y);
}

void DiplomacyPair::Play(int phase)
{
    if (m_speaker)
        m_speaker->SetPhase(phase);
    if (m_listener)
        m_listener->SetPhase(phase);
}

bool DiplomacyPair::IsIdle() const
{
    // Only the speaker is asked, as both figures get the same phase and the same timing.
    return !m_speaker || m_speaker->m_phase == 0;
}
