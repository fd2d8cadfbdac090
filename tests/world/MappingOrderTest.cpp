// The cost search hands nodes out through a ring of cost buckets. These
// tests run the search as first laid down, with its open list a linked list
// kept sorted by inserting each node from the nearer end, on seeded random
// maps, and require the same costs and the same paths.
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <random>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/SquareMapping.h"
#include "world/search/UnitBlockMapping.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

// Region given to a square that has no facility within one square of it. Facility regions are 50
// plus the facility's index, here 50 to 61, so the two cannot be confused.
constexpr int kNone = 0xFFFF;

// Ascending cost, a node of equal cost behind those already there; the walk
// starts from the end nearer to the node's cost. Costs are read from the
// nodes as they are when compared.
void InsertByCost(std::list<MappingNode*>& open, MappingNode* node)
{
    // The empty test has to come first, since back() may not be called on an empty list. A node
    // equal to the last one goes behind it: into costs 3, 5, 5 a new 5 becomes the fourth entry.
    if (open.empty() || node->cost >= open.back()->cost) {
        open.push_back(node);
        return;
    }
    // The node is now known to be cheaper than the last entry. It may also be cheaper than the
    // first, which makes fromHead negative, picks the walk from the head and ends it at once. With
    // ends 2 and 10 and a node of 4, the distances are 2 and 6, so the head is nearer.
    const int fromHead = node->cost - open.front()->cost;
    const int fromTail = open.back()->cost - node->cost;
    if (fromHead <= fromTail) {
        auto it = open.begin();
        // Equal costs are stepped over, so the node lands behind them; with < it would overtake
        // nodes queued before it and change which of several equal paths is found.
        while (it != open.end() && (*it)->cost <= node->cost)
            ++it;
        open.insert(it, node);
        return;
    }
    auto it = open.end();
    while (it != open.begin()) {
        auto before = std::prev(it);
        // Going backwards, the walk stops at the first cost that is not greater, and inserting
        // before the iterator puts the node right behind it. On a sorted list this is the same
        // place the walk from the head finds.
        if ((*before)->cost <= node->cost)
            break;
        it = before;
    }
    open.insert(it, node);
}

// Derives from the mapping under test so that nodes, Prepare and GetNeighbours are the mapping's
// own and the result stays in its nodes, where SameNodes and PathOf can read it.
template <class Mapping> class LinkedListSearch : public Mapping {
public:
    using Mapping::Mapping;

    void SearchWithLinkedList()
    {
        // The base class depends on the template argument, so its methods are found only through
        // this->. Without a start node the search ends with the nodes as Prepare left them.
        MappingNode* start = this->Prepare();
        if (CGameDataMapping::IsNoNode(start))
            return;
        start->cost = 0;
        std::list<MappingNode*> open {start};
        MappingNodeList neighbours;
        while (!open.empty()) {
            MappingNode* q = open.front();
            open.pop_front();
            this->GetNeighbours(neighbours, q);
            const int c = q->cost;
            for (MappingNode* r : neighbours) {
                // The search ends as soon as the goal turns up as a neighbour, before its cost is
                // written and before the neighbours after it are looked at. The search compared
                // with this one must stop at the same moment for the nodes to match.
                if (r->flags & kNodeGoal)
                    return;
                // Only a strictly cheaper way counts, so of two ways with equal cost the first one
                // found stays. From cost 7 with step 3 a neighbour at 12 drops to 10, and a later
                // arrival at 10 changes nothing.
                if (c + r->step < r->cost) {
                    r->cost = static_cast<WORD>(c + r->step);
                    // A node still queued from a dearer way is not taken out. It then stands in
                    // the list twice, and both entries read the lowered cost.
                    InsertByCost(open, r);
                }
            }
        }
    }
};

::testing::AssertionResult SameNodes(CGameDataMapping& a, CGameDataMapping& b)
{
    if (a.GetNodeCount() != b.GetNodeCount())
        return ::testing::AssertionFailure() << "node counts differ";
    for (int i = 0; i < a.GetNodeCount(); ++i) {
        const MappingNode* x = a.GetNode(i);
        const MappingNode* y = b.GetNode(i);
        // Step and flags count as well as cost, but the message prints costs alone; two equal
        // numbers in a failure mean that step or flags differ.
        if (x->cost != y->cost || x->step != y->step || x->flags != y->flags)
            return ::testing::AssertionFailure() << "node " << i << ": cost " << x->cost << " / " << y->cost;
    }
    return ::testing::AssertionSuccess();
}

// Two mappings hold separate nodes, so paths are compared by node index and not by pointer.
std::vector<int> PathOf(CGameDataMapping& mapping)
{
    MappingNodeList path;
    mapping.TracePath(path);
    std::vector<int> out;
    for (const MappingNode* node : path)
        out.push_back(node->nodeIndex);
    return out;
}

// A 40 x 30 map with walls, water, rises, facilities of three forces and
// units of the field.
class MappingOrderTest : public ListWorldTest {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void LoadRandomMap(unsigned seed)
    {
        // One generator feeds the whole map, so an added or removed draw changes everything drawn
        // after it for that seed.
        std::mt19937 random(seed);
        auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        builder = ScenarioBuilder();
        builder.mapWidth = kWidth;
        builder.mapHeight = kHeight;
        builder.buildings.clear();
        builder.units.clear();
        for (int i = 0; i < 12; ++i) {
            const int kinds[] = {7, 8, 9, 10, 12};
            // The position is 2 to 37 across and 2 to 27 down, which keeps the three by three
            // squares of the facility's region inside the map.
            builder.buildings.push_back(
                {i, kinds[roll(5)], roll(3), roll(3), 2 + roll(kWidth - 4), 2 + roll(kHeight - 4), 1000, 100});
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                WORD walls = 0;
                // One draw decides the walls: 0 to 5 sets a single bit from 1 to 8, 6 and 7 set
                // all eight (0x1FE), and the other 92 values leave the square open.
                const int r = roll(100);
                if (r < 6)
                    walls = static_cast<WORD>(1 << (1 + roll(8)));
                else if (r < 8)
                    walls = 0x1FE;
                int region = kNone;
                // The loop does not stop at a match, so where two facilities' regions overlap the
                // later one in the list gets the square.
                for (const ScenarioBuilding& b : builder.buildings)
                    if (std::abs(b.x - x) <= 1 && std::abs(b.y - y) <= 1)
                        region = 50 + b.index;
                builder.squareChanges.push_back({x, y, walls, region, roll(6), roll(10) == 0 ? 10 : roll(3)});
            }
        }
        for (int i = 0; i < 20; ++i)
            builder.units.push_back({i, roll(3), 1000, 50, 1, 0, roll(kWidth), roll(kHeight)});
        Load();
        // The unit search keeps its terrain costs between searches; they are dropped here so that
        // the new map is not searched with those of the last one.
        FreeUnitSquareCostTemplate();
        GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
        for (int i = 0; i < 20; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            unit->SetFlagWord(roll(2) ? CUnitData::kFlagOnField : 0);
            unit->SetSquare(GetSquareAtXY(roll(kWidth), roll(kHeight)));
        }
        // Stored after the last draw, so RandomSquare carries the sequence on instead of repeating
        // the draws that made the map.
        m_random = random;
    }
    void TearDown() override
    {
        FreeUnitSquareCostTemplate();
        ListWorldTest::TearDown();
    }
    CSquareData* RandomSquare()
    {
        return GetSquareAtXY(static_cast<int>(m_random() % kWidth), static_cast<int>(m_random() % kHeight));
    }

    std::mt19937 m_random;
};

TEST_F(MappingOrderTest, WholeMapRoutesMatchTheLinkedList)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        LoadRandomMap(seed);
        for (int trip = 0; trip < 6; ++trip) {
            CSquareData* from = RandomSquare();
            CSquareData* to = RandomSquare();
            CUnitData* unit = GetUnitByIndex(trip);
            CUnitSquareAvoidMapping fast(unit, GetBuildingByIndex(trip), from, to);
            LinkedListSearch<CUnitSquareAvoidMapping> plain(unit, GetBuildingByIndex(trip), from, to);
            fast.Search();
            plain.SearchWithLinkedList();
            // Costs are compared before paths, so a wrong search is reported at its first
            // differing node and not as a differing path.
            ASSERT_TRUE(SameNodes(fast, plain)) << "seed " << seed << " trip " << trip;
            ASSERT_EQ(PathOf(fast), PathOf(plain)) << "seed " << seed << " trip " << trip;
        }
    }
}

TEST_F(MappingOrderTest, RangesAndDownhillRoutesMatchTheLinkedList)
{
    for (unsigned seed = 20; seed <= 27; ++seed) {
        LoadRandomMap(seed);
        for (int b = 0; b < 6; ++b) {
            CBuildingData* facility = GetBuildingByIndex(b);
            CNekketsuRangeMapping fast(facility);
            LinkedListSearch<CNekketsuRangeMapping> plain(facility);
            fast.Search();
            plain.SearchWithLinkedList();
            ASSERT_TRUE(SameNodes(fast, plain)) << "seed " << seed << " facility " << b;

            CSquareData* goal = RandomSquare();
            CRakusekiRouteMapping rocks(facility, goal);
            LinkedListSearch<CRakusekiRouteMapping> plainRocks(facility, goal);
            rocks.Search();
            plainRocks.SearchWithLinkedList();
            ASSERT_TRUE(SameNodes(rocks, plainRocks)) << "seed " << seed << " facility " << b;
            ASSERT_EQ(PathOf(rocks), PathOf(plainRocks));
        }
    }
}

TEST_F(MappingOrderTest, BlockStepsMatchTheLinkedList)
{
    const int values[11] = {0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned seed = 40; seed <= 45; ++seed) {
        LoadRandomMap(seed);
        // Set again for each seed, because LoadRandomMap loads the world anew.
        GetJinkeiByIndex(0)->SetValues(values);
        for (int u = 0; u < 4; ++u) {
            CUnitData* unit = GetUnitByIndex(u);
            // A square is five map units wide, so a rectangle starting at 40,40 starts in square
            // 8,8, where the route below begins.
            unit->SetMapRect(RECT {40, 40, 47, 46});
            CUnitSquareMapping whole(GetSquareAtXY(8, 8), RandomSquare());
            CSquareList route;
            whole.SearchList(route);
            CUnitBlockMapping fast(unit, route);
            LinkedListSearch<CUnitBlockMapping> plain(unit, route);
            fast.Search();
            plain.SearchWithLinkedList();
            ASSERT_TRUE(SameNodes(fast, plain)) << "seed " << seed << " unit " << u;
            // The generator gets the same seed before each trace, so random choices made while
            // tracing fall alike for both. The first path is stored before the second seeding for
            // the same reason.
            game_srand(static_cast<int>(seed));
            const std::vector<int> a = PathOf(fast);
            game_srand(static_cast<int>(seed));
            ASSERT_EQ(a, PathOf(plain));
        }
    }
}

} // namespace
