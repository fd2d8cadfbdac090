// The computer's officer moves 移動 (22). Once per force turn every facility
// of the force gets an officer quota, its share of the corps' persons by the
// soldiers it holds, and a border facility the troops it should hold (both
// in its planning word); officers then move from facilities above their
// quota to those below it, at most ten in one try.
#pragma once

#include "ai/Planner.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

// The officers of one move and where they go.
class CIdouPersonGroup : public CPlannerChoice {
public:
    // Appends the person.
    void AddActor(CGameData* actor) override;
    // A valid regional building, else none.
    void SetTarget(CGameData* target) override;

    CPersonList persons;
    CChiikiBuildingData* target = nullptr;
};

class CIdouPlanner : public CTypedPlanner<22> {
public:
    static constexpr int kMostOfficers = 10;

    using CTypedPlanner::CTypedPlanner;

    // The facilities above and below their quota; true when there are both.
    int Start() override;
    // The facility furthest below its quota gets officers from the one
    // furthest above it.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    // Writes every facility's officer quota and troop figure; nothing when
    // the command may not run.
    void UpdateFacilityQuotas();
    // The troops a border facility of the actor should hold, by its type;
    // 0 for any other.
    int GetTroopFigureFor(CChiikiBuildingData* facility) const;
    // The officers based at the facility less its quota; 0 for a site.
    static int GetOfficerSurplus(CChiikiBuildingData* facility);

    const CChiikiBuildingList& GetSurplusFacilities() const { return m_surplus; }
    const CChiikiBuildingList& GetDeficitFacilities() const { return m_deficit; }

private:
    // An empty city takes one officer from the most crowded facility above
    // its quota.
    CTask* SendOneTo(CChiikiBuildingData* city);
    CTask* CreateMove(CIdouPersonGroup& group);
    // The move key of an officer for the destination.
    static int GetMoveKey(const CPersonData* person, CChiikiBuildingData* destination);

    CChiikiBuildingList m_surplus;
    CChiikiBuildingList m_deficit;
};
