// A clock that stands still for the lifetime of the object. A save stamps
// the wall-clock time into its head, so tests that compare bodies made at
// different moments (or in another process) would differ whenever a
// minute turns between them.
#pragma once

#include "platform/win32/Clock.h"

class ScopedStillClock {
public:
    ScopedStillClock() = default;
    ScopedStillClock(const ScopedStillClock&) = delete;
    ScopedStillClock& operator=(const ScopedStillClock&) = delete;

private:
    CManualClock m_clock;
    CScopedClock m_use {&m_clock};
};
