// The daily pass: the middle sub-process of every day of the execution
// phase, after the field orders and before the engagements. In one step it
// runs the world's per-day routines in a fixed order: supplies, tutorial
// hints, person countdowns, unit training, unit timers and arrivals, agent
// countdowns, the enemy-approach pass, the facilities' targets and the
// units' remarks. It runs while queued display is on, so its messages are
// seen when the turn plays back.
#pragma once

#include "game/turn/Process.h"

class CForceData;
class CGameDataList;

// The mark word a unit carries while it has had its chance to speak today.
constexpr int kSpokenTodayMark = 20030208;
void MarkUnitsSpoken(CGameDataList& units);
void ClearUnitMarks(CGameDataList& units);

class CDailyPassTask : public CProcess {
public:
    explicit CDailyPassTask(CTask* parent)
        : CProcess(parent)
    {
    }
    // Queues the start marker of the day's pass.
    int Start() override;
    void Step() override;
    // Queues the end marker of the day's pass.
    int GetResult() override;

    void ConsumeSupplies();
    void ConsumeForceSupplies(CForceData* force);
    void ShowTutorialHints();
    void CountDownPersons();
    void TrainUnits();
    void UpdateUnitTimers();
    void CountDownAgents();
    void RunApproachPass();
    void UpdateFacilities();
    // A unit says at most one remark a day (UnitRemarks.cpp).
    void SpeakRemarks();
};
