// Motion visual objects: placed pictures that animate themselves. On every
// frame of its view a motion object measures how many of its own frame
// intervals have passed on the millisecond clock, advances its frame counter
// (and, in derived classes, its position, depth, blend or picture) by that
// many steps, and reports when it has finished; its list then removes and
// deletes it. Motion objects come from a fixed pool (MotionPool.h), never
// from the general heap: creation answers null when the pool is full.
#pragma once

#include "framework/draw/VisualObject.h"
#include "ui/motion/MotionPool.h"

class CMotionVO : public CVisualObject {
    DECLARE_DYNCREATE(CMotionVO)
public:
    static constexpr DWORD kFrozenInterval = 0x7FFFFFFF;
    static constexpr DWORD kMinimumInterval = 10;

    // startOffset: 0 makes the first advance come one interval after the
    // first update; a negative -m makes the object behave as if it had been
    // running for m milliseconds; a positive m delays it: the object waits m
    // milliseconds from its first update, then runs as one started then.
    // The magnitude is kept up to 65,535 ms. loops: negative endless, n > 0
    // finishes at the n-th wrap of the frame counter, 0 at the next one.
    explicit CMotionVO(LONG startOffset = 0, LONG loops = -1);
    ~CMotionVO() override = default;

    // Pool blocks; the requested size is checked against the block, so a
    // class that would not fit gets null rather than a short block.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    // Fills the pool's blocks with the unused pattern and frees them all:
    // once, from the game's initialisation.
    static void InitPool();

    void SetSteps(LONG count, LONG length);
    void SetSequence(const LONG* table, LONG length);
    // Never less than 10 ms (compared unsigned: a negative argument is a very
    // long interval); kFrozenInterval freezes the object.
    void SetInterval(DWORD milliseconds);
    BOOL SetForceAdvance(BOOL flag);
    // Steps, position and picture (one reference taken over); 0 without a picture.
    BOOL Setup(CDIB* sprite, LONG count, LONG length, LONG x, LONG y);

    // The timed update of one frame of the view: 1 alive, 0 finished.
    BOOL Step();
    // Advances frame, position and depth by frames elapsed frames: 1 alive,
    // 0 finished. The base runs the frame counter (or the sequence table)
    // and finishes when its loops are used up.
    virtual BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames);
    // Uses up n wraps of the counter: the loops left afterwards (0 finished).
    LONG ConsumeLoops(LONG n);
    // The reference time of a first update at now for a packed start offset.
    static DWORD StartTimeFrom(DWORD packedOffset, DWORD now);
    static DWORD PackStartOffset(LONG startOffset);

    DWORD m_interval = 1000;
    DWORD m_referenceTime = 0; // the packed start offset until the first update
    // 0 before the first update, 1 running, 2 waiting out a positive start offset.
    DWORD m_started = 0;
    LONG m_stepCount = 0;
    LONG m_stepLength = 0;
    LONG m_passLength = 0;
    BOOL m_forceAdvance = FALSE;
    LONG m_loopsLeft = -1;
    const LONG* m_sequence = nullptr; // not owned: the creator's static table
    LONG m_sequenceLength = 0;
    LONG m_sequencePosition = 0;
};
static_assert(FitsMotionBlock<CMotionVO, kMotionPoolBlockSize>());

// Shows or hides a visual object by the sign of its depth: a hidden object's
// depth is the one's complement of its visible depth (d hidden is -1 - d).
// The depth is written directly: no re-sorting and no redraw.
void SetVisualObjectShown(CVisualObject* object, BOOL show);
