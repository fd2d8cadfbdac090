// Units joined with their persons and formations: the leader's power and
// names, captives, member classes and the formation values of units and
// facilities.
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/PersonFixtures.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Formation slots back to unloaded records (cleared, without index).
void UnloadFormations()
{
    // The formation records sit in the shared store, not in a fixture, so the walk covers the
    // slots from 0 to kFormationCount - 1 whatever a test filled.
    for (int i = 0; i < CUnitData::kFormationCount; ++i) {
        GetJinkeiByIndex(i)->Clear();
        // The index tells a live record from an unloaded one: MakeFormation sets it to the slot
        // number, and -1 takes the record out again.
        GetJinkeiByIndex(i)->SetIndex(-1);
    }
}

// Fixture for units with real person records. Formations are unloaded on both sides of a test,
// because a loaded one changes attack, defence and strength values, and slot 27 also stands in for
// missing ones.
class UnitPersonsTest : public MapRecordTest {
protected:
    void SetUp() override
    {
        MapRecordTest::SetUp();
        UnloadFormations();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the formations go first, while the base
        // fixture's world still stands.
        UnloadFormations();
        MapRecordTest::TearDown();
    }

    // Values A..K of the formation; the record is made live.
    static CJinkeiData* MakeFormation(int index, int d, int e, int f, int g, int h)
    {
        CJinkeiData* formation = GetJinkeiByIndex(index);
        formation->Clear();
        formation->SetIndex(index);
        // The arguments land at positions 3 to 7 of the eleven values, the rest stay 0.
        // MakeFormation(3, 7, 15, 10, 29, 9) thus gives D = 7, E = 15, F = 10, G = 29 and H = 9.
        const int values[11] = {0, 0, 0, d, e, f, g, h, 0, 0, 0};
        formation->SetValues(values);
        return formation;
    }
    static CPersonData* MakeOfficer(int index, CUnitData* unit, int leadership, const char* given)
    {
        CPersonData* person = GetPersonByIndex(index);
        person->SetStatusValue(kPersonOfficer);
        person->SetAbility(kAbilityLeadership, leadership);
        person->SetFamilyName("張");
        person->SetGivenName(given);
        person->SetUnit(unit);
        // The person goes straight into the list, past AddMember, so no leader is chosen and no
        // leader flag is set. The unit pointer and the list entry are two separate links and both
        // have to be made.
        unit->GetMemberList().Add(person);
        return person;
    }
    // A field unit on a march order.
    static CUnitData* MakeFieldUnit(int index, int troops, int morale)
    {
        CUnitData* unit = GetUnitByIndex(index);
        unit->SetState(CUnitData::kStateNormal);
        unit->SetOrderCode(38, TRUE);
        unit->SetTroops(troops, CUnitData::kMaxTroops);
        unit->SetMorale(morale);
        return unit;
    }

    // As a member of the fixture it is built before SetUp and destroyed after TearDown, so the
    // person tables outlast the unit lists that point into them.
    ScopedForcePersonTables m_persons;
};

TEST_F(UnitPersonsTest, TheFlaggedFirstMemberLeadsAndGivesThePowerAndTheName)
{
    CUnitData* unit = MakeFieldUnit(5, 10000, 80);
    CPersonData* first = MakeOfficer(20, unit, 70, "飛");
    // The second officer has the higher leadership, 95 against 70, which shows that mere strength
    // does not make a member the leader.
    MakeOfficer(21, unit, 95, "遼");

    EXPECT_EQ(unit->GetLeader(), nullptr) << "the first member leads only with the leader flag";
    // Without a leader the formula takes leadership 0, while troops and morale still count.
    EXPECT_EQ(unit->GetPower(1), CalcUnitPower(0, 10000, 10, 80, 1));
    EXPECT_EQ(unit->GetParam(38), -2);
    EXPECT_EQ(unit->GetParam(7), -1);

    first->SetFlags(CPersonData::kFlagUnitLeader, true);
    ASSERT_EQ(unit->GetLeader(), first);
    EXPECT_EQ(unit->GetPower(1), CalcUnitPower(70, 10000, 10, 80, 1));
    // Guards the line above: if the formula ignored leadership, both equalities would hold and
    // prove nothing.
    EXPECT_GT(unit->GetPower(1), CalcUnitPower(0, 10000, 10, 80, 1));
    EXPECT_EQ(unit->GetParam(38), 70);
    // The column holds 850 less the leader's person index, 830 for person 20, and -1 while there
    // is no leader.
    EXPECT_EQ(unit->GetParam(7), 850 - 20);
    EXPECT_EQ(unit->GetParam(35), 20);
    EXPECT_EQ(unit->GetMaxTroops(), first->GetMaxTroops());
    EXPECT_EQ(unit->GetParam(49), first->GetMaxTroops());

    EXPECT_STREQ(unit->GetName(), "張飛隊");
    CString text;
    unit->GetParamText(0, text);
    EXPECT_STREQ(text, "張飛隊");
    unit->GetParamText(36, text);
    EXPECT_STREQ(text, "張飛");
    unit->GetParamText(54, text);
    EXPECT_STREQ(text, "〈張飛〉");
    unit->GetParamText(58, text);
    EXPECT_STREQ(text, "張飛隊");

    // A facility's power takes its garrison leader's leadership.
    CCityData* city = GetCityByIndex(2);
    // The garrison is a unit record inside the city, held by reference, so the changes below reach
    // the city's own values.
    CUnitData& garrison = city->GetGarrison();
    garrison.SetTroops(8000, CUnitData::kMaxTroops);
    garrison.SetMorale(60);
    // Read before the commander joins, so it keeps the leaderless power for the comparison below.
    const int without = city->GetPower(1);
    CPersonData* commander = MakeOfficer(30, &garrison, 50, "郃");
    commander->SetFlags(CPersonData::kFlagUnitLeader, true);
    EXPECT_EQ(without, CalcUnitPower(0, 8000, 10, 60, 1));
    EXPECT_EQ(city->GetPower(1), CalcUnitPower(50, 8000, 10, 60, 1));
    EXPECT_EQ(city->GetParam(41), 50);
    // Cities number their columns differently from units: here 38 is the leader's index and 41 his
    // leadership, where a unit has 35 and 38.
    EXPECT_EQ(city->GetParam(38), 30);
    city->GetParamText(7, text);
    EXPECT_STREQ(text, "張郃");
    // The lists hold pointers to person records and are emptied before the person tables go away.
    garrison.GetMemberList().RemoveAll();
    unit->GetMemberList().RemoveAll();
}

TEST_F(UnitPersonsTest, CaptivesAndMemberClasses)
{
    CUnitData* unit = MakeFieldUnit(6, 1000, 50);
    CPersonData* captive = GetPersonByIndex(40);
    captive->SetStatusValue(kPersonCaptive);
    unit->AddCaptive(nullptr);
    // Neither null nor a person record that is not in use may enter the list, so the count is
    // still 0 after both calls.
    unit->AddCaptive(GetPersonByIndex(41)); // a dormant slot
    EXPECT_EQ(unit->GetCaptiveCount(), 0);
    unit->AddCaptive(captive);
    unit->AddCaptive(captive);
    EXPECT_EQ(unit->GetCaptiveCount(), 1) << "a person stands in a list once";
    // AddCaptive also sets the person's unit, which MakeOfficer has to do by hand.
    EXPECT_EQ(captive->GetUnit(), unit);

    const struct {
        int index;
        int tactic;
    } members[] = {{50, 5}, {51, 7}, {52, 9}, {53, -1}, {54, 12}};
    for (const auto& m : members) {
        CPersonData* person = MakeOfficer(m.index, unit, 40, "甲");
        person->SetAssignedTacticIndex(m.tactic);
    }
    // Classes 0 to 3 hold 2 + 2 + 0 + 1 = 5, the number of officers added. A class number outside
    // that range, such as -1 or 4, answers 0.
    const struct {
        int n;
        int count;
    } cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 1}, {4, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(unit->CountMembersOfClass(c.n), c.count) << "class " << c.n;
    unit->GetMemberList().RemoveAll();
    unit->GetCaptiveList().RemoveAll();
}

TEST_F(UnitPersonsTest, LeadersAreChosenByStatusThenTitleThenLeadership)
{
    CUnitData* unit = MakeFieldUnit(9, 5000, 60);
    struct TitleSlot {
        int index;
        DWORD troops;
    };
    // The first value of a title is the number of troops it allows. The titles are loaded by hand
    // here and have to be unloaded at the end, since the fixture unloads just the formations.
    for (const TitleSlot& t : {TitleSlot {3, 15000}, TitleSlot {4, 12000}}) {
        CShakuiData* title = GetShakuiByIndex(t.index);
        title->Clear();
        title->SetIndex(t.index);
        title->SetValues(t.troops, 0, 0, -1, 5, 0, 0);
    }
    CPersonData* a = MakeOfficer(70, unit, 60, "甲");
    CPersonData* b = MakeOfficer(71, unit, 60, "乙");
    // Both have leadership 60 and no title from the test, so the order in the list decides.
    unit->ChooseLeader(false);
    EXPECT_EQ(unit->GetLeader(), a) << "equal keys: the earlier member";

    CPersonData* strong = MakeOfficer(72, unit, 99, "丙");
    // Title and leadership are set against each other: 99 with the 12,000-troop title here, 10
    // with the 15,000-troop title below.
    strong->SetShakui(4);
    CPersonData* titled = MakeOfficer(73, unit, 10, "丁");
    titled->SetShakui(3);
    unit->ChooseLeader(false);
    EXPECT_EQ(unit->GetLeader(), titled) << "the 15,000-troop title outranks 12,000 and any leadership";
    // The choice also reorders the list. The titled officer was added last and now stands first,
    // as GetLeader needs the flagged person at the head.
    EXPECT_EQ(unit->GetFirstMember(), titled);
    EXPECT_FALSE(a->TestFlags(CPersonData::kFlagUnitLeader));

    CPersonData* ruler = MakeOfficer(74, unit, 1, "戊");
    ruler->SetStatusValue(kPersonRuler);
    unit->GetMemberList().Remove(ruler);
    unit->GetMemberList().Add(ruler); // at the tail, without the flag
    unit->ChooseLeader(false);
    EXPECT_EQ(unit->GetLeader(), ruler) << "a ruler anywhere in the list leads";

    // A corps commander keeps the lead against an officer, not a ruler.
    CUnitData* other = MakeFieldUnit(10, 5000, 60);
    CPersonData* commander = MakeOfficer(75, other, 50, "己");
    commander->SetStatusValue(kPersonCommander);
    // MakeOfficer put the commander into the list without a choice of leader. Emptying it first
    // lets AddMember do the joining and set the flag.
    unit->GetMemberList().RemoveAll();
    other->GetMemberList().RemoveAll();
    other->AddMember(commander, false);
    EXPECT_EQ(other->GetLeader(), commander);
    // The officer has leadership 60 against the commander's 50, yet SetLeader refuses him with 0,
    // because status is compared before leadership.
    EXPECT_EQ(other->SetLeader(b), 0);
    EXPECT_EQ(other->GetLeader(), commander);
    other->AddMember(b, true);
    EXPECT_EQ(other->GetLeader(), commander);
    EXPECT_EQ(other->GetMemberCount(), 2);
    EXPECT_EQ(b->GetUnit(), other);
    other->AddMember(ruler, false);
    EXPECT_EQ(other->GetLeader(), ruler);
    EXPECT_EQ(commander->GetStatus(), kPersonOfficer) << "the commander steps down for his ruler";
    EXPECT_FALSE(commander->TestFlags(CPersonData::kFlagUnitLeader));
    EXPECT_EQ(other->GetMemberCount(), 3);

    other->AddMember(nullptr, true);
    other->RemoveMember(b);
    EXPECT_FALSE(other->HasMember(b));
    EXPECT_TRUE(other->HasMember(commander));

    // Free and hidden persons stand once in their lists.
    other->AddFreePerson(a);
    other->AddFreePerson(a);
    other->AddHiddenPerson(strong);
    EXPECT_EQ(other->GetFreeList().GetCount(), 1);
    CGameDataList hidden;
    // GetHiddenPersons fills the caller's list and returns how many persons it holds.
    EXPECT_EQ(other->GetHiddenPersons(hidden), 1);
    EXPECT_EQ(strong->GetUnit(), other);

    // The titles go back to the unloaded state by the same two steps as in UnloadFormations.
    for (int index : {3, 4}) {
        GetShakuiByIndex(index)->Clear();
        GetShakuiByIndex(index)->SetIndex(-1);
    }
    other->GetMemberList().RemoveAll();
    other->GetFreeList().RemoveAll();
    other->GetHiddenList().RemoveAll();
}

// RemoveFromUnit takes the list to search from the person's status, so status and list have to
// agree before the call.
TEST_F(UnitPersonsTest, APersonLeavesTheListOfHisStatus)
{
    CUnitData* unit = MakeFieldUnit(11, 100, 50);
    CPersonData* member = MakeOfficer(80, unit, 50, "甲");
    CPersonData* captive = GetPersonByIndex(81);
    captive->SetStatusValue(kPersonCaptive);
    unit->AddCaptive(captive);
    CPersonData* free = GetPersonByIndex(82);
    free->SetStatusValue(kPersonFree);
    unit->AddFreePerson(free);
    CPersonData* hidden = GetPersonByIndex(83);
    hidden->SetStatusValue(kPersonHidden);
    unit->AddHiddenPerson(hidden);
    // A captive also standing by mistake among the members stays there.
    unit->GetMemberList().Add(captive);

    EXPECT_TRUE(captive->RemoveFromUnit());
    EXPECT_EQ(unit->GetCaptiveCount(), 0);
    // The two are the real member and the captive's stray entry, which is then taken out by hand
    // so that the last count can reach 0.
    EXPECT_EQ(unit->GetMemberCount(), 2);
    unit->GetMemberList().Remove(captive);
    EXPECT_TRUE(free->RemoveFromUnit());
    EXPECT_TRUE(hidden->RemoveFromUnit());
    EXPECT_TRUE(unit->GetFreeList().IsEmpty());
    EXPECT_TRUE(unit->GetHiddenList().IsEmpty());
    EXPECT_FALSE(GetPersonByIndex(84)->RemoveFromUnit()) << "without unit";

    // Erase unlinks the person from his unit as well as ending the record, so the list keeps no
    // pointer to a dead person.
    member->Erase();
    EXPECT_EQ(unit->GetMemberCount(), 0);
    EXPECT_FALSE(IsGameObjectValid(member));
    EXPECT_EQ(member->GetUnit(), nullptr);
}

TEST(UnitFormulas, AbilityEffectsAndFallbackFormation)
{
    const struct {
        int ability;
        int effect;
        int high;
    } cases[] = {{0, 1, 1}, {30, 20, 15}, {60, 40, 30}, {80, 60, 50}, {90, 80, 70}, {100, 100, 100}};
    // Both scales meet at the ends, 1 for ability 0 and 100 for ability 100. Between them the high
    // scale lies lower, for example 15 against 20 at ability 30.
    for (const auto& c : cases) {
        EXPECT_EQ(AbilityToEffect(c.ability), c.effect) << c.ability;
        EXPECT_EQ(AbilityToEffectHigh(c.ability), c.high) << c.ability;
    }
    // A plain TEST has no fixture to clear the slots, so it does so itself before the first check
    // and after the last.
    UnloadFormations();
    EXPECT_EQ(ApplyJinkeiRate(100, nullptr), 0) << "no formation and no formation 27";
    EXPECT_EQ(CalcJinkeiUnitValue(nullptr, 1000, 50), 0);
    // Two fifths of the walls count: 100 gives 40, and in the last test of this file 250 gives
    // 100.
    EXPECT_EQ(CalcDefencePower(nullptr, 500, 100), 40) << "without formation the walls alone count";
    CJinkeiData* disorder = GetJinkeiByIndex(27);
    disorder->Clear();
    disorder->SetIndex(27);
    const int values[11] = {0, 0, 0, 3, 5, 4, 20, 6, 0, 0, 0};
    // With D = 3, E = 5, F = 4 and H = 6 the rates on 100 come out as 100 x 2 x 5 / 25 = 40, 100 x
    // 2 x 4 / 25 = 32 and 100 x 2 x 6 / 15 = 80.
    disorder->SetValues(values);
    EXPECT_EQ(ApplyJinkeiRate(100, nullptr), 40);
    EXPECT_EQ(ApplyJinkeiSecondRate(100, nullptr), 32);
    EXPECT_EQ(ApplyJinkeiDefenceRate(100, nullptr), 80);
    EXPECT_EQ(GetJinkeiValueD(GetJinkeiByIndex(3)), 3) << "an empty formation slot counts as formation 27";
    // sqr is the integer square root: 300 x sqr(100 x 40) = 300 x 63, / 3000.
    EXPECT_EQ(CalcJinkeiUnitValue(disorder, 90000, 60), 6 + 3 * (18 / 9) + 1);
    UnloadFormations();
}

TEST_F(UnitPersonsTest, FormationsGiveAttackStrengthDefenceAndTheirColumns)
{
    CJinkeiData* wedge = MakeFormation(3, 7, 15, 10, 29, 9);
    CJinkeiData* disorder = MakeFormation(27, 2, 5, 5, 2, 3);
    CUnitData* unit = MakeFieldUnit(8, 12000, 100);
    unit->SetFormationIndex(3);
    MakeOfficer(60, unit, 80, "遼")->SetFlags(CPersonData::kFlagUnitLeader, true);

    ASSERT_EQ(unit->GetFormation(), wedge);
    const int power = unit->GetPower(1);
    // A power of 0 would make the products below equal whatever the rates were.
    ASSERT_GT(power, 0);
    // The factor is twice E over 25, so the wedge's E = 15 gives 30 / 25. Defence takes twice H
    // over 15, here 18 / 15.
    EXPECT_EQ(unit->GetAttackPower(), muldiv(power, 30, 25));
    EXPECT_EQ(unit->GetDefencePower(), muldiv(power, 18, 15));
    EXPECT_EQ(unit->GetStrengthValue(), CalcJinkeiUnitValue(wedge, 12000, 80));
    EXPECT_EQ(unit->GetFormationBaseValue(), 7);

    // Columns 60-64 use the combat formation, 65-69 the water one or its
    // default (formation 20, missing here: the values fall back to the
    // effective formation and the mobility to 10).
    EXPECT_EQ(unit->GetParam(60), unit->GetAttackPower());
    EXPECT_EQ(unit->GetParam(61), muldiv(power, 20, 25));
    EXPECT_EQ(unit->GetParam(62), unit->GetStrengthValue());
    EXPECT_EQ(unit->GetParam(63), unit->GetDefencePower());
    EXPECT_EQ(unit->GetParam(64), 7);
    EXPECT_EQ(unit->GetParam(65), unit->GetAttackPower());
    EXPECT_EQ(unit->GetParam(69), 10);

    // Confusion puts the unit in formation 27.
    unit->SetState(CUnitData::kStateConfused);
    // The unit's own formation index is still 3. The state overrides it when the formation is
    // asked for, so nothing has to be restored in the index later.
    EXPECT_EQ(unit->GetFormation(), disorder);
    EXPECT_EQ(unit->GetAttackPower(), muldiv(unit->GetPower(1), 10, 25));
    EXPECT_EQ(unit->GetParam(64), 2);

    // A garrison answers its facility's values; the facility defends with
    // its garrison formation's rate and its walls.
    CJinkeiData* walls = MakeFormation(CChiikiBuildingData::kGarrisonFormation, 1, 10, 10, 10, 12);
    CCityData* city = GetCityByIndex(1);
    city->GetGarrison().SetTroops(9000, CUnitData::kMaxTroops);
    city->GetGarrison().SetMorale(100);
    city->SetDurability(250);
    EXPECT_EQ(city->GetFormation(), walls);
    // H = 12 doubles to 24 / 15 of the power, and durability 250 adds 100 for the walls.
    EXPECT_EQ(city->GetDefencePower(), (2 * city->GetPower(1) * 12) / 15 + 100);
    EXPECT_EQ(city->GetGarrison().GetDefencePower(), city->GetDefencePower());
    EXPECT_EQ(city->GetGarrison().GetStrengthValue(), 0);
    unit->GetMemberList().RemoveAll();
}

} // namespace
