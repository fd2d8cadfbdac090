// A force's economy: prestige from its cities, income, pay and provisions
// over a number of days with their forecasts, and the population, troop and
// wounded sums over its cities and units.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kPrestigeItem = 79;
constexpr int kItemBonus = 100;
constexpr int kEmperorBonus = 100;

// Sums run in 64 bits and are cut to the int range here, so 3,000,000,000 becomes 2,147,483,647
// instead of wrapping to a negative number.
int Clamp64(std::int64_t v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

template <class Visit> void ForEachOwnCity(const CGameDataList& cities, Visit visit)
{
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
        if (CCityData* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos)))
            visit(*city);
}

// Every unit of the map-object space (garrisons included) whose corps is
// the record.
template <class Visit> void ForEachUnitOfCorps(const CForceData* corps, Visit visit)
{
    for (MapObjectId id = 0; id < kMapObjectEnd; ++id) {
        CUnitData* unit = DynamicDowncast<CUnitData>(GetMapObjectById(id));
        if (IsGameObjectValid(unit) && unit->GetCorps() == corps)
            visit(*unit);
    }
}

// A ruler draws no pay; any other member his title's grade value, 1
// without a title.
int PayValue(const CPersonData& person)
{
    if (person.IsRuler())
        return 0;
    const CShakuiData* title = person.GetShakuiData();
    return title ? title->GetGradeValue() : HardUntitledPay();
}

// Adds up a value over the force slots that share this record's main force, so any of its corps
// gives the same total. The value is computed, and for the callers here already clamped, per
// corps.
template <class Value> int SumOverMainForce(const CForceData* self, Value value)
{
    std::int64_t sum = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (self->IsSameMainForce(force))
            sum += value(*force);
    }
    return Clamp64(sum);
}
} // namespace

// Grade values are pay for ten days: members worth 40 in all cost 360 over 90 days. The grades are
// summed before scaling, so rounding happens once per unit and not once per person.
int CUnitData::GetMembersValue(int days) const
{
    std::int64_t sum = 0;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;)
        if (const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            sum += PayValue(*person);
    return muldiv(Clamp64(sum), days, 10);
}

CPersonData* FindEmperorPerson()
{
    if (GetGameProgress().TestEventFlag(0))
        return nullptr;
    // The numbers are tried in this order, and the first one valid and not dead is the answer.
    // Once event flag 0 is set there is none.
    for (int number : {563, 564, 565}) {
        CPersonData* person = FindPersonByNumber(number);
        if (IsGameObjectValid(person) && person->GetStatus() != kPersonDead)
            return person;
    }
    return nullptr;
}

CCityData* FindEmperorCity()
{
    CPersonData* emperor = FindEmperorPerson();
    return emperor ? emperor->GetCity() : nullptr;
}

// --- lists -----------------------------------------------------------------------

void CForceData::AddCity(CMapObjectData* city)
{
    CCityData* record = DowncastGameObject<CCityData>(city);
    if (!record)
        return;
    // A city is listed once, or its income and population would count twice in the sums below. The
    // corps is set even if it was already listed.
    if (!m_cities.Contains(record))
        m_cities.Add(record);
    record->SetCorps(this);
}

void CForceData::AddCitiesOf(const CGameDataList& list)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        AddCity(DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos)));
}

void CForceData::AddUnitsOf(const CGameDataList& list)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        AddUnit(DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos)));
}

// --- prestige ------------------------------------------------------------------

int CForceData::RecalcPrestige(bool store)
{
    // Prestige belongs to the main force, so a call on any of its corps works out and stores the
    // same value.
    CForceData* main = GetMainForce();
    std::int64_t total = main->GetBasePrestige();
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (main->IsSameMainForce(force))
            ForEachOwnCity(force->m_cities, [&](CCityData& city) { total += city.GetRecruitableValue(); });
    }
    const CPersonData* ruler = main->GetRuler();
    // The item counts only in the hands of the main force's ruler.
    if (IsGameObjectValid(ruler) && ruler->HasItemIndex(kPrestigeItem))
        total += kItemBonus;
    CCityData* emperorCity = FindEmperorCity();
    // The bonus goes to the force holding the city where the emperor is, whichever of its corps
    // has it.
    if (emperorCity && emperorCity->GetForce() == main)
        total += kEmperorBonus;
    // With store false the caller gets the figure and the recorded prestige stays as it was.
    const int prestige = minmax(Clamp64(total), 0, kPrestigeCap);
    if (store)
        main->SetPrestige(prestige);
    return prestige;
}

// --- income and spending -------------------------------------------------------

int CForceData::GetGoldIncome(int days) const
{
    std::int64_t sum = 0;
    ForEachOwnCity(m_cities, [&](CCityData& city) { sum += city.GetGoldIncome(days); });
    return Clamp64(sum);
}

int CForceData::GetFoodIncome(int days) const
{
    std::int64_t sum = 0;
    ForEachOwnCity(m_cities, [&](CCityData& city) { sum += city.GetFoodIncome(days); });
    return Clamp64(sum);
}

// Walks the map objects and not the corps' unit list, so that members in garrisons are paid too.
int CForceData::GetSalary(int days) const
{
    std::int64_t sum = 0;
    ForEachUnitOfCorps(this, [&](CUnitData& unit) { sum += unit.GetMembersValue(days); });
    return Clamp64(sum);
}

int CForceData::GetCorpsSalaryUntilSeasonEnd() const
{
    return GetSalary(GetGameProgress().DaysToSeasonEnd());
}

int CForceData::GetGoldBalance(int days) const
{
    // Widened before subtracting, since the difference of two int values may not fit an int.
    return Clamp64(static_cast<std::int64_t>(GetGoldIncome(days)) - GetSalary(days));
}

int CForceData::GetProvisionsUse(int days) const
{
    std::int64_t field = 0;
    std::int64_t standing = 0;
    ForEachUnitOfCorps(this, [&](CUnitData& unit) {
        const std::int64_t men = static_cast<std::int64_t>(unit.GetTroopCount()) + unit.GetWounded();
        // Units on a field order eat at the dearer rate; the rest count as standing troops if they
        // have a proper base.
        if (unit.IsOnFieldOrder()) {
            field += men;
            return;
        }
        // Troops at a vacant or unfinished place, or at one of the types from palisade to stone
        // men, draw no provisions.
        const CChiikiBuildingData* place = unit.GetBase();
        if (IsGameObjectValid(place) && !place->IsVacant() && !place->IsUnderConstruction()
            && !(place->GetFacilityType() >= kFacilityPalisade && place->GetFacilityType() <= kFacilityStoneMen))
            standing += men;
    });
    if (field + standing <= 0)
        return 0;
    // Field troops cost about 3 per 1000 men a day, standing ones 1 per 500. The added 333 and 499
    // make even a single man cost 1 while 0 men cost 0. For 5000 of each this gives 15 + 10 = 25 a
    // day, or 250 in ten days.
    const std::int64_t perDay = (field + 333) * 3 / 1000 + (standing + 499) / 500;
    return Clamp64(perDay * days);
}

int CForceData::GetCorpsProvisionsUntilSummerEnd() const
{
    return GetProvisionsUse(GetGameProgress().DaysToSummerEnd());
}

int CForceData::GetFoodBalance(int days) const
{
    return Clamp64(static_cast<std::int64_t>(GetFoodIncome(days)) - GetProvisionsUse(days));
}

// Expected funds after the coming 90 days' income and the pay until the season ends. The result
// does not fall below that income: funds 100, income 500 and pay 800 leave -200, so 500 is
// returned; with funds 1000 it is 700. The treasury cap applies last.
int CForceData::GetFundsForecast() const
{
    const int g = GetGoldIncome(90);
    const std::int64_t left = static_cast<std::int64_t>(m_funds) + g - GetCorpsSalaryUntilSeasonEnd();
    return Clamp64(std::min<std::int64_t>(kTreasuryCap, std::max<std::int64_t>(g, left)));
}

// Works like the funds forecast, with a year's food income as the lower bound and the use until
// summer's end as the cost.
int CForceData::GetProvisionsForecast() const
{
    const int f = GetFoodIncome(360);
    const std::int64_t left = static_cast<std::int64_t>(m_provisions) + f - GetCorpsProvisionsUntilSummerEnd();
    return Clamp64(std::min<std::int64_t>(kTreasuryCap, std::max<std::int64_t>(f, left)));
}

// The methods from here on give the figures of the whole force, corps by corps, by running the
// method of one corps for each of them.
int CForceData::GetWholeGoldIncome(int days) const
{
    return SumOverMainForce(this, [days](const CForceData& f) { return f.GetGoldIncome(days); });
}

int CForceData::GetWholeFoodIncome(int days) const
{
    return SumOverMainForce(this, [days](const CForceData& f) { return f.GetFoodIncome(days); });
}

int CForceData::GetWholeSalaryUntilSeasonEnd() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetCorpsSalaryUntilSeasonEnd(); });
}

int CForceData::GetWholeProvisionsUntilSummerEnd() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetCorpsProvisionsUntilSummerEnd(); });
}

// A corps in deficit lowers the total: balances of 300 and -100 give 200.
int CForceData::GetWholeGoldBalance(int days) const
{
    return SumOverMainForce(this, [days](const CForceData& f) { return f.GetGoldBalance(days); });
}

int CForceData::GetWholeFoodBalance(int days) const
{
    return SumOverMainForce(this, [days](const CForceData& f) { return f.GetFoodBalance(days); });
}

// Each corps keeps its own lower bound and cap, so one corps' surplus does not cover another's
// shortage, and the total may exceed the cap of a single treasury.
int CForceData::GetWholeFundsForecast() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetFundsForecast(); });
}

int CForceData::GetWholeProvisionsForecast() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetProvisionsForecast(); });
}

// --- sums ------------------------------------------------------------------------

int CForceData::GetTotalWounded() const
{
    // Matches units by force and not by corps, so the wounded of all corps under the main force
    // are counted, whichever of them is asked.
    const CForceData* main = GetMainForce();
    std::int64_t sum = 0;
    for (MapObjectId id = kMapObjectFirstUnit; id < kMapObjectEnd; ++id) {
        CUnitData* unit = DynamicDowncast<CUnitData>(GetMapRecordById(id));
        if (IsGameObjectValid(unit) && unit->GetForce() == main)
            sum += unit->GetWounded();
    }
    return Clamp64(sum);
}

// Covers just the units on this corps' own list, unlike the search over map objects above.
int CForceData::GetCorpsTotalWounded() const
{
    std::int64_t sum = 0;
    for (CGameDataList::Position pos = m_units.GetHeadPosition(); pos;)
        if (CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos)))
            sum += unit->GetWounded();
    return Clamp64(sum);
}

int CForceData::GetOwnCitiesPopulation() const
{
    std::int64_t sum = 0;
    ForEachOwnCity(m_cities, [&](CCityData& city) { sum += city.GetTotalPopulation(); });
    return Clamp64(sum);
}

int CForceData::GetOwnCitiesRecruitPool() const
{
    std::int64_t sum = 0;
    ForEachOwnCity(m_cities, [&](CCityData& city) { sum += city.GetRecruitPool(); });
    return Clamp64(sum);
}

// Sums the corps' own city lists; this relies on a city standing in the list of one corps at a
// time.
int CForceData::GetWholeCitiesPopulation() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetOwnCitiesPopulation(); });
}

int CForceData::GetWholeCitiesRecruitPool() const
{
    return SumOverMainForce(this, [](const CForceData& f) { return f.GetOwnCitiesRecruitPool(); });
}
