#include "ui/motion/MotionClock.h"

#include "platform/win32/Clock.h"

DWORD GetMotionClock()
{
    return timeGetTime();
}

bool HasClockElapsed(DWORD start, DWORD duration)
{
    // The difference modulo 2^32 also holds across a wrap of the clock; a
    // wait that spans the wrap ends on time rather than when the clock
    // catches up with start + duration.
    return ClockElapsedSince(start) >= duration;
}

DWORD ClockElapsedSince(DWORD start)
{
    return GetMotionClock() - start;
}

DWORD CWaitTimer::Start(DWORD duration)
{
    m_duration = duration;
    m_start = GetMotionClock();
    return m_start;
}

bool CWaitTimer::IsWaiting()
{
    if (m_duration == 0)
        return false;
    if (HasClockElapsed(m_start, m_duration))
        m_duration = 0;
    return true;
}
