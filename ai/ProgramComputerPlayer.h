// The computer player's answer to the command phase: the assessment that
// opens each phase and the command turn of every force the player does not
// control.
#pragma once

#include "game/turn/ComputerPlayer.h"

class CProgramComputerPlayer : public IComputerPlayer {
public:
    CTask* CreateForceTask(CTask* parent, CForceData* force) override;
    CTask* CreateAssessmentTask(CTask* parent) override;
    // The threat levels of the turn; the interception relay forgotten.
    void RunLinkedTurnPass() override;
};

// Installs the computer player for the running program.
void InstallComputerPlayer();
