// The stopwatch on the tick count and the menu column tests.
#include <gtest/gtest.h>

#include "framework/util/MenuIds.h"
#include "framework/util/TickStopwatch.h"
#include "platform/win32/Clock.h"

TEST(TickStopwatch, MeasuresAcrossTheWrapOfTheTickCount)
{
    // Unsigned subtraction wraps modulo 2^32: 0x10 - 0xFFFFFFF0 = 0x20, that is 16 ticks up to the
    // wrap and 16 after it.
    EXPECT_EQ(TickDifference(0xFFFFFFF0u, 0x10u), 0x20u);
    CManualClock clock;
    CScopedClock scoped(&clock);
    clock.m_now = 0xFFFFFFF0u;
    CTickStopwatch watch;
    watch.Start();
    clock.m_now = 0x10u;
    EXPECT_EQ(watch.Elapsed(), 0x20u);
    watch.Reset();
    clock.m_now = 1234;
    // The same 1235 that a start at 0xFFFFFFFF would give.
    EXPECT_EQ(watch.Elapsed(), 1235u) << "never started: the tick count + 1";
}

TEST(MenuIds, TellTheTwoColumnsApart)
{
    // The rows pin both ends of each range, 2000 to 2019 and 2025 to 2038, and their outer
    // neighbours.
    struct Case {
        int id;
        int entry;
        int subentry;
    } cases[] = {{1999, 0, 0}, {2000, 1, 0}, {2019, 1, 0}, {2020, 0, 0}, {2024, 0, 0}, {2025, 0, 1}, {2038, 0, 1},
        {2039, 0, 0}, {-2000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsMenuEntryId(c.id), c.entry);
        EXPECT_EQ(IsSubmenuEntryId(c.id), c.subentry);
    }
}
