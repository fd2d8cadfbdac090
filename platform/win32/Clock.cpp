/*
 * Sends the Windows time and sleep calls through one replaceable clock pointer, which starts at
 * the built-in system clock. SetClock turns null into that clock, so the pointer can be used
 * without a check.
 */
#include "platform/win32/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

ULONGLONG CSystemClock::NowMilliseconds()
{
    using namespace std::chrono;
    // The steady clock does not follow changes to the wall clock, so differences between readings
    // stay true.
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CSystemClock::SleepMilliseconds(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SYSTEMTIME CSystemClock::LocalTime()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    SYSTEMTIME st{};
    // tm_year counts from 1900 and tm_mon from 0: 126 and 0 become 2026 and 1.
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    // Comes from the same reading as the seconds, so the two belong together.
    st.wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return st;
}

namespace {
CSystemClock g_systemClock;
IClock* g_clock = &g_systemClock;
}  // namespace

IClock* SetClock(IClock* clock)
{
    // The clock is not owned here: it must live until another one is installed.
    IClock* previous = g_clock;
    g_clock = clock ? clock : &g_systemClock;
    return previous;
}

IClock& GetClock() { return *g_clock; }

// Both counters wrap at 2^32 ms as the originals did; callers compare differences.
DWORD GetTickCount() { return static_cast<DWORD>(g_clock->NowMilliseconds()); }
DWORD timeGetTime() { return static_cast<DWORD>(g_clock->NowMilliseconds()); }
void Sleep(DWORD ms) { g_clock->SleepMilliseconds(ms); }

DWORD SleepEx(DWORD ms, BOOL)
{
    g_clock->SleepMilliseconds(ms);
    // 0 reports that the full time has passed; the alertable flag has no effect.
    return 0;
}

void GetLocalTime(SYSTEMTIME* out)
{
    if (out)
        *out = g_clock->LocalTime();
}
