// The state of a game that belongs to no record: the date, the event flags,
// the order in which the forces act this turn, the options chosen at the
// start, the tutorial and story-stage state, and the data version of the
// save being read.
//
// Time is counted in days from the first day of year 130; a year has 12
// months of 30 days, a turn is 10 days.
#pragma once

#include "platform/win32/Types.h"
#include "world/lists/TypedLists.h"

class CForceData;

// --- calendar (a negative day count counts as day 0) ------------------------
constexpr int kFirstYear = 130;
int DayCountToYear(int days);
int DayCountToMonth(int days); // 1..12
int DayCountToDay(int days); // 1..30
int DayCountToSeason(int days); // 0 spring .. 3 winter
int MonthOfYearToSeason(int month);
// 360 y + 30 m + d - 46831.
int DateToDayCount(int year, int month, int day);
// Years are stored as year - 130, never below 0.
int YearToStoredYear(int year);
int StoredYearToYear(int stored);

class CGameProgress {
public:
    static constexpr DWORD kCurrentDataVersion = 0x39030131;
    static constexpr WORD kDefaultVXOptions = 0x47;
    static constexpr int kEventFlagCount = 128;

    CGameProgress();
    virtual ~CGameProgress() = default;
    CGameProgress(const CGameProgress&) = delete;
    CGameProgress& operator=(const CGameProgress&) = delete;

    void Reset();

    // --- date
    // A negative day count is stored as 0.
    void SetDayCount(int days);
    int GetDayCount() const { return m_dayCount; }
    int GetYear() const { return DayCountToYear(m_dayCount); }
    int GetMonth() const { return DayCountToMonth(m_dayCount); }
    int GetDay() const { return DayCountToDay(m_dayCount); }
    int GetSeason() const { return DayCountToSeason(m_dayCount); }
    // 0..3 the season's text, 4 today's season, else the empty text.
    const char* GetSeasonName(int season) const;
    int AddYears(int n);
    int AddMonths(int n);
    int AddDays(int n);
    void AdvanceDate(int days, int months, int years);

    void SetMarkedDay(int day) { m_markedDay = day; }
    void MarkToday() { m_markedDay = m_dayCount; }
    int GetMarkedDay() const { return m_markedDay; }
    bool IsWithinYearOfMarkedDay() const;
    int GetDaysSinceStart() const;
    bool IsDateOnOrAfterToday(int y, int m, int d) const { return DateToDayCount(y, m, d) >= m_dayCount; }
    bool IsTodayOnOrAfter(int y, int m, int d) const { return m_dayCount >= DateToDayCount(y, m, d); }
    bool IsDateOnOrAfterStart(int y, int m, int d) const;
    bool IsStartDateOnOrAfter(int y, int m, int d) const;
    int DaysToSeasonEnd() const;
    int DaysToSummerEnd() const;

    // --- event flags 0..127
    bool TestEventFlag(int n) const;
    void SetEventFlag(int n);
    void ClearEventFlag(int n);
    DWORD GetEventFlagWord(int w) const;
    void SetEventFlagWord(int w, DWORD value);

    // --- flag words and options
    void SetMonthFlag(WORD mask, BOOL on) { SetBits(m_monthFlags, mask, on); }
    void SetTutorialFlag(WORD mask, BOOL on) { SetBits(m_tutorialFlags, mask, on); }
    void SetStoryFlag(WORD mask, BOOL on) { SetBits(m_storyFlags, mask, on); }
    void SetVXOption(WORD mask, BOOL on) { SetBits(m_vxOptions, mask, on); }
    WORD GetVXOptions() const { return m_vxOptions; }
    void SetVXOptions(WORD options) { m_vxOptions = options; }

    void SetMonthlyDivisor(int value) { m_monthlyDivisor = value; }
    void SetDifficulty(int value) { m_difficulty = value; }
    void SetHistoryMode(int value) { m_historyMode = value; }
    void SetCityCount(int value) { m_cityCount = value; }
    void SetDataVersion(DWORD value) { m_dataVersion = value; }
    void SetTutorialStep(int value) { m_tutorialStep = value; }
    void NextTutorialStep() { ++m_tutorialStep; }
    void SetTutorialForce(CForceData* force) { m_tutorialForce = force; }
    void SetStoryStep(int value) { m_storyStep = value; }
    void SetStoryForce(CForceData* force) { m_storyForce = force; }
    void SetReservedValueA(int value) { m_reservedA = value; }
    void SetReservedValueB(int value) { m_reservedB = value; }
    void SetHandicapPercent(WORD value) { m_handicapPercent = value; }

    int GetMonthlyDivisor() const { return m_monthlyDivisor; }
    int GetDifficulty() const { return m_difficulty; }
    int GetHistoryMode() const { return m_historyMode; }
    int GetCityCount() const { return m_cityCount; }
    DWORD GetDataVersion() const { return m_dataVersion; }
    int GetTutorialStep() const { return m_tutorialStep; }
    CForceData* GetTutorialForce() const { return m_tutorialForce; }
    int GetStoryStep() const { return m_storyStep; }
    CForceData* GetStoryForce() const { return m_storyForce; }
    int GetReservedValueA() const { return m_reservedA; }
    int GetReservedValueB() const { return m_reservedB; }
    WORD GetMonthFlags() const { return m_monthFlags; }
    WORD GetTutorialFlags() const { return m_tutorialFlags; }
    WORD GetStoryFlags() const { return m_storyFlags; }
    WORD GetHandicapPercent() const { return m_handicapPercent; }

    // --- turn order
    void AddForceToTurnOrder(CForceData* force);
    void SetForceTurnOrder(const CForceList& list) { m_turnOrder.CopyFrom(list); }
    void ClearForceTurnOrder() { m_turnOrder.RemoveAll(); }
    // The force leaves this turn's order: it has no turn of its own left.
    void RemoveForceFromTurnOrder(CForceData* force);
    const CForceList& GetTurnOrder() const { return m_turnOrder; }
    CForceData* GetActingForce() const;
    CForceData* PopActingForce();

    // --- the force whose official titles the title list shows while it is
    // open (its holders are that force's); null when none is set. Not saved.
    void SetListSubject(CForceData* force) { m_listSubject = force; }
    CForceData* GetListSubject() const { return m_listSubject; }

private:
    static void SetBits(WORD& word, WORD mask, BOOL on)
    {
        word = on ? static_cast<WORD>(word | mask) : static_cast<WORD>(word & ~mask);
    }

    DWORD m_eventFlags[4] = {};
    int m_dayCount = 0;
    int m_markedDay = -1;
    int m_monthlyDivisor = 1;
    int m_reservedA = 0;
    int m_difficulty = 0;
    int m_historyMode = 0;
    int m_reservedB = 0;
    int m_cityCount = 0;
    WORD m_monthFlags = 0;
    CForceList m_turnOrder;
    DWORD m_dataVersion = kCurrentDataVersion;
    int m_tutorialStep = 0;
    WORD m_tutorialFlags = 0;
    CForceData* m_tutorialForce = nullptr;
    int m_storyStep = 0;
    WORD m_storyFlags = 0;
    CForceData* m_storyForce = nullptr;
    WORD m_vxOptions = kDefaultVXOptions;
    WORD m_handicapPercent = 0;
    CForceData* m_listSubject = nullptr;
};

// SetEventFlag or ClearEventFlag on the game's progress object.
void SetGameEventFlag(int n, BOOL on);
// AdvanceDate on the game's progress object.
void AdvanceGameDate(int days, int months, int years);
