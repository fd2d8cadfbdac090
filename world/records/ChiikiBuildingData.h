// A regional facility: a place on the map that holds troops, has a
// durability, belongs to a corps and may carry tactics. The 200 buildings are
// CBuildingData records (map ids 50..249, kind 4); the 50 cities are
// CCityData records (map ids 0..49, kind 5), which derive from this class.
//
// Every facility owns its garrison unit: troops, wounded, morale, members,
// captives, state, order, engagement, formation and corps of a facility are
// those of the garrison, and the unit-side operations are handed to it.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/lists/TypedLists.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouBitSet.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"

class ByteCursor;
class CAreaData;
class CCityData;
class CFixedBuildingData;
class CForceData;
class CPersonData;

// Facility types (from the fixed-building kind; 11 without kind).
enum FacilityType : int {
    kFacilityCity = 0,
    kFacilityPort = 1,
    kFacilityPass = 2,
    kFacilityCamp = 3,
    kFacilityFort = 4,
    kFacilityTower = 5,
    kFacilityCastle = 6,
    kFacilityPalisade = 7,
    kFacilityEarth = 8,
    kFacilityRampart = 9,
    kFacilityStoneMen = 10,
    kFacilityNoKind = 11,
};

// The tactic set's size: one flag per tactic 0..40 in six bytes.
constexpr int kTacticCount = 41;
constexpr int kTacticSetSize = 6;

class CChiikiBuildingData : public CMapObjectData {
    DECLARE_DYNAMIC(CChiikiBuildingData)
public:
    static constexpr int kNameSize = 7;
    static constexpr int kSecondNameSize = 10;
    static constexpr int kParamCount = 138;
    static constexpr DWORD kFirstParamLabel = 566;
    static constexpr int kScenarioFormSize = 28;
    static constexpr int kSaveFormSize = 48;
    static constexpr WORD kUnderConstructionBit = 0x8000;
    static constexpr DWORD kDurabilityMask = 0x7FFF;
    static constexpr int kCityTroopCapacity = 500000;
    static constexpr int kTroopCapacity = 250000;
    static constexpr int kGarrisonFormation = 12;

    CChiikiBuildingData();

    // --- the CGameData interface
    // Read inline (the id lookups test a facility's validity on every
    // call), and final so that the test itself needs no virtual call.
    int GetId() const final
    {
        const int index = GetIndex();
        if (index < 0)
            return -1;
        return IsCity() ? index : index + kMapObjectFirstBuilding;
    }
    BOOL IsValid() const override
    {
        const int kind = GetKind();
        return (kind == kGameDataBuilding || kind == kGameDataCity) && GetId() != -1 && !IsDormant() ? TRUE : FALSE;
    }
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL HasSortValue(int) override { return FALSE; }
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    // A city facility (types 7-10) and a vacant site belong to the corps of
    // their owning city; any other facility to its garrison's corps. Read
    // inline: the order checks ask it for every candidate.
    CForceData* GetCorps() const final;
    CForceData* GetForce() const final { return ForceOfCorps(GetCorps()); }
    int GetPrestigeLevel() const override;
    BOOL IsDormant() const final { return m_garrison.IsDormant(); }

    // --- the map-object interface
    int GetKindName(CString& text) override;
    int GetDurability() override { return static_cast<int>(m_state & kDurabilityMask); }
    int GetAttackPower() override { return GetPower(1); }
    int GetStrengthValue() override { return 0; }
    int GetDefencePower() override;
    void AddCaptive(CPersonData* person) override { m_garrison.AddCaptive(person); }
    CUnitData* GetUnit() override { return &m_garrison; }
    void LoadState(ByteCursor& cursor, int index) override;
    void SaveState(ByteCursor& cursor) override;
    void SyncSquare() override;
    int GetMembers(CGameDataList& list) override { return m_garrison.GetMembers(list); }
    int GetTroops() override { return m_garrison.GetTroops(); }
    int GetMorale() override { return m_garrison.GetMorale(); }
    int GetPower(int mode) override;
    int GetFightingPower(int mode) override;
    BOOL IsEngaged() override { return m_garrison.IsEngaged(); }
    void SetEngaged(BOOL on) override { m_garrison.SetEngaged(on); }
    BOOL IsAttacking() override { return m_garrison.IsAttacking(); }
    void SetAttacking(BOOL on) override { m_garrison.SetAttacking(on); }
    BOOL IsAttacked() override { return m_garrison.IsAttacked(); }
    void SetAttacked(BOOL on) override { m_garrison.SetAttacked(on); }
    BOOL IsWithinReach(CMapObjectData* object, int squares) override;
    CJinkeiData* GetFormation() override { return m_garrison.GetFormation(); }
    int CountMembersOfClass(int n) override { return m_garrison.CountMembersOfClass(n); }
    BOOL IsOnWaterSquare() override { return FALSE; }
    CSquareData* GetSquare() override { return m_garrison.GetSquare(); }
    CPersonData* GetLeader() override { return m_garrison.GetLeader(); }
    void OnTroopsChanged() override;

    // --- the facility interface (a city answers these from its own values)
    virtual BOOL HoldsEmperor() { return FALSE; }
    virtual BOOL IsStationedCity() { return FALSE; }
    virtual BOOL IsStationingCity() { return FALSE; }
    virtual CAreaData* GetArea();
    int GetAreaIndex();
    virtual void GetCityPoint(POINT& point) { point = POINT {0, 0}; }
    virtual int GetTotalPopulation() { return -1; }
    virtual int GetRecruitPoolValue() { return -1; }
    virtual int GetCivilianPopulationValue() { return -1; }
    virtual int GetPopularSupportValue() { return -1; }
    virtual int GetMaxPopularSupport() { return -1; }
    virtual int GetCommerceValue() { return -1; }
    virtual int GetMaxCommerceValue() { return -1; }
    virtual int GetAgricultureValue() { return -1; }
    virtual int GetMaxAgricultureValue() { return -1; }
    virtual int GetGoldIncome(int) { return 0; }
    virtual int GetFoodIncome(int) { return 0; }
    virtual int GetSpecialCityNumber() { return -1; }
    virtual int GetDraftShare(int) { return -1; }
    virtual void UpdateName();
    virtual void UpdateSecondName();
    virtual int GetMaxDurability();
    // The scenario form; a building reads 28 bytes.
    virtual void LoadFromStream(ByteCursor* cursor, int index);
    // Writes the building scenario form back (the editor and the tests).
    virtual void WriteToStream(ByteCursor* cursor) const;

    // --- state
    WORD GetStateWord() const { return m_state; }
    void SetStateWord(WORD state) { m_state = state; }
    // A slot without kind and state; a city is never vacant.
    bool IsVacant() const { return !IsCity() && m_kind == nullptr && m_state == 0; }
    bool IsUnderConstruction() const { return (m_state & kUnderConstructionBit) != 0; }
    void SetUnderConstruction(bool on);
    void SetDurability(int n);
    int AddDurability(int n);
    int SubDurability(int n);
    WORD GetFlagWord() const { return m_flags; }
    void SetFlags(WORD bits, bool on);
    int GetRegionSize() const { return m_regionSize; }
    void AddRegionSquare(int n);
    void AddRegionMarkSquare(CSquareData* square);
    bool IsRangeSquare(const CSquareData* square) const;
    CSquareList& GetInfluenceSquares() { return m_influence; }
    CSquareList& GetRegionMarkSquares() { return m_regionMarks; }
    CSquareList& GetRangeSquares() { return m_range; }

    // --- kind
    CFixedBuildingData* GetFixedBuilding() const { return m_kind; }
    // Stores the kind, then reshapes the facility.
    void SetFixedBuilding(CFixedBuildingData* kind);
    // Defined with the kind record (FixedBuildingData.h, included below).
    int GetFacilityType() const;
    bool IsGarrisonFacility() const { return IsFacilityTypeIn(0, 6); }
    bool IsCityFacility() const { return IsFacilityTypeIn(7, 10); }
    bool IsFortType() const { return IsFacilityTypeIn(3, 10); }
    const char* GetFacilityTypeName() const;
    const char* GetTypeShortText() const;
    int GetKindValue2() const;
    int GetKindValue9() const;
    void GetKindFootprint(POINT& point) const;
    int GetKindSpecialTactic() const;

    // --- names
    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    int GetNameId() const { return m_nameId; }
    int GetSecondNameId() const { return m_secondNameId; }
    void SetNameId(int id) { m_nameId = id; }
    void SetSecondNameId(int id) { m_secondNameId = id; }
    // Stores a text cut to the field (at most 6 and 9 bytes).
    void SetName(const char* text);
    void SetSecondName(const char* text);
    void AppendNameWithKind(CString& text) const;
    CString GetNameWithKind() const;
    void AppendFullName(CString& text) const;
    CString GetFullName() const;
    void AppendName(CString& text) const { AppendNameWithKind(text); }
    void AppendSecondNameWithType(CString& text) const;
    const char* GetOwningCityName() const;
    void AppendCityTag(CString& text) const;
    const char* GetAreaName();
    // The training name of the special city number, with "修行"; empty
    // without one.
    CString GetTrainingName();

    // --- ownership
    CCityData* GetOwningCity() const { return m_owningCity; }
    void SetOwningCity(CCityData* city) { m_owningCity = city; }
    // The force is valid and has the facility's main force.
    bool IsOwnedByForce(const CForceData* force) const;
    bool IsSameForceAs(const CGameData* object) const;
    bool IsUnowned() const;
    void SetCorps(CForceData* corps) { m_garrison.SetCorps(corps); }

    // --- troops and garrison
    CUnitData& GetGarrison() { return m_garrison; }
    const CUnitData& GetGarrison() const { return m_garrison; }
    int GetMaxTroops() const;
    void SetTroops(int n, int cap);
    void AddTroops(int n);
    void SubTroops(int n);
    void SetWounded(int n, int cap);
    void AddWounded(int n);
    void SubWounded(int n);
    int GetWounded() const { return m_garrison.GetWounded(); }
    int GetTroopsAndWounded() { return GetTroops() + GetWounded(); }
    bool HasGarrisonState(int s) const { return m_garrison.GetState() == s; }
    bool HasGarrisonEffectiveState(int s) { return m_garrison.GetDisplayedState() == s; }
    void SetGarrisonState(int s) { m_garrison.SetState(s); }
    int GetGarrisonState() const { return m_garrison.GetState(); }
    int GetGarrisonStateTimer() const { return m_garrison.GetStateTimer(); }
    void SetGarrisonStateTimer(int n) { m_garrison.SetStateTimer(n); }
    void SetGarrisonOrderCode(int code, BOOL reset) { m_garrison.SetOrderCode(code, reset); }

    const char* GetGarrisonStateName() { return GetUnitStateName(m_garrison.GetDisplayedState()); }
    void DisbandGarrison() { m_garrison.Disband(); }

    // --- persons and units here (filtered by a predicate when one is given)
    // The garrison's members; the list is emptied first unless appending.
    int GetPersonsHere(
        CPersonList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr, bool append = false);
    // Persons whose base (their unit's base) is this facility: those who
    // serve, and the captives.
    int GetServingPersonsAtBase(CPersonList& list);
    int CountServingPersonsAtBase();
    int GetCaptivesAtBase(CPersonList& list);
    int CountCaptivesAtBase();
    int GetUnitsHere(CUnitList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr);
    // Those on a field order.
    int GetFieldUnitsHere(CUnitList& list);
    // Those that are agents or on a field order.
    int GetAgentOrFieldUnitsHere(CUnitList& list);

    // --- neighbourhood
    // The facilities whose regions border this one's, filtered by the
    // predicate with the reference object (and the argument as the high
    // bound) in its block.
    int GetAroundFacilities(CChiikiBuildingList& list, CGameData* reference, ListPredicate predicate = nullptr,
        int argument = kListTestHighest);
    int GetAroundFacilitiesOfForce(
        CChiikiBuildingList& list, ListPredicate predicate = nullptr, int argument = kListTestHighest);
    int CountAroundFacilities();
    // Their names joined by "‧".
    void AppendAroundNames(CString& text);
    // Its force's frontier cache says it borders another side.
    bool IsBorderBuilding();
    // The number of squares of the whole-map route from here to the
    // object's square, shifted up by 12 and or'ed with their distance; the
    // second stores it as the garrison order's value.
    int GetDistanceKey(CMapObjectData* object);
    void StoreDistanceKey(CMapObjectData* object);
    // Empties the list; for one of the influence squares the downhill route
    // from here to it, when it is clear. Answers the count.
    int GetClearRoute(CSquareList& list, CSquareData* square);
    // The range squares become the squares within reach of the range
    // search around the facility, each marked with square flag 0x8000.
    void MarkRangeSquares();

    // --- map
    void TakeOffMap() { RemoveMapPictures(); }
    void GetMapRectCopy(RECT& rect) const { rect = GetMapRect(); }
    // The square carries the facility mark and is one of the influence
    // squares.
    bool IsInInfluenceList(const CSquareData* square) const;

    // --- tactics
    bool HasHeihou(int n) const { return m_tactics.Test(n); }
    void SetHeihou(int n, bool on) { m_tactics.Set(n, on); }
    // Tactic index, -1 none: type 5 gives 40, type 6 39, else the first held
    // of 39 and 40.
    int GetSpecialTactic() const;
    // For a city, the first held tactic of 9..11, 23..26 and 30; -1 none.
    int GetCityTactic() const;

    // The policy (planning) word kept in the base record's spare word.
    DWORD GetPolicyWordValue() const { return GetSpareWord(); }

    // --- the facility's rules (FacilityRules.cpp, FacilityCapture.cpp)
    // The garrison's members: the person joins (as leader when asked).
    void AddPersonHere(CPersonData* person, bool asLeader);
    void AddPersonsHere(const CGameDataList& persons);
    int CountPersonsHere();
    bool HasPersonHere(const CPersonData* person) const;
    // The ruler of its force is a member of the garrison.
    bool IsRulerHere();
    CPersonData* GetCorpsLeader() const;
    int GetCaptivesHere(CGameDataList& list) const { return m_garrison.GetCaptives(list); }
    void ReleaseCaptivesTo(CMapObjectData* victor) { m_garrison.ReleaseCaptives(victor, nullptr); }
    void ReleaseAllCaptives() { m_garrison.ReleaseCaptives(nullptr, nullptr); }
    bool IsGarrisonThreatened(DWORD skipId) { return m_garrison.IsThreatened(skipId); }
    // The garrison passes to the corps.
    void TransferToCorps(CForceData* corps, bool removeFirst);
    bool IsHostileTo(const CForceData* force) const;
    bool IsHostileToObject(const CGameData* object) const;
    // 1 when the facility changed hands or was razed.
    int CaptureFacility(CUnitData* attacker, bool forced);
    int DamageFacility(int n, CMapObjectData* attacker, bool capture);
    // An empty garrison's troops go to the owning city's recruit pool.
    int ReleaseGarrison(bool forced);
    void ScatterPersons(CMapObjectData* victor);
    void ScatterPersonsAway() { ScatterPersons(nullptr); }
    bool StartConstruction(CUnitData* unit);
    void AbandonConstruction();
    // The unit enters the garrison; 0 when refused.
    int ReceiveUnit(CUnitData* unit, bool report);
    bool HasInfluenceArea() const;
    bool HasArrowTowerPower() const;
    // The influence squares: at most five squares beyond the facility,
    // level or downhill.
    void BuildInfluenceSquares();
    int GetReachLevel(CUnitData* unit);
    bool IsUnitInRange(CUnitData* unit);
    bool IsTargetInRange();
    // The garrison aims at the unit with the fewest troops it can strike.
    void ChooseGarrisonTarget(CForceData* excluded);

    // Copies the facility's own fields and the garrison; the map-object
    // fields stay.
    void CopyFrom(const CChiikiBuildingData& other);

protected:
    // The type is read once: it goes through the kind record.
    bool IsFacilityTypeIn(int low, int high) const
    {
        const int type = GetFacilityType();
        return type >= low && type <= high;
    }
    // The rectangle sized by the kind's footprint around its centre, the
    // square not looked up; false (nothing changed) for a record not in use
    // or a vacant site.
    bool FitRectToKind();
    // The parameter value before the vacant rule (cities use the same table).
    int ParamValue(int paramId);
    bool IsOwnedByActingForce() const;
    // The owning city's corps; null without one or for the city itself.
    CForceData* GetOwningCityCorps() const;
    // Reads the name id fields that both forms end with.
    void ReadCentre(ByteCursor& cursor);
    void CopyCommon(const CChiikiBuildingData& other);

    char m_name[kNameSize] = {};
    char m_secondName[kSecondNameSize] = {};
    int m_nameId = 0;
    int m_secondNameId = 0;
    WORD m_state = 0;
    WORD m_flags = 0;
    int m_regionSize = 0;
    CCityData* m_owningCity = nullptr;
    CFixedBuildingData* m_kind = nullptr;
    CHeihouBitSet m_tactics;
    CUnitData m_garrison;
    CSquareList m_influence;
    CSquareList m_regionMarks;
    CSquareList m_range;
};

inline CForceData* CChiikiBuildingData::GetCorps() const
{
    const int type = GetFacilityType();
    if ((type >= 1 && type <= 11 && IsVacant()) || (type >= 7 && type <= 10))
        return GetOwningCityCorps();
    return m_garrison.GetCorps();
}

// The object when it is a city record, else null.
CCityData* AsCity(CGameData* object);

// The facility type reads the kind record inline.
#include "world/records/FixedBuildingData.h"
