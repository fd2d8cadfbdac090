/*
 * Measures time as the difference of two tick counts; Start has to come before Elapsed.
 */
#include "framework/util/TickStopwatch.h"

#include "platform/win32/Clock.h"

// From 0xFFFFFFF0 to 0x10 it gives 0x20, 32 milliseconds.
DWORD TickDifference(DWORD earlier, DWORD later)
{
    return later - earlier;
}

void CTickStopwatch::Start()
{
    m_startTick = GetTickCount();
}

DWORD CTickStopwatch::Elapsed() const
{
    return TickDifference(m_startTick, GetTickCount());
}
