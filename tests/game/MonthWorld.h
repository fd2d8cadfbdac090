// Fixtures of the month task's tests: the turn engine's small world with the
// map caches installed (the routines ask which cities border), a calendar
// and a play mode set by the test, a root that runs a month task to its end
// and keeps the game mode it asked for, a month task whose routines only
// write their names down, event sets that do the same, and scripted person
// dialogs.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/display/PersonDialogs.h"
#include "game/task/Event.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/MonthTask.h"
#include "tests/game/TurnWorld.h"
#include "world/lists/PersonList.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/search/MapCaches.h"
#include "world/store/WorldStore.h"

// A root that starts one child, then takes the game mode requests: the modes
// asked for are kept in order.
class CModeProbe : public CModeTask {
public:
    CModeProbe()
        : CModeTask(static_cast<CGameDoc*>(nullptr))
    {
    }
    int RunMode(int mode) override
    {
        if (mode >= 0)
            modes.push_back(mode);
        else if (m_child) {
            SetNext(m_child, TRUE);
            m_child = nullptr;
            started = true;
        }
        return -1;
    }
    void Give(CTask* child) { m_child = child; }
    // Steps until the child has ended; false when the limit came first.
    bool RunToEnd(int limit = 1000)
    {
        for (int n = 0; n < limit; ++n) {
            RunStep();
            if (started && !GetChild() && !IsSwitchPending())
                return true;
        }
        return false;
    }

    std::vector<int> modes;
    bool started = false;

private:
    CTask* m_child = nullptr;
};

// The names of what ran, in order.
struct MonthLog {
    std::vector<std::string> lines;
    std::string Joined() const
    {
        std::string joined;
        for (const std::string& line : lines)
            joined += (joined.empty() ? "" : " ") + line;
        return joined;
    }
};

// Historical event sets that write "events:<first number>" and run no event;
// a failed trial stage writes "stage failed".
class CRecordingHistory : public IGameEvents {
public:
    explicit CRecordingHistory(MonthLog& log)
        : m_log(log)
    {
        m_previous = SetGameEvents(this);
    }
    ~CRecordingHistory() override { SetGameEvents(m_previous); }
    CTask* CreateTutorialEventSet(CTask* parent) override { return new CEventSet(parent, nullptr, 0); }
    CTask* CreateTrialEventSet(CTask* parent) override { return new CEventSet(parent, nullptr, 0); }
    void ShowStageLocationPicture() override { }
    CTask* CreateHistoricalEventSet(CTask* parent, const int* numbers, int count) override
    {
        m_log.lines.push_back("events:" + std::to_string(count > 0 ? numbers[0] : -2));
        return new CEventSet(parent, numbers, count);
    }
    void FailTrialStage() override { m_log.lines.push_back("stage failed"); }

private:
    MonthLog& m_log;
    IGameEvents* m_previous = nullptr;
};

// A month task whose routines write their names instead of running.
class CRecordingMonthTask : public CMonthTask {
public:
    CRecordingMonthTask(CTask* parent, MonthLog& log)
        : CMonthTask(parent)
        , m_log(log)
    {
    }
#define VORN_RECORD(name)                                                                                              \
    void name() override                                                                                               \
    {                                                                                                                  \
        m_log.lines.push_back(#name);                                                                                  \
    }
    VORN_RECORD(PaySalaries)
    VORN_RECORD(UpdatePersonsPerTurn)
    VORN_RECORD(RecoverWounded)
    VORN_RECORD(CountDownForceLinks)
    VORN_RECORD(ClearCityTurnFlags)
    VORN_RECORD(CountDownCoalition)
    VORN_RECORD(ClearFacilityTurnFlags)
    VORN_RECORD(RollCitySecondFlag)
    VORN_RECORD(RollMonthlyDivisor)
    VORN_RECORD(DriftForeignLoyalties)
    VORN_RECORD(DriftFriendships)
    VORN_RECORD(GrowPopulation)
    VORN_RECORD(CollectFundsIncome)
    VORN_RECORD(CollectHarvest)
    VORN_RECORD(ClearTurnMarks)
    VORN_RECORD(CheckWardCityOwner)
    VORN_RECORD(RecalcAllPrestige)
    VORN_RECORD(MoveFreePersons)
    VORN_RECORD(CheckFreePersonOffers)
    VORN_RECORD(CheckCaptiveEscapes)
    VORN_RECORD(OfferTacticTrips)
    VORN_RECORD(FinishTacticTrips)
    VORN_RECORD(BringInNewPersons)
    VORN_RECORD(RaiseForceFromFreePersons)
    VORN_RECORD(RaiseForcesInFacilities)
    VORN_RECORD(MergeSmallForces)
    VORN_RECORD(CheckUnitDefections)
#undef VORN_RECORD
    // The old-age deaths may lose the game on the test's word.
    void CheckOldAgeDeaths() override
    {
        m_log.lines.push_back("CheckOldAgeDeaths");
        if (loseInQuarter)
            GetGameProgress().SetMonthFlag(kMonthFlagLost, TRUE);
    }
    bool loseInQuarter = false;

private:
    MonthLog& m_log;
};

// Person dialogs answered from scripts; an empty script cancels.
class CScriptedPersonDialogs : public IPersonDialogs {
public:
    CScriptedPersonDialogs() { m_previous = SetPersonDialogs(this); }
    ~CScriptedPersonDialogs() override { SetPersonDialogs(m_previous); }

    // Each answer of the person list: the end code and the person chosen
    // (null: no row).
    struct ListAnswer {
        int end;
        CPersonData* person;
    };
    std::deque<ListAnswer> lists;
    std::deque<int> treatments;
    int listDialogs = 0;
    int treatmentDialogs = 0;
    std::vector<CPersonData*> lastCandidates;

    int RunPersonListDlg(CPersonList& candidates, int, DWORD, CPersonList& chosen, const PersonListLayout*) override
    {
        ++listDialogs;
        lastCandidates.clear();
        for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
            lastCandidates.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
        chosen.RemoveAll();
        if (lists.empty())
            return 2;
        const ListAnswer answer = lists.front();
        lists.pop_front();
        if (answer.person)
            chosen.Add(answer.person);
        return answer.end;
    }
    int RunOrderShikanShoguuDlg(CPersonData*) override
    {
        ++treatmentDialogs;
        if (treatments.empty())
            return 2;
        const int end = treatments.front();
        treatments.pop_front();
        return end;
    }

private:
    IPersonDialogs* m_previous = nullptr;
};

class MonthWorldTest : public TurnWorldTest {
protected:
    void SetUp() override
    {
        TurnWorldTest::SetUp();
        InstallMapCaches();
        GetGameProgress().SetMonthFlag(0xFFFF, FALSE);
        GetWorldHeader().scenarioKind = 0;
        SetDate(201, 1, 11);
    }
    void TearDown() override
    {
        GetWorldHeader().scenarioKind = 0;
        GetWorldHeader().startDayCount = 0;
        GetWorldHeader().coalitionCounter = 0;
        GetGameProgress().SetMonthFlag(0xFFFF, FALSE);
        GetGameProgress().SetVXOptions(CGameProgress::kDefaultVXOptions);
        ReleaseMapCaches();
        TurnWorldTest::TearDown();
    }

    // The calendar at the date, daysPlayed days after the start.
    static void SetDate(int year, int month, int day, int daysPlayed = 720)
    {
        const int today = DateToDayCount(year, month, day);
        GetGameProgress().SetDayCount(today);
        GetWorldHeader().startDayCount = today - daysPlayed;
    }
    // Every square of the rectangle (corners included) in the region.
    static void ShapeRegion(int x0, int y0, int x1, int y1, int region)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ShapeSquare(x, y, 1, 3, region);
    }
    // After the regions or the owners changed: the tables are built again.
    static void RefreshMap() { InvalidateAllMapCaches(); }

    CScriptedPersonDialogs personDialogs;
};
