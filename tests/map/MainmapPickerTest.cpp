/*
 * Checks how a view point on the main map is turned into a square, a list of game objects or a
 * hover tip. The fixture builds its own list of pictures, hands it to the picker, and makes three
 * forces: the acting one, a corps under it and an unrelated one. Tests add pictures whose owner is
 * either a display slot or a game record, and then ask the picker about a point. The picker's
 * origin is added to a view point to get the map pixel, so tests that set an origin place their
 * points accordingly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "map/ground/MainmapPicker.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/MapSquareFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/BuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class PickerTest : public MapRecordTest {
protected:
    void SetUp() override
    {
        MapRecordTest::SetUp();
        FillMapSquares(SquareFields {});
        // Sheet 5 needs its 40 x 40 surface before any test runs, because Picture() gives that
        // sheet to every sprite it makes.
        CFrmBufElement* sheet = m_registry.RegisterPictureSheet(PictureSheetEntry {5, 0}, false);
        ASSERT_TRUE(sheet && sheet->m_surface.Init(m_registry.GetPicturePalette(5), 40, 40, nullptr, true));
        m_picker.SetObjectList(&m_list);
        m_own = MakeForce(1);
        m_corps = MakeForce(2, m_own);
        m_other = MakeForce(3);
        SetActingForce(m_own);
    }
    void TearDown() override
    {
        // Pictures may point at display slots, so they leave the list before the table is
        // refreshed and the base fixture is torn down.
        m_list.RemoveAll(TRUE);
        GetMapDisplayTable().RefreshAll();
        MapRecordTest::TearDown();
    }

    // A picture answering hit tests over its whole 40 x 40 box at (x, y).
    CVisualObject* Picture(LONG x, LONG y, LONG key, void* owner, DWORD flags = kMapHitTestFlag, LONG depth = 100)
    {
        auto* sprite = new CSprite;
        sprite->SetPicture(5);
        sprite->m_bRectHit = TRUE;
        sprite->AddRef();
        auto* o = new CVisualObject;
        o->SetSprite(sprite);
        o->m_x = x;
        o->m_y = y;
        o->m_z = depth;
        o->m_nKey = key;
        // The owner is untyped and has to suit the key: here keys 22 and 23 go with display slots,
        // and 36 with the game record itself.
        o->m_pOwner = owner;
        o->m_dwFlags = flags;
        m_list.Add(o);
        return o;
    }
    CUnitData* Unit(int index, CForceData* corps)
    {
        CUnitData* unit = GetUnitByIndex(index);
        unit->SetState(CUnitData::kStateNormal);
        unit->MoveToSquareXY(3, 3);
        unit->SetTroops(5000, CUnitData::kMaxTroops);
        unit->SetCorps(corps);
        return unit;
    }
    CBuildingData* Facility(int index, CForceData* corps)
    {
        CFixedBuildingData* kind = GetFixedBuildingByIndex(7);
        // Every facility shares kind 7, and each call writes the same values to it, so making
        // several in one test is harmless.
        kind->SetFootprint(2, 2);
        kind->SetValues(0, 0, 1000, 0, 0, 7);
        CBuildingData* building = GetBuildingByIndex(index);
        building->SetStateWord(500);
        building->MoveToSquareXY(5, 5);
        building->SetFixedBuilding(kind);
        building->GetGarrison().SetState(CUnitData::kStateNormal);
        building->SetCorps(corps);
        return building;
    }

    CFrameBuffer m_registry;
    CVisualObjectList m_list;
    CMainmapPicker m_picker;
    CForceData* m_own = nullptr;
    CForceData* m_corps = nullptr;
    CForceData* m_other = nullptr;
};

TEST_F(PickerTest, SquareUnderAViewPointUsesTheOrigin)
{
    const POINT c = MapSquareCenterToPixel(4, 6);
    m_picker.SetOrigin(POINT {100, 50});
    // Adding the origin (100, 50) back gives the centre of square (4, 6).
    const CSquareData* square = m_picker.GetSquareAtViewPoint(POINT {c.x - 100, c.y - 50});
    ASSERT_NE(square, nullptr);
    // Squares are numbered row by row, so (4, 6) has six full rows before it.
    EXPECT_EQ(square->GetIndex(), 6 * GetMapWidth() + 4);
    const POINT top = MapSquareCenterToPixel(0, 0);
    // A square is 32 pixels high, so 40 above the centre of (0, 0) is well outside it.
    EXPECT_EQ(m_picker.GetSquareAtViewPoint(POINT {top.x - 100, top.y - 50 - 40}), nullptr) << "above the map";
}

TEST_F(PickerTest, FacilitiesFirstUnitsLastNoneTwiceCountingWhatTheListHeld)
{
    CUnitData* ownUnit = Unit(1, m_own);
    CUnitData* otherUnit = Unit(2, m_other);
    CBuildingData* fort = Facility(3, m_corps);
    CVornMapDisplayTable& table = GetMapDisplayTable();
    table.RefreshAll();
    // The slots are tied by hand to units 1 and 2, so that a picture owned by a slot can be
    // followed to its unit.
    table.GetUnitSlot(1)->m_object = 1;
    table.GetUnitSlot(2)->m_object = 2;
    Picture(0, 0, 23, table.GetUnitSlot(1));
    Picture(5, 5, 22, table.GetBuildingSlot(53));
    Picture(10, 10, 23, table.GetUnitSlot(2));
    Picture(12, 12, 36, otherUnit); // a candidate mark over the same unit
    Picture(14, 14, 36, fort); // and over the same facility
    Picture(15, 15, 23, table.GetUnitSlot(1), 0); // not taking part in hit tests

    CMapObjectList list;
    CUnitData* before = Unit(9, m_other);
    list.Add(before);
    // All six boxes cover (20, 20), even the last, which starts at (15, 15); 0x3F lets every owner
    // and kind through.
    const int n = m_picker.CollectObjectsAtPoint(list, POINT {20, 20}, 0x3F);
    // Three objects are new, since the two marks repeat some already found and the last picture
    // has no hit flag; the unit already in the list makes four.
    EXPECT_EQ(n, 4);
    std::vector<CGameData*> order;
    for (auto pos = list.GetHeadPosition(); pos;)
        order.push_back(CGameDataList::GetNext(pos));
    const std::vector<CGameData*> expected {fort, before, otherUnit, ownUnit};
    EXPECT_EQ(order, expected);
}

TEST_F(PickerTest, FilterBitsChooseByOwner)
{
    CUnitData* ownUnit = Unit(1, m_own);
    CUnitData* corpsUnit = Unit(2, m_corps);
    CUnitData* otherUnit = Unit(3, m_other);
    CBuildingData* ownFort = Facility(4, m_own);
    CBuildingData* corpsFort = Facility(5, m_corps);
    CBuildingData* otherFort = Facility(6, m_other);
    // The pictures lie in one place, so only the filter can tell their owners apart.
    for (CGameData* object : std::vector<CGameData*> {ownUnit, corpsUnit, otherUnit, ownFort, corpsFort, otherFort})
        Picture(0, 0, kMapKeyCandidateMark, object);
    // The bits go in pairs, facility then unit: 0x01 and 0x02 for the acting force, 0x04 and 0x08
    // for its corps, 0x10 and 0x20 for others.
    struct Case {
        int filter;
        CGameData* only;
    } cases[] = {
        {0x01, ownFort},
        {0x02, ownUnit},
        {0x04, corpsFort},
        {0x08, corpsUnit},
        {0x10, otherFort},
        {0x20, otherUnit},
    };
    for (const Case& c : cases) {
        CMapObjectList list;
        EXPECT_EQ(m_picker.CollectObjectsAtPoint(list, POINT {10, 10}, c.filter), 1) << c.filter;
        EXPECT_EQ(list.GetHead(), c.only) << c.filter;
    }
    // Ownership is judged against the acting force, so without one even the full mask finds
    // nothing.
    SetActingForce(nullptr);
    CMapObjectList none;
    EXPECT_EQ(m_picker.CollectObjectsAtPoint(none, POINT {10, 10}, 0x3F), 0) << "no acting force";
}

struct RecordingTip : IMapObjectTip {
    struct Call {
        int x, y;
        CVornMapData* record;
        int kind;
    };
    std::vector<Call> calls;
    void ShowObjectTip(int x, int y, CVornMapData* record, int kind) override { calls.push_back({x, y, record, kind}); }
};

TEST_F(PickerTest, HoverPassesTheFrontObjectsRecordOrNone)
{
    RecordingTip tip;
    // No tip is set yet, so this call must do nothing; the count of three below would show it
    // otherwise.
    m_picker.UpdateHoverObject(POINT {5, 5});
    m_picker.SetObjectTip(&tip);
    CVornMapData* back = GetMapDisplayTable().GetUnitSlot(1);
    CVornMapData* front = GetMapDisplayTable().GetBuildingSlot(60);
    Picture(0, 0, 23, back, kMapHitTestFlag, 100);
    Picture(0, 0, 22, front, kMapHitTestFlag, 200);
    Picture(100, 100, 33, nullptr, kMapHitTestFlag);
    // With this origin the view points 15, 115 and 500 become map pixels 5, 105 and 490: on the
    // two stacked pictures, on the ownerless one, and on nothing.
    m_picker.SetOrigin(POINT {-10, -10});
    m_picker.UpdateHoverObject(POINT {15, 15});
    m_picker.UpdateHoverObject(POINT {115, 115});
    m_picker.UpdateHoverObject(POINT {500, 500});
    ASSERT_EQ(tip.calls.size(), 3u);
    // Both pictures cover the point, and the one with depth 200 wins over the one with 100.
    EXPECT_EQ(tip.calls[0].record, front);
    EXPECT_EQ(tip.calls[0].kind, 22);
    EXPECT_EQ(tip.calls[0].x, 15) << "the view point, not the map pixel";
    EXPECT_EQ(tip.calls[1].record, nullptr);
    // A picture without an owner gives the same answer as an empty place: no record and kind 24.
    EXPECT_EQ(tip.calls[1].kind, 24);
    EXPECT_EQ(tip.calls[2].kind, 24);
}

} // namespace
