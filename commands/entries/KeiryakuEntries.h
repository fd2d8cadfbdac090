// The front-ends of the eight stratagems (計略) that an officer carries out
// from the clicked facility: 偽報, 擾亂, 激勵, 救援, 離間, 燒夷, 奪取 and 流言.
// CanRun checks the facility, gathers the officers there and the targets in
// reach (or names the refusal); CreateExecutor shows the targets on the main
// map while the order dialog runs and builds the executor from the pair the
// player chose. A stratagem reaches the origin's city and the cities around
// it.
#pragma once

#include <vector>

#include "commands/entries/CommandEntry.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/UnitList.h"

struct UnitTargetChoice;

class CKeiryakuEntry : public CCommandEntry {
public:
    // The origin is kept only when it is a valid record.
    CKeiryakuEntry(CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* origin);

    // The base test, the facility checks (F2 for 29..32 only), then the
    // command's targets; the success id when all hold.
    int CanRun() override;
    // The command's own ids, then the base's.
    void FormatRefusal(CString& text, int messageId) override;

    const CPersonList& GetOfficers() const { return m_officers; }
    CChiikiBuildingData* GetOrigin() const { return m_origin; }

protected:
    // Fills the targets; the refusal id, or 0 when they allow the command.
    virtual int FillTargets() = 0;
    virtual int GetSuccessId() const = 0;
    virtual std::vector<int> GetOwnIds() const = 0;
    // The command may not be given in a trial story (F2).
    bool RefusesTrialStory() const;

    CPersonList m_officers;
    CChiikiBuildingData* m_origin;
};

// The four aimed at a unit on the field.
class CKeiryakuUnitEntry : public CKeiryakuEntry {
public:
    using CKeiryakuEntry::CKeiryakuEntry;
    const CUnitList& GetTargets() const { return m_targets; }
    CTask* CreateExecutor() override;

protected:
    // The units of the world that pass the test against the origin; the
    // refusal id when there are none.
    int FillUnitTargets(ListPredicate test, int noneId);
    // Own units are marked as friendly candidates, others as hostile ones.
    virtual bool MarksFriendly() const = 0;
    // The command's dialog, then its executor on the choice.
    virtual int RunDialog(UnitTargetChoice& choice) = 0;
    virtual CTask* MakeExecutor(const UnitTargetChoice& choice) = 0;

    CUnitList m_targets;
};

class CGihouEntry : public CKeiryakuUnitEntry {
public:
    static constexpr int kCommandIndex = 25;
    CGihouEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuUnitEntry(parent, kCommandIndex, actor, origin)
    {
    }

protected:
    int FillTargets() override { return FillUnitTargets(&CUnitList::IsHostileNear, 6034); }
    int GetSuccessId() const override { return 6035; }
    std::vector<int> GetOwnIds() const override { return {6034, 6035}; }
    bool MarksFriendly() const override { return false; }
    int RunDialog(UnitTargetChoice& choice) override;
    CTask* MakeExecutor(const UnitTargetChoice& choice) override;
};

class CKakuranEntry : public CKeiryakuUnitEntry {
public:
    static constexpr int kCommandIndex = 26;
    CKakuranEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuUnitEntry(parent, kCommandIndex, actor, origin)
    {
    }

protected:
    int FillTargets() override { return FillUnitTargets(&CUnitList::IsHostileNearMobile, 6037); }
    int GetSuccessId() const override { return 6038; }
    std::vector<int> GetOwnIds() const override { return {6037, 6038}; }
    bool MarksFriendly() const override { return false; }
    int RunDialog(UnitTargetChoice& choice) override;
    CTask* MakeExecutor(const UnitTargetChoice& choice) override;
};

class CGekireiEntry : public CKeiryakuUnitEntry {
public:
    static constexpr int kCommandIndex = 27;
    CGekireiEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuUnitEntry(parent, kCommandIndex, actor, origin)
    {
    }

protected:
    int FillTargets() override { return FillUnitTargets(&CUnitList::IsFriendlyNearNeedy, 6051); }
    int GetSuccessId() const override { return 6052; }
    std::vector<int> GetOwnIds() const override { return {6051, 6052}; }
    bool MarksFriendly() const override { return true; }
    int RunDialog(UnitTargetChoice& choice) override;
    CTask* MakeExecutor(const UnitTargetChoice& choice) override;
};

class CKyuuenEntry : public CKeiryakuUnitEntry {
public:
    static constexpr int kCommandIndex = 28;
    // The troops the origin must hold, and the refusal that names them.
    static constexpr int kTroopsNeeded = 3000;
    static constexpr int kTooFewTroops = 6047;
    CKyuuenEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuUnitEntry(parent, kCommandIndex, actor, origin)
    {
    }
    void FormatRefusal(CString& text, int messageId) override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 6049; }
    std::vector<int> GetOwnIds() const override { return {6048, 6049}; }
    bool MarksFriendly() const override { return true; }
    int RunDialog(UnitTargetChoice& choice) override;
    CTask* MakeExecutor(const UnitTargetChoice& choice) override;
};

class CRikanEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 29;
    CRikanEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    const CPersonList& GetTargets() const { return m_targets; }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 6045; }
    std::vector<int> GetOwnIds() const override { return {6045, 6068, kTrialStoryRefused}; }

private:
    CPersonList m_targets;
};

// The two aimed at a facility.
class CKeiryakuFacilityEntry : public CKeiryakuEntry {
public:
    using CKeiryakuEntry::CKeiryakuEntry;
    const CChiikiBuildingList& GetTargets() const { return m_targets; }

protected:
    int FillFacilityTargets(ListPredicate test);

    CChiikiBuildingList m_targets;
};

class CYakiuchiEntry : public CKeiryakuFacilityEntry {
public:
    static constexpr int kCommandIndex = 30;
    CYakiuchiEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuFacilityEntry(parent, kCommandIndex, actor, origin)
    {
    }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override { return FillFacilityTargets(&CChiikiBuildingList::IsHostileNear); }
    int GetSuccessId() const override { return 6043; }
    std::vector<int> GetOwnIds() const override { return {6040, 6043, kTrialStoryRefused}; }
};

class CDasshuEntry : public CKeiryakuFacilityEntry {
public:
    static constexpr int kCommandIndex = 31;
    CDasshuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuFacilityEntry(parent, kCommandIndex, actor, origin)
    {
    }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override { return FillFacilityTargets(&CChiikiBuildingList::IsHostileNearFunded); }
    int GetSuccessId() const override { return 6041; }
    std::vector<int> GetOwnIds() const override { return {6040, 6041, kTrialStoryRefused}; }
};

class CRyuugenEntry : public CKeiryakuEntry {
public:
    static constexpr int kCommandIndex = 32;
    CRyuugenEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* origin)
        : CKeiryakuEntry(parent, kCommandIndex, actor, origin)
    {
    }
    // Every other main force, whatever its officers.
    const CForceList& GetTargets() const { return m_targets; }
    CTask* CreateExecutor() override;

protected:
    int FillTargets() override;
    int GetSuccessId() const override { return 5982; }
    std::vector<int> GetOwnIds() const override { return {5981, 5982, 5995, kTrialStoryRefused}; }

private:
    CForceList m_targets;
};

// The stratagem's front-end for the command index; null for another index.
CCommandEntry* CreateKeiryakuEntry(CTask* parent, CForceData* actor, int commandIndex, CChiikiBuildingData* origin);
