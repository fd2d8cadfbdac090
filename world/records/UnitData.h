// A unit: a body of troops led by persons that stands on the map or in a
// facility. Three kinds, told apart by the flag word: a garrison (flag 0x1),
// the unit every city and facility owns inside its own record; an agent unit
// (flag 0x2) on a person mission (order codes 21..37); and a field unit (an
// army on an order, with a rectangle sized by its troops).
//
// Formations are kept as indexes into the formation table (-1 none); the
// members, captives, free and hidden persons as person lists.
#pragma once

#include <cstdint>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/lists/TypedLists.h"
#include "world/records/MapObjectData.h"
#include "world/records/OrderRecord.h"

class ByteCursor;
class CChiikiBuildingData;
class CCityData;
class CJinkeiData;
class CDestructionContext;

// Combat power per hundred troops (leadership, troops, state factor, morale,
// mode); a mode of 0 or below gives 0.
int CalcUnitPower(int leadership, int troops, int stateFactor, int morale, int mode);

// The weight of an ability in the unit formulas.
int AbilityToEffect(int ability);
int AbilityToEffectHigh(int ability);
// Formation rates: the value scaled by the formation's value E (attack), F
// (second rate) or H (defence). An invalid formation counts as formation 27;
// 0 when that is missing too.
int ApplyJinkeiRate(int value, const CJinkeiData* formation);
int ApplyJinkeiSecondRate(int value, const CJinkeiData* formation);
int ApplyJinkeiDefenceRate(int value, const CJinkeiData* formation);
// A unit's strength from its formation's value G, troops and an ability.
int CalcJinkeiUnitValue(const CJinkeiData* formation, int troops, int ability);
// The formation's value D (its mobility), with the same fallback.
int GetJinkeiValueD(const CJinkeiData* formation);
// A facility's defence: its garrison's power by the formation's defence
// rate (value H; none counts 0) plus two fifths of the durability.
int CalcDefencePower(const CJinkeiData* formation, int power, int durability);
// The value K of two formations added: formation 27 stands in for an
// invalid first, formation 20 for an invalid second (0 when that is missing too).
int SumJinkeiValues(const CJinkeiData* first, const CJinkeiData* second);
// At least 10, rounded up to a multiple of 10 (arrival and travel days as shown).
int RoundUpToTen(int value);
// The value, at most the square of muldiv(ability, 5, 2).
int CapBySquare(int value, int ability);

// The random rolls of the command executors: the arithmetic library's rnd
// with a roll code, and a percent roll on it. With kind 0 the code is the
// seed of a pre-rolled outcome: the same code gives the same roll.
int GameRnd(int n, int kind, std::uint32_t code);
bool RollPercent(int percent, int kind, std::uint32_t code);
// The roll code (the seed) of one command from the indexes of its actor and,
// when valid, of its target and another record (0 for a missing one):
// m x ((a' + max(b, 0) + max(c, 0)) mod 32767), with a' = a for a > 0 and 1
// otherwise, m = max(1, the day count) with useDate and 1 without. Unsigned:
// late in a long game the product passes the signed range.
std::uint32_t CommandRollCode(bool useDate, const CGameData* actor, const CGameData* target, const CGameData* other);
std::uint32_t CommandRollCodeFromNumbers(bool useDate, int a, int b, int c);

class CUnitData : public CMapObjectData {
    DECLARE_DYNAMIC(CUnitData)
public:
    // Flag word bits.
    static constexpr DWORD kFlagGarrison = 0x1;
    static constexpr DWORD kFlagAgent = 0x2;
    static constexpr DWORD kFlagAttacking = 0x4;
    static constexpr DWORD kFlagOnField = 0x8;
    static constexpr DWORD kFlagAttackOnApproach = 0x1000;
    static constexpr DWORD kFlagRetreatAllowed = 0x2000;
    static constexpr DWORD kFlagPursuitAllowed = 0x4000;
    static constexpr DWORD kFlagFieldOrderKind = 0x8000;
    static constexpr DWORD kFlagShown70 = 0x10000;
    static constexpr DWORD kFlagExecutorMark = 0x20000;
    static constexpr DWORD kFlagTurnedBack = 0x40000;
    static constexpr DWORD kFlagBuilding = 0x80000;
    static constexpr DWORD kFlagSentOutA = 0x100000;
    static constexpr DWORD kFlagSentOutB = 0x200000;
    static constexpr DWORD kFlagAttacked = 0x400000;
    static constexpr DWORD kFlagApproachMark = 0x800000;
    static constexpr DWORD kFlagNewOrder = 0x1000000;

    // States.
    enum : int {
        kStateEmpty = 0,
        kStateNormal = 1,
        kStateEngaged = 2, // displayed only
        kStateTrapped = 3,
        kStateFalseReport = 4,
        kStateNoFormation = 5,
        kStateConfused = 6,
        kStateRouted = 7,
        kStateElated = 8,
    };

    static constexpr int kMaxTroops = 60000;
    static constexpr int kMaxWounded = 50000;
    static constexpr int kMaxMorale = 100;
    static constexpr int kSaveFormSize = 44;
    static constexpr int kOldSaveFormSize = 42;
    static constexpr int kScenarioFormSize = 40;
    static constexpr int kParamCount = 81;
    static constexpr int kFormationCount = 28;
    static constexpr int kDisorderFormation = 27;
    static constexpr int kDefaultWaterFormation = 20;
    static constexpr DWORD kFirstParamLabel = 5234;

    CUnitData();

    // --- the CGameData interface
    int GetId() const override;
    // Final and read inline: asked for every unit in the whole-map passes.
    BOOL IsValid() const final
    {
        return GetKind() == kGameDataUnit && GetIndex() != -1 && m_state != kStateEmpty ? TRUE : FALSE;
    }
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL HasSortValue(int) override { return FALSE; }
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override { return paramId == 10 || paramId == 11 ? 58 : paramId; }
    CForceData* GetForce() const override;
    CForceData* GetCorps() const final { return m_corps; }
    BOOL IsDormant() const final { return m_state == kStateEmpty; }

    // --- the map-object interface
    int GetAttackPower() override;
    int GetStrengthValue() override;
    int GetDefencePower() override;
    // The same three values in a given formation; an invalid one takes the
    // effective formation. A garrison answers its base's values, strength 0.
    int GetAttackPowerIn(CJinkeiData* formation);
    int GetStrengthValueIn(CJinkeiData* formation);
    int GetDefencePowerIn(CJinkeiData* formation);
    // The power by the formation's value F; 0 for a garrison.
    int GetSecondRateValue(CJinkeiData* formation);
    // Appends a valid person to the captives and makes this his unit.
    void AddCaptive(CPersonData* person) override;
    CUnitData* GetUnit() override { return this; }
    void LoadState(ByteCursor& cursor, int index) override;
    // stopSquare: the save's body carries the stop square (a question about
    // the running body, asked once for a whole table).
    void LoadState(ByteCursor& cursor, int index, bool stopSquare);
    void SaveState(ByteCursor& cursor) override;
    void SyncSquare() override;
    void RefreshMapPictures() override;
    int GetMembers(CGameDataList& list) override;
    int GetTroops() override { return m_troops; }
    int GetMorale() override { return m_morale; }
    int GetPower(int mode) override;
    int GetFightingPower(int mode) override;
    BOOL IsEngaged() final { return TestFlags(IsGarrison() ? kFlagAttacked : (kFlagAttacking | kFlagAttacked)); }
    void SetEngaged(BOOL on) override;
    BOOL IsAttacking() override { return TestFlags(kFlagAttacking); }
    void SetAttacking(BOOL on) override { SetFlags(on, kFlagAttacking); }
    BOOL IsAttacked() override { return TestFlags(kFlagAttacked); }
    void SetAttacked(BOOL on) override { SetFlags(on, kFlagAttacked); }
    CJinkeiData* GetFormation() override;
    int CountMembersOfClass(int n) override;
    BOOL IsOnWaterSquare() override;
    CSquareData* GetSquare() override { return m_square; }
    CPersonData* GetLeader() override;
    void OnTroopsChanged() override;
    // The rectangle of the troops' size around a centre on the map, on the
    // centre's square (here); nothing for a centre off the map.
    void FitRectToTroops(POINT centre, CSquareData* here);
    // The scenario form (40 bytes); nothing with a null cursor.
    virtual void LoadFromScenario(ByteCursor* cursor, int index);
    // Writes the scenario form back (the editor and the tests use it).
    void WriteToScenario(ByteCursor* cursor) const;
    // The member with the highest value of ability n (0..3) or proficiency
    // n (0..8); null for other n or without members. value gets the value.
    CGameData* GetBestMemberByAbility(int* value, int n);
    CGameData* GetBestMemberByProficiency(int* value, int n);

    // --- kinds
    bool IsGarrison() const { return (m_flags & kFlagGarrison) != 0; }
    bool IsAgent() const { return (m_flags & kFlagAgent) != 0; }
    // Order code 38..52.
    bool IsOnFieldOrder() const { return GetOrderCode() >= 38 && GetOrderCode() <= 52; }

    // --- flags
    DWORD GetFlagWord() const { return m_flags; }
    void SetFlagWord(DWORD flags) { m_flags = flags; }
    BOOL TestFlags(DWORD mask) const { return (m_flags & mask) ? TRUE : FALSE; }
    void SetFlags(BOOL on, DWORD mask);
    void SetFlag(DWORD mask, BOOL on) { SetFlags(on, mask); }
    void SetAttackOnApproach(BOOL on) { SetFlags(on, kFlagAttackOnApproach); }
    void SetRetreatAllowed(BOOL on) { SetFlags(on, kFlagRetreatAllowed); }
    void SetPursuitAllowed(BOOL on) { SetFlags(on, kFlagPursuitAllowed); }
    void SetFieldOrderKind(BOOL on) { SetFlags(on, kFlagFieldOrderKind); }
    BOOL AttacksOnApproach(int v) const { return FlagEquals(kFlagAttackOnApproach, v); }
    BOOL IsRetreatAllowed(int v) const { return FlagEquals(kFlagRetreatAllowed, v); }
    BOOL IsPursuitAllowed(int v) const { return FlagEquals(kFlagPursuitAllowed, v); }
    // 52 clears the field-order kind, 38 sets it, other codes nothing.
    void SetPolicyByCode(int code);
    int GetFieldOrderCode() const { return (m_flags & kFlagFieldOrderKind) ? 38 : 52; }

    // --- state and figures
    int GetState() const { return m_state; }
    // The state shown: 2 for an engaged unit in state 1.
    int GetDisplayedState() { return m_state == kStateNormal && IsEngaged() ? kStateEngaged : m_state; }
    void SetState(int state)
    {
        m_state = state;
        if (state == kStateNormal)
            m_stateTimer = 0;
    }
    int GetStateTimer() const { return m_stateTimer; }
    void SetStateTimer(int n) { m_stateTimer = n; }
    void SubStateTimer(int n) { m_stateTimer = limsub_i(m_stateTimer, n); }
    int GetFacing() const { return m_facing; }
    void SetFacing(int facing) { m_facing = facing; }
    int GetWounded() const { return m_wounded; }
    int GetTroopCount() const { return m_troops; }
    void SetTroops(int value, int cap);
    void AddTroops(int n, int cap);
    void SubTroops(int n);
    void SetWounded(int value, int cap) { m_wounded = value < cap ? value : cap; }
    void AddWounded(int n, int cap);
    void SubWounded(int n);
    void SetMorale(int value) { m_morale = value; }
    void AddMorale(int n);
    void SubMorale(int n);
    int GetTravelDays() const { return m_travelDays; }
    void SetTravelDays(int v) { m_travelDays = v; }
    void SubTravelDays(int n) { m_travelDays = limsub_i(m_travelDays, n); }
    int GetFieldDays() const { return m_fieldDays; }
    void SetFieldDays(int v) { m_fieldDays = v; }
    void SubFieldDays(int n) { m_fieldDays = limsub_i(m_fieldDays, n); }
    int GetWordA() const { return m_wordA; }
    int GetWordB() const { return m_wordB; }
    void SetWords(int a, int b)
    {
        m_wordA = a;
        m_wordB = b;
    }

    // --- the standing order (rules in UnitOrders.cpp)
    // The order as stored (the save and scenario forms write it).
    const COrderRecord& GetOrder() const { return m_order; }
    // Copies the order; with resolve set a unit in state 4 or 7 answers a
    // record of code 52 toward its base instead.
    void GetOrderRecord(COrderRecord& record, BOOL resolve) const;
    // The fields of the resolved order.
    int GetOrderCode() const;
    DWORD GetOrderObjectId() const;
    DWORD GetOrderSecondId() const;
    int GetOrderExtraId() const;
    int GetOrderValue() const;
    int GetOrderObjectKind() const { return static_cast<int>(GetOrderObjectId() >> 16); }
    int GetOrderObjectIndex() const { return static_cast<int>(GetOrderObjectId() & 0xFFFF); }
    int GetOrderSecondKind() const { return static_cast<int>(GetOrderSecondId() >> 16); }
    int GetOrderSecondIndex() const { return static_cast<int>(GetOrderSecondId() & 0xFFFF); }
    bool IsOrderObjectKind(int kind) const { return GetOrderObjectKind() == kind; }
    bool IsOrderSecondKind(int kind) const { return GetOrderSecondKind() == kind; }
    // The id is not -1 and is the second id.
    bool IsOrderSecondId(DWORD id) const { return id != 0xFFFFFFFFu && id == GetOrderSecondId(); }
    CChiikiBuildingData* GetOrderObjectFacility() const;
    CChiikiBuildingData* GetOrderSecondFacility() const;
    CSquareData* GetOrderObjectSquare() const;
    // The unit named, or the garrison of the facility named.
    CMapObjectData* GetOrderObjectUnit() const;
    CMapObjectData* GetOrderSecondUnit() const;
    bool HasKousakuOrder() const { return GetOrderCode() >= 40 && GetOrderCode() <= 50; }
    void GetOrderName(CString& text) const;
    // The order questions, answered by the record class of the code.
    DWORD GetOrderTargetId() const;
    DWORD GetOrderActorId() const;
    void GetOrderTargetName(CString& text) const;
    void GetOrderSecondName(CString& text) const;
    void GetOrderTargetPos(POINT& point) const;
    POINT GetOrderTargetPoint() const;
    BOOL IsOrderValid();
    // The order value when on a field order with the facility as second
    // target, else 0.
    int GetOrderValueFor(const CChiikiBuildingData* facility) const;

    // A code outside -1..70 becomes -1 with reset forced. Reset makes the
    // ids -1 and the value 0 and drops the step square.
    void SetOrderCode(int code, BOOL reset);
    void SetOrderObjectId(DWORD id) { m_order.SetObjectId(id); }
    void SetOrderSecondId(DWORD id) { m_order.SetSecondId(id); }
    void SetOrderExtraId(int id) { m_order.SetRoll(id); }
    void SetOrderValue(int value) { m_order.SetValue(value); }
    // Copies the record, drops the step square, marks the order new and,
    // for codes 21..37, makes the unit an agent.
    void SetOrderRecord(const COrderRecord& record);
    // The resolved order in the class of its code.
    std::unique_ptr<COrderRecord> GetTypedOrder() const;

    // Empties the unit: a garrison stays a garrison in state 1, any other
    // unit loses its formations, base and destination and becomes empty.
    void Disband();
    // Provisions for n days.
    int GetProvisionsNeed(int n) const;
    // Slot 48 for a unit on a field order.
    void ResizeInField();

    // --- relations
    CChiikiBuildingData* GetBase() const { return m_base; }
    void SetBase(CChiikiBuildingData* base) { m_base = base; }
    CCityData* GetBaseCity() const;
    // A garrison's base, else the facility whose region holds the square.
    CChiikiBuildingData* GetLocalChiikiBuilding() const;
    // A stationed unit's base's city, else the city of the region its
    // square lies in; null when there is none.
    CCityData* GetCity() const;
    CMapObjectData* GetDestination() const { return m_destination; }
    void SetDestination(CMapObjectData* object) { m_destination = object; }
    void SetCorps(CForceData* corps) { m_corps = corps; }
    void SetSquare(CSquareData* square) { m_square = square; }
    CSquareData* GetStepSquare() const { return m_stepSquare; }
    void SetStepSquare(CSquareData* square) { m_stepSquare = square; }
    CSquareData* GetStopSquare() const { return m_stopSquare; }
    // A number new to each life of the record (every Clear, and so every
    // forming, draws the next one; never saved): a caller that keeps the
    // record across story hooks, which may end the unit and form another in
    // its slot, tells the two apart by it.
    DWORD GetLifeSerial() const { return m_lifeSerial; }
    void SetStopSquare(CSquareData* square) { m_stopSquare = square; }
    bool IsSameForceAs(const CGameData* object) const;
    bool IsSameCorpsAs(const CGameData* object) const;
    // This unit's rectangle (a garrison's: its facility's) widened by n
    // squares meets the object's (a garrison's: its facility's).
    BOOL IsWithinReach(CMapObjectData* object, int squares) override;

    // --- formations (indexes into the formation table, -1 none)
    int GetFormationIndex() const { return m_formation; }
    // Indexes outside the table store none.
    void SetFormationIndex(int index) { m_formation = index >= 0 && index < kFormationCount ? index : -1; }
    int GetWaterFormationIndex() const { return m_waterFormation; }
    void SetWaterFormationIndex(int index) { m_waterFormation = index >= 0 && index < kFormationCount ? index : -1; }
    // The formation the unit fights in now (slot 43's rule).
    int GetEffectiveFormationIndex();
    // Formation 27 on a field order in states 5..7, else the chosen one.
    int GetCombatFormationIndex() const;
    // Not on a field order the chosen formation; on one formation 27 in
    // states 5..7, else the water formation or formation 20.
    int GetWaterFormationOrDefaultIndex() const;
    bool IsInWaterFormation() { return GetEffectiveFormationIndex() >= 20 && GetEffectiveFormationIndex() <= 26; }
    bool IsInFormationEightToEleven()
    {
        return GetEffectiveFormationIndex() >= 8 && GetEffectiveFormationIndex() <= 11;
    }
    bool HasFormationIndex(int n) { return n >= 0 && GetEffectiveFormationIndex() == n; }
    CJinkeiData* GetCombatFormation() const;
    CJinkeiData* GetWaterFormationOrDefault() const;
    // The value D of the formation (default the effective one); 0 when
    // neither is valid.
    int GetFormationBaseValue(CJinkeiData* formation = nullptr);
    bool IsOnWater() const;

    // --- persons
    CPersonList& GetMemberList() { return m_members; }
    CPersonList& GetCaptiveList() { return m_captives; }
    CPersonList& GetFreeList() { return m_free; }
    CPersonList& GetHiddenList() { return m_hidden; }
    int GetMemberCount() const { return m_members.GetCount(); }
    // Member lists; each operation ignores an invalid person.
    // Makes the person leader (1) unless a ruler, or a corps commander
    // against anyone but a ruler, leads already (0).
    int SetLeader(CPersonData* person);
    // Appends the person, or offers him the lead when asked or when he is a
    // ruler or corps commander.
    void AddMember(CPersonData* person, bool asLeader);
    void AddMembers(const CGameDataList& list);
    void RemoveMember(CPersonData* person);
    bool HasMember(const CPersonData* person) const;
    void ClearMembers() { m_members.RemoveAll(); }
    bool HasMembers() const { return !m_members.IsEmpty(); }
    CPersonData* GetFirstMember() const;
    // Every member loses the leader flag and the first one gets it.
    void ResetLeaderFlag();
    // The last ruler or corps commander among the members, else the member
    // with the greatest leader precedence key (the first of equals), is
    // made leader. With report a new leader of a player's unit that is not
    // an agent is told.
    void ChooseLeader(bool report);
    void RemoveCaptive(CPersonData* person);
    int GetCaptives(CGameDataList& list) const;
    void AddCaptives(const CGameDataList& list);
    void AddFreePerson(CPersonData* person);
    void RemoveFreePerson(CPersonData* person);
    void AddHiddenPerson(CPersonData* person);
    void RemoveHiddenPerson(CPersonData* person);
    int GetHiddenPersons(CGameDataList& list) const;
    // The corps drops the unit; true when there was a corps.
    bool RemoveFromCorps();
    // The members' pay over n days: their pay values (title grades; a
    // ruler none) times n / 10.
    int GetMembersValue(int days) const;
    // Some member can use the tactic.
    bool AnyMemberCanUseHeihou(int tactic) const;
    // Some member has the tactic as his chosen one.
    bool AnyMemberHoldsHeihou(int tactic) const;
    // The troops the unit may form with: 0 for an agent, the troop cap for
    // a garrison or a unit without leader, else the leader's limit.
    int GetMaxTroops();
    // The leader's current leadership, 0 without leader.
    int GetLeaderLeadership();

    // --- names: the leader's name followed by "隊"
    CString GetName();
    void GetNameString(CString& text);
    int GetCaptiveCount() const { return m_captives.GetCount(); }

    // Copies everything but the formations and the destination object.
    void CopyFrom(const CUnitData& other);

    // The state name shown for the displayed state.
    void GetStateName(CString& text);

    // --- members after a fight (UnitMembers.cpp)
    // A random member; null without members.
    CPersonData* GetRandomMember() const;
    // Every member gains proficiency; the last gain is answered.
    int AddMembersHeihouProficiency(int group, int amount);
    void MembersTryLearnHeihou(int tactic);
    // The members go to the target facility (default: an agent's or field
    // unit's base, else the corps' nearest facility) in an agent unit of
    // their own; without any facility they become free where they stand.
    void SendMembersHome(bool report, CForceData* corps = nullptr, CChiikiBuildingData* target = nullptr);
    // An agent goes back to its base with its members; any other unit is
    // ordered back to its base, troops and all (its members go home on
    // their own only when it has no base to go to).
    void SendHome(bool report);
    // A beaten unit's members are captured by the victor or escape home.
    void ScatterMembers(CMapObjectData* victor, const CDestructionContext* context = nullptr);
    // The captives return to their side, or are freed; with a filter only
    // those of that force are let go (the others stay captives here).
    void ReleaseCaptives(CMapObjectData* victor, CForceData* filter);

    // --- the order's course (UnitOrders.cpp, UnitStates.cpp, UnitTargets.cpp)
    // Under a field-works order the building of the works' region.
    CChiikiBuildingData* GetWorksFacility() const;
    // That building while the unit carries flag 0x80000 and it is being
    // built.
    CChiikiBuildingData* GetFacilityUnderConstruction() const;
    void StopConstruction();
    // A march (order 37) toward the target, from the order's target
    // position or the unit's square.
    void MarchTo(CMapObjectData* target, bool fromOrderPosition);
    // A field unit with a valid base goes back (order 52); 1 when done.
    int OrderReturnToBase();
    // A unit whose base no longer belongs to its corps takes another one.
    void Rehome();
    // A new unit of the persons at the square; 1.
    int Form(CForceData* corps, CChiikiBuildingData* base, const CGameDataList& persons, CSquareData* square,
        int formation, int troops);
    int FormAgent(
        CForceData* corps, CChiikiBuildingData* base, const CGameDataList& persons, CSquareData* square, int troops);
    // A one-person agent unit; 0 for an invalid person.
    int FormWithPerson(
        CForceData* corps, CChiikiBuildingData* base, CPersonData* person, CSquareData* square, int troops);
    // The troop-weighted mean of both units' morale.
    void MergeMorale(const CUnitData& other);
    bool IsInOwnCityRegion();
    int GetTravelTimeTo(CMapObjectData* object);
    void TryLearnTactic(int n);
    void TryLearnFormationTactic();
    void PayFormationCost();
    // States 4..8 begin (timed), told to the player.
    void ChangeState(CMapObjectData* cause, int state, int duration);
    void EndTimedState();
    // The order's target went away: the order is dropped, the unit attacks
    // another target or goes home.
    void OnTargetLost(DWORD lostId, bool detach, CGameData* cause);
    void CancelOrder(DWORD lostId, bool detach, CGameData* cause);
    // A new order replaces the current one: a facility slot the unit was
    // still building becomes vacant again, flag 0x80000 goes and the order
    // code becomes none.
    void CancelOrder() { StopConstruction(); }
    // The units a cancel moves: an agent, or a unit out of its garrison on
    // a field order (codes 38..52). Any other unit's cancel does nothing.
    bool IsMovedByCancel() const { return IsAgent() || (!IsGarrison() && IsOnFieldOrder()); }
    void OnForceGone(CForceData* force);
    // The order's record says it concerns the object's force (codes 24..26,
    // 29..36 and 38); with check, a captive aimed at by code 24 does not.
    BOOL GetOrderRelation(const CGameData* object, bool check) const;
    // An id of -1 re-checks the order's validity.
    void OnObjectGone(DWORD id, bool detach);
    void OnPersonsGone(const CGameDataList& persons);

    // --- sides and reach (UnitReach.cpp)
    bool IsHostileToForce(const CForceData* force) const;
    bool IsHostileTo(const CGameData* object) const;
    bool IsHostileFacility(const CChiikiBuildingData* facility) const;
    // 50 without force.
    int GetForceColor() const;
    void NotifyEncounter(CUnitData* other);
    // The rectangle the reach tests use for an object (a garrison's: its
    // facility's); false for an agent unit.
    static bool GetReachRect(CMapObjectData* object, RECT& rect);
    int GetReach(CMapObjectData* other);
    bool IsInReach(CMapObjectData* other);
    bool IsFacilityInReach(CChiikiBuildingData* facility);
    bool IsObjectInReach(CMapObjectData* object);
    bool IsObjectInReachById(DWORD id);
    bool IsStillEngaged();
    bool OutReaches(CMapObjectData* target);
    bool CanBombard();
    // The attacker's order names this unit (a garrison: its facility) as
    // object or second id.
    bool IsTargetOf(const CUnitData* attacker) const;
    bool IsThreatened(DWORD skipId);
    int CountAttackers(const CForceData* force);
    // Searches by the cost of the unit's route (lists filled nearest first
    // after SetSearchCost).
    int CollectNearEnemies(CUnitList& list, int n, CGameData* cause);
    int CollectNearEnemiesWithin(CUnitList& list, int n, int limit, CGameData* cause);
    int CollectEnemyFacilities(CChiikiBuildingList& list, int n, CGameData* cause);
    int SearchSquaresFrom(CSquareList& list, CMapObjectData* object);
    void SetSearchCost(CMapObjectData* object);

    // --- losses and changes of side (UnitLosses.cpp)
    int TakeDamage(int loss, CMapObjectData* attacker, int facilityArgument, bool report);
    int CheckDestroyed(bool forced, CMapObjectData* victor, CPersonData* named, bool report);
    void TransferToCorps(CForceData* corps, bool removeFirst, CGameData* cause);
    void AfterSideChange(CGameData* cause);
    int EnterGarrison(CUnitData* arriving, bool report);

    // --- the unit passes of a turn and placement (UnitPasses.cpp)
    int CheckAutoRetreat();
    void CheckPursuit();
    void CheckEnemyApproach();
    bool CanSee(CUnitData* unit);
    void MoveOutOfFacility(CChiikiBuildingData* facility);
    void MoveOutOfLocalFacility();

    // Whether the parameters of this unit are hidden from the player.
    bool IsHiddenFromPlayer() const;

private:
    // SendMembersHome's course: an agent going on (marchItself) marches
    // with its members; any other unit hands them to a new agent unit.
    void SendMembersAway(bool report, CForceData* corps, CChiikiBuildingData* target, bool marchItself);
    BOOL FlagEquals(DWORD mask, int v) const { return ((m_flags & mask) ? 1 : 0) == v ? TRUE : FALSE; }
    static int limsub_i(int a, int n);
    int GetStateFactor() const;
    int ParamValue(int paramId);

    DWORD m_flags = 0;
    int m_state = kStateEmpty;
    int m_stateTimer = 0;
    int m_facing = 4;
    int m_troops = 0;
    int m_wounded = 0;
    int m_morale = 0;
    int m_wordA = 0;
    int m_wordB = 0;
    int m_travelDays = 0;
    int m_fieldDays = 0;
    COrderRecord m_order;
    CChiikiBuildingData* m_base = nullptr;
    CMapObjectData* m_destination = nullptr;
    int m_formation = -1;
    int m_waterFormation = -1;
    CForceData* m_corps = nullptr;
    CSquareData* m_square = nullptr;
    CSquareData* m_stepSquare = nullptr;
    CSquareData* m_stopSquare = nullptr;
    DWORD m_lifeSerial = 0;
    CPersonList m_members;
    CPersonList m_captives;
    CPersonList m_free;
    CPersonList m_hidden;
};
