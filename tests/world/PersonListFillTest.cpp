/*
 * Fills, filters, sorts and searches person lists over a small loaded world and compares the
 * indexes that come out. Predicates and sort keys receive a block that holds the person under
 * test, and CListRefTest adds a reference record and two numbers to it. Where a fill takes a flag,
 * false replaces the contents and true appends, and the number returned is the size of the list
 * afterwards. The fixture gives the persons their places first, since many predicates depend on
 * where a person serves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;

// The builder's persons: rulers 0 (force 0) and 1 (force 1), commander 2 of
// corps 2, officers 3 (force 1) and 4, free person 5; and two registered
// persons, 700 waiting and 701 carrying the reserved number 664.
class PersonListFillTest : public ListWorldTest {
protected:
    void SetUp() override
    {
        // The added records have to be in the builder before Load runs. Their second value is the
        // person number, 664 being the reserved one.
        builder.persons.push_back({700, 820, 110, 7, kNone, 20, 20, 20, 20, 170, 10});
        builder.persons.push_back({701, 664, 111, 3, kNone, 20, 20, 20, 20, 170, 11});
        Load();
        // Stored birth years count from year 130: the persons were born 285..310.
        GetGameProgress().SetDayCount(190 * 360); // year 320
        // The current abilities are the stored ones (no age or item effects).
        for (int i = 0; i < kPersonCount; ++i)
            if (CPersonData* p = GetPersonByIndex(i); IsGameObjectValid(p))
                for (int a = 0; a < 4; ++a)
                    p->SetAbility(a, p->GetBaseAbility(a));
        // Persons 0 and 4 serve in the fort of force 0, person 1 in city 1,
        // person 3 in unit 1 (force 1), person 5 is free in city 2.
        Enlist(0, &GetBuildingByIndex(0)->GetGarrison(), true);
        Enlist(4, &GetBuildingByIndex(0)->GetGarrison());
        Enlist(1, &GetCityByIndex(1)->GetGarrison(), true);
        Enlist(2, GetUnitByIndex(0), true);
        Enlist(3, GetUnitByIndex(1));
        GetCityByIndex(2)->GetGarrison().AddFreePerson(GetPersonByIndex(5));
        GetPersonByIndex(4)->SetStatus(kPersonOfficer, nullptr);
    }
    CPersonData* Person(int i) { return GetPersonByIndex(i); }
};

// Expected indexes are in ascending order, the order in which the fill meets the persons, so a
// changed order fails as well as a wrong choice.
TEST_F(PersonListFillTest, PredicatesPickTheirPersons)
{
    // Health 0 is the unhurt state, so person 0 is the one IsHurt leaves out.
    Person(0)->SetHealth(0);
    Person(3)->SetLearnedHeihou(12, true);
    struct Case {
        std::string name;
        ListPredicate predicate;
        CGameData* reference;
        int low, high;
        std::vector<int> expected;
    };
    // The mask has one bit per status value. Mode 1 takes statuses whose bit is set, so 14 takes
    // values 1 to 3; mode 3 takes those whose bit is clear, so mask 1 leaves out the two rulers.
    // Force record 2 is a corps of force 0: IsInSameForceAs widens it to that force and takes 0, 2
    // and 4, while IsOfCorps takes its commander alone. The fort counts as part of city 0, so
    // persons 0 and 4 serve there.
    const std::vector<Case> cases = {
        {"IsStatusIn mask 14 mode 1", &CPersonList::IsStatusIn, nullptr, 14, 1, {2, 3, 4, 701}},
        {"IsStatusIn mask 1 mode 3", &CPersonList::IsStatusIn, nullptr, 1, 3, {2, 3, 4, 5, 700, 701}},
        {"IsRuler", &CPersonList::IsRuler, nullptr, 0, 0, {0, 1}},
        {"IsFree", &CPersonList::IsFree, nullptr, 0, 0, {5}},
        {"IsServing", &CPersonList::IsServing, nullptr, 0, 0, {0, 1, 2, 3, 4, 701}},
        {"IsWarBetween", &CPersonList::IsWarBetween, nullptr, 70, 80, {0, 1, 3}},
        {"IsPoliticsBetween", &CPersonList::IsPoliticsBetween, nullptr, 55, 90, {0, 1, 4}},
        {"IsRegistered", &CPersonList::IsRegistered, nullptr, 0, 0, {700, 701}},
        {"IsRegisteredNotReserved refuses number 664", &CPersonList::IsRegisteredNotReserved, nullptr, 0, 0, {700}},
        {"IsRegisteredWaiting", &CPersonList::IsRegisteredWaiting, nullptr, 0, 0, {700}},
        {"IsRegisteredActive", &CPersonList::IsRegisteredActive, nullptr, 0, 0, {701}},
        {"IsHurt", &CPersonList::IsHurt, nullptr, 0, 0, {1, 2, 3, 4, 5, 700, 701}},
        {"IsOfAgeIn", &CPersonList::IsOfAgeIn, nullptr, 0, 314, {0, 1, 2, 4, 700, 701}},
        {"IsInSameForceAs", &CPersonList::IsInSameForceAs, GetForceByIndex(2), 0, 0, {0, 2, 4}},
        {"IsOfCorps", &CPersonList::IsOfCorps, GetForceByIndex(2), 0, 0, {2}},
        {"IsServingInCity", &CPersonList::IsServingInCity, GetCityByIndex(0), 0, 0, {0, 4}},
        {"IsFreeInCity", &CPersonList::IsFreeInCity, GetCityByIndex(2), 0, 0, {5}},
        {"IsAtBase", &CPersonList::IsAtBase, GetCityByIndex(1), 0, 0, {1}},
        {"HasLearnedTactic", &CPersonList::HasLearnedTactic, nullptr, 12, 0, {3}},
        {"IsRecruitTargetOf: not a free person in a city of another force", &CPersonList::IsRecruitTargetOf,
            GetForceByIndex(1), 0, 0, {2, 4}},
        {"IsPoachTargetOf: loyalty above 0", &CPersonList::IsPoachTargetOf, GetForceByIndex(1), 0, 0, {}},
    };
    CPersonList list;
    for (const Case& c : cases) {
        CListRefTest block(c.reference, c.low, c.high);
        list.FillWhereWithArgs(c.predicate, &block);
        EXPECT_EQ(Indexes(list), c.expected) << c.name;
    }

    Person(4)->SetLoyaltyTo(30, nullptr);
    CListRefTest poach(GetForceByIndex(1));
    list.FillWhereWithArgs(&CPersonList::IsPoachTargetOf, &poach);
    EXPECT_EQ(Indexes(list), (std::vector<int> {4}));
    // A member on one side and the leader on the other are already partners, so person 4 is no
    // target although his loyalty is still 30.
    GetForceByIndex(0)->SetCoalitionMember(true);
    GetForceByIndex(1)->SetCoalitionLeader(true);
    EXPECT_EQ(list.FillWhereWithArgs(&CPersonList::IsPoachTargetOf, &poach), 0) << "coalition partners";
}

// A key folds several criteria into one number, so a single comparison orders by the first and
// then by the next. SortByKey sorts ascending with 1 and descending with 0. The two rulers share
// one war key and stay in index order.
TEST_F(PersonListFillTest, OrderKeysPutRulersLast)
{
    CPersonList list;
    list.FillWhere(&CPersonList::IsServing);
    list.SortByKey(&CPersonList::KeyWarOrder, 1);
    EXPECT_EQ(Indexes(list), (std::vector<int> {701, 4, 3, 2, 0, 1})) << "rulers key 200000 whatever their war";
    list.SortByKey(&CPersonList::KeyAbilitySum, 0);
    EXPECT_EQ(Indexes(list).front(), 0);
    CListBlock block;
    block.element = Person(3);
    // Politics 30 x 1000 + index 3 = 30003; an index below 850 cannot outweigh one point of
    // ability.
    EXPECT_EQ(CPersonList::KeyPoliticsOrder(&block), 3 + 30 * 1000);
    // The index is subtracted here, so of two persons with equal titles the lower index has the
    // higher key.
    EXPECT_EQ(CPersonList::KeyTitleOrder(&block), 850 - 3) << "no title: t = 0";
    EXPECT_EQ(CPersonList::KeyTitleGrade(&block), 1);
    EXPECT_EQ(CPersonList::KeyServiceLoyalty(&block), 1000000 + 1000 * Person(3)->GetLoyalty() + 1 + 77);
    block.element = Person(0);
    EXPECT_EQ(CPersonList::KeyTitleOrder(&block), 78 * 1000 + 850);
    // The values 2, 10, 0 and 90 are packed a byte apart, so an earlier one outweighs those after
    // it.
    EXPECT_EQ(CPersonList::KeyRankOrder(&block), ((2 * 256 + 10) * 256) * 256 + 90);
}

TEST_F(PersonListFillTest, PlacesAndFacilities)
{
    CPersonList list;
    EXPECT_EQ(list.FillAtLocation(GetBuildingByIndex(0), false), 2);
    EXPECT_EQ(list.FillInUnit(GetUnitByIndex(0), true), 3) << "appended";
    EXPECT_EQ(Indexes(list), (std::vector<int> {0, 4, 2}));

    EXPECT_EQ(list.FillFromBuilding(GetBuildingByIndex(0), &CPersonList::IsRuler, false), 1);
    // The list mixes a fort and a city, and persons come out in the order of the facilities: 0 and
    // 4 from the fort, then 1 from the city.
    CChiikiBuildingList facilities;
    facilities.Add(GetBuildingByIndex(0));
    facilities.Add(GetCityByIndex(1));
    CListBlock bare;
    EXPECT_EQ(list.FillFromFacilities(facilities, nullptr, &bare, false), 3);
    EXPECT_EQ(Indexes(list), (std::vector<int> {0, 4, 1}));
    EXPECT_EQ(list.FillFromForceFacilities(GetForceByIndex(0), nullptr, false), 2) << "the fort of force 0";
    EXPECT_EQ(list.FillHiddenAt(facilities, nullptr, false), 0);

    CListRefTest subordinates(GetForceByIndex(0));
    EXPECT_EQ(list.FillSubordinatesOf(GetForceByIndex(0), nullptr, &subordinates, false), 2);
    EXPECT_EQ(Indexes(list), (std::vector<int> {2, 4})) << "no ruler";
}

// A captive belongs to two sides: his home corps tells whose person he is, the garrison's captive
// list who holds him. The fills ask from one side or the other.
TEST_F(PersonListFillTest, CaptivesHeldAndAbroad)
{
    // Person 3 of force 1 is held in the fort of force 0.
    CPersonData* captive = Person(3);
    // He has to leave unit 1 before he joins the captives, or he would stand in both places.
    captive->RemoveFromUnit();
    captive->SetStatus(kPersonCaptive, nullptr);
    captive->SetHomeCorps(GetForceByIndex(1));
    GetBuildingByIndex(0)->GetGarrison().AddCaptive(captive);

    CPersonList list;
    list.Add(Person(5));
    // This fill takes no replace flag and adds to the list: person 5 and the captive make 2. Corps
    // 2 as the holder stands for force 0.
    EXPECT_EQ(list.FillCaptivesHeldBy(GetForceByIndex(2), GetForceByIndex(1)), 2) << "keeps what it held";
    EXPECT_EQ(list.FillCaptivesAbroad(GetForceByIndex(1)), 1);
    EXPECT_EQ(list.GetHead(), captive);
    EXPECT_EQ(list.FillCaptivesAbroad(GetForceByIndex(0)), 0);
    EXPECT_EQ(list.FillCaptivesInForce(GetForceByIndex(0), nullptr, false), 1);
    EXPECT_EQ(list.FillCaptivesAt(GetBuildingByIndex(0), &CPersonList::IsFree, nullptr, false), 0);
    CListRefTest of(GetForceByIndex(1));
    EXPECT_EQ(list.FillWhereWithArgs(&CPersonList::IsCaptiveOf, &of), 1);
    captive->AddItemToList(GetItemByIndex(0));
    CListRefTest holder(GetForceByIndex(0));
    EXPECT_EQ(list.FillWhereWithArgs(&CPersonList::IsTransferableTo, &holder), 1) << "a captive with an item";
}

TEST_F(PersonListFillTest, BestAndChance)
{
    CPersonList list;
    list.FillWhere(&CPersonList::IsServing);
    int value = -7;
    EXPECT_EQ(list.FindBestByAbility(&value, 1, true), Person(2));
    EXPECT_EQ(value, 88);
    EXPECT_EQ(list.FindBestByAbility(&value, 2, false), Person(701));
    value = -7;
    // Abilities are numbered 0 to 3, so 4 is the first index out of range; the search answers null
    // and leaves the output alone.
    EXPECT_EQ(list.FindBestByAbility(&value, 4, true), nullptr);
    EXPECT_EQ(value, -7) << "n = 4 looks at nothing";
    EXPECT_EQ(list.FindBestByProficiency(&value, 9, true), nullptr);

    CPersonList source;
    source.FillAll();
    CPersonList chosen;
    // The predicate answers a chance in percent: 100 takes each person examined, 0 takes none. The
    // last two arguments of FillByChance limit how many are examined and how many are taken.
    auto always = [](CListBlock*) { return 100; };
    EXPECT_EQ(chosen.FillByChance(source, always, false, 100, 2), 2) << "stops as soon as two are taken";
    EXPECT_EQ(Indexes(chosen), (std::vector<int> {0, 1}));
    auto never = [](CListBlock*) { return 0; };
    EXPECT_EQ(chosen.FillByChance(source, never, false, 100, 2), 0);
    EXPECT_EQ(chosen.FillByChance(source, always, false, 0, 2), 0) << "nothing examined";
    // Without a predicate both limits are ignored: 1 and 1 are given and the whole source is still
    // copied.
    EXPECT_EQ(chosen.FillByChance(source, nullptr, false, 1, 1), source.GetCount()) << "no predicate takes all";
    game_srand(7);
    EXPECT_EQ(chosen.FillByChance(source, always, false, 1, 5), 1) << "the examine limit";
}

} // namespace
