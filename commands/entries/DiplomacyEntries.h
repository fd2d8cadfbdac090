// The front-ends of the four diplomatic commands (外交) that an envoy
// carries out from the clicked facility: 贈與 (a gift), 請求 (a request for
// a facility), 交還 (the return of a captive) and 勸降 (a demand to
// surrender). They share the stratagems' single step: the facility checks
// (none can be given in a trial story), the officers there, then the
// command's own candidates or its refusal. CreateExecutor runs the order
// dialog and builds the executor on the envoy and force the player chose.
#pragma once

#include "commands/entries/KeiryakuEntries.h"

class CZouteiEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 33;
    // A gift needs this much of the corps' funds or provisions, or an item
    // of the ruler.
    static constexpr int kLeastFunds = 1000;
    static constexpr int kLeastProvisions = 10000;
    CZouteiEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    const CForceList& GetTargetForces() const { return m_targets; }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 6055; }
    std::vector<int> GetOwnIds() const override { return {5985, 6054, 6055, kTrialStoryRefused}; }

private:
    CForceList m_targets;
};

class CYouseiEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 34;
    CYouseiEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    const CForceList& GetTargetForces() const { return m_targets; }
    const CChiikiBuildingList& GetFacilities() const { return m_facilities; }
    CTask* CreateExecutor() override;

protected:
    // The forces to ask follow the actor's place in the coalition: its
    // target asks those outside it, a member or leader those but the
    // target, any other force every other main force. The facilities are
    // the working ones of other forces, outside the coalition when the
    // actor is in it; they must belong to more than one force.
    int FillTargets() override;
    int GetSuccessId() const override { return 5986; }
    std::vector<int> GetOwnIds() const override { return {5985, 5986, 6040, kTrialStoryRefused}; }

private:
    CForceList m_targets;
    CChiikiBuildingList m_facilities;
};

class CHenkanEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 35;
    CHenkanEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    // The forces holding the actor's persons captive, each once, in the
    // order of the captives.
    const CForceList& GetHolderForces() const { return m_holders; }
    const CPersonList& GetCaptives() const { return m_captives; }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 5990; }
    std::vector<int> GetOwnIds() const override { return {5989, 5990, kTrialStoryRefused}; }

private:
    CForceList m_holders;
    CPersonList m_captives;
};

class CKankokuEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 36;
    CKankokuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    // The rivals of the actor (CForceList::IsRivalOf): a corps acting on its
    // own may name its own main force.
    const CForceList& GetTargetForces() const { return m_targets; }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 6057; }
    std::vector<int> GetOwnIds() const override { return {5985, 6057, kTrialStoryRefused}; }

private:
    CForceList m_targets;
};
