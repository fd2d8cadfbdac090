/*
 * Checks the common behaviour of map objects on a small concrete subclass whose dormancy, corps
 * and unit are plain fields, so a case can put an object in the state it needs. Rectangles are in
 * map units, five to a square, with exclusive right and bottom edges, and the expected squares and
 * moves follow from that. Notifications reach a recording view through one global hook, which the
 * test installs and takes out again around the calls it watches.
 */
#include "world/records/MapObjectData.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/WorldFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"

namespace {

class CTestObject : public CMapObjectData {
public:
    explicit CTestObject(int kind = kGameDataUnit, int index = 0)
    {
        SetKind(kind);
        SetIndex(index);
    }
    bool dormant = false;
    // Counts the SyncSquare calls, so a test can tell a move that took effect from one that was
    // refused.
    int syncs = 0;
    CForceData* corps = nullptr;
    CUnitData* unit = nullptr;
    BOOL IsDormant() const override { return dormant; }
    CForceData* GetCorps() const override { return corps; }
    void SyncSquare() override { ++syncs; }
    CUnitData* GetUnit() override { return unit; }
};

class RecordingView : public IMapObjectView {
public:
    std::vector<std::pair<CMapObjectData*, bool>> refreshed;
    std::vector<std::pair<CMapObjectData*, bool>> removed;
    CMapObjectData* notified = nullptr;
    std::vector<CGameData*> listed;
    int code = 0;

    void RefreshObjectPictures(CMapObjectData* object, bool isUnit) override { refreshed.push_back({object, isUnit}); }
    void RemoveObjectPictures(CMapObjectData* object, bool isUnit) override { removed.push_back({object, isUnit}); }
    void NotifyUnitList(CMapObjectData* object, CMapObjectList& units, int c) override
    {
        notified = object;
        // GetNext returns the current item and advances pos, which turns null after the last one.
        for (CGameDataList::Position pos = units.GetHeadPosition(); pos;)
            listed.push_back(CGameDataList::GetNext(pos));
        code = c;
    }
};

} // namespace

TEST(MapObjectData, ValidityAndKinds)
{
    // Validity needs one of the three map kinds, a set index and no dormancy; a city also counts
    // as a facility.
    struct Case {
        int kind;
        bool valid, unit, facility, city;
    } cases[] = {
        {kGameDataUnit, true, true, false, false},
        {kGameDataBuilding, true, false, true, false},
        {kGameDataCity, true, false, true, true},
        {kGameDataForce, false, false, false, false},
        {kGameDataPerson, false, false, false, false},
    };
    for (const Case& c : cases) {
        CTestObject object(c.kind);
        EXPECT_EQ(object.IsValid() != 0, c.valid) << c.kind;
        EXPECT_EQ(object.IsUnit(), c.unit);
        EXPECT_EQ(object.IsFacility(), c.facility);
        EXPECT_EQ(object.IsCity(), c.city);
    }
    CTestObject dormant;
    dormant.dormant = true;
    EXPECT_FALSE(dormant.IsValid()) << "a dormant record is not valid even with kind and index";
    CTestObject noIndex(kGameDataUnit, -1);
    EXPECT_FALSE(noIndex.IsValid());
}

TEST(MapObjectData, ForceThroughTheCorps)
{
    CPersonData ruler;
    CForceData main;
    main.SetKind(kGameDataForce);
    main.SetIndex(0);
    main.SetRuler(&ruler);
    CForceData corps;
    corps.SetKind(kGameDataForce);
    corps.SetIndex(1);
    corps.SetMainForce(&main);
    corps.SetRuler(&ruler);
    CTestObject object;
    EXPECT_EQ(object.GetForce(), nullptr);
    // A valid corps leads on to its main force; with no corps, or one lacking kind and index, the
    // result is null.
    object.corps = &corps;
    EXPECT_EQ(object.GetForce(), &main);
    CForceData invalid;
    object.corps = &invalid;
    EXPECT_EQ(object.GetForce(), nullptr);
}

TEST(MapObjectData, CoveredSquaresRowByRow)
{
    ScopedWorldMap map(10, 10);
    PrepareAllSquares();
    // The start is divided by 5 and the end rounded up: 10..16 gives columns 2 and 3, 10..15 just
    // 2. An empty rectangle at 12 still covers square 2, as its edges round to 2 and 3, but one at
    // 0 rounds to 0 on both sides and covers nothing.
    struct Case {
        RECT rect;
        std::vector<int> squares;
    } cases[] = {
        {{10, 10, 15, 15}, {22}},
        {{10, 10, 16, 16}, {22, 23, 32, 33}},
        {{0, 0, 0, 0}, {}},
        {{12, 12, 12, 12}, {22}},
    };
    for (const Case& c : cases) {
        CTestObject object;
        object.SetMapRect(c.rect);
        CSquareList squares;
        // A stale entry: GetCoveredSquares has to empty the list before filling it, or 99 would
        // head the result.
        squares.Add(GetSquareByIndex(99));
        EXPECT_EQ(object.GetCoveredSquares(squares), static_cast<int>(c.squares.size()));
        std::vector<int> got;
        for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;)
            got.push_back(CGameDataList::GetNext(pos)->GetIndex());
        EXPECT_EQ(got, c.squares);
    }
    CTestObject object;
    object.SetMapRect(RECT {10, 10, 16, 16});
    RECT r;
    object.GetSquareRect(r);
    EXPECT_EQ(r.right, 4);
    object.GetSquareRectCopy(r);
    EXPECT_EQ(r.bottom, 4);
    POINT p;
    object.GetCenterPoint(p);
    // (10 + 16) / 2 = 13 in map units, which lies in square 13 / 5 = 2.
    EXPECT_EQ(p.x, 13);
    object.GetCenterSquare(p);
    EXPECT_EQ(p.x, 2);
}

TEST(MapObjectData, MovingKeepsSizeAndCentres)
{
    CTestObject object;
    object.Clear();
    object.MoveCenterTo(POINT {12, 7});
    EXPECT_EQ(object.GetMapRect().left, 12);
    EXPECT_EQ(object.GetMapRect().bottom, 7);
    object.MoveCenterTo(POINT {30, 40});
    // Bound by reference, so r follows the object's rectangle through the later moves and the loop
    // below reads each new position from it.
    const RECT& r = object.GetMapRect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right, 30) << "a zero-sized rectangle stays zero-sized";
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(object.syncs, 2);

    // The left edge is the target less half the size, rounded down: width 5 centred on 20 gives 18
    // to 23. Reading the centre back, (18 + 23) / 2, gives 20 again.
    struct Case {
        RECT start;
        POINT to;
        RECT end;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20}, {15, 15, 25, 25}},
        {{0, 0, 5, 5}, {20, 20}, {18, 18, 23, 23}},
        {{3, 4, 8, 6}, {0, 0}, {-2, -1, 3, 1}},
    };
    for (const Case& c : cases) {
        object.SetMapRect(c.start);
        object.MoveCenterTo(c.to);
        EXPECT_EQ(r.left, c.end.left);
        EXPECT_EQ(r.top, c.end.top);
        EXPECT_EQ(r.right, c.end.right);
        EXPECT_EQ(r.bottom, c.end.bottom);
        const POINT centre = object.GetMapPosition();
        EXPECT_EQ(centre.x, c.to.x);
        EXPECT_EQ(centre.y, c.to.y);
    }

    object.SetMapRect(RECT {});
    // A square's centre is its index times 5 plus 2: 3 gives 17, 4 gives 22.
    object.MoveToSquareXY(3, 4);
    EXPECT_EQ(object.GetMapRect().left, 17);
    EXPECT_EQ(object.GetMapRect().top, 22);
    const int syncs = object.syncs;
    object.MoveToSquare(nullptr);
    CSquareData invalid;
    object.MoveToSquare(&invalid);
    EXPECT_EQ(object.syncs, syncs) << "an invalid square moves nothing";
}

TEST(MapObjectData, MapViewNotifications)
{
    CTestObject unit(kGameDataUnit);
    CTestObject city(kGameDataCity);
    unit.RefreshMapPictures(); // no view: nothing happens
    RecordingView view;
    SetMapObjectView(&view);
    unit.RefreshMapPictures();
    city.RefreshMapPictures();
    city.RemoveMapPictures();
    unit.PostUnitEvent(&city, 7);
    // Taken out before the first ASSERT, which returns from the test on failure and would leave
    // the hook pointing at a destroyed local.
    SetMapObjectView(nullptr);
    ASSERT_EQ(view.refreshed.size(), 2u);
    EXPECT_TRUE(view.refreshed[0].second);
    EXPECT_FALSE(view.refreshed[1].second);
    ASSERT_EQ(view.removed.size(), 1u);
    EXPECT_EQ(view.removed[0].first, &city);
    // The argument of PostUnitEvent is the object notified; the sender travels in the unit list.
    EXPECT_EQ(view.notified, &city);
    EXPECT_EQ(view.listed, std::vector<CGameData*> {&unit});
    EXPECT_EQ(view.code, 7);
}

TEST(MapObjectData, EmblemVariantColors)
{
    const int variants[] = {3, 6, 7, 8, 11, 16, 18, 21, 22, 23, 24, 26, 27, 29, 31, 33, 38, 39, 40, 46, 49, 50};
    int count = 0;
    // The total over -5..99 and the list work together: 22 hits with each listed colour accepted
    // leave no room for an extra one in that range.
    for (int c = -5; c < 100; ++c)
        count += IsEmblemVariantColor(c) ? 1 : 0;
    EXPECT_EQ(count, 22);
    for (int c : variants)
        EXPECT_TRUE(IsEmblemVariantColor(c)) << c;
    EXPECT_FALSE(IsEmblemVariantColor(0));
    EXPECT_FALSE(IsEmblemVariantColor(51));
}
