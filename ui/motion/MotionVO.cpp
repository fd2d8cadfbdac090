#include "ui/motion/MotionVO.h"

#include <climits>

#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNCREATE(CMotionVO, CVisualObject)

namespace {

// A quotient of 64-bit counts as a number of wraps: more than any loop count.
LONG Wraps(long long quotient)
{
    return quotient > LONG_MAX ? LONG_MAX : static_cast<LONG>(quotient);
}

} // namespace

CMotionVO::CMotionVO(LONG startOffset, LONG loops)
    : m_referenceTime(PackStartOffset(startOffset))
    , m_loopsLeft(loops)
{
}

DWORD CMotionVO::PackStartOffset(LONG startOffset)
{
    const long long magnitude = startOffset < 0 ? -static_cast<long long>(startOffset) : startOffset;
    const DWORD low = magnitude > 0xFFFF ? 0xFFFFu : static_cast<DWORD>(magnitude);
    return (startOffset >= 0 ? 0x10000u : 0u) | low;
}

DWORD CMotionVO::StartTimeFrom(DWORD packedOffset, DWORD now)
{
    const DWORD magnitude = packedOffset & 0xFFFF;
    // Modulo 2^32 both ways: every wait and every elapsed time is measured
    // as a difference, so a start that reaches back across the clock's wrap
    // still counts the whole offset.
    if (packedOffset >> 16)
        return now + magnitude;
    return now - magnitude;
}

void* CMotionVO::operator new(size_t size) noexcept
{
    return size <= kMotionPoolBlockSize ? GetMotionObjectPool().Allocate() : nullptr;
}

void CMotionVO::operator delete(void* p) noexcept
{
    GetMotionObjectPool().Release(p);
}

void CMotionVO::InitPool()
{
    GetMotionObjectPool().Init();
}

void CMotionVO::SetSteps(LONG count, LONG length)
{
    m_stepCount = count;
    m_stepLength = length;
    m_passLength = static_cast<LONG>(static_cast<long long>(count) * length);
}

void CMotionVO::SetSequence(const LONG* table, LONG length)
{
    m_sequence = table;
    m_sequenceLength = length;
    m_sequencePosition = 0;
}

void CMotionVO::SetInterval(DWORD milliseconds)
{
    m_interval = milliseconds < kMinimumInterval ? kMinimumInterval : milliseconds;
}

BOOL CMotionVO::SetForceAdvance(BOOL flag)
{
    const BOOL previous = m_forceAdvance;
    m_forceAdvance = flag;
    return previous;
}

BOOL CMotionVO::Setup(CDIB* sprite, LONG count, LONG length, LONG x, LONG y)
{
    if (!sprite)
        return 0;
    SetSteps(count, length);
    SetPos(x, y);
    SetSprite(sprite);
    return 1;
}

BOOL CMotionVO::Step()
{
    if ((!m_forceAdvance && m_passLength <= 1) || m_interval == kFrozenInterval)
        return 1;
    const DWORD now = GetMotionClock();
    if (m_started == 0) {
        const bool delayed = (m_referenceTime >> 16) != 0 && (m_referenceTime & 0xFFFF) != 0;
        m_referenceTime = StartTimeFrom(m_referenceTime, now);
        m_started = delayed ? 2 : 1;
    }
    if (m_started == 2) {
        // Waiting out a positive start offset (at most 65,535 ms, so the
        // signed difference is safe across a wrap of the clock).
        if (static_cast<LONG>(now - m_referenceTime) < 0)
            return 1;
        m_started = 1;
    }
    const DWORD elapsed = now - m_referenceTime;
    if (elapsed < m_interval)
        return 1;
    const DWORD frames = elapsed / m_interval;
    m_referenceTime = now; // the remainder is dropped: the next interval counts from here
    int frame = GetFrame();
    POINT position {m_x, m_y};
    LONG depth = m_z;
    const int oldFrame = frame;
    if (!Advance(frame, position, depth, frames))
        return 0;
    if (frame != oldFrame && m_pSprite)
        SetFrame(frame);
    if (position.x != m_x || position.y != m_y)
        SetPos(position.x, position.y);
    SetZ(depth);
    return 1;
}

BOOL CMotionVO::Advance(int& frame, POINT&, LONG&, DWORD frames)
{
    // A pass or table of no length is taken as one frame long.
    const long long pass = m_passLength > 0 ? m_passLength : 1;
    if (!m_sequence || m_sequenceLength <= 0) {
        long long next = static_cast<long long>(frame) + frames;
        if (next / pass > 0) {
            const LONG wraps = Wraps(next / pass);
            next %= pass;
            frame = static_cast<int>(next);
            return ConsumeLoops(wraps) != 0;
        }
        frame = static_cast<int>(next);
        return 1;
    }
    long long position = static_cast<long long>(m_sequencePosition) + frames;
    m_sequencePosition = static_cast<LONG>(position % m_sequenceLength);
    if (position / m_sequenceLength > 0 && ConsumeLoops(Wraps(position / m_sequenceLength)) == 0)
        return 0;
    const LONG entry = m_sequence[m_sequencePosition];
    if (entry >= 0 && entry < m_passLength)
        frame = entry;
    return 1;
}

LONG CMotionVO::ConsumeLoops(LONG n)
{
    if (m_loopsLeft <= 0)
        return m_loopsLeft;
    if (n < m_loopsLeft) {
        m_loopsLeft -= n;
        return m_loopsLeft;
    }
    m_loopsLeft = 0;
    return 0;
}

void SetVisualObjectShown(CVisualObject* object, BOOL show)
{
    if (!object)
        return;
    if (show ? object->m_z < 0 : object->m_z >= 0)
        object->m_z = -1 - object->m_z;
}
