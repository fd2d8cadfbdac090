// The computer's appointment and reward planners of a main force: the
// strategist 軍師 (13), peerage titles 爵位 (14), rewards 褒獎 (15), handing an
// item to an officer 授與 (16) and confiscating one 沒收 (17). Each builds its
// executor for the actor's leader.
#pragma once

#include "ai/Planner.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"

class CItemData;

class CGunshiPlanner : public CTypedPlanner<13> {
public:
    using CTypedPlanner::CTypedPlanner;

    // More than four plain officers, and among the loyal ones some of
    // intelligence above the present strategist's, up to 115.
    int Start() override;
    // The best by intelligence and service, the present strategist
    // included; none when he stays the best.
    CTask* CreateExecutor() override;

    const CPersonList& GetCandidates() const { return m_candidates; }

private:
    CPersonList m_candidates;
};

// The class an official title is granted in while a companion tool is
// linked: 0 for the lowest four, 1 for leaders (phase 2), 2 for minds
// (phase 3).
int TitleGrantClass(int index);

class CShakuiPlanner : public CTypedPlanner<14> {
public:
    using CTypedPlanner::CTypedPlanner;

    // The titles open to the force that nobody of it holds, and its
    // stationed officers as candidates; it goes on with at least one.
    int Start() override;
    // Assigns titles in three phases (the lowest ranks while the force has
    // no rank, the titles without an ability bonus to good leaders, the
    // plain titles to good minds while the funds allow); none when nobody
    // got one.
    CTask* CreateExecutor() override;

    const CPersonList& GetCandidates() const { return m_candidates; }
    const CShakuiList& GetPool() const { return m_pool; }

private:
    // A linked tool's planner: no free title unless the funds exceed three
    // times the pay, disloyal holders lose class 1 titles, candidates are
    // ranked by base abilities with their items, and one who lost his title
    // to another is left without one.
    int StartLinked(CPersonList& members);
    // The stationed appointable members become the candidates and their
    // titles join the pool, even a title the pool already holds; 0 without
    // one.
    int TakeCandidates(const CPersonList& members);
    CTask* CreateExecutorLinked();

    CPersonList m_candidates;
    CShakuiList m_pool;
    // Leaders better suited to a mind's title, kept from phase 2 for phase 3.
    CPersonList m_setAside;
};

class CHoubiPlanner : public CTypedPlanner<15> {
public:
    using CTypedPlanner::CTypedPlanner;

    // One reward per 100 funds above 2,000, at most 20.
    int Start() override;
    // The officers not yet rewarded and not fully loyal, most loyal first.
    CTask* CreateExecutor() override;

    int GetRewardCount() const { return m_count; }

private:
    int m_count = 0;
};

class CJuyoPlanner : public CTypedPlanner<16> {
public:
    using CTypedPlanner::CTypedPlanner;

    // A ruler who is not greedy, holding three items or more, hands one he
    // may spare to his least loyal officer of loyalty 70 or more.
    int Start() override;
    CTask* CreateExecutor() override;

    CPersonData* GetReceiver() const { return m_receiver; }
    CItemData* GetItem() const { return m_item; }

private:
    CPersonData* m_receiver = nullptr;
    CItemData* m_item = nullptr;
};

class CBosshuuPlanner : public CTypedPlanner<17> {
public:
    using CTypedPlanner::CTypedPlanner;

    // Holders of two items or more: captives of unfriendly forces first,
    // then the least loyal of the own officers; never the ruler's family.
    int Start() override;
    // One untied item of the next holder: never his most valuable of
    // several.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    const CPersonList& GetHolders() const { return m_holders; }

private:
    CPersonList m_holders;
};
