// The computer's idle officers 閒人 (63): facility by facility, the officers
// with nothing to do drill the garrison, five at a time, where it can
// train; elsewhere they search the facility one by one, the best leader
// staying at home when everyone there is idle. A marked force keeps them
// in.
#pragma once

#include "ai/Planner.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

class CKanjinPlanner : public CTypedPlanner<63> {
public:
    static constexpr int kMostTrainers = 5;

    using CTypedPlanner::CTypedPlanner;

    // The force's manned facilities; true when any.
    int Start() override;
    // The next facility's available officers once the current ones are
    // used; false at the first facility that has none.
    bool PrepareTry() override;
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    CChiikiBuildingData* GetCurrentFacility() const { return m_current; }
    const CPersonList& GetCurrentPersons() const { return m_persons; }

private:
    CChiikiBuildingList m_facilities;
    CChiikiBuildingData* m_current = nullptr;
    CPersonList m_persons;
};
