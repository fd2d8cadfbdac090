// The panels and the editor over a main map view on the demo map: the
// snapshot of the map around the record fills the kind's rectangle, and the
// facility editor's snapshot, drawn with the working copy's values, leaves
// the live facility its own.
#include <gtest/gtest.h>

#include <optional>

#include "framework/draw/VisualObject.h"
#include "game/app/VornApp.h"
#include "game/display/DisplayRequests.h"
#include "game/task/GameSceneStandIns.h"
#include "map/view/MainmapDisplay.h"
#include "panels/edit/EditBuildingDlg.h"
#include "panels/info/ChiikiBuildingInfoDlg.h"
#include "panels/info/CityInfoDlg.h"
#include "tests/map/MapViewFixture.h"
#include "tests/support/HeadlessScreen.h"
#include "ui/font/GameFonts.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"

namespace {

// The program's scenes as far as the map views go: the main map view's class.
class MainmapScenes : public CStandInScenes {
public:
    const CRuntimeClass* GetMainmapViewClass() override { return RUNTIME_CLASS(CMainmapView); }
};

// The main map view of the application's document, found as the program finds it.
class MapSnapshotTest : public MainmapViewFixture {
protected:
    // The order matters: the base fixture makes m_vornDoc, which ScopedAppDocument dereferences,
    // and the scenes and the display are installed before the view is made and looked up.
    void SetUp() override
    {
        MainmapViewFixture::SetUp();
        ASSERT_EQ(LoadGameFonts(), 1);
        m_appDocument.emplace(m_app, *m_vornDoc);
        // The scenes found here are kept and put back in TearDown, because m_scenes is a member
        // and must not stay installed after the fixture is gone.
        m_previousScenes = SetGameScenes(&m_scenes);
        InstallMainmapDisplay();
        ASSERT_NE(MakeMainmap(), nullptr);
        ASSERT_NE(FindMainMapView(), nullptr);
    }
    // Undoes SetUp backwards. The base fixture comes last, since m_appDocument was built on its
    // document.
    void TearDown() override
    {
        WithdrawMainmapDisplay();
        SetGameScenes(m_previousScenes);
        m_appDocument.reset();
        MainmapViewFixture::TearDown();
    }
    // A failed ASSERT returns from Open alone, so the calling test carries on and its next checks
    // fail too.
    template <class Dialog> void Open(Dialog& dialog)
    {
        dialog.m_pDoc = m_vornDoc;
        ASSERT_TRUE(dialog.CreateDefault());
    }
    // The snapshot's size and place.
    static RECT Snapshot(const CRecordBrowseDlg& dialog)
    {
        const CSprite* picture = dialog.GetMapSnapshot();
        const CVisualObject* object = dialog.GetMapSnapshotObject();
        // Without a snapshot the result is the all-zero rectangle, which fails the comparison
        // instead of reading through a null pointer.
        if (!picture || !object)
            return {};
        // Right and bottom are place plus size, so {94, 118, 606, 374} stands for a picture of 512
        // x 256 pixels at (94, 118).
        return RECT {object->m_x, object->m_y, object->m_x + picture->GetWidth(), object->m_y + picture->GetHeight()};
    }
    static void ExpectRect(const RECT& got, const RECT& wanted)
    {
        EXPECT_EQ(got.left, wanted.left);
        EXPECT_EQ(got.top, wanted.top);
        EXPECT_EQ(got.right, wanted.right);
        EXPECT_EQ(got.bottom, wanted.bottom);
    }

    CVornApp m_app;
    std::optional<ScopedAppDocument> m_appDocument;
    MainmapScenes m_scenes;
    IGameScenes* m_previousScenes = nullptr;
};

TEST_F(MapSnapshotTest, TheCityAndFacilityPanelsShowTheMapAroundTheirRecordInTheirRectangle)
{
    CGameDataList cities, facilities;
    for (int i = 0; i < kCityCount; ++i)
        if (IsGameObjectValid(GetCityByIndex(i)))
            cities.Add(GetCityByIndex(i));
    for (int i = 0; i < kBuildingCount; ++i)
        if (IsGameObjectValid(GetBuildingByIndex(i)))
            facilities.Add(GetBuildingByIndex(i));
    // Two cities at least, since ShowRecord(1) below needs a second record to move to.
    ASSERT_GT(cities.GetCount(), 1);
    ASSERT_GT(facilities.GetCount(), 0);
    {
        CCityInfoDlg panel(cities.GetHead(), &cities);
        Open(panel);
        ExpectRect(Snapshot(panel), {94, 118, 606, 374});
        const CSprite* first = panel.GetMapSnapshot();
        panel.ShowRecord(1);
        EXPECT_NE(panel.GetMapSnapshot(), first) << "another city, another snapshot";
        ExpectRect(Snapshot(panel), {94, 118, 606, 374});
    }
    CChiikiBuildingInfoDlg panel(facilities.GetHead(), &facilities);
    Open(panel);
    ExpectRect(Snapshot(panel), {94, 118, 606, 374});
}

TEST_F(MapSnapshotTest, TheFacilityEditorsSnapshotLeavesTheLiveFacilityItsOwnValues)
{
    // The search stops at the first valid facility that is not an obstacle type.
    CBuildingData* live = nullptr;
    for (int i = 0; i < kBuildingCount && !live; ++i)
        if (CBuildingData* b = GetBuildingByIndex(i);
            IsGameObjectValid(b) && !CChiikiEditBuildingDlg::IsObstacleType(b->GetFacilityType()))
            live = b;
    ASSERT_NE(live, nullptr);
    CBuildingData copy;
    copy.CopyFrom(*live);
    const int durability = live->GetDurability(), troops = live->GetTroops(), morale = live->GetMorale();
    // Changes the durability by one without reaching zero: 50 becomes 49, while 1 becomes 2. The
    // copy thus differs from the live facility in any case.
    copy.SetDurability(durability > 1 ? durability - 1 : durability + 1);
    copy.SetTroops(troops + 500, copy.GetMaxTroops());
    CGameDataList list;
    // The list and the editor both take a pointer to the copy, so it is declared before them and
    // outlives them.
    list.Add(&copy);
    CChiikiEditBuildingDlg editor(&copy, &list, FALSE);
    Open(editor);
    ExpectRect(Snapshot(editor), CEditBaseDlg::kSnapshotRect);
    // The live values are compared with those read before the editor opened. Morale was not
    // changed in the copy, so its check guards the live value alone.
    EXPECT_EQ(live->GetDurability(), durability);
    EXPECT_EQ(live->GetTroops(), troops);
    EXPECT_EQ(live->GetMorale(), morale);
}

} // namespace
