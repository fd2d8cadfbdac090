// The planners that pair one officer with one target per try: Start fills a
// target list and an actor list; each try takes the first target, in list
// order, for which some actor is suitable, with the best of those actors,
// and both leave their lists. Suitable is an estimate of the pair within
// the planner's window; the best is the highest key, equal keys in the
// actor list's order.
#pragma once

#include <climits>

#include "ai/Planner.h"
#include "world/lists/PersonList.h"

// The choice of a pair: the first person given and the target.
class CPersonChoice : public CPlannerChoice {
public:
    void AddActor(CGameData* actor) override;
    void SetTarget(CGameData* target) override { this->target = target; }

    CPersonData* person = nullptr;
    CGameData* target = nullptr;
};

class CPairPlanner : public CPlanner {
public:
    // The estimate window lowest..highest.
    CPairPlanner(CTask* parent, int commandType, CForceData* actor, int lowest, int highest = INT_MAX);

    // Tries, actors and targets left.
    bool HasTriesLeft() override;
    // The first target with a suitable actor: both leave their lists and the
    // command's executor is built for them; none when no target has one.
    CTask* CreateExecutor() override;
    // The actors that may act on the target with an estimate in the window,
    // best key first.
    bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra) override;

    const CPersonList& GetActors() const { return m_actors; }
    virtual CGameDataList& GetTargets() = 0;

protected:
    // Whether the person is one to consider for the target at all.
    virtual bool MayAct(CPersonData*, CGameData*) { return true; }
    // How the pair promises, and the actor's sort key for the target.
    virtual int Estimate(CPersonData* actor, CGameData* target, int& key) = 0;
    // The command's executor acted by the person on the target.
    virtual CTask* MakeExecutor(CPersonData* actor, CGameData* target);

    // The common estimate: a temporary executor that forecasts a certain
    // success gives 100, a certain failure 0, any other outcome the
    // chance. One that cannot run is weighed by the chance too: when its
    // pair is chosen, the executor proper refuses and the try is spent.
    int EstimateByPreview(CPersonData* actor, CGameData* target, int chance) const;
    // The same with the executor's own chance, which is also the key.
    int EstimateByExecutor(CPersonData* actor, CGameData* target, int& key) const;

    CPersonList m_actors;

private:
    // The list test of SelectActors (its block names the planner and the
    // target): a person who may act and whose estimate lies in the window;
    // his key becomes his work value.
    static int IsSuitableActor(CListBlock* block);

    int m_lowest;
    int m_highest;
};

// 100 for a forecast of certain success, 0 of certain failure, else the
// chance.
int ScoreForecast(int outcome, int chance);

// Keeps the persons of the list whose ability lies in lowest..highest.
void KeepAbilityWithin(CGameDataList& persons, int ability, int lowest, int highest);
