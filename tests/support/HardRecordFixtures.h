// Records of the companion tool's channel that the game accepts, for tests
// to spoil one value at a time.
#pragma once

#include "platform/gamelink/HardRecord.h"

namespace hardfixture {

inline gamelink::HardSettingsRecord ValidSettings()
{
    using namespace gamelink;
    HardSettingsRecord r;
    for (int i = 0; i < kHardNumberCount; ++i)
        r.numbers[i] = kHardNumberLimits[i].minValue;
    for (auto& row : r.attackRelations)
        for (auto& city : row)
            city = kNoCity;
    r.present = kCityMaximaPresent | kFormationKindsPresent;
    for (int c = 0; c < kHardCities; ++c) {
        r.attackDays[c] = 40;
        r.citySoldiers[c] = 50;
        r.cityOrder[c] = 10;
    }
    for (auto& kind : r.formationKinds)
        kind = 2;
    return r;
}

inline gamelink::HardTablesRecord ValidTables()
{
    using namespace gamelink;
    HardTablesRecord r;
    r.present = kCityTablePresent | kTacticTablePresent | kFormationTablePresent;
    for (auto& row : r.cities) {
        row[0] = kNoCityTactic;
        row[1] = 50;
        row[2] = 10;
        row[3] = 10;
        row[4] = 8;
        row[5] = 8;
    }
    for (auto& t : r.tactics)
        t = { 10, 5, 800 };
    // Strength 10 in every field, range 2, sight distance 3, angle 4.
    for (auto& f : r.formations)
        f = { 10u | 10u << 6 | 10u << 12 | 10u << 18 | 10u << 24, 2 | 3 << 4 | 4 << 8, 100 };
    return r;
}

} // namespace hardfixture
