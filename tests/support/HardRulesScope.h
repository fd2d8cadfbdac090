// A linked tool's rules for the length of a test: the record starts from
// numbers that keep every rule at the game's own value (no income split
// point reachable, damage coefficient 10, the game's tactic chance table,
// cities of 500,000 troops and public order 1000, no attack relations, the
// game's reach by formation), options cleared; the test sets what it tries. The rules go inactive again
// when the scope ends.
#pragma once

#include <optional>

#include "world/records/HardRules.h"

class HardRulesScope {
public:
    HardRulesScope()
    {
        for (int i = 0; i < gamelink::kHardNumberCount; ++i)
            record.numbers[i] = gamelink::kHardNumberLimits[i].maxValue;
        record.numbers[hard::kYearOffset] = 0;
        record.numbers[hard::kTacticDamage] = 10;
        record.numbers[hard::kDuelDeath] = 0;
        record.numbers[hard::kUntitledPay] = 1;
        record.numbers[hard::kCompatibilityDrift] = 0;
        const int factors[5] = { 20, 14, 10, 9, 8 };
        for (int i = 0; i < 5; ++i)
            record.numbers[hard::kOfficerTacticChance + i] = factors[i];
        for (int c = 0; c < gamelink::kHardCities; ++c) {
            for (uint8_t& relation : record.attackRelations[c])
                relation = gamelink::kNoCity;
            record.attackDays[c] = 100;
            record.citySoldiers[c] = 50;
            record.cityOrder[c] = 10;
        }
        // The game's reach by formation class.
        record.present = gamelink::kCityMaximaPresent | gamelink::kFormationKindsPresent;
        for (int f = 0; f < gamelink::kHardFormations; ++f)
            record.formationKinds[f] = f == 10 ? 3 : (f == 21 || f == 26) ? 1 : 2;
        Apply();
    }
    ~HardRulesScope() { GetHardRules().Deactivate(); }
    // A scope only when linked is asked for: the case tables that set a rule
    // on and off.
    static std::optional<HardRulesScope> While(bool linked)
    {
        if (linked)
            return std::optional<HardRulesScope>(std::in_place);
        return std::nullopt;
    }
    HardRulesScope(const HardRulesScope&) = delete;
    HardRulesScope& operator=(const HardRulesScope&) = delete;

    HardRulesScope& Option(hard::Option option, bool on = true)
    {
        record.options[option] = on ? 1 : 0;
        return Apply();
    }
    HardRulesScope& Number(int index, int value)
    {
        record.numbers[index] = value;
        return Apply();
    }
    HardRulesScope& Apply()
    {
        GetHardRules().TakeSettings(record);
        return *this;
    }

    gamelink::HardSettingsRecord record;
};
