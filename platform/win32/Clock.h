// The one clock and sleeper of the program. Every time reading and every
// sleep of the game goes through here, so tests install a manual clock and
// never sleep for real.
#pragma once

#include "platform/win32/Types.h"

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual ULONGLONG NowMilliseconds() = 0;
    virtual void SleepMilliseconds(DWORD ms) = 0;
    // Local wall-clock time (saves stamp it into their head).
    virtual SYSTEMTIME LocalTime() = 0;
};

// The system clock: monotonic milliseconds, real sleeps, the local time zone.
class CSystemClock : public IClock {
public:
    ULONGLONG NowMilliseconds() override;
    void SleepMilliseconds(DWORD ms) override;
    SYSTEMTIME LocalTime() override;
};

// A clock for tests: time moves only when told to or when something sleeps.
class CManualClock : public IClock {
public:
    ULONGLONG NowMilliseconds() override { return m_now; }
    void SleepMilliseconds(DWORD ms) override {
        m_now += ms;
        m_slept += ms;
    }
    SYSTEMTIME LocalTime() override { return m_localTime; }

    void Advance(ULONGLONG ms) { m_now += ms; }
    ULONGLONG m_now = 0;
    ULONGLONG m_slept = 0;  // total of all sleeps, for tests that check pacing
    SYSTEMTIME m_localTime{2026, 1, 4, 1, 12, 0, 0, 0};
};

// Installs a clock (null restores the system clock) and answers the previous one.
IClock* SetClock(IClock* clock);
IClock& GetClock();

// A wait without end.
constexpr DWORD INFINITE = 0xFFFFFFFFu;

// The Windows calls the game uses, all on the installed clock.
DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);
DWORD SleepEx(DWORD ms, BOOL alertable);
void GetLocalTime(SYSTEMTIME* out);

// Installs a clock for the lifetime of a scope (tests).
class CScopedClock {
public:
    explicit CScopedClock(IClock* clock) : m_previous(SetClock(clock)) {}
    ~CScopedClock() { SetClock(m_previous); }
    CScopedClock(const CScopedClock&) = delete;
    CScopedClock& operator=(const CScopedClock&) = delete;

private:
    IClock* m_previous;
};
