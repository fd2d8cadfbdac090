// The millisecond clock of motion objects and timed waits: the installed
// clock (platform/win32/Clock.h) read as an unsigned 32-bit count that wraps
// after about 49.7 days; every difference is taken modulo 2^32, so a wrap
// between two readings does not disturb it.
#pragma once

#include "platform/win32/Types.h"

DWORD GetMotionClock();
// Whether duration milliseconds have passed since start.
bool HasClockElapsed(DWORD start, DWORD duration);
// Milliseconds since start, modulo 2^32.
DWORD ClockElapsedSince(DWORD start);

// A start delay: waiting from Start until the duration has passed.
class CWaitTimer {
public:
    explicit CWaitTimer(DWORD duration = 0) { Start(duration); }
    virtual ~CWaitTimer() = default;

    // Starts waiting duration milliseconds (0: idle) and answers the clock
    // value it counts from.
    DWORD Start(DWORD duration);
    // False while idle. The call that notices the end still answers true and
    // makes the timer idle, so the next call answers false.
    bool IsWaiting();

    DWORD m_duration = 0;
    DWORD m_start = 0;
};
