// The computer's request 請求 (34): a third force that is hostile to the
// force the policy aims at, friendly enough and well provisioned, is asked
// to attack one of the target's strong frontier facilities that borders
// it; the envoy nearest to that facility goes.
#pragma once

#include "ai/Planner.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

class CYouseiPlanner : public CTypedPlanner<34> {
public:
    static constexpr int kLeastProvisions = 2000;
    static constexpr int kLeastTroops = 10000;

    using CTypedPlanner::CTypedPlanner;

    // A restrained force lets half of its turns pass; the forces to ask, the
    // facilities to attack, and envoys of intelligence 50..115 whose city
    // reaches some force, best politician first.
    int Start() override;
    // The first force with a facility next to it that the request promises
    // for; both leave their lists and the nearest envoy goes.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;
    // The facilities next to the force (its frontier marks them) that the
    // first envoy's request promises for, best chance first.
    bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra) override;

    const CForceList& GetForces() const { return m_forces; }
    const CChiikiBuildingList& GetFacilities() const { return m_facilities; }
    const CPersonList& GetActors() const { return m_actors; }

private:
    CPersonList m_actors;
    CForceList m_forces;
    CChiikiBuildingList m_facilities;
};
