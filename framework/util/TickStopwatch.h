// A millisecond stopwatch on the system tick count (the maker-logo wait).
#pragma once

#include "platform/win32/Types.h"

// later - earlier in unsigned 32-bit arithmetic: a stopwatch started shortly
// before the tick count wraps still measures the right time.
DWORD TickDifference(DWORD earlier, DWORD later);

class CTickStopwatch {
public:
    // Not started: the start tick is 0xFFFFFFFF, so Elapsed answers the tick count + 1.
    void Reset() { m_startTick = 0xFFFFFFFFu; }
    void Start();
    // Milliseconds since Start.
    DWORD Elapsed() const;

private:
    DWORD m_startTick = 0xFFFFFFFFu;
};
