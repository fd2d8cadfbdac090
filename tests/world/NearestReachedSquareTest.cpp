// The square a unit leaves a facility for: the quick look around the origin
// answers exactly as the whole-map unit search scanned square by square.
#include "world/search/NearestReachedSquare.h"

#include <gtest/gtest.h>

#include "tests/support/FullWorld.h"
#include "tests/world/StoreFakes.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/search/UnitMapping.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using Accepts = std::function<bool(POINT)>;

// The answer by definition: every square the search reaches, in square
// order, the nearest accepted one without walls kept.
CSquareData* WholeMapAnswer(CMapObjectData* from, CSquareData* origin, const Accepts& accepts)
{
    CUnitSquareMapping mapping;
    mapping.InitFromMapObject(from, nullptr);
    CSquareList reached;
    mapping.SearchList(reached);
    CSquareData* best = nullptr;
    int bestDistance = 0;
    for (CGameDataList::Position pos = reached.GetHeadPosition(); pos;) {
        auto* square = DynamicDowncast<CSquareData>(CGameDataList::GetNext(pos));
        if (!square || square->HasAnyWall())
            continue;
        const int distance = square->GetMapDistanceTo(origin);
        if (best && distance >= bestDistance)
            continue;
        if (accepts(square->GetCenterMapPointValue())) {
            best = square;
            bestDistance = distance;
        }
    }
    return best;
}

// Squares whose centre lies outside the facility's rectangle grown by the
// margin (map units) on every side.
Accepts ClearOf(CChiikiBuildingData* facility, int margin)
{
    const RECT r = facility->GetMapRect();
    return [r, margin](POINT p) {
        return p.x < r.left - margin || p.x >= r.right + margin || p.y < r.top - margin || p.y >= r.bottom + margin;
    };
}

class NearestReachedSquareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
        FreeUnitSquareCostTemplate();
    }
    void TearDown() override
    {
        FreeUnitSquareCostTemplate();
        ClearWorld();
        SetReferenceLinks(nullptr);
    }

    static void Wall(int x, int y)
    {
        if (CSquareData* square = GetSquareAtXY(x, y))
            square->SetFlags(square->GetFlags() | CSquareData::kWallMask);
    }
    // Walls on the eight squares around the point.
    static void WallIn(POINT pocket)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    Wall(pocket.x + dx, pocket.y + dy);
    }
    // Walls on about one square in three of the map, the same every run.
    static void ScatterWalls()
    {
        unsigned seed = 12345;
        for (int y = 0; y < fullworld::kMapHeight; ++y)
            for (int x = 0; x < fullworld::kMapWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 == 0)
                    Wall(x, y);
            }
    }
    // Every thirteenth live facility, from squares beside it and a little
    // away, with clearances from none to beyond the look around: the two
    // answers agree.
    static void ExpectSameAnswers(const char* layout)
    {
        int compared = 0;
        for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; id += 13) {
            CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
            if (!IsGameObjectValid(facility) || facility->IsVacant())
                continue;
            const POINT at = facility->GetSquarePosition();
            for (const POINT offset : {POINT {0, 0}, POINT {2, -1}, POINT {-3, 4}})
                for (int margin : {0, 35, 80}) {
                    CSquareData* origin = GetSquareAtXY(at.x + offset.x, at.y + offset.y);
                    const Accepts accepts = ClearOf(facility, margin);
                    EXPECT_EQ(FindNearestReachedSquare(facility, origin, accepts),
                        WholeMapAnswer(facility, origin, accepts))
                        << layout << ": facility " << id << " offset " << offset.x << "," << offset.y << " margin "
                        << margin;
                    ++compared;
                }
        }
        EXPECT_GT(compared, 40);
    }

    FakeStoreShell shell;
};

} // namespace

TEST_F(NearestReachedSquareTest, TheQuickLookAnswersAsTheWholeMapSearchOnOpenGround)
{
    ExpectSameAnswers("open ground");
}

TEST_F(NearestReachedSquareTest, TheQuickLookAnswersAsTheWholeMapSearchAmongWallsAndPockets)
{
    ScatterWalls();
    ExpectSameAnswers("scattered walls");
}

TEST_F(NearestReachedSquareTest, ANearSquareClosedOffByWallsIsPassedOverForTheNearestReachedOne)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(kMapObjectFirstBuilding);
    ASSERT_TRUE(IsGameObjectValid(facility));
    const POINT at = facility->GetSquarePosition();
    // A pocket of one open square two squares above the facility, walled
    // in on every side; the origin is that square.
    const POINT pocket {at.x, at.y - 4};
    WallIn(pocket);
    CSquareData* origin = GetSquareAtXY(pocket.x, pocket.y);
    const Accepts accepts = ClearOf(facility, 5);
    CSquareData* answer = FindNearestReachedSquare(facility, origin, accepts);
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer, origin) << "the pocket is never reached";
    EXPECT_EQ(answer, WholeMapAnswer(facility, origin, accepts));
}

TEST_F(NearestReachedSquareTest, TheSearchsKeptTerrainDecidesWhatIsReachedAsTheSearchItselfDoes)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(kMapObjectFirstBuilding + 3);
    ASSERT_TRUE(IsGameObjectValid(facility));
    const POINT at = facility->GetSquarePosition();
    const POINT pocket {at.x, at.y - 4};
    WallIn(pocket);
    CSquareList reached;
    CUnitSquareMapping first;
    first.InitFromMapObject(facility, nullptr);
    first.SearchList(reached); // the terrain costs are kept from here on, the pocket closed
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (CSquareData* square = GetSquareAtXY(pocket.x + dx, pocket.y + dy))
                square->SetFlags(square->GetFlags() & ~CSquareData::kWallMask);
    CSquareData* origin = GetSquareAtXY(pocket.x, pocket.y);
    const Accepts accepts = ClearOf(facility, 5);
    CSquareData* answer = FindNearestReachedSquare(facility, origin, accepts);
    EXPECT_NE(answer, origin) << "the search still finds the pocket closed";
    EXPECT_EQ(answer, WholeMapAnswer(facility, origin, accepts));
}

TEST_F(NearestReachedSquareTest, WithoutAnOriginOrAnySuitableSquareTheAnswersStillAgree)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(kMapObjectFirstBuilding + 5);
    ASSERT_TRUE(IsGameObjectValid(facility));
    const Accepts accepts = ClearOf(facility, 0);
    EXPECT_EQ(FindNearestReachedSquare(facility, nullptr, accepts), WholeMapAnswer(facility, nullptr, accepts))
        << "no origin: the first suitable square in square order";
    const Accepts none = [](POINT) { return false; };
    CSquareData* origin = GetSquareAtPoint(facility->GetSquarePosition());
    EXPECT_EQ(FindNearestReachedSquare(facility, origin, none), nullptr);
}
