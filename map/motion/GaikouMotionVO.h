// The figures of the diplomacy scene: an envoy or ruler of one of five kinds
// who rests, gestures (frames 0..9 and back) or reacts (frames 0..9 once)
// and then rests again. A pair is the speaker and, one depth behind it, a
// listener drawn through the palette's opacity. The scene's ten-frame sheets
// (pictures 30000..30016) are loaded once into a cache and shared by copy.
#pragma once

#include "ui/motion/MotionVO.h"

class CMotionVOList;
class CPhasedSprite;

class CGaikouMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CGaikouMotionVO)
public:
    static constexpr int kFrames = 10;
    static constexpr DWORD kInterval = 100;
    static constexpr DWORD kSlowReactionInterval = 143;
    static constexpr BlendMode kListenerBlend = BLEND_PALETTE_ALPHA;

    CGaikouMotionVO()
        : CMotionVO(0, -1)
    {
    }

    // Kind 0..4 on side 0 (speaker) or 1 (listener), resting, at the point
    // and depth. False for a kind outside 0..4 or when its sheet is missing.
    BOOL Setup(int kind, int side, LONG x, LONG y, LONG depth, BOOL alternative);
    // 0 rest, 1 gesture, 2 reaction: from the first frame, with the phase's
    // sheet (a phase without a sheet of its own keeps the one shown).
    void SetPhase(int phase);
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    // The sheet of a kind, phase and side, or -1 when the phase keeps the
    // sheet it has.
    static int GetSheet(int kind, int phase, int side);

    int m_kind = 5;
    int m_phase = 3;
    int m_side = 0;
    BOOL m_backward = FALSE;
    BOOL m_alternative = FALSE;

private:
    bool ShowSheet(int sheet);
};
static_assert(FitsMotionBlock<CGaikouMotionVO, kMotionPoolBlockSize>());

// The cached sheet (30000..30016), loaded on first use; null when missing.
CPhasedSprite* GetDiplomacySheet(int sheet);
// Empties the cache (at program end, and when the scene's pictures change).
void ClearDiplomacySheets();

// A speaker and its listener, made into an object list that owns them.
class DiplomacyPair {
public:
    DiplomacyPair() = default;

    // The speaker at the point and depth, and unless alternative the
    // listener one depth behind it; both added to the list. False when the
    // speaker cannot be made.
    BOOL Setup(CMotionVOList& list, int kind, LONG x, LONG y, LONG depth, BOOL alternative);
    // Moves the listener.
    void PlaceShadow(LONG x, LONG y);
    // Both figures take the phase.
    void Play(int phase);
    // No speaker, or the speaker rests.
    bool IsIdle() const;

    CGaikouMotionVO* GetSpeaker() const { return m_speaker; }
    CGaikouMotionVO* GetListener() const { return m_listener; }

private:
    CGaikouMotionVO* m_speaker = nullptr; // owned by the list
    CGaikouMotionVO* m_listener = nullptr;
};
