/*
 * Converts between calendar dates and a single day count, and keeps the game's progress state. The
 * date is stored only as that count, so year, month, day and season are derived from it on each
 * call and cannot disagree. Adding time saturates at the greatest int instead of wrapping. Event
 * flags are packed 32 to a word, and the turn order is a list whose head is the force now acting.
 */
#include "world/records/GameProgress.h"

#include <cstdint>
#include <limits>

#include "platform/dovaded/Dovaded.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/store/WorldStore.h"

namespace {
int NonNegative(int days)
{
    return days < 0 ? 0 : days;
}
} // namespace

int DayCountToYear(int days)
{
    return NonNegative(days) / 360 + kFirstYear;
}
// Day 45 is in month 45 / 30 + 1 = 2, and DayCountToDay makes it day 16 of that month.
int DayCountToMonth(int days)
{
    return (NonNegative(days) / 30) % 12 + 1;
}
int DayCountToDay(int days)
{
    return NonNegative(days) % 30 + 1;
}
int DayCountToSeason(int days)
{
    return MonthOfYearToSeason(DayCountToMonth(days));
}
int MonthOfYearToSeason(int month)
{
    return (month - 1) / 3;
}

// The constant is 360 x 130 + 30 + 1, which makes the first day of year 130 day 0. Year 131, month
// 2, day 16 gives 405. The sum is made in 64 bits and clamped to int; earlier dates come out
// negative.
int DateToDayCount(int year, int month, int day)
{
    const std::int64_t days = 360LL * year + 30LL * month + day - 46831;
    if (days > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (days < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(days);
}

// Years up to 130 all store as 0, so reading them back gives 130.
int YearToStoredYear(int year)
{
    return year > kFirstYear ? year - kFirstYear : 0;
}
int StoredYearToYear(int stored)
{
    return stored + kFirstYear;
}

CGameProgress::CGameProgress()
{
    Reset();
}

void CGameProgress::Reset()
{
    for (DWORD& word : m_eventFlags)
        word = 0;
    m_dayCount = 0;
    // A negative value means that no day is marked; IsWithinYearOfMarkedDay relies on this.
    m_markedDay = -1;
    m_monthlyDivisor = 1;
    m_reservedA = 0;
    m_reservedB = 0;
    m_difficulty = 0;
    m_historyMode = 0;
    m_cityCount = 0;
    m_monthFlags = 0;
    m_turnOrder.RemoveAll();
    m_dataVersion = kCurrentDataVersion;
    m_tutorialStep = 0;
    m_tutorialFlags = 0;
    m_tutorialForce = nullptr;
    m_storyStep = 0;
    m_storyFlags = 0;
    m_storyForce = nullptr;
    m_vxOptions = 0;
    // The bits add up to 0x47, the same value as kDefaultVXOptions; change both together.
    m_vxOptions |= 1 | 2 | 4 | 64;
    m_handicapPercent = 0;
    m_listSubject = nullptr;
}

void CGameProgress::SetDayCount(int days)
{
    m_dayCount = NonNegative(days);
}

const char* CGameProgress::GetSeasonName(int season) const
{
    if (season == 4)
        season = GetSeason();
    return ::GetSeasonName(season);
}

// The count of years is capped before it is multiplied by 360, so the product cannot overflow.
// Zero or negative n leaves the date alone.
int CGameProgress::AddYears(int n)
{
    if (n > 0)
        m_dayCount = limadd(m_dayCount, static_cast<int>(min(n, std::numeric_limits<int>::max() / 360) * 360),
            std::numeric_limits<int>::max());
    return GetYear();
}

int CGameProgress::AddMonths(int n)
{
    if (n > 0)
        m_dayCount = limadd(m_dayCount, static_cast<int>(min(n, std::numeric_limits<int>::max() / 30) * 30),
            std::numeric_limits<int>::max());
    return GetMonth();
}

int CGameProgress::AddDays(int n)
{
    if (n > 0)
        m_dayCount = limadd(m_dayCount, n, std::numeric_limits<int>::max());
    return GetDay();
}

void CGameProgress::AdvanceDate(int days, int months, int years)
{
    AddYears(years);
    AddMonths(months);
    AddDays(days);
}

// With day 100 marked this holds through day 459 and fails from day 460.
bool CGameProgress::IsWithinYearOfMarkedDay() const
{
    return m_markedDay >= 0 && static_cast<std::int64_t>(m_dayCount) - m_markedDay < 360;
}

int CGameProgress::GetDaysSinceStart() const
{
    return limsub(m_dayCount, GetWorldHeader().startDayCount);
}

bool CGameProgress::IsDateOnOrAfterStart(int y, int m, int d) const
{
    return DateToDayCount(y, m, d) >= GetWorldHeader().startDayCount;
}

bool CGameProgress::IsStartDateOnOrAfter(int y, int m, int d) const
{
    return GetWorldHeader().startDayCount >= DateToDayCount(y, m, d);
}

// Counts in whole turns of 10 days: in month 2, day 11, one month and two turns remain, 30 + 20 =
// 50.
int CGameProgress::DaysToSeasonEnd() const
{
    const int p = (GetMonth() - 1) % 3 + 1;
    const int a = 3 - p;
    const int b = 3 - GetDay() / 10;
    return 30 * a + 10 * b;
}

int CGameProgress::DaysToSummerEnd() const
{
    const int s = GetSeason();
    // k is the number of full seasons after this one up to summer's end: 1, 0, 3 and 2 for seasons
    // 0 to 3. On the first day of autumn that gives 90 + 270 = 360.
    const int k = s <= 1 ? 1 - s : 5 - s;
    return DaysToSeasonEnd() + 90 * k;
}

bool CGameProgress::TestEventFlag(int n) const
{
    if (n < 0 || n >= kEventFlagCount)
        return false;
    // Flag 37 is bit 5 of word 1.
    return (m_eventFlags[n / 32] & (1u << (n % 32))) != 0;
}

void CGameProgress::SetEventFlag(int n)
{
    if (n >= 0 && n < kEventFlagCount)
        m_eventFlags[n / 32] |= 1u << (n % 32);
}

void CGameProgress::ClearEventFlag(int n)
{
    if (n >= 0 && n < kEventFlagCount)
        m_eventFlags[n / 32] &= ~(1u << (n % 32));
}

DWORD CGameProgress::GetEventFlagWord(int w) const
{
    return w >= 0 && w < 4 ? m_eventFlags[w] : 0;
}

void CGameProgress::SetEventFlagWord(int w, DWORD value)
{
    if (w >= 0 && w < 4)
        m_eventFlags[w] = value;
}

// New forces go to the head, so the one added last acts first.
void CGameProgress::AddForceToTurnOrder(CForceData* force)
{
    if (IsGameObjectValid(force))
        m_turnOrder.AddHead(force);
}

void CGameProgress::RemoveForceFromTurnOrder(CForceData* force)
{
    m_turnOrder.Remove(force);
}

CForceData* CGameProgress::GetActingForce() const
{
    if (m_turnOrder.IsEmpty())
        return nullptr;
    return DowncastGameObject<CForceData>(m_turnOrder.GetHead());
}

// Answers the force that acts next, not the one removed. The removed force is flagged as having
// taken its turn; a head that is no longer valid is dropped without the flag.
CForceData* CGameProgress::PopActingForce()
{
    if (m_turnOrder.IsEmpty())
        return nullptr;
    CForceData* force = DowncastGameObject<CForceData>(m_turnOrder.RemoveHead());
    if (force)
        force->SetFlagWord(force->GetFlagWord() | CForceData::kFlagTurnTaken);
    return GetActingForce();
}

void SetGameEventFlag(int n, BOOL on)
{
    if (on)
        GetGameProgress().SetEventFlag(n);
    else
        GetGameProgress().ClearEventFlag(n);
}

void AdvanceGameDate(int days, int months, int years)
{
    GetGameProgress().AdvanceDate(days, months, years);
}
