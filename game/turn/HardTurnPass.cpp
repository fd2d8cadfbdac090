/*
 * Applies the active hard rules to the force, city and person records. RunHardTurnPass does
 * nothing without them; otherwise it dissolves corps first, then measures surpluses, runs the
 * computer player's pass, wears cities and last shifts compatibilities. The steps hand nothing to
 * each other directly: each walks the records anew, so a later step sees what an earlier one
 * changed.
 */
#include "game/turn/HardTurnPass.h"

#include <algorithm>
#include <cstdint>

#include "game/turn/ComputerPlayer.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kCompatibilityValues = 150;

void MeasureSurpluses()
{
    // The cap is reached at a surplus of 112 * 4096 = 458752; a surplus of 100000 measures 24.
    constexpr int kMaxFundsMeasure = 112;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce())
            continue;
        // 64-bit sums, since the treasuries of a main force and all its corps are added up before
        // the expenses come off.
        std::int64_t funds = 0;
        std::int64_t pay = 0;
        std::int64_t provisions = 0;
        std::int64_t use = 0;
        for (int j = 0; j < kForceCount; ++j) {
            CForceData* corps = GetForceByIndex(j);
            if (!IsGameObjectValid(corps) || !force->IsSameMainForce(corps))
                continue;
            funds += corps->GetFunds();
            pay += corps->GetCorpsSalaryUntilSeasonEnd();
            provisions += corps->GetProvisions();
            use += corps->GetCorpsProvisionsUntilSummerEnd();
        }
        const int fundsMeasure = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(0, funds - pay) / 4096, kMaxFundsMeasure));
        const int provisionsLeft = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(0, provisions - use), 0x7FFFFFFF));
        HardStoreSurplus(i, fundsMeasure, provisionsLeft);
    }
}

// A city that nobody governs loses a little of each high value.
void WearUngovernedCities()
{
    constexpr int kWornFrom = 200;
    constexpr DWORD kExemptCityFlag = 1;
    // 200 becomes 196 and 255 becomes 251; 199 and less stay, so the wear stops by itself just
    // below 200.
    auto wear = [](int value) { return value >= kWornFrom ? value * 126 / 128 : value; };
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city))
            continue;
        CForceData* owner = city->GetForce();
        if (!IsGameObjectValid(owner) || owner->IsForceMarked() || (city->GetCityFlags() & kExemptCityFlag)
            || city->GetGarrison().HasMembers())
            continue;
        city->SetPopularSupport(wear(city->GetPopularSupport()));
        city->SetCommerce(wear(city->GetCommerce()));
        city->SetAgriculture(wear(city->GetAgriculture()));
    }
}

// Every corps of a computer force goes back into its main force, which takes
// over its persons, units, places and treasury; the corps has no turn left.
void DissolveComputerCorps()
{
    bool dissolved = false;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* corps = GetForceByIndex(i);
        if (!IsGameObjectValid(corps) || corps->IsMainForce() || corps->GetMainForce()->IsPlayerCorps())
            continue;
        GetGameProgress().RemoveForceFromTurnOrder(corps);
        corps->DissolveCorps(0);
        dissolved = true;
    }
    // One update after the loop serves all dissolved corps.
    if (dissolved)
        UpdateAllForceRulers();
}

void DrawCompatibilities(int v)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() < kPersonCommander || person->GetStatus() > kPersonOfficer)
            continue;
        CForceData* force = person->GetForce();
        CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
        // Below 10, v gives each officer a chance of v * 10, so 3 means 30; from 10 on there is no
        // roll and every officer with a valid ruler steps.
        if (!IsGameObjectValid(ruler) || (v < 10 && !kakuritsu(v * 10)))
            continue;
        person->SetCompatibility(CompatibilityStepToward(person->GetCompatibility(), ruler->GetCompatibility()));
    }
}

} // namespace

int CompatibilityStepToward(int officer, int ruler)
{
    // Example: officer 140 and ruler 10 give d = -130, so the step is up, across the end of the
    // circle, to 141. At exactly 75 apart the sign of d decides the direction.
    const int d = ruler - officer;
    int step = 0;
    if ((d >= 1 && d <= 75) || d < -75)
        step = 1;
    else if (d > 75 || (d >= -75 && d <= -1))
        step = -1;
    // Adding 150 keeps the value from going negative: officer 0 stepping down gives 149.
    return (officer + step + kCompatibilityValues) % kCompatibilityValues;
}

void RunHardTurnPass()
{
    const CHardRules& rules = GetHardRules();
    if (!rules.IsActive())
        return;
    if (rules.Option(hard::kNoComputerCorps))
        DissolveComputerCorps();
    MeasureSurpluses();
    GetComputerPlayer().RunLinkedTurnPass();
    if (rules.Option(hard::kUngovernedCitiesDecline))
        WearUngovernedCities();
    if (const int v = rules.Number(hard::kCompatibilityDrift, 0); v > 0)
        DrawCompatibilities(v);
}
