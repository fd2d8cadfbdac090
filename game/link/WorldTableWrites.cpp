#include "game/link/WorldTableWrites.h"

#include <algorithm>

#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/store/WorldStore.h"

using namespace gamelink;

namespace {

// The city tactic k (0..10) is facility tactic 9 + k for the first three,
// 23 + (k - 3) for the rest; 11 is none.
constexpr int kCityTacticFlags[kNoCityTactic] = { 9, 10, 11, 23, 24, 25, 26, 27, 28, 29, 30 };
constexpr int kRocksFlag = 39, kPlatformFlag = 40;
constexpr uint8_t kRocksBit = 0x10, kPlatformBit = 0x20, kMerchantBit = 0x80;
constexpr DWORD kMerchantFlag = 1;
constexpr int kMaxDurabilityHundreds = 15, kMaxEconomyHundreds = 10;
constexpr int kMaxWrittenPower = 30, kMaxWrittenInterval = 30, kMaxWrittenProficiency = 1500;
constexpr int kPowerValue = 0; // value E
constexpr int kIntervalValue = CHeihouData::kCooldownValue;

void WriteCity(CCityData& city, const uint8_t (&row)[kCityRowBytes])
{
    for (int flag : kCityTacticFlags)
        city.SetHeihou(flag, false);
    const int tactic = row[0] & 0x0F;
    if (tactic < kNoCityTactic)
        city.SetHeihou(kCityTacticFlags[tactic], true);
    city.SetHeihou(kRocksFlag, (row[0] & kRocksBit) != 0);
    city.SetHeihou(kPlatformFlag, (row[0] & kPlatformBit) != 0);
    // The merchant mark is only ever added.
    if (row[0] & kMerchantBit)
        city.SetCityFlags(kMerchantFlag, true);
    city.SetMaxDurability(100 * std::min<int>(row[2], kMaxDurabilityHundreds));
    city.SetMaxCommerce(100 * std::min<int>(row[4], kMaxEconomyHundreds));
    city.SetMaxAgriculture(100 * std::min<int>(row[5], kMaxEconomyHundreds));
}

void WriteTactic(CHeihouData& tactic, const HardTacticRow& row)
{
    tactic.SetValue(kPowerValue, std::min<int>(row.power, kMaxWrittenPower));
    tactic.SetValue(kIntervalValue, std::min<int>(row.interval, kMaxWrittenInterval));
    tactic.SetRequiredProficiency(std::min<int>(row.proficiency, kMaxWrittenProficiency));
}

// The strengths against units, garrisons and walls and the defence are
// values E..H, the mobility D; sight distance and angle I and J, the cost K.
void WriteFormation(CJinkeiData& formation, const HardFormationRow& row)
{
    const auto strength = [&row](int k) { return static_cast<int>(row.strengths >> (6 * k) & 0x3F); };
    const int values[8] = { strength(4), strength(0), strength(1), strength(2), strength(3),
        row.rangeAndSight >> 4 & 0xF, row.rangeAndSight >> 8 & 0xF, row.cost };
    formation.SetPlayValues(values);
}

// The seven facilities whose owning city the option corrects, with the
// owner when the option is on and the game's own owner when it is off.
struct RegionOwner {
    int building;
    int cityOn;
    int cityOff;
};
constexpr RegionOwner kRegionOwners[] = { { 48, 9, 15 }, { 31, 10, 9 }, { 32, 12, 9 }, { 46, 7, 15 }, { 59, 18, 17 },
    { 131, 34, 44 }, { 100, 34, 32 } };

} // namespace

void WriteTablesIntoWorld(const HardTablesRecord& record)
{
    if (record.present & kCityTablePresent)
        for (int i = 0; i < kHardCities; ++i)
            if (CCityData* city = GetCityByIndex(i); IsGameObjectValid(city))
                WriteCity(*city, record.cities[i]);
    if (record.present & kTacticTablePresent)
        for (int i = 0; i < kHardTactics; ++i)
            if (CHeihouData* tactic = GetHeihouByIndex(i); IsGameObjectValid(tactic))
                WriteTactic(*tactic, record.tactics[i]);
    if (record.present & kFormationTablePresent)
        for (int i = 0; i < kHardFormations; ++i)
            if (CJinkeiData* formation = GetJinkeiByIndex(i); IsGameObjectValid(formation))
                WriteFormation(*formation, record.formations[i]);
}

void WriteRegionOwners(bool on)
{
    // Off writes the game's own owners rather than undoing a correction, so a
    // world saved with the option on gets them back too.
    for (const RegionOwner& owner : kRegionOwners) {
        CBuildingData* building = GetBuildingByIndex(owner.building);
        CCityData* city = GetCityByIndex(on ? owner.cityOn : owner.cityOff);
        if (IsGameObjectValid(building) && IsGameObjectValid(city))
            building->SetOwningCity(city);
    }
}
