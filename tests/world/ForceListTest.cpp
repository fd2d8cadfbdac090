/*
 * Builds a small world row by row and checks which force records a force list picks from it. The
 * fixture adds three forces and their leaders to the builder and then loads it, so rows have to be
 * pushed before the load. The tests change the loaded records through their setters, fill one list
 * again and again, and compare the record indexes it holds. Predicates that need a second record
 * or a range get them through a reference block passed along with the fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/ListWorld.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;

// Forces 0 (the player's, rank 2) with corps 2 and 5, 1 (rank 3), 3 and 4.
class ForceListTest : public ListWorldTest {
protected:
    void SetUp() override
    {
        builder.forces.push_back({3, 3, 6, 100, 100, 0, 5, 50, 6, 1});
        builder.forces.push_back({4, 4, 7, 100, 100, 0, kNone, 400, 7, 2});
        // The second value ties this row to force 0, which makes force 5 a corps: IsMainForce
        // lists 3 and 4 but not 5.
        builder.forces.push_back({5, 0, 8, 100, 100, 0, kNone, 10, 8, 4});
        builder.persons.push_back({6, 16, 106, 0, kNone, 50, 50, 50, 50, 160, 7});
        builder.persons.push_back({7, 17, 107, 0, kNone, 50, 50, 50, 50, 160, 8});
        builder.persons.push_back({8, 18, 108, 1, kNone, 50, 50, 50, 50, 160, 9});
        Load();
    }
    CForceData* Force(int i) { return GetForceByIndex(i); }
};

TEST_F(ForceListTest, PredicatesPickTheirForces)
{
    Force(3)->SetForceMarked(true);
    Force(4)->SetCoalitionTarget(true);
    // 20 lies inside the range 0 to 30 and in grade 1, so both friendship cases pick force 1
    // alone.
    Force(0)->SetFriendshipWith(Force(1), 20);

    struct Case {
        std::string name;
        ListPredicate predicate;
        CGameData* reference;
        int low, high;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"IsPlayerForce: the corps of the player's force too", &CForceList::IsPlayerForce, nullptr, 0, 0, {0, 2, 5}},
        {"IsNotMarked", &CForceList::IsNotMarked, nullptr, 0, 0, {0, 1, 2, 4, 5}},
        {"IsRankedMainForce: a marked force needs its option", &CForceList::IsRankedMainForce, nullptr, 0, 0,
            {0, 1, 4}},
        {"IsSelectableForce: a ranked main force with a ruler", &CForceList::IsSelectableForce, nullptr, 0, 0,
            {0, 1, 4}},
        {"IsCoalitionTarget", &CForceList::IsCoalitionTarget, nullptr, 0, 0, {4}},
        {"IsMainForce", &CForceList::IsMainForce, nullptr, 0, 0, {0, 1, 3, 4}},
        {"IsSameMainForceAs", &CForceList::IsSameMainForceAs, Force(2), 0, 0, {0, 2, 5}},
        {"IsOtherMainForceThan", &CForceList::IsOtherMainForceThan, Force(2), 0, 0, {1, 3, 4}},
        {"IsFriendshipBetween", &CForceList::IsFriendshipBetween, Force(0), 0, 30, {1}},
        {"IsFriendshipGradeBetween", &CForceList::IsFriendshipGradeBetween, Force(0), 1, 1, {1}},
        {"HasRank refuses a corps", &CForceList::HasRank, GetKanshakuByIndex(2), 0, 0, {0}},
        {"IsRivalOf: not itself, not marked", &CForceList::IsRivalOf, Force(0), 0, 0, {1, 4}},
    };
    CForceList list;
    for (const Case& c : cases) {
        CListRefTest block(c.reference, c.low, c.high);
        // The list is reused for each case, so a fill has to replace what the one before it left
        // behind.
        list.FillWhereWithArgs(c.predicate, &block);
        EXPECT_EQ(Indexes(list), c.expected) << c.name;
    }

    // Force 3 is marked and was left out above. With its option on, the count goes from 3 to 4;
    // the flag is put back before the later checks.
    GetGameConfig().SetOptionFlag(1, TRUE); // state title 5 - 4
    EXPECT_EQ(list.FillWhere(&CForceList::IsRankedMainForce), 4);
    GetGameConfig().SetOptionFlag(1, FALSE);

    // Coalition partners and linked forces are no rivals.
    Force(0)->SetCoalitionMember(true);
    Force(4)->SetCoalitionMember(true);
    Force(1)->SetLinkedForce(Force(0));
    CListRefTest rival(Force(0));
    EXPECT_EQ(list.FillWhereWithArgs(&CForceList::IsRivalOf, &rival), 0);

    list.FillWhere(&CForceList::IsMainForce);
    // The rows of forces 4 and 3 carry 400 and 50, and they end up first and last.
    list.SortByKey(&CForceList::KeyPrestige, 0);
    EXPECT_EQ(Indexes(list), (std::vector<int> {4, 0, 1, 3}));
}

TEST_F(ForceListTest, CorpsTargetingNeverListsTheAskingRecord)
{
    Force(2)->SetPolicy(2);
    Force(2)->SetTargetId(Force(1)->GetTypedId());
    Force(5)->SetPolicy(3);
    // Corps 5 aims at a city and corps 2 at the force itself, yet both count as targeting force 1.
    Force(5)->SetTargetId(GetCityByIndex(1)->GetTypedId());
    CForceList list;
    EXPECT_EQ(list.FillCorpsTargeting(Force(0), Force(1)), 2);
    EXPECT_EQ(Indexes(list), (std::vector<int> {2, 5}));
    EXPECT_EQ(list.FillCorpsTargeting(Force(2), Force(1)), 1) << "corps 2 aims at force 1 itself";
    EXPECT_EQ(Indexes(list), (std::vector<int> {5}));
    // The target id of corps 5 stays set; the policy alone takes it out, and corps 2 is left out
    // as the asking record.
    Force(5)->SetPolicy(1);
    EXPECT_EQ(list.FillCorpsTargeting(Force(2), Force(1)), 0) << "policy 1 aims at nothing";
    EXPECT_EQ(list.FillCorpsTargeting(Force(0), Force(3)), 0);
}

} // namespace
