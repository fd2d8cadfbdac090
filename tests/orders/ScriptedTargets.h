// The target list of the map-or-list choosers, answered from the test: the
// record set next, or a cancel without one.
#pragma once

#include "orders/unit/TargetList.h"

class ScriptedTargets : public ITargetListRunner {
public:
    ScriptedTargets() { m_previous = SetTargetListRunner(this); }
    ~ScriptedTargets() override { SetTargetListRunner(m_previous); }
    int RunTargetList(const TargetListRequest&, CGameData*& chosen) override
    {
        chosen = next;
        return next ? 1 : 2;
    }
    CGameData* next = nullptr;

private:
    ITargetListRunner* m_previous = nullptr;
};
