/*
 * Checks the functions that turn an enum value into its Big5 text. One table of accessors and
 * counts drives the range checks, sample texts are compared byte by byte, and a few entries pin
 * the order of the tables. State titles differ from the rest, since their names come from a lookup
 * installed at run time and shared by all callers.
 */
#include "world/records/EnumTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Accessor = const char* (*)(int);

// The count is the first index past the end, so it is itself tested as an invalid value.
struct Range {
    const char* name;
    Accessor accessor;
    int count;
};

// A count that is wrong either way fails the test below: too small, and a real text appears where
// the shared empty one is expected; too large, and the empty one appears inside the range.
const Range kRanges[] = {
    {"Mark", GetMarkName, 3},
    {"Done", GetDoneName, 2},
    {"Relation", GetRelationName, 5},
    {"DelegationPolicy", GetDelegationPolicyName, 4},
    {"PersonStatus", GetPersonStatusName, 10},
    {"Ability", GetAbilityName, 4},
    {"Sex", GetSexName, 2},
    {"Personality", GetPersonalityName, 4},
    {"HealthState", GetHealthStateName, 3},
    {"FormationPosition", GetFormationPositionName, 3},
    {"FacilityType", GetFacilityTypeName, 11},
    {"GarrisonState", GetGarrisonStateName, 3},
    {"TroopKind", GetTroopKindName, 9},
    {"TargetKind", GetTargetKindName, 4},
    {"FormationEffect", GetFormationEffectText, 15},
    {"ItemType", GetItemTypeName, 13},
    {"ItemEffect", GetItemEffectText, 2},
    {"UnitState", GetUnitStateName, 9},
    {"Command", GetCommandName, 71},
    {"Season", GetSeasonName, 4},
    {"Orientation", GetOrientationName, 2},
    {"Terrain", GetTerrainName, 8},
    {"PolicyKind", GetPolicyKindName, 7},
};

// Big5 bytes written out, so that the check does not rest on the compiler's
// own conversion of the literals.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

} // namespace

TEST(EnumTexts, EveryAccessorAnswersTheSharedEmptyTextOutsideItsRange)
{
    // EXPECT_EQ on two char pointers compares addresses, so the accessors must return this very
    // string and not just one that is also empty.
    const char* shared = GetMarkName(-1);
    EXPECT_STREQ(shared, "");
    for (const Range& r : kRanges) {
        for (int outside : {-1, r.count, r.count + 1, -100000, 0x7fffffff}) {
            EXPECT_EQ(r.accessor(outside), shared) << r.name << " " << outside;
        }
        for (int i = 0; i < r.count; ++i) {
            // This has to stop the test on null, because the next line builds a std::string from
            // the pointer.
            ASSERT_NE(r.accessor(i), nullptr) << r.name << " " << i;
            EXPECT_NE(std::string(r.accessor(i)), "") << r.name << " " << i;
        }
    }
    // Suffixes cannot join the table, since some valid types have an empty suffix and the loop
    // demands a text for each valid index.
    EXPECT_EQ(GetFacilityNameSuffix(11), shared);
    EXPECT_EQ(GetFacilityNameSuffix(-1), shared);
    EXPECT_EQ(GetStateTitleName(3), shared) << "no state titles yet";
}

TEST(EnumTexts, SampleTextsInBig5)
{
    EXPECT_EQ(std::string(GetMarkName(0)), Bytes({0xA1, 0xD1})); // ×
    EXPECT_EQ(std::string(GetMarkName(1)), Bytes({0xA1, 0xB3})); // ○
    EXPECT_EQ(std::string(GetMarkName(2)), Bytes({0xA1, 0xB7})); // ◎
    EXPECT_EQ(std::string(GetSeasonName(0)), Bytes({0xAC, 0x4B})); // 春
    EXPECT_EQ(std::string(GetSeasonName(3)), Bytes({0xA5, 0x56})); // 冬
    EXPECT_EQ(std::string(GetPersonStatusName(0)), Bytes({0xA7, 0x67, 0xA5, 0x44})); // 君主
    EXPECT_EQ(std::string(GetPersonStatusName(9)), "NPC");
    EXPECT_EQ(std::string(GetTerrainName(4)), Bytes({0xA4, 0xF4, 0xB0, 0xEC})); // 水域
    EXPECT_EQ(std::string(GetCommandName(0)), Bytes({0xA8, 0xB5, 0xB9, 0xEE})); // 巡察
    EXPECT_EQ(std::string(GetPolicyKindName(5)), "Trans.");
    // Skips the first four bytes, the room of two double-byte Big5 characters, and checks the
    // plain ASCII tail.
    EXPECT_EQ(std::string(GetItemEffectText(1)).substr(4), "+100");
    // 可發動兵法「箭雨」。 ends with the closing corner bracket and the full stop.
    const std::string effect = GetFormationEffectText(11);
    EXPECT_EQ(effect.substr(effect.size() - 4), Bytes({0xA1, 0x76, 0xA1, 0x43}));
}

TEST(EnumTexts, TablesInIndexOrder)
{
    // The last entry of a table shows that no row was lost or added before it, which would shift
    // the later texts.
    EXPECT_STREQ(GetCommandName(70), "登庸在野");
    // Commands 44 to 49 come in pairs with the same wording, so a text does not identify a
    // command.
    EXPECT_STREQ(GetCommandName(44), GetCommandName(45));
    EXPECT_STREQ(GetCommandName(46), GetCommandName(47));
    EXPECT_STREQ(GetCommandName(48), GetCommandName(49));
    EXPECT_STREQ(GetCommandName(53), "俘虜處置");
    EXPECT_STREQ(GetFacilityTypeName(10), "石兵");
    EXPECT_STREQ(GetUnitStateName(8), "高昂");
    EXPECT_STREQ(GetItemTypeName(12), "裝飾");
    EXPECT_STREQ(GetFormationEffectText(14), "可發動兵法「強攻」「箭嵐」。");
    EXPECT_STREQ(GetRelationName(4), "信賴");
}

TEST(EnumTexts, FacilityNameSuffixes)
{
    for (int type = 0; type <= 10; ++type)
        EXPECT_STREQ(GetFacilityNameSuffix(type), type == 0 || type == 2 ? "" : " ") << type;
}

TEST(EnumTexts, StateTitleNamesThroughTheInstalledLookup)
{
    // A lookup may answer null for a number it does not know; GetStateTitleName turns that into
    // the empty text.
    SetStateTitleNameLookup([](int number) -> const char* { return number == 2 ? "魏" : nullptr; });
    EXPECT_STREQ(GetStateTitleName(2), "魏");
    EXPECT_STREQ(GetStateTitleName(3), "");
    // The lookup is shared state, so it is removed again to keep it from reaching other tests.
    // Number 2 then loses its name.
    SetStateTitleNameLookup(nullptr);
    EXPECT_STREQ(GetStateTitleName(2), "");
}
