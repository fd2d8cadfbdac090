// The computer player's timing and limits of each command (indexed by the
// command index 0..70): how long after the scenario's start it may be used,
// in which turns, how many tries a planner gets per turn, how far a target
// may lie, and whether a marked force or a corps may use it. The player's
// own commands are not bound by it.
#pragma once

#include "platform/win32/Types.h"

struct CommandTypeRecord {
    // Flag bits.
    static constexpr BYTE kMarkedForce = 0x1; // a marked force may use it
    static constexpr BYTE kCorps = 0x2; // a corps may use it (else main forces only)

    BYTE startDays; // halved on advanced difficulty
    BYTE periodDays; // 10 or less: every turn
    BYTE tries; // per planner and turn; 255 practically unlimited
    BYTE reachDays; // 255 not used
    BYTE flags;
    BYTE reserved[3];
};

// The row of the type; outside 0..70 a row that never opens (start 255,
// period 255, no tries, reach 255, no flags).
const CommandTypeRecord& GetCommandTypeRecord(int type);
