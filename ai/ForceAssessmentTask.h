// The assessment that opens every command phase before the first force
// acts: it refreshes the marks the planners read for the whole phase. It
// clears each force's conscription stop, ranks the forces by strength every
// 45 days (ranking points, and which forces are shielded from the
// computer's stratagems or restrained in their tries), and marks the
// facilities a unit ordered against them is about to reach.
#pragma once

#include "game/turn/Process.h"

class CForceData;

class CForceAssessmentTask : public CProcess {
public:
    explicit CForceAssessmentTask(CTask* parent)
        : CProcess(parent)
    {
    }

    // The three passes in one step, then back to the command phase.
    void Step() override;
    // It acts for no force: there is no planner to make.
    CTask* CreatePlanner() { return nullptr; }
};

// The three passes of the assessment, in the order the task runs them.
void ClearForceTurnMarks();
void RankForces();
void MarkThreatenedFacilities();

// Prestige, plus 200 for a ruler of family 326 or 100 for one of
// families 347 and 621.
int GetForceStrengthKey(const CForceData* force);
// The troops of every unit of the main force.
int GetForceTroopsKey(const CForceData* force);
