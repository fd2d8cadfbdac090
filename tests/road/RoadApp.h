// The program on the manual clock, as the road runs it: each idle pass moves
// the clock on, and a yield inside a step takes a millisecond.
#pragma once

#include <functional>

#include "game/app/VornApp.h"
#include "platform/win32/Clock.h"

// The manual clock, on which a yield (a sleep of no length) takes a
// millisecond: the waits inside a step (fades, slides, modal loops) yield
// until their time has come, and nothing else would move the clock for them.
class CYieldingClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override
    {
        CManualClock::SleepMilliseconds(ms ? ms : 1);
        if (onSleep)
            onSleep();
    }
    std::function<void()> onSleep;
};

class CRoadApp : public CVornApp {
public:
    CRoadApp(CManualClock& clock, DWORD passMilliseconds)
        : m_clock(clock)
        , m_passMilliseconds(passMilliseconds)
    {
    }
    BOOL OnIdle(LONG count) override
    {
        m_clock.Advance(m_passMilliseconds);
        return CVornApp::OnIdle(count);
    }

private:
    CManualClock& m_clock;
    DWORD m_passMilliseconds;
};
