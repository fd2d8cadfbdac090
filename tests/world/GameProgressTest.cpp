/*
 * Checks the game calendar and the progress object that holds the date, flags, options and turn
 * order of a running game. Dates are day counts from 130/1/1, in months of 30 days and years of
 * 360, and the other date questions are worked out from that count. Most tests use their own
 * CGameProgress; those that touch the shared world header or the global progress save the day
 * value they change and put it back.
 */
#include "world/records/GameProgress.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

// Year is 130 + days / 360, month and day come from the remainder. Day 719 leaves 359 after one
// year: 359 / 30 = 11 gives month 12, and 359 % 30 = 29 gives day 30.
TEST(Calendar, DayCountsToDates)
{
    struct Case {
        int days, year, month, day, season;
    } cases[] = {
        {0, 130, 1, 1, 0},
        {29, 130, 1, 30, 0},
        {30, 130, 2, 1, 0},
        {89, 130, 3, 30, 0},
        {90, 130, 4, 1, 1},
        {180, 130, 7, 1, 2},
        {270, 130, 10, 1, 3},
        {359, 130, 12, 30, 3},
        {360, 131, 1, 1, 0},
        {719, 131, 12, 30, 3},
        {720, 132, 1, 1, 0},
        {-1, 130, 1, 1, 0},
        {-100000, 130, 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayCountToYear(c.days), c.year) << c.days;
        EXPECT_EQ(DayCountToMonth(c.days), c.month) << c.days;
        EXPECT_EQ(DayCountToDay(c.days), c.day) << c.days;
        EXPECT_EQ(DayCountToSeason(c.days), c.season) << c.days;
        // Negative counts read as 130/1/1, which converts to 0, so they have no way back.
        if (c.days >= 0) {
            EXPECT_EQ(DateToDayCount(c.year, c.month, c.day), c.days) << "and back";
        }
    }
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(MonthOfYearToSeason(month), (month - 1) / 3);
}

TEST(Calendar, StoredYearsHaveAFloor)
{
    // The stored year is the distance from 130, and years before that are stored as 0: 255 gives
    // 125, 129 gives 0.
    struct Case {
        int year, stored;
    } cases[] = {{130, 0}, {131, 1}, {255, 125}, {129, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(YearToStoredYear(c.year), c.stored) << c.year;
    EXPECT_EQ(StoredYearToYear(0), 130);
    EXPECT_EQ(StoredYearToYear(YearToStoredYear(200)), 200);
}

TEST(GameProgress, ResetValues)
{
    CGameProgress progress;
    // Each setter puts in something other than the reset value, so a field that Reset skipped
    // would show up below.
    progress.SetDayCount(500);
    progress.SetEventFlag(77);
    progress.SetVXOptions(0);
    progress.SetMarkedDay(3);
    progress.SetDataVersion(1);
    progress.SetMonthlyDivisor(9);
    progress.Reset();
    EXPECT_EQ(progress.GetDayCount(), 0);
    EXPECT_FALSE(progress.TestEventFlag(77));
    EXPECT_EQ(progress.GetMarkedDay(), -1);
    EXPECT_EQ(progress.GetMonthlyDivisor(), 1);
    EXPECT_EQ(progress.GetDataVersion(), 0x39030131u);
    EXPECT_EQ(progress.GetVXOptions(), 0x47);
    EXPECT_EQ(progress.GetHandicapPercent(), 0);
    EXPECT_TRUE(progress.GetTurnOrder().IsEmpty());
}

TEST(GameProgress, DateStepsAcrossMonthAndYearEnds)
{
    CGameProgress progress;
    // The fifth row moves all three parts at once: 10 days, 11 months and 2 years are 10 + 330 +
    // 720 = 1060 days, which is 132/12/11. In the last two rows day 100 is 130/4/11, as 100 = 3 x
    // 30 + 10.
    struct Step {
        int start, days, months, years;
        int year, month, day;
    } steps[] = {
        {29, 1, 0, 0, 130, 2, 1}, // day 30 of month 1 -> month 2
        {359, 1, 0, 0, 131, 1, 1}, // last day of the year -> next year
        {330, 0, 1, 0, 131, 1, 1}, // month 12 -> month 1
        {0, 0, 0, 1, 131, 1, 1},
        {0, 10, 11, 2, 132, 12, 11},
        {100, 0, -1, 0, 130, 4, 11}, // non-positive steps change nothing
        {100, -5, 0, -1, 130, 4, 11},
    };
    for (const Step& s : steps) {
        progress.SetDayCount(s.start);
        progress.AdvanceDate(s.days, s.months, s.years);
        EXPECT_EQ(progress.GetYear(), s.year) << s.start;
        EXPECT_EQ(progress.GetMonth(), s.month) << s.start;
        EXPECT_EQ(progress.GetDay(), s.day) << s.start;
    }
    progress.SetDayCount(100);
    // Each Add call returns the part of the date it works on, here year 130, month 4 and day 11,
    // even when the step is refused.
    EXPECT_EQ(progress.AddYears(0), 130);
    EXPECT_EQ(progress.AddMonths(-1), 4);
    EXPECT_EQ(progress.AddDays(-5), 11);
    EXPECT_EQ(progress.GetDayCount(), 100);
    // Adding this many years overflows an int, so the sum has to stop at the largest value rather
    // than wrap to a negative date.
    progress.SetDayCount(0x7ffffff0);
    progress.AddYears(0x7fffffff);
    EXPECT_EQ(progress.GetDayCount(), 0x7fffffff) << "the day count saturates";
    progress.SetDayCount(-40);
    EXPECT_EQ(progress.GetDayCount(), 0) << "a negative day count is stored as 0";
}

TEST(GameProgress, SeasonsAndDaysToSeasonEnd)
{
    CGameProgress progress;
    // Days passed in the month count in full tens: 7/9 still gives 90 where an exact count would
    // give 81, and 8/10 gives 90 - 30 - 10 = 50. After summer the second figure looks to the next
    // year's summer: 8/10 gives 360 - 40 = 320.
    struct Case {
        int year, month, day;
        int toSeasonEnd, toSummerEnd;
        const char* season;
    } cases[] = {
        {130, 1, 1, 90, 180, "春"},
        {130, 3, 30, 0, 90, "春"},
        {130, 4, 1, 90, 90, "夏"},
        {130, 6, 30, 0, 0, "夏"},
        {130, 7, 9, 90, 360, "秋"},
        {130, 8, 10, 50, 320, "秋"},
        {130, 12, 20, 10, 190, "冬"},
        {130, 12, 30, 0, 180, "冬"},
    };
    for (const Case& c : cases) {
        progress.SetDayCount(DateToDayCount(c.year, c.month, c.day));
        EXPECT_EQ(progress.DaysToSeasonEnd(), c.toSeasonEnd) << c.month << "/" << c.day;
        EXPECT_EQ(progress.DaysToSummerEnd(), c.toSummerEnd) << c.month << "/" << c.day;
        // Argument 4 asks for the season of the current date; 0 below names spring whatever the
        // date, and values outside 0 to 4 give an empty string.
        EXPECT_STREQ(progress.GetSeasonName(4), c.season);
    }
    EXPECT_STREQ(progress.GetSeasonName(0), "春");
    EXPECT_STREQ(progress.GetSeasonName(5), "");
    EXPECT_STREQ(progress.GetSeasonName(-1), "");
}

TEST(GameProgress, MarkedDayAndStartDay)
{
    CGameProgress progress;
    EXPECT_FALSE(progress.IsWithinYearOfMarkedDay());
    progress.SetDayCount(1000);
    progress.MarkToday();
    // The window is 360 days long: 1359 - 1000 = 359 is inside, 360 is outside. Without a marked
    // day the answer is false.
    progress.SetDayCount(1359);
    EXPECT_TRUE(progress.IsWithinYearOfMarkedDay());
    progress.SetDayCount(1360);
    EXPECT_FALSE(progress.IsWithinYearOfMarkedDay());

    // The start day lives in the shared world header, so it is saved here and restored at the end
    // for the tests that follow.
    WorldHeader& header = GetWorldHeader();
    const int savedStart = header.startDayCount;
    header.startDayCount = DateToDayCount(190, 1, 1);
    progress.SetDayCount(header.startDayCount + 45);
    EXPECT_EQ(progress.GetDaysSinceStart(), 45);
    progress.SetDayCount(0);
    EXPECT_EQ(progress.GetDaysSinceStart(), 0) << "clamped at 0";
    progress.SetDayCount(DateToDayCount(190, 6, 1));
    // Today equals the given date, and both directions of the comparison count equality.
    EXPECT_TRUE(progress.IsTodayOnOrAfter(190, 6, 1));
    EXPECT_TRUE(progress.IsDateOnOrAfterToday(190, 6, 1));
    EXPECT_FALSE(progress.IsTodayOnOrAfter(190, 6, 2));
    EXPECT_TRUE(progress.IsDateOnOrAfterStart(190, 1, 1));
    EXPECT_FALSE(progress.IsDateOnOrAfterStart(189, 12, 30));
    EXPECT_TRUE(progress.IsStartDateOnOrAfter(189, 12, 30));
    header.startDayCount = savedStart;
}

TEST(GameProgress, EventFlagsAndFlagWords)
{
    CGameProgress progress;
    // Flag n is bit n % 32 of word n / 32: 0 and 31 share word 0 and make 0x80000001, 32 is the
    // lowest bit of word 1, and 127 the highest of word 3.
    for (int n : {0, 31, 32, 127}) {
        progress.SetEventFlag(n);
        EXPECT_TRUE(progress.TestEventFlag(n)) << n;
    }
    EXPECT_EQ(progress.GetEventFlagWord(0), 0x80000001u);
    EXPECT_EQ(progress.GetEventFlagWord(1), 0x1u);
    EXPECT_EQ(progress.GetEventFlagWord(3), 0x80000000u);
    EXPECT_EQ(progress.GetEventFlagWord(4), 0u);
    EXPECT_EQ(progress.GetEventFlagWord(-1), 0u);
    // There are 128 flags in four words; a number outside them is ignored on writing and reads as
    // unset.
    progress.SetEventFlag(-1);
    progress.SetEventFlag(128);
    EXPECT_FALSE(progress.TestEventFlag(128));
    EXPECT_FALSE(progress.TestEventFlag(-1));
    progress.ClearEventFlag(31);
    EXPECT_FALSE(progress.TestEventFlag(31));
    // Word 2 starts at flag 64, so 0xF0 sets flags 68 to 71 and leaves 67 clear. Word 7 does not
    // exist and the write is dropped.
    progress.SetEventFlagWord(2, 0xF0);
    progress.SetEventFlagWord(7, 0xFFFF);
    EXPECT_TRUE(progress.TestEventFlag(68));
    EXPECT_FALSE(progress.TestEventFlag(67));

    // The argument is a mask, not a flag number: 0x5 sets two bits, and clearing 0x1 leaves 0x4.
    progress.SetMonthFlag(0x5, TRUE);
    progress.SetMonthFlag(0x1, FALSE);
    EXPECT_EQ(progress.GetMonthFlags(), 0x4);
    // From the reset value 0x47, clearing 0x40 leaves 0x07 and setting 0x100 gives 0x107.
    progress.SetVXOption(0x40, FALSE);
    progress.SetVXOption(0x100, TRUE);
    EXPECT_EQ(progress.GetVXOptions(), 0x107);
    progress.NextTutorialStep();
    progress.NextTutorialStep();
    EXPECT_EQ(progress.GetTutorialStep(), 2);

    // The free functions act on the global progress object, so the flag is cleared again and the
    // day count restored.
    CGameProgress& global = GetGameProgress();
    SetGameEventFlag(5, TRUE);
    EXPECT_TRUE(global.TestEventFlag(5));
    SetGameEventFlag(5, FALSE);
    EXPECT_FALSE(global.TestEventFlag(5));
    const int saved = global.GetDayCount();
    global.SetDayCount(0);
    AdvanceGameDate(3, 2, 1);
    EXPECT_EQ(global.GetDayCount(), 360 + 60 + 3);
    global.SetDayCount(saved);
}

TEST(GameProgress, TurnOrder)
{
    CPersonData ruler;
    CForceData forces[3];
    for (int i = 0; i < 3; ++i) {
        forces[i].SetRuler(&ruler);
        forces[i].SetKind(kGameDataForce);
        forces[i].SetIndex(i);
        // The flag words start at 0 so that the turn-taken bit checked below can come from the pop
        // alone.
        forces[i].SetFlagWord(0);
    }
    CGameProgress progress;
    EXPECT_EQ(progress.PopActingForce(), nullptr);
    EXPECT_EQ(progress.GetActingForce(), nullptr);

    CForceData invalid;
    progress.AddForceToTurnOrder(&invalid);
    progress.AddForceToTurnOrder(nullptr);
    EXPECT_TRUE(progress.GetTurnOrder().IsEmpty()) << "only valid forces join";

    CForceList order;
    for (CForceData& f : forces)
        order.Add(&f);
    progress.SetForceTurnOrder(order);
    EXPECT_EQ(progress.GetActingForce(), &forces[0]);
    // Popping marks the force at the head as having taken its turn, removes it, and returns the
    // next one, which is now acting. On an empty order it returns null.
    EXPECT_EQ(progress.PopActingForce(), &forces[1]);
    EXPECT_EQ(forces[0].GetFlagWord() & CForceData::kFlagTurnTaken, CForceData::kFlagTurnTaken);
    EXPECT_EQ(forces[1].GetFlagWord(), 0u);
    // The added force goes ahead of forces[1], which was acting, instead of waiting at the end.
    progress.AddForceToTurnOrder(&forces[0]);
    EXPECT_EQ(progress.GetActingForce(), &forces[0]);
    progress.ClearForceTurnOrder();
    EXPECT_EQ(progress.GetActingForce(), nullptr);
    EXPECT_EQ(order.GetCount(), 3) << "the given list is copied, not taken";
}
