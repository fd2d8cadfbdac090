// The rule settings and tables the companion tool hands the running game.
// Inactive while no tool is linked: every rule that asks keeps the game's own
// behaviour then. A record is taken whole (the link checks it first), so a
// rule never sees half of one tool record and half of another; only the city
// maxima and formation kinds stay as last written (by a table write, or as
// an attach's defaults) when a settings record does not carry them.
#pragma once

#include "platform/gamelink/HardRecord.h"

// The tool's options and numbers by their place in the settings record.
namespace hard {
enum Option {
    kSoldierTraining, kStrongerCoalition, kComputerGangsUp, kStrategistAt110, kDoubleComputerIncome,
    kComputerRelay, kGarrisonPlayerFront, kNoHealerEncounter, kBarbarianFormations, kHigherSearchCap,
    kLessSeizedSupplies, kFogOfWar, kPlayerCapturesNormally, kUngovernedCitiesDecline, kComputerFindsItems,
    kFewTroopsWeakenTactics, kOfficersNeverAge, kAnyOfficerMayDie, kNoComputerDiscord, kTroopsLeadershipTactics,
    kSecondTactic, kCompatibilityMatters, kFewerWounded, kNoComputerCorps, kStrongerBurn,
    kNoComputerBurn, kNoDelegatedTransport, kDurabilityDefence, kRecruitPoolReplaced, kSameTypeChain,
    kGrowingProficiency, kGrowingAbilities, kHighestLeadershipFights, kLessRangedFacilityDamage,
    kDomesticCorpsConscript, kNavalTacticChance, kDurabilityFalls, kFixRegionOwners, kMoraleTacticChance,
    kGooseFormationChains,
};
enum Number {
    kFundsSplit = 0, kProvisionsSplit = 3, kConscriptSplit = 6, kYearOffset = 9, kTacticDamage, kDuelDeath,
    kUntitledPay, kBlockChance, kMeleeChance, kCompatibilityDrift, kOfficerTacticChance,
    kCitySight = 21, kFacilitySight, kUnitSight, kStrengthError, kReportChance,
};
} // namespace hard

class CHardRules {
public:
    bool IsActive() const { return m_active; }
    // The last settings record taken, with the city maxima and formation
    // kinds last written; meaningful while active.
    const gamelink::HardSettingsRecord& Settings() const { return m_settings; }
    // Whether the game holds the tool's values of a settings part
    // (gamelink::kCityMaximaPresent, kFormationKindsPresent); false while inactive.
    bool Holds(uint8_t part) const { return m_active && (m_settings.present & part) != 0; }
    // The tables taken since the link began (those not named stay unset).
    const gamelink::HardTablesRecord& Tables() const { return m_tables; }

    // The tool's option i, or false while inactive.
    bool Option(int index) const { return m_active && m_settings.options[index] != 0; }
    // The tool's number i while active, else the game's own value.
    int Number(int index, int gameValue) const { return m_active ? m_settings.numbers[index] : gameValue; }

    void TakeSettings(const gamelink::HardSettingsRecord& record);
    // Takes the tables the record names, the city maxima and formation
    // ranges of those it names too; the others keep what they held.
    void TakeTables(const gamelink::HardTablesRecord& record);
    // The tool is gone: the game's own rules again, the tables forgotten.
    void Deactivate();

private:
    bool m_active = false;
    gamelink::HardSettingsRecord m_settings;
    gamelink::HardTablesRecord m_tables;
};

CHardRules& GetHardRules();
