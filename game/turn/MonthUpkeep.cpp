// The month task's routines that keep the world's numbers moving: salaries
// and loyalty, healing, the wounded returning to the troops, the countdowns
// of links and of the coalition, the flags of the turn, the monthly divisor;
// every quarter the drift of loyalties and friendships, population, funds
// and the harvest; and the closing step's marks, ward and prestige.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/app/GameAccessors.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kQuarterlyDays = 30; // the quarterly routines wait for the first month
constexpr DWORD kPersonTurnFlag = 0x4000;
// Leaves out 0x1, which RollCitySecondFlag reads, and 0x2, which that routine clears and sets by
// itself.
constexpr WORD kCityTurnFlags = 0x4 | 0x8 | 0x10 | 0x20 | 0x40;
constexpr WORD kFacilityTurnFlags = 0x1 | 0x2;
constexpr DWORD kCityStationed = 0x1;
constexpr DWORD kCitySecondFlag = 0x2;
constexpr int kSecondFlagChance = 20;
// This amount and the next are levels that a marked force's treasury is set to, not income added
// to it.
constexpr int kMarkedFunds = 30000;
constexpr int kMarkedProvisions = 100000;
// Has to be one of the months 1, 4, 7 and 10, because CollectHarvest is called only from the
// quarterly group; with any other month there would be no harvest.
constexpr int kHarvestMonth = 7;

// The divisor of the command executors, by month; rnd(5) picks the column.
constexpr int kMonthlyDivisors[12][5] = {
    {10, 8, 9, 6, 7},
    {9, 8, 6, 5, 7},
    {8, 7, 5, 6, 7},
    {7, 6, 5, 6, 5},
    {6, 5, 6, 5, 6},
    {6, 5, 5, 5, 6},
    {15, 13, 11, 14, 12},
    {15, 10, 12, 11, 9},
    {14, 10, 12, 11, 9},
    {13, 10, 11, 12, 9},
    {12, 10, 11, 9, 8},
    {11, 8, 7, 10, 9},
};

template <class Action> void ForEachValidPerson(Action action)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person))
            action(*person);
    }
}

template <class Action> void ForEachValidCity(Action action)
{
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city))
            action(*city);
    }
}

// Every unit of the map: the garrisons of the facilities and the unit table.
template <class Action> void ForEachValidUnit(Action action)
{
    // The id range runs over the cities and other facilities into the unit table, so one loop
    // reaches garrisons and field units alike. An id without an object or a unit is passed over.
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CMapObjectData* object = GetMapObjectById(id);
        CUnitData* unit = object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
        if (IsGameObjectValid(unit))
            action(*unit);
    }
}

bool QuarterHasBegun()
{
    // A game that opens on a quarterly turn has no days played yet, so its first drift, growth and
    // income wait for the next quarter.
    return GetDaysPlayed() >= kQuarterlyDays;
}

// A ruler draws no salary; anyone else his title's pay, 1 without a title.
int SalaryOf(const CPersonData& person)
{
    if (person.IsRuler())
        return 0;
    const CShakuiData* title = person.GetShakuiData();
    return title ? title->GetGradeValue() : 1;
}

} // namespace

// --- every turn ------------------------------------------------------------------

void CMonthTask::PaySalaries()
{
    // The persons of each record, in index order.
    std::vector<std::vector<CPersonData*>> byCorps(kForceCount);
    ForEachValidPerson([&byCorps](CPersonData& person) {
        const CForceData* corps = person.GetCorps();
        const int index = corps ? corps->GetIndex() : -1;
        // Only a person whose record is really the one in the force table at that index is kept.
        // This keeps the vector index in range; everybody else gets neither salary nor loyalty
        // change.
        if (index >= 0 && index < kForceCount && GetForceByIndex(index) == corps)
            byCorps[static_cast<size_t>(index)].push_back(&person);
    });
    ForEachValidForce([&](CForceData& record) {
        // Kept to tell afterwards whether any salary was paid from this record.
        const int fundsBefore = record.GetFunds();
        std::vector<CPersonData*>& persons = byCorps[static_cast<size_t>(record.GetIndex())];
        // The highest salaries are served first, and equal ones stay in index order. The loop does
        // not stop at the first person it cannot pay: with funds of 10 and salaries 8, 5 and 2,
        // the 8 is paid, the 5 is not, and the 2 still is.
        std::stable_sort(persons.begin(), persons.end(),
            [](const CPersonData* a, const CPersonData* b) { return SalaryOf(*a) > SalaryOf(*b); });
        CPersonData* ruler = record.GetRuler();
        bool shortOfFunds = false;
        for (CPersonData* person : persons) {
            // The ruler's salary of 0 would always count as paid, so without this test he could
            // gain loyalty as if he had been rewarded.
            if (!person->IsServing() || person->IsRuler())
                continue;
            const int salary = SalaryOf(*person);
            if (salary <= record.GetFunds()) {
                record.SubFunds(salary);
                // Prestige raises the chance and distance from the ruler lowers it: prestige 1000
                // and distance 20 give (100 - 20 + 50) / 20 = 6. Whole division makes small sums
                // vanish, so prestige 100 at distance 50 gives 0.
                const int chance = (record.GetPrestige() / 10 - person->GetCompatibilityDistance(ruler) + 50) / 20;
                if (kakuritsu(chance))
                    person->AddLoyalty(1);
            } else {
                // The less righteous a person is, the likelier the loss: righteousness 0 gives 80,
                // 15 gives 5, and 16 gives 0.
                if (kakuritsu((16 - person->GetRighteousness()) * 5))
                    person->SubLoyalty(1);
                if (record.IsPlayerForce())
                    shortOfFunds = true;
            }
        }
        // Told only when some salary was paid: a treasury that paid nothing
        // has nothing new to say.
        if (shortOfFunds && record.GetFunds() != fundsBefore) {
            // Without a base the map stays where it is, but the narration is still shown.
            if (CChiikiBuildingData* base = record.GetRulerBase())
                CenterOnObject(base, TRUE);
            GetDisplayRequests().ShowNarration(DisplayText(6226, {&record}), 170, 27);
        }
    });
}

void CMonthTask::UpdatePersonsPerTurn()
{
    ForEachValidPerson([](CPersonData& person) {
        // Recovery lowers this number: 3 takes three turns to reach 0, where the test stops it
        // from going negative.
        if (person.GetHealth() > 0)
            person.SetHealth(person.GetHealth() - 1, true);
        person.SetFlags(kPersonTurnFlag, false);
        if (person.GetStatus() == kPersonCaptive) {
            // A captive far from his ruler's heart, or whose force is gone
            // (distance 50: a chance of 115), loses loyalty every turn.
            const int distance = person.GetCompatibilityDistance(person.GetHomeRuler());
            // The 115 named above fits sqr as a whole square root: 7 * 15 + 10. By the same sum
            // distance 25 gives 85, and even distance 0 leaves a chance of 10.
            if (kakuritsu(sqr(distance) * 15 + 10))
                person.SubLoyalty(1);
        }
    });
}

void CMonthTask::RecoverWounded()
{
    ForEachValidUnit([](CUnitData& unit) {
        CChiikiBuildingData* base = unit.GetBase();
        const int wounded = unit.GetWounded();
        // Only garrisons get their wounded back, and the base must be valid because the amount and
        // the returning troops both go through it.
        if (!unit.IsGarrison() || wounded <= 0 || !IsGameObjectValid(base))
            return;
        // With 5000 wounded, a draw of 40 and a kind value of 2 this is 500 + 40 + 200 = 740,
        // doubled to 1480 when the garrison is not engaged. The cap below matters for small
        // numbers: 100 wounded can never yield more than 100.
        int back = min(1000, wounded / 10) + rnd(100) + 100 * base->GetKindValue9();
        if (!base->GetGarrison().IsEngaged())
            back *= 2;
        back = min(back, wounded);
        // Must come before AddTroops, since kajuu is given the troops without the returning men
        // and the returning men as a separate number.
        if (CForceData* force = unit.GetForce(); IsGameObjectValid(force))
            unit.SetMorale(kajuu(unit.GetMorale(), unit.GetTroops(), force->GetPrestigeLevel(), back));
        unit.SubWounded(back);
        base->AddTroops(back);
    });
}

void CMonthTask::CountDownForceLinks()
{
    ForEachValidMainForce([](CForceData& force) {
        // A term already at 0 is left alone, so such a link is not broken here. A term of 1 drops
        // to 0 and the link breaks in this same turn.
        if (force.GetLinkTerm() <= 0)
            return;
        if (force.SubLinkTerm(1) <= 0)
            force.BreakLink(force.GetLinkedForce(), true);
    });
}

void CMonthTask::ClearCityTurnFlags()
{
    ForEachValidCity([](CCityData& city) { city.SetCityFlags(kCityTurnFlags, false); });
}

void CMonthTask::CountDownCoalition()
{
    WorldHeader& header = GetWorldHeader();
    // A counter at 0 returns here, so the end of the coalition is announced only on the turn that
    // brings it down to 0.
    if (header.coalitionCounter <= 0 || GetDaysPlayed() <= 0)
        return;
    header.LowerCoalitionCounter(1);
    // The header is held by reference, so this reads the lowered value.
    if (header.coalitionCounter <= 0)
        ShowCoalitionEnd(3);
}

void CMonthTask::ClearFacilityTurnFlags()
{
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id))
            facility->SetFlags(kFacilityTurnFlags, false);
}

void CMonthTask::RollCitySecondFlag()
{
    ForEachValidCity([](CCityData& city) {
        // Cleared first so that last turn's result does not linger. A stationed city then gets the
        // flag back without a roll; the others have the 20 percent chance.
        city.SetCityFlags(kCitySecondFlag, false);
        if ((city.GetCityFlags() & kCityStationed) || kakuritsu(kSecondFlagChance))
            city.SetCityFlags(kCitySecondFlag, true);
    });
}

void CMonthTask::RollMonthlyDivisor()
{
    const int month = GetCurrentMonth();
    // Keeps the row index inside the twelve rows; for any other month the old divisor stays.
    if (month < 1 || month > 12)
        return;
    // Rolled every turn in spite of the name, so the value can change within a month. In month 7 a
    // draw of 2 gives 11.
    GetGameProgress().SetMonthlyDivisor(kMonthlyDivisors[month - 1][rnd(5)]);
}

// --- every quarter -------------------------------------------------------------

void CMonthTask::DriftForeignLoyalties()
{
    if (!QuarterHasBegun())
        return;
    std::vector<CForceData*> forces;
    ForEachValidMainForce([&forces](CForceData& force) { forces.push_back(&force); });
    ForEachValidPerson([&forces](CPersonData& person) {
        // His own force is the one ruled by his force's ruler.
        const CPersonData* ownRuler = person.GetForceRuler();
        for (CForceData* force : forces) {
            // Rulers are compared, not records. A person without a force ruler has no force of his
            // own here, so his loyalty drifts toward all of them.
            if (ownRuler && force->GetRuler() == ownRuler)
                continue;
            const int index = force->GetIndex();
            const int loyalty = person.GetLoyaltyByIndex(index);
            // One step toward 50 per quarter: 53 becomes 52, 48 becomes 49, and 50 stays.
            if (loyalty > 50)
                person.SubLoyaltyByIndex(index, 1);
            else if (loyalty < 50)
                person.AddLoyaltyByIndex(index, 1);
        }
    });
}

void CMonthTask::DriftFriendships()
{
    if (!QuarterHasBegun())
        return;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce())
            continue;
        // Starting at i + 1 visits each pair once, so the step is not applied a second time from
        // the other side.
        for (int j = i + 1; j < kForceCount; ++j) {
            CForceData* other = GetForceByIndex(j);
            if (!IsGameObjectValid(other) || !other->IsMainForce())
                continue;
            const bool marked = force->IsForceMarked() || other->IsForceMarked();
            const int step = marked ? 4 : 1;
            const int friendship = force->GetFriendship(other);
            // Values from 39 to 50, or from 36 when a marked force is involved, stay as they are.
            // The step of 4 cannot jump over that band: 51 becomes 47 and 35 becomes 39.
            if (friendship > 50)
                force->SubFriendshipWith(other, step);
            else if (friendship < (marked ? 36 : 39))
                force->AddFriendshipWith(other, step);
        }
    }
}

void CMonthTask::GrowPopulation()
{
    if (!QuarterHasBegun())
        return;
    std::int64_t population = 0;
    std::int64_t soldiers = 0;
    std::int64_t order = 0;
    // All sums are taken before any city changes, so the shares below do not depend on the order
    // of the cities.
    ForEachValidCity([&](CCityData& city) {
        population += city.GetCivilianPopulation();
        soldiers += city.GetRecruitPool();
        order += city.GetPopularSupport();
    });
    ForEachValidUnit([&soldiers](CUnitData& unit) { soldiers += unit.GetTroops() + unit.GetWounded(); });
    // Cities without any public order share nothing: the shares are
    // weighted by it, and a sum of 0 would divide by zero.
    if (order <= 0)
        return;
    const int total = static_cast<int>(population);
    const int sum = static_cast<int>(order);
    // Adding 99999 rounds the later division up. With 2000000 civilians and 500000 soldiers it
    // gives 15, and the growth is 15 * 20000 / 10 = 30000. When soldiers outnumber civilians by
    // 99999 or more, the growth is 0.
    const std::int64_t room = population - soldiers + 99999;
    const int growth = static_cast<int>((room > 0 ? room / 100000 : 0) * (total / 100) / 10);
    ForEachValidCity([&](CCityData& city) {
        const int o = city.GetPopularSupport();
        const int p = city.GetCivilianPopulation();
        const CForceData* owner = city.GetForce();
        const int measure = owner ? owner->GetWholeCitiesRecruitPool() : 0;
        // The growth is split by popular support: a support of 100 out of a sum of 4000 takes 750
        // of 30000, before HardGrowthMultiplier adjusts it.
        city.AddRecruitPool(
            static_cast<int>(HardGrowthMultiplier(kHardConscripts, owner, muldiv(o, growth, sum), measure)));
        // Each city gives up a twentieth and gets a share of the pooled twentieth by its support.
        // With a total of 2000000, support 100 of 4000 and 40000 civilians that is 2500 - 2000 =
        // 500. The first term is a floor: 20000 civilians are lifted to 30000 at once, and a
        // larger city cannot sink below that.
        const int change = max(30000 - p, muldiv(total / 20, o, sum) - p / 20);
        if (change >= 0)
            city.AddCivilianPopulation(change);
        else
            city.SubCivilianPopulation(-change);
    });
}

void CMonthTask::CollectFundsIncome()
{
    if (!QuarterHasBegun())
        return;
    ForEachValidCity([](CCityData& city) {
        CForceData* corps = city.GetCorps();
        if (!IsGameObjectValid(corps))
            return;
        // Setting instead of adding means that several cities under one record do not pile up
        // funds, and that a larger treasury is brought down to this level.
        if (corps->IsForceMarked())
            corps->SetFunds(kMarkedFunds);
        else
            corps->AddFunds(city.GetGoldIncome(90), CForceData::kTreasuryCap);
    });
}

void CMonthTask::CollectHarvest()
{
    if (!QuarterHasBegun() || GetCurrentMonth() != kHarvestMonth)
        return;
    ForEachValidCity([](CCityData& city) {
        CForceData* corps = city.GetCorps();
        if (!IsGameObjectValid(corps))
            return;
        if (corps->IsForceMarked()) {
            const CForceData* force = corps->GetMainForce();
            // A marked force gets enough for its whole army: 90000 troops and 20000 wounded raise
            // the level from 100000 to 110000.
            corps->SetProvisions(max(kMarkedProvisions, force->GetTotalWounded() + force->GetTotalTroops()));
        } else
            corps->AddProvisions(city.GetFoodIncome(360), CForceData::kTreasuryCap);
    });
}

// --- the closing step ----------------------------------------------------------

void CMonthTask::ClearTurnMarks()
{
    // Both marks are wiped in the closing step, so the routine groups before it can still read
    // them.
    ForEachValidUnit([](CUnitData& unit) { unit.SetFlag(CUnitData::kFlagShown70, FALSE); });
    ForEachValidPerson([](CPersonData& person) { person.SetFlags(CPersonData::kFlagBecameFree, false); });
}

void CMonthTask::CheckWardCityOwner()
{
    CGameProgress& progress = GetGameProgress();
    // The flag gathers any change of place into one check per turn; without it the forces' flag 12
    // is left untouched as well.
    if (!(progress.GetMonthFlags() & kMonthFlagPlaceChanged))
        return;
    CCityData* city = GetWardCity();
    CForceData* force = IsGameObjectValid(city) ? city->GetForce() : nullptr;
    // Flag 12 keeps EmperorCityTaken from running for this owner, so it has to be read before the
    // loop below clears it for every valid record.
    if (IsGameObjectValid(force) && !force->HasFlag12())
        EmperorCityTaken(force, city);
    // Lowered so that the next turn does not handle the same change again.
    progress.SetMonthFlag(kMonthFlagPlaceChanged, FALSE);
    ForEachValidForce([](CForceData& each) { each.SetFlag12(false); });
}

void CMonthTask::RecalcAllPrestige()
{
    ForEachValidMainForce([](CForceData& force) { force.RecalcPrestige(true); });
}
