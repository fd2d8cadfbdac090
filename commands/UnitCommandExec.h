// The unit orders (codes 38..52): a unit on the map carries its standing
// order day by day toward its target. This file holds the unit level every
// one of them shares, the attack (38) with the combat process that resolves
// every attack on one target, the advance (39), the field works (40..50)
// and the daily march they all walk with.
#pragma once

#include <cstdint>

#include "commands/CommandExec.h"
#include "world/lists/MapLists.h"
#include "world/records/OrderRecord.h"

class CSquareList;
struct DisplayText;

// The settings a unit marches with: the relay square it heads for while its
// order has no object yet, and the four policies.
struct MarchPolicies {
    CSquareData* chase = nullptr;
    BOOL attackOnApproach = FALSE;
    BOOL retreatAllowed = FALSE;
    BOOL pursuitAllowed = FALSE;
    BOOL fieldOrderKind = FALSE;
    // The unit keeps them.
    void ApplyTo(CUnitData* unit) const;
};

class CUnitCommandExec : public CPlainCommandExec {
public:
    // kind 0 from a decision, else the runner's kind for a standing order.
    CUnitCommandExec(CTask* parent, int command, CUnitData* unit, int kind)
        : CPlainCommandExec(parent, command, unit, kind)
    {
    }
    // The unit is valid and has members.
    int CanRun() override;
    // A unit whose order cannot run goes home.
    void OnRefused() override;
    // The unit's current order is cancelled.
    void ApplyEffect() override;
    CUnitData* GetUnit() const { return GetActingObject(); }

protected:
    // The unit's leader speaks the order's report (style 19) when its corps
    // is the player's: first for a new target, else 5879 (leader, corps
    // leader, unit).
    void ReportOrder(bool isNew, const DisplayText& first) const;
    // Flag 0x10000 (order given this turn); an agent is not refreshed.
    void MarkOrderGiven() const;
};

// --- the daily march ----------------------------------------------------------------

// The two searches of a day's march; tests script them.
class IMarchSearches {
public:
    virtual ~IMarchSearches() = default;
    // The squares from the unit toward the goal, the unit's own first.
    virtual int SearchRoute(CUnitData* unit, CSquareData* goal, CSquareList& route) = 0;
    // The rectangle (map units) the unit reaches today along the route and
    // the object met there (null none).
    virtual CMapObjectData* SearchBlock(CUnitData* unit, const CSquareList& route, RECT& reached) = 0;
};
// Installs the searches (null: the map's own) and answers the ones replaced.
IMarchSearches* SetMarchSearches(IMarchSearches* searches);

// The next move of a day's march toward the goal: the route toward the
// unit's waypoint (else the goal) is searched, the waypoint cleared on a
// short route or set on a long one, and the block search gives the
// rectangle reached today and the object met there. False when there is
// no route: no move this day.
bool ComputeMarchStep(CUnitData* unit, const COrderRecord& order, CSquareData* goal, RECT& reached, CMapObjectData*& met);

// One day's march of the unit on its standing order, read into the record
// (a record of the order's class): toward its waypoint or target, engaging
// what it meets on the way; the move is queued on the process's map view.
void MarchUnit(CProcess* process, CUnitData* unit, COrderRecord& order);

// --- 38 攻擊 and the combat process ---------------------------------------------------

// The combat values of one side against its opponent with n engaged.
// kind becomes 1 when the side cannot strike the opponent, 2 for a
// facility with an influence area; else it keeps the caller's value.
void GetCombatValues(CMapObjectData* side, CMapObjectData* opponent, int& attack, int& defence, int& kind, int n);
// The side may strike the other: a unit by its reach, a facility or city
// through its garrison's range.
bool CanStrike(CMapObjectData* side, CMapObjectData* other);
// The losses of one exchange, in 64 bits: with attack and defence in the
// hundreds of thousands the squared term passes the 32-bit range.
struct CombatLosses {
    std::int64_t attacker = 0;
    std::int64_t defender = 0;
};
// k = max(1, max(0, attack - defence + 900)^2 / 2000).
std::int64_t CombatFactor(std::int64_t attack, std::int64_t defence);

class CKougekiExec : public CUnitCommandExec {
public:
    // The combat process's states.
    enum CombatState {
        kCombatSort = 1000,
        kCombatNext = 1001,
        kCombatOpen = 1002,
        kCombatSiege = 1003,
        kCombatCount = 1004,
        kCombatValues = 1005,
        kCombatTactics = 1006,
        kCombatAnswer = 1007,
        kCombatLosses = 1008,
        kCombatRout = 1009,
        kCombatPlace = 1010,
    };
    // The task commands read from the user value before each step.
    enum : int {
        kCommandSkipToRout = 1001,
        kCommandNextAttacker = 1002,
        kCommandEnd = 1003,
    };
    static constexpr int kProcessKey = 22000;

    // From a decision: the unit attacks the target with its march policies;
    // the chase square is where it heads while it has no object yet.
    CKougekiExec(CTask* parent, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies);
    // From the unit's standing order.
    CKougekiExec(CTask* parent, CUnitData* unit, int kind);
    // The combat process on the target (kind 3): every attacker of it fights
    // in turn.
    CKougekiExec(CTask* parent, CMapObjectData* target);

    int CanRun() override;
    void ApplyEffect() override;
    // Kind 3: the units attacking the defender are its attackers; without
    // any the defender's battle mark goes unless something still holds it.
    bool Check() override;
    void ApplyAlternative() override;
    bool WaitDone() override;

    // --- the combat process's parts (public for the estimates and tests)
    CMapObjectData* GetTarget() const { return m_target; }
    int GetCombatState() const { return m_combat; }
    void SetCombatState(int state) { m_combat = state; }
    CMapObjectList& GetAttackers() { return m_attackers; }
    CMapObjectData* GetCurrentAttacker() const { return m_attacker; }
    void SetCurrentAttacker(CMapObjectData* attacker) { m_attacker = attacker; }
    const CombatLosses& GetLosses() const { return m_losses; }
    void SetLosses(const CombatLosses& losses) { m_losses = losses; }
    // One step of the process; false while it goes on.
    bool StepCombat();
    // The losses of the exchange between the current attacker and the
    // defender with the engaged counts given.
    CombatLosses ComputeLosses(int attackerCount, int defenderCount);
    // 0 go on, 1 the facility fell, 2 the attacker fell.
    int SiegeStep(CMapObjectData* attacker, CChiikiBuildingData* facility);
    void OpenEngagement(CMapObjectData* attacker, CMapObjectData* defender);
    static bool MayUseTactics(CMapObjectData* user, CMapObjectData* opponent, std::int64_t loss, bool answer);
    static void CheckRout(CMapObjectData* side, CMapObjectData* opponent);
    // The attacker's combat values against the defender, without a fight.
    static void EstimateCombatValues(
        CMapObjectData* attacker, CMapObjectData* defender, int& attack, int& defence, int& kind, int& count);

private:
    void ApplyLosses();
    void QueueFacilityRecord(CMapObjectData* object);

    CMapObjectData* m_target = nullptr;
    MarchPolicies m_policies;
    CMapObjectList m_attackers;
    CMapObjectData* m_attacker = nullptr;
    int m_attackerKind = 0;
    int m_defenderKind = 0;
    int m_attackerCount = 1;
    int m_defenderCount = 1;
    CombatLosses m_losses;
    int m_combat = kCombatSort;
};

// --- 39 進軍 ------------------------------------------------------------------------------

class CShingunExec : public CUnitCommandExec {
public:
    CShingunExec(CTask* parent, CUnitData* unit, CChiikiBuildingData* target, const MarchPolicies& policies);
    CShingunExec(CTask* parent, CUnitData* unit, int kind);
    int CanRun() override;
    void ApplyEffect() override;
    void ApplyAlternative() override;
    // The facility at the unit's square is the target.
    bool Check() override;
    // The unit is hidden and enters the target.
    void Perform() override;
    CChiikiBuildingData* GetTarget() const { return m_target; }

protected:
    // The level shared with the transport and withdrawal orders: the
    // destination from a standing order's object.
    CShingunExec(CTask* parent, int command, CUnitData* unit, int kind, CChiikiBuildingData* target);

    CChiikiBuildingData* m_target = nullptr;
    MarchPolicies m_policies;
};

// --- 51 輸送 and 52 撤退 ------------------------------------------------------------------------

// A unit goes to a facility of its side and is taken in there: from a
// decision it gets the order; from its standing order it marches and, once
// inside the destination's rectangle, enters it.
class CYusouOrderExec : public CShingunExec {
public:
    CYusouOrderExec(CTask* parent, CUnitData* unit, CChiikiBuildingData* destination, BOOL retreatAllowed,
        CSquareData* chase);
    // The destination: the facility of the order's second id, else of its
    // object id.
    CYusouOrderExec(CTask* parent, CUnitData* unit, int kind);
    void ApplyEffect() override;
};

class CTettaiOrderExec : public CShingunExec {
public:
    CTettaiOrderExec(CTask* parent, CUnitData* unit, CChiikiBuildingData* destination, const MarchPolicies& policies);
    CTettaiOrderExec(CTask* parent, CUnitData* unit, int kind);
    void ApplyEffect() override;
};

// --- 40..50 the field works ------------------------------------------------------------

class CKousakuExec : public CUnitCommandExec {
public:
    // From the unit's standing order: the site is the order's square.
    CKousakuExec(CTask* parent, int command, CUnitData* unit, int kind);
    int CanRun() override;
    void ApplyEffect() override;
    // A march, unless the site's slot is already being built.
    void ApplyAlternative() override;
    // Out of battle, in state 1 or 8, within 5 squares of the footprint.
    bool Check() override;
    // Starts or carries on the building.
    void Perform() override;
    CSquareData* GetSite() const { return m_site; }
    // The durability one day of building adds: (max(1, L / 20) + 5) x
    // (sqr(T) / 30).
    static int BuildAmount(int leadership, int troops);

private:
    CSquareData* m_site = nullptr;
};

// The two kinds of fences, earthworks and ramparts each share a class of
// their own; it adds nothing to the field works.
class CSakuExec : public CKousakuExec {
public:
    using CKousakuExec::CKousakuExec;
};
class CDoshaExec : public CKousakuExec {
public:
    using CKousakuExec::CKousakuExec;
};
class CDoruiExec : public CKousakuExec {
public:
    using CKousakuExec::CKousakuExec;
};

template <int Code, class Base = CKousakuExec>
class CKousakuExecOf : public Base {
public:
    CKousakuExecOf(CTask* parent, CUnitData* unit, int kind)
        : Base(parent, Code, unit, kind)
    {
    }
};
using CJinExec = CKousakuExecOf<40>;
using CTorideExec = CKousakuExecOf<41>;
using CYaguraExec = CKousakuExecOf<42>;
using CJousaiExec = CKousakuExecOf<43>;
using CSakuAExec = CKousakuExecOf<44, CSakuExec>;
using CSakuBExec = CKousakuExecOf<45, CSakuExec>;
using CDoshaAExec = CKousakuExecOf<46, CDoshaExec>;
using CDoshaBExec = CKousakuExecOf<47, CDoshaExec>;
using CDoruiAExec = CKousakuExecOf<48, CDoruiExec>;
using CDoruiBExec = CKousakuExecOf<49, CDoruiExec>;
using CSekiheiExec = CKousakuExecOf<50>;

// The builders' reward: a random member tries to raise the ability, every
// member gains proficiency 3 in the group and may learn tactic 20 at a
// place of facility type 10, else tactic 19. The place is given by its
// facility type, as a razed place no longer has one.
void RewardUnitMembers(CUnitData* unit, int placeType, int ability, int group);

// The makers of the unit orders' executors from a standing order (codes
// 38..52); null for other codes.
using UnitOrderExecutorMaker = CCommandExec* (*)(CTask* runner, CUnitData* unit, int kind);
UnitOrderExecutorMaker GetUnitOrderExecutorMaker(int orderCode);
