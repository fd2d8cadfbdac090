// One of the 50 cities (map ids 0..49): a regional facility with its own
// garrison that adds the city's economy and population.
#pragma once

#include "world/records/ChiikiBuildingData.h"

class CCityData : public CChiikiBuildingData {
    DECLARE_DYNAMIC(CCityData)
public:
    static constexpr int kScenarioFormSize = 56;
    // The record number of a scenario form that the scenario leaves unused:
    // such a city loads dormant (its garrison empty) and is not valid.
    static constexpr DWORD kUnusedRecordNumber = 0xFFFF;
    static constexpr int kSaveFormSize = 66;
    static constexpr int kOldSaveFormSize = 62;
    static constexpr DWORD kFirstParamLabel = 821;
    static constexpr int kMaxCivilianPopulation = 1000000;
    static constexpr int kMaxRecruitPool = 500000;
    static constexpr int kMaxCityValue = 1000;
    static constexpr int kNeighbourCount = 6;

    CCityData();

    BOOL IsValid() const final { return GetKind() == kGameDataCity && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE; }
    void Clear() override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    void LoadState(ByteCursor& cursor, int index) override;
    void SaveState(ByteCursor& cursor) override;

    // --- the facility interface
    BOOL IsStationedCity() override { return (m_cityFlags & 1) ? TRUE : FALSE; }
    BOOL IsStationingCity() override { return (m_cityFlags & 3) ? TRUE : FALSE; }
    CAreaData* GetArea() override { return m_area; }
    void GetCityPoint(POINT& point) override { point = m_point; }
    int GetTotalPopulation() override { return m_civilian + m_recruits; }
    int GetRecruitPoolValue() override { return m_recruits; }
    int GetCivilianPopulationValue() override { return m_civilian; }
    int GetPopularSupportValue() override { return m_support; }
    int GetMaxPopularSupport() override;
    int GetCommerceValue() override { return m_commerce; }
    int GetMaxCommerceValue() override { return m_maxCommerce; }
    int GetAgricultureValue() override { return m_agriculture; }
    int GetMaxAgricultureValue() override { return m_maxAgriculture; }
    int GetGoldIncome(int days) override;
    int GetFoodIncome(int days) override;
    int GetSpecialCityNumber() override;
    int GetDraftShare(int level) override;
    void UpdateName() override;
    void UpdateSecondName() override;
    int GetMaxDurability() override { return m_maxDurability; }
    // The 56-byte scenario form; nothing with a null cursor.
    void LoadFromStream(ByteCursor* cursor, int index) override;
    void WriteToStream(ByteCursor* cursor) const override;

    // --- accessors
    int GetCivilianPopulation() const { return m_civilian; }
    void SetCivilianPopulation(int n) { m_civilian = n; }
    void AddCivilianPopulation(int n);
    void SubCivilianPopulation(int n);
    int GetRecruitPool() const { return m_recruits; }
    void SetRecruitPool(int n) { m_recruits = n; }
    void AddRecruitPool(int n);
    void SubRecruitPool(int n);
    int GetPopularSupport() const { return m_support; }
    void SetPopularSupport(int n) { m_support = n; }
    void AddPopularSupport(int n);
    void SetMaxDurability(int n) { m_maxDurability = n; }
    int GetCommerce() const { return m_commerce; }
    void SetCommerce(int n) { m_commerce = n; }
    void AddCommerce(int n);
    int GetAgriculture() const { return m_agriculture; }
    void SetAgriculture(int n) { m_agriculture = n; }
    void AddAgriculture(int n);
    int GetCommerceCap() const { return m_maxCommerce; }
    void SetMaxCommerce(int n) { m_maxCommerce = n; }
    int GetMaxAgriculture() const { return m_maxAgriculture; }
    void SetMaxAgriculture(int n) { m_maxAgriculture = n; }
    int GetReservedValue() const { return m_reserved; }
    void SetReservedValue(int n) { m_reserved = n; }
    DWORD GetCityFlags() const { return m_cityFlags; }
    void SetCityFlags(DWORD bits, bool on) { m_cityFlags = on ? (m_cityFlags | bits) : (m_cityFlags & ~bits); }
    void SetCityPoint(POINT point) { m_point = point; }
    void SetArea(CAreaData* area) { m_area = area; }
    // Support-weighted recruits: muldiv(total, limsub(support, 300), 1000) / 5000.
    int GetRecruitableValue();

    // The corps drops the city from its city list; true when it had one.
    bool RemoveFromCorps();
    // --- neighbours. The predicates get a block whose reference is this
    // city's force unless the caller gives a block of its own.
    // The cities whose regions border this city's, in the order found.
    int GetAroundCities(CCityList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr);
    // The six-city neighbour table's row of this city (entries that name
    // no valid city are skipped).
    int GetNeighbourCities(CCityList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr);
    // The working facilities of the neighbour cities, filtered.
    int GetCitiesAroundFacilities(CChiikiBuildingList& list, ListPredicate predicate = nullptr);
    bool IsAroundCity(const CGameData* city);
    // The around cities: their number, their names joined by "‧", the
    // index of city n (-1) and city n (null) in around order.
    int CountAroundCities();
    void AppendAroundCityNames(CString& text);
    int GetAroundCityIndex(int n);
    CCityData* GetAroundCityAt(int n);
    // Some facility slot of the city that the predicate accepts (with the
    // city's force as reference) borders another side on that force's
    // frontier.
    bool HasFrontierSlot(ListPredicate predicate);
    // Every facility slot whose owning city is this city, vacant ones too.
    int GetAllFacilitySlots(CChiikiBuildingList& list, ListPredicate predicate = nullptr);
    // The working facilities: not vacant, not under construction, not a
    // city facility, owned by this city.
    int GetFacilities(CChiikiBuildingList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr);

    void CopyFrom(const CCityData& other);
    // Members (a), soldiers with the wounded (b), the 90-day funds balance
    // (c) and the 360-day provisions balance (d) of the working facilities
    // this city owns for its force, and of the units based at them.
    void GetCityTotals(int& a, int& b, int& c, int& d);
    // The emperor is based here.
    BOOL HoldsEmperor() override;

private:
    int m_civilian = 0;
    int m_recruits = 0;
    int m_support = 0;
    int m_maxDurability = 0;
    int m_commerce = 0;
    int m_agriculture = 0;
    int m_maxCommerce = 0;
    int m_maxAgriculture = 0;
    int m_reserved = 0;
    DWORD m_cityFlags = 0;
    POINT m_point {};
    CAreaData* m_area = nullptr;
};

// The emperor: the first of the persons numbered 563, 564 and 565 who is
// valid and alive, none once event flag 0 is set; his city is the city his
// place answers (CPersonData::GetCity).
CPersonData* FindEmperorPerson();
CCityData* FindEmperorCity();

// The funds a city of that total population and commerce earns in n days,
// and the provisions of that agriculture; owner, when given, is the city's
// force, whose multiplier a linked tool may change.
int CityGoldIncome(int totalPopulation, int commerce, int days, const CForceData* owner = nullptr);
int CityFoodIncome(int totalPopulation, int agriculture, int days, const CForceData* owner = nullptr);
