/*
 * Checks the lists of formations, titles, state titles and items that are filled by rule from the
 * world's records. The fixture loads the small list world before a test body runs; the test then
 * changes a few records, fills a list and compares the table indexes in it. A fill reflects the
 * records as they are at the call, so the tests fill again after a change. Where a fill takes a
 * flag as last argument, false starts the list afresh and true adds to what is there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/ListWorld.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

namespace {

class ReferenceListsTest : public ListWorldTest {
protected:
    void SetUp() override { Load(); }
};

TEST_F(ReferenceListsTest, FormationsNeedTheirTactic)
{
    CPersonList persons;
    CJinkeiList formations;
    EXPECT_EQ(formations.FillUsableFirstGroup(persons), 0) << "no persons, not even the free formations";

    persons.Add(GetPersonByIndex(3));
    formations.FillUsableFirstGroup(persons);
    EXPECT_EQ(Indexes(formations), (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7}));
    GetPersonByIndex(4)->SetLearnedHeihou(15, true);
    GetPersonByIndex(4)->SetLearnedHeihou(13, true);
    // Formation 8 appears once a person with the learned tactics joins the list: one person who
    // knows the tactic is enough, and person 3 need not know it.
    persons.Add(GetPersonByIndex(4));
    formations.FillUsableFirstGroup(persons);
    EXPECT_EQ(Indexes(formations), (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    formations.FillUsableSecondGroup(persons);
    EXPECT_EQ(Indexes(formations), (std::vector<int> {20, 22}));
}

TEST_F(ReferenceListsTest, TitlesByRank)
{
    // Title t requires rank t mod 10 (9 and above: none).
    for (int t = 0; t < kShakuiCount; ++t)
        GetShakuiByIndex(t)->SetValues(1000, 0, 0, t % 10 < 9 ? t % 10 : -1, 1, 0, 0);
    CShakuiList titles;
    CForceData* force = GetForceByIndex(0);
    force->SetKanshakuIndex(8);
    titles.FillAvailableToForce(force, nullptr, false);
    EXPECT_EQ(Indexes(titles), (std::vector<int> {8, 18, 28, 38, 48, 58, 68}));
    // A lower rank index stands higher and also opens the titles below it: rank 7 gets the seven
    // titles ending in 7 and the seven ending in 8, so 14.
    force->SetKanshakuIndex(7);
    EXPECT_EQ(titles.FillAvailableToForce(force, nullptr, false), 14);
    EXPECT_EQ(titles.FillAvailableToForce(nullptr, nullptr, true), 0);
    EXPECT_EQ(titles.GetCount(), 14) << "an invalid force adds nothing";

    CKokugouList states;
    GetForceByIndex(1)->SetStateTitleIndex(2);
    states.FillWhere(&CKokugouList::IsUnclaimed);
    EXPECT_EQ(Indexes(states), (std::vector<int> {0, 1, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}))
        << "4..8 never, 2 is held";
    states.FillWhere(&CKokugouList::IsSelectable);
    EXPECT_EQ(states.GetCount(), 4 + 9);
}

TEST_F(ReferenceListsTest, ItemsLyingAtPlaces)
{
    // Items 0 and 1 lie in cities 0 and 1, item 2 in building 0 (map id 50).
    CItemList items;
    EXPECT_EQ(items.FillLyingAt(GetCityByIndex(0), nullptr, false), 1);
    CChiikiBuildingList places;
    places.Add(GetCityByIndex(1));
    places.Add(GetRegionalBuildingByMapId(50));
    EXPECT_EQ(items.FillLyingAtEach(places, nullptr, true), 3);
    EXPECT_EQ(Indexes(items), (std::vector<int> {0, 1, 2}));
    items.SortByKey(&CItemList::KeyWorthInGold, 0);
    EXPECT_EQ(Indexes(items), (std::vector<int> {1, 0, 2}));
    GetItemByIndex(1)->SetState(2);
    GetItemByIndex(1)->SetHolder(GetPersonByIndex(3));
    EXPECT_EQ(items.FillWhere(&CItemList::IsHeldByActive), 1);
    EXPECT_EQ(items.FillLyingAt(GetCityByIndex(1), nullptr, false), 0) << "a held item lies nowhere";
    // IsAtPlace goes by the recorded place alone, so item 1 is still found in city 1 while person
    // 3 holds it.
    CListRefTest at(GetCityByIndex(1));
    EXPECT_EQ(items.FillWhereWithArgs(&CItemList::IsAtPlace, &at), 1) << "its place is kept";
}

} // namespace
