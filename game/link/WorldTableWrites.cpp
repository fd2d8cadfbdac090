#include "game/link/WorldTableWrites.h"

#include <algorithm>

#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/store/WorldStore.h"

using namespace gamelink;

namespace {

// The table writes whole bytes of a city's tactic flags: its n-th byte
// carries flags 8 (n + 1) to 8 (n + 1) + 7, so the city tactics 0..2 are
// flags 9..11 of byte 0, tactic 3 is flag 23 (byte 1), tactics 4..10 are
// flags 24..30 (byte 2), falling rocks is flag 39 (byte 3) and the platform
// flag 40 (byte 4).
constexpr int kFirstCityFlagByte = 1;
constexpr int kFirstTacticOfByteTwo = 4;
constexpr uint8_t kRocksBit = 0x10, kPlatformBit = 0x20, kMerchantBit = 0x80;
constexpr DWORD kMerchantFlag = 1;
constexpr int kMaxDurabilityHundreds = 15, kMaxEconomyHundreds = 10;
constexpr int kMaxWrittenPower = 30, kMaxWrittenInterval = 30, kMaxWrittenProficiency = 1500;
constexpr int kPowerValue = 0; // value E
constexpr int kIntervalValue = CHeihouData::kCooldownValue;

void WriteCityFlagByte(CCityData& city, int n, unsigned value)
{
    const int first = 8 * (kFirstCityFlagByte + n);
    for (int bit = 0; bit < 8; ++bit)
        city.SetHeihou(first + bit, (value >> bit & 1) != 0);
}

void WriteCity(CCityData& city, const uint8_t (&row)[kCityRowBytes])
{
    // A tactic's byte is written, and the bytes before it cleared; the bytes
    // after it keep what they hold. "无" (11) sets none of the flags.
    const int tactic = row[0] & 0x0F;
    if (tactic <= 2) {
        WriteCityFlagByte(city, 0, 1u << (tactic + 1));
    } else if (tactic == 3) {
        WriteCityFlagByte(city, 0, 0);
        WriteCityFlagByte(city, 1, 0x80);
    } else {
        WriteCityFlagByte(city, 0, 0);
        WriteCityFlagByte(city, 1, 0);
        WriteCityFlagByte(city, 2, tactic < kNoCityTactic ? 1u << (tactic - kFirstTacticOfByteTwo) : 0);
    }
    WriteCityFlagByte(city, 3, (row[0] & kRocksBit) ? 0x80 : 0);
    WriteCityFlagByte(city, 4, (row[0] & kPlatformBit) ? 1 : 0);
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
