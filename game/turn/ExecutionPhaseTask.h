// The execution phase, the second half of every turn: the ten days of the
// turn one by one, each with the field-order runner, the daily pass and the
// engagement runner, then the next date. Everything that happens meanwhile
// is recorded in the main map view's animation queue (queued display) and
// played back once after the tenth day; then the agents' missions end and
// the month-start display closes the phase. The first step also punishes
// attacks on other forces' garrisons.
#pragma once

#include "game/turn/Process.h"

class CForceData;
class CGameData;

// Whether unit a reaches unit b (range 1). A stationed unit stands for its
// local facility, a field unit for itself; false unless both are valid.
bool IsWithinReach(CGameData* a, CGameData* b);

class CExecutionPhaseTask : public CProcess {
public:
    enum State {
        kStateFieldOrders = 1001,
        kStateDailyPass = 1003,
        kStateEngagements = 1004,
        kStateNextDay = 1005,
        kStatePlayback = 1006,
        kStateWaitPlayback = 1007,
        kStateAgentOrders = 1008,
        kStateMonthStart = 1009,
        kStateWaitMonthStart = 1010,
    };

    explicit CExecutionPhaseTask(CTask* parent)
        : CProcess(parent)
    {
    }

    // The execution banner and the music are queued (with queued display
    // on for the moment) and the message log is cleared.
    int Start() override;
    void Step() override;

    // The diplomatic penalties of force a's attack on force t's garrison.
    static void PunishAttack(CForceData* a, CForceData* t);
    // One day on, with the date notification queued; true when a new
    // ten-day turn has begun.
    bool AdvanceDay();
    void QueueExecutionMusic();

    int GetState() const { return m_state; }

private:
    // Every attack of a field unit on another force's garrison outside the
    // city facilities is punished.
    void PunishAttacks();

    int m_state = kTaskStateFirst;
};
