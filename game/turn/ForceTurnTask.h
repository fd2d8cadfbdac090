// The base that a force's command turn shares between the player and the
// computer: it holds the force or corps whose turn it is (never owned) and
// runs only while that record is valid.
#pragma once

#include "game/turn/Process.h"

class CForceData;

class CForceTurnTask : public CProcess {
public:
    CForceTurnTask(CTask* parent, CForceData* force)
        : CProcess(parent)
        , m_force(force)
    {
    }

    int CanRun() override;
    CForceData* GetForce() const { return m_force; }

private:
    CForceData* m_force;
};
