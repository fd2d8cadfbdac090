// The city commands that send a unit out of its base with a decided plan:
// 9 出征 sortie, 10 建設 construction (carried out as 34 + the building
// kind, 40..50) and 11 輸送 transport. The order dialogs and planners fill
// the plan; the executor copies it, forms the unit at the first officer's
// base, gives it its standing order and march policies and charges the
// cost. From the next execution phase on the unit's order drives it.
#pragma once

#include "commands/CommandExec.h"

class CHeihouData;
class CJinkeiData;
class CMapObjectData;
struct DisplayText;

// The decided plan of a sortie, construction or transport.
class CHoushinKetteiData {
public:
    static constexpr int kPlacedOfficers = 5;
    static constexpr int kNoPosition = 9;

    CHoushinKetteiData() { Reset(true); }
    CHoushinKetteiData(const CHoushinKetteiData& other) { CopyAll(other); }
    CHoushinKetteiData& operator=(const CHoushinKetteiData& other)
    {
        CopyAll(other);
        return *this;
    }

    // Words 0..4 and 13..22 back to their reset values and the officers
    // gone; full also clears words 23..30.
    void Reset(bool full);
    // The officer's place in the list; the list's count when absent.
    int IndexOfOfficer(const CPersonData* person) const;
    // Only for the first five officers; the officer's place, or -1.
    int SetOfficerPosition(const CPersonData* person, int value);
    int SetOfficerTactic(const CPersonData* person, CHeihouData* tactic);
    // One of the five tactics is the tactic.
    bool HasTactic(const CHeihouData* tactic) const;
    // How many of the five tactics are of the category.
    int CountTacticsOfGroup(int value) const;
    // -1 without officers; 39 when the target is of the first officer's
    // force, else 38.
    int GetMarchCode() const;
    // The make-up of the other plan (words 0..22); this plan keeps its
    // target, site, policies, delay and relay square.
    void CopyMain(const CHoushinKetteiData& other);
    // The make-up and the last eight words: the whole plan.
    void CopyAll(const CHoushinKetteiData& other);
    // The target's name: a unit's name, a city's or facility's full name;
    // empty for anything else.
    CString GetTargetText() const;
    // The command name of the works of the plan's building kind (34 + kind);
    // empty for no kind.
    CString GetConstructionName() const;
    // The regional facility whose region holds the site square.
    CChiikiBuildingData* GetSiteFacility() const;

    CUnitData* unit = nullptr; // the unit that takes the plan; none for a new one
    CJinkeiData* formation = nullptr;
    CJinkeiData* secondFormation = nullptr;
    int troops = 0;
    int buildingKind = -1;
    CPersonList officers;
    int positions[kPlacedOfficers] = {};
    CHeihouData* tactics[kPlacedOfficers] = {};
    CMapObjectData* target = nullptr;
    CSquareData* site = nullptr;
    BOOL attackOnApproach = FALSE;
    BOOL retreatAllowed = FALSE;
    BOOL pursuitAllowed = FALSE;
    BOOL fieldOrderKind = FALSE;
    int departureDelay = 0;
    CSquareData* relay = nullptr;
};

// ⌊2C / (m + 2)⌋: C the kind's construction cost, m the officers who have
// learned tactic 19.
int GetConstructionCost(const CGameDataList& officers, int kind);

class CDeployExec : public CCityCommandExec {
public:
    CDeployExec(CTask* parent, int command, CPersonData* person)
        : CCityCommandExec(parent, command, person)
    {
    }
    // The city-level test, 0 or 1.
    int CanRun() override { return CCityCommandExec::CanRun() ? 1 : 0; }
};

// The three commands that form a unit from the plan.
class CPlanDeployExec : public CDeployExec {
public:
    CPlanDeployExec(CTask* parent, int command, CPersonData* person, const CHoushinKetteiData& plan)
        : CDeployExec(parent, command, person)
        , m_plan(plan)
    {
    }
    const CHoushinKetteiData& GetPlan() const { return m_plan; }

protected:
    // The base of the plan's first officer.
    CChiikiBuildingData* PlanBase() const;
    // The common start: the officers placed (with their tactics when asked),
    // ranked, and formed into a unit at their base; null when none formed.
    CUnitData* FormPlanUnit(int formation, int secondFormation, bool tactics, bool flagA, bool flagB);
    // The order given: flag 0x10000, the base's garrison chooses its leader
    // anew, and the new unit's leader speaks for the player's corps.
    void FinishSending(CUnitData* unit, const DisplayText& text);

    CHoushinKetteiData m_plan;
};

class CShutsujinExec : public CPlanDeployExec {
public:
    CShutsujinExec(CTask* parent, CPersonData* person, const CHoushinKetteiData& plan)
        : CPlanDeployExec(parent, 9, person, plan)
    {
    }
    int CanRun() override;
    void Perform() override;
};

class CKensetsuExec : public CPlanDeployExec {
public:
    CKensetsuExec(CTask* parent, CPersonData* person, const CHoushinKetteiData& plan)
        : CPlanDeployExec(parent, 34 + plan.buildingKind, person, plan)
    {
    }
    int CanRun() override;
    void Perform() override;
};

class CYusouExec : public CPlanDeployExec {
public:
    CYusouExec(CTask* parent, CPersonData* person, const CHoushinKetteiData& plan)
        : CPlanDeployExec(parent, 11, person, plan)
    {
    }
    int CanRun() override;
    void Perform() override;
};
