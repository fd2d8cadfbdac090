/*
 * Checks how CUnitList picks, sorts and counts units: the agent list of the player's force, the
 * predicates used as filters, and the fills built on order 38. The fixture loads a small world and
 * puts a leader in units 0 to 8, then each test gives units the flags, orders and travel days it
 * needs. Keys and predicates take a block that holds one unit, while filters run over a source
 * list with an argument block. Units are shared store records, so a change made through a pointer
 * shows in the next call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;

// Units 0 (corps 2 of force 0) and 1 (force 1) on the field, six agents of
// the player's force (units 2..7, led by persons 10..15) and one agent home.
class UnitListTest : public ListWorldTest {
protected:
    // The rows go into the builder before Load, and Enlist follows because it works on the loaded
    // records. Unit i is led by person i + 8, so unit 2 gets person 10 and unit 8 gets person 16.
    void SetUp() override
    {
        for (int i = 2; i <= 8; ++i) {
            builder.units.push_back({i, 0, 0, 50, 1, 0, 0, 0});
            builder.persons.push_back({i + 8, 20 + i, 110 + i, 3, kNone, 40, 40, 40, 20 + 10 * i, 160, 10 + i});
        }
        Load();
        Enlist(2, GetUnitByIndex(0), true);
        Enlist(3, GetUnitByIndex(1), true);
        for (int i = 2; i <= 8; ++i) {
            Enlist(i + 8, GetUnitByIndex(i), true);
            CPersonData* p = GetPersonByIndex(i + 8);
            // With the four current abilities equal to the base ones, the expected sort keys can
            // be worked out from the person rows above.
            for (int a = 0; a < 4; ++a)
                p->SetAbility(a, p->GetBaseAbility(a));
        }
    }
    CUnitData* Unit(int i) { return GetUnitByIndex(i); }
    // With days at 0 the unit counts as being at home, which is how unit 8 is kept off the list.
    void MakeAgent(int i, int days, int code)
    {
        Unit(i)->SetOrderCode(code, TRUE);
        Unit(i)->SetFlagWord(CUnitData::kFlagAgent);
        Unit(i)->SetTravelDays(days);
    }
};

TEST_F(UnitListTest, PlayerAgentsAreAtMostFiveInTheirOrder)
{
    // Leaders' politics: person i + 8 has 20 + 10 i (unit 3: 50, unit 4: 60).
    MakeAgent(2, 2, 21); // 21000
    MakeAgent(3, 1, 24); // 12000 + 115 - 50
    MakeAgent(4, 1, 24); // 12000 + 115 - 60: the abler agent first
    MakeAgent(5, 1, 23); // 14000 + 115 - 70
    MakeAgent(6, 1, 38); // 19999: not an agent order
    // This key starts at 3 * 10000, the largest of the six travelling units, so unit 7 is the one
    // left out by the limit of five.
    MakeAgent(7, 3, 33); // 33000 + ...
    MakeAgent(8, 0, 21); // home: not listed
    CListBlock block;
    block.element = Unit(6);
    // An order that is not an agent order gets 9999 within its day, which puts unit 6 behind the
    // other one-day units but ahead of unit 2 at 21000.
    EXPECT_EQ(CUnitList::KeyAgentOrder(&block), 1 * 10000 + 9999);
    block.element = Unit(4);
    EXPECT_EQ(CUnitList::KeyAgentOrder(&block), 12000 + 115 - 60);

    CUnitList agents;
    EXPECT_EQ(agents.FillPlayerAgents(), 5);
    // The rising keys are 12055, 12065, 14045, 19999 and 21000.
    EXPECT_EQ(Indexes(agents), (std::vector<int> {4, 3, 5, 6, 2}));

    GetForceByIndex(0)->SetPlayerControlled(false);
    EXPECT_EQ(agents.FillPlayerAgents(), 0) << "agents of the player's force only";
}

TEST_F(UnitListTest, PredicatesPickTheirUnits)
{
    CUnitData* own = Unit(0);
    CUnitData* enemy = Unit(1);
    CUnitData& garrison = GetBuildingByIndex(0)->GetGarrison();
    own->SetFlagWord(CUnitData::kFlagOnField);
    own->SetOrderCode(38, TRUE);
    own->SetOrderObjectId(enemy->GetTypedId());
    own->SetOrderSecondId(enemy->GetTypedId());
    enemy->SetFlagWord(CUnitData::kFlagOnField | CUnitData::kFlagAttacking);
    enemy->SetOrderCode(39, TRUE);
    // The garrison, and the agent below, get the same second id as unit 0, so the IsAimingAt case
    // fails if either of them gets through.
    garrison.SetOrderSecondId(enemy->GetTypedId());
    garrison.SetTroops(500, 0);
    MakeAgent(4, 3, 24);
    Unit(4)->SetOrderSecondId(enemy->GetTypedId());
    Unit(4)->SetTroops(10, 0);

    CUnitList source;
    source.Add(own);
    source.Add(enemy);
    source.Add(&garrison);
    source.Add(Unit(4));
    // The garrison's id is read from the record. The other ids in the table are 250 plus the unit
    // index, so unit 4 is 254.
    const int g = garrison.GetId();

    struct Case {
        std::string name;
        ListPredicate predicate;
        CGameData* reference;
        // HasOrderCode takes its code from low; the other cases leave both numbers at 0.
        int low, high;
        std::vector<int> expected;
    };
    CForceData* force0 = GetForceByIndex(0);
    // Filtering keeps the order of the source list, so expected ids are listed as own, enemy,
    // garrison, agent.
    const std::vector<Case> cases = {
        {"IsAimingAt: not stationed units or agents", &CUnitList::IsAimingAt, enemy, 0, 0, {250}},
        {"WasOnField", &CUnitList::WasOnField, nullptr, 0, 0, {250, 251}},
        {"IsInField", &CUnitList::IsInField, nullptr, 0, 0, {250, 251}},
        {"IsAgentOrOnField", &CUnitList::IsAgentOrOnField, nullptr, 0, 0, {250, 251, 254}},
        {"IsAttacking", &CUnitList::IsAttacking, nullptr, 0, 0, {251}},
        {"IsSpecialOrder", &CUnitList::IsSpecialOrder, nullptr, 0, 0, {251}},
        {"IsPersonAgent", &CUnitList::IsPersonAgent, nullptr, 0, 0, {254}},
        {"IsOrder24To32", &CUnitList::IsOrder24To32, nullptr, 0, 0, {254}},
        {"HasOrderCode", &CUnitList::HasOrderCode, nullptr, 38, 0, {250}},
        {"IsOfForce", &CUnitList::IsOfForce, force0, 0, 0, {250, g, 254}},
        {"IsNotOfForce", &CUnitList::IsNotOfForce, force0, 0, 0, {251}},
        {"IsOwnFieldUnit: no agents", &CUnitList::IsOwnFieldUnit, force0, 0, 0, {250, g}},
        {"IsOfCorps", &CUnitList::IsOfCorps, GetForceByIndex(2), 0, 0, {250}},
        {"IsCorpsMember", &CUnitList::IsCorpsMember, GetForceByIndex(2), 0, 0, {250}},
        {"IsOtherForceInField", &CUnitList::IsOtherForceInField, force0, 0, 0, {251}},
        {"IsInWorkingFacility", &CUnitList::IsInWorkingFacility, nullptr, 0, 0, {g}},
        {"IsBasedAt", &CUnitList::IsBasedAt, GetBuildingByIndex(0), 0, 0, {g}},
        {"IsOwnedBy", &CUnitList::IsOwnedBy, force0, 0, 0, {250}},
    };
    CUnitList out;
    for (const Case& c : cases) {
        CListRefTest block(c.reference, c.low, c.high);
        // The same list serves every case, so each call has to replace what the last one left; ids
        // left over would break the exact comparison.
        out.FilterFromWithArgs(source, c.predicate, &block);
        EXPECT_EQ(Ids(out), c.expected) << c.name;
    }

    // Aiming at a stationed unit means aiming at its facility.
    own->SetOrderSecondId(GetBuildingByIndex(1)->GetTypedId());
    // Only the second id was changed and the object id still names the enemy, so a match here
    // shows that the second id decides the aim.
    CListRefTest atGarrison(&GetBuildingByIndex(1)->GetGarrison());
    EXPECT_EQ(out.FilterFromWithArgs(source, &CUnitList::IsAimingAt, &atGarrison), 1);
    own->SetState(CUnitData::kStateConfused);
    EXPECT_EQ(out.FilterFromWithArgs(source, &CUnitList::IsAimingAt, &atGarrison), 0) << "state 6 cannot strike";
}

TEST_F(UnitListTest, FormationTacticAndAttackers)
{
    CUnitData* own = Unit(0);
    CUnitData* enemy = Unit(1);
    own->SetFlagWord(CUnitData::kFlagOnField);
    own->SetOrderCode(38, TRUE);
    own->SetOrderObjectId(enemy->GetTypedId());
    enemy->SetFlagWord(CUnitData::kFlagOnField);

    CListBlock block;
    block.element = own;
    EXPECT_EQ(CUnitList::CanUseFormationTactic(&block), 0);
    // Person 2 leads unit 0. The order and target stay as they were, so the assigned tactic alone
    // turns the answer to 1.
    GetPersonByIndex(2)->SetAssignedTacticIndex(29);
    EXPECT_EQ(CUnitList::CanUseFormationTactic(&block), 1);
    own->SetFlags(TRUE, CUnitData::kFlagSentOutB);
    EXPECT_EQ(CUnitList::CanUseFormationTactic(&block), 0);

    CUnitList list;
    CForceData* force0 = GetForceByIndex(0);
    CForceData* force1 = GetForceByIndex(1);
    // The first force owns the attackers and the second owns the target. Unit 0 belongs to corps 2
    // but counts for force 0, and its flag set above does not keep it out.
    EXPECT_EQ(list.FillOrder38UnitsOn(force0, force1), 1);
    EXPECT_EQ(list.FillOrder38UnitsOn(force0, force0), 0);
    EXPECT_EQ(list.FillOrder38OnCoalition(force0), 0) << "not in a coalition";
    force0->SetCoalitionMember(true);
    EXPECT_EQ(list.FillOrder38OnCoalition(force0), 0) << "the target's force is not in it";
    // Both sides have to be in the coalition, and a leader counts as being in it just as a member
    // does.
    force1->SetCoalitionLeader(true);
    EXPECT_EQ(list.FillOrder38OnCoalition(force0), 1);
    EXPECT_EQ(list.FillOrder38OnLinked(force0), 0);
    force0->SetLinkedForce(force1);
    EXPECT_EQ(list.FillOrder38OnLinked(force0), 1);

    EXPECT_EQ(list.FillForceUnits(force1, &CUnitList::WasOnField, nullptr, false), 1);
    EXPECT_EQ(list.GetHead(), enemy);

    CListTest days = MakeListValueBlock(30);
    days.element = own;
    // (3000 + 333) * 3 is 9999, which gives 9 a day and 270 for 30 days. The 333 adds 999 before
    // the division, so a part of a provision rounds up. The daily figure is cut to a whole number
    // first; multiplying by the days before dividing would give 299.
    EXPECT_EQ(CUnitList::KeyProvisionsUse(&days), 30 * ((3000 + 333) * 3 / 1000));
}

} // namespace
