// The works site dialogs: which squares take a works of each kind on a
// synthetic map, and on the live main map of the demo world the clicks
// that pick, move and confirm a site or set the relay square, the route
// through a remembered relay square at the opening, and the map's layers
// gone after a confirmation and after a cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/DeployExec.h"
#include "commands/entries/KensetsuEntry.h"
#include "orders/unit/OrderKousakuDlg.h"
#include "tests/orders/MapPickFixture.h"
#include "tests/game/RecordingScenes.h"
#include "tests/commands/RecordingStages.h"
#include "tests/game/TurnWorld.h"
#include "tests/orders/OrderDlgWorld.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr WORD kBit0 = 0x0001;
// In the site cases below kinds 6 and 16 are accepted on kBit0, kind 11 on kBit12, and kinds 10
// and 14 on kBit13.
constexpr WORD kBit12 = 0x1000;
constexpr WORD kBit13 = 0x2000;

// Asks the placing rule about squares with hand-set region and flags, so no map view or click is
// needed.
class KousakuSiteRuleTest : public OrderDlgWorld {
protected:
    // Columns 0..12 of rows 8..12 lie in the vacant slot's region, column 13
    // in another's; all carry the flags.
    void ShapeRegions(WORD flags)
    {
        // The sites tested lie in row 10, so rows 8 to 12 leave a spare row on either side of a 3
        // x 3 block, which fills rows 9 to 11.
        for (int y = 8; y <= 12; ++y) {
            for (int x = 0; x <= 12; ++x)
                ShapeSquare(x, y, 1, 0, vacant->GetId(), flags);
            // Column 13 carries the same flags as the rest. A block around (12, 10) reaches
            // columns 11 to 13, so only the change of region can refuse it.
            ShapeSquare(13, y, 1, 0, building->GetId(), flags);
        }
    }
};

} // namespace

// Each case shapes the map, makes the dialog for its kind through the factory and asks
// CanPlaceWorks directly, without opening the dialog.
TEST_F(KousakuSiteRuleTest, ASiteNeedsItsKindsFlagOverTheWholeFootprintInsideOneAllowedRegionOffTheBorder)
{
    struct Case {
        const char* what;
        int kind;
        POINT at;
        WORD flags;
        bool allowed; // the vacant slot among the allowed regions
        bool expected;
    };
    // Each refused case differs from an accepted case of the same kind in one input: the flags,
    // the position or the allowed region. A failure therefore points to one part of the rule.
    const Case cases[] = {
        {"陣 with bit 0", 6, {8, 10}, kBit0, true, true},
        {"陣 without bit 0", 6, {8, 10}, kBit12 | kBit13, true, false},
        {"陣 crossing into another region", 6, {12, 10}, kBit0, true, false},
        {"陣 in a region not allowed", 6, {8, 10}, kBit0, false, false},
        {"石兵 with bit 0", 16, {8, 10}, kBit0, true, true},
        {"柵欄 A with bit 13", 10, {8, 10}, kBit13, true, true},
        {"柵欄 A with bit 12 only", 10, {8, 10}, kBit12, true, false},
        {"柵欄 B with bit 12", 11, {8, 10}, kBit12, true, true},
        {"柵欄 B with bit 13 only", 11, {8, 10}, kBit13, true, false},
        {"土壘 B on the left border column", 11, {0, 10}, kBit12, true, false},
        {"土壘 A beside the left border", 14, {1, 10}, kBit13, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRegions(c.flags);
        // When the case does not allow the vacant slot the list stays empty, so the square is
        // refused although its flags and position are right.
        CChiikiBuildingList regions;
        if (c.allowed)
            regions.Add(vacant);
        std::unique_ptr<COrderKousakuDlg> dialog = CreateKousakuDlg(c.kind, nullptr, city, regions, CHoushinKetteiData());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetWorksKind(), c.kind);
        EXPECT_EQ(dialog->CanPlaceWorks(GetSquareAtXY(c.at.x, c.at.y)), c.expected);
    }
    EXPECT_EQ(CreateKousakuDlg(5, nullptr, city, CChiikiBuildingList(), CHoushinKetteiData()), nullptr)
        << "a kind that is no works has no site dialog";
}

namespace {

// Works on the live map by changing real squares. FindSite prepares a place for a works and notes
// what it changed, and TearDown puts the flags back.
class KousakuOnTheMapTest : public PickingWorldFixture {
protected:
    void SetUp() override
    {
        // The base must run first, because it fills the facilities from which the actor is taken.
        PickingWorldFixture::SetUp();
        m_actor = DowncastGameObject<CMapObjectData>(m_facilities.GetHead());
    }
    void TearDown() override
    {
        // The squares belong to the world and were changed in place, so their old flag words
        // return before the base takes its world down.
        for (auto& [square, flags] : m_saved)
            square->SetFlags(flags);
        PickingWorldFixture::TearDown();
    }
    // A point of the view off the panel over a square whose 3 x 3 block lies
    // in one region, not yet used; the region is then allowed and the block
    // carries bit 0.
    bool FindSite(POINT& at, CSquareData*& site)
    {
        // Scans the view in steps of 16 pixels and stops at the first site that fits. A second
        // call starts again from the top and gets past the earlier site only through m_sites.
        for (LONG y = 80; y < 620; y += 16)
            for (LONG x = 60; x < 960; x += 16) {
                // A point over the panel's overview map or one of its objects would not serve as a
                // click on the map. The panel may be absent, hence the null test.
                if (m_mainPanel
                    && (m_mainPanel->HitOverviewMap({x, y}) || m_mainPanel->GetObjectList()->HitTest(x, y, nullptr)))
                    continue;
                CSquareData* square = m_view->GetSquareAtViewPoint({x, y});
                if (!square || !IsGameObjectValid(square->GetChiikiBuilding()) || square->GetBuildingAt())
                    continue;
                // A square closer than 3 to an earlier site is passed over, so distance 2 is
                // refused and 3 is taken. Otherwise the second site could be the first one again.
                bool used = false;
                for (CSquareData* taken : m_sites)
                    used = used || taken->GetDistanceTo(square) < 3;
                CSquareList block;
                block.FillFootprint(6, square, false);
                // Only a full block of 9 squares will do; the loop below then stops at the first
                // square that lies in another region.
                bool inside = block.GetCount() == 9 && !used;
                for (CGameDataList::Position pos = block.GetHeadPosition(); pos && inside;)
                    inside = DowncastGameObject<CSquareData>(CGameDataList::GetNext(pos))->GetChiikiBuilding()
                        == square->GetChiikiBuilding();
                if (!inside)
                    continue;
                // Nothing is changed until all checks have passed, so a rejected candidate leaves
                // the map as it was. Each flag word is saved before bit 0 is added.
                for (CGameDataList::Position pos = block.GetHeadPosition(); pos;) {
                    auto* part = DowncastGameObject<CSquareData>(CGameDataList::GetNext(pos));
                    m_saved.emplace_back(part, part->GetFlags());
                    part->SetFlags(static_cast<WORD>(part->GetFlags() | kBit0));
                }
                m_sites.push_back(square);
                // Two sites may share a region, which is entered once. Dialogs have to be made
                // after FindSite so that they are given the completed list.
                if (!m_regions.Contains(square->GetChiikiBuilding()))
                    m_regions.Add(square->GetChiikiBuilding());
                at = {x, y};
                site = square;
                return true;
            }
        return false;
    }
    // A point over a square that takes no works and has no structure.
    bool FindOpenGround(const COrderKousakuDlg& dialog, POINT& at, CSquareData*& square)
    {
        CMapObjectList none;
        // The count 0 asks for a point with no facility under it. The filter writes square for
        // each point it is asked about, so the value means something only when the search
        // succeeds.
        return FindPointOver(m_view, m_facilities, 0, at, none, [&](POINT p) {
            square = m_view->GetSquareAtViewPoint(p);
            return square && !dialog.CanPlaceWorks(square) && !(square->GetFlags() & COrderUnitDlg::kStructureBits);
        });
    }

    CChiikiBuildingList m_regions;
    CMapObjectData* m_actor = nullptr;
    // The squares whose flags FindSite changed, each with its word from before the change.
    std::vector<std::pair<CSquareData*, WORD>> m_saved;
    // The middle squares of the sites handed out so far.
    std::vector<CSquareData*> m_sites;
};

} // namespace

TEST_F(KousakuOnTheMapTest, ClicksPickMoveAndConfirmTheSiteOrSetTheRelayAndEveryLayerGoesAtTheEnd)
{
    POINT first {}, second {}, ground {};
    CSquareData *firstSite = nullptr, *secondSite = nullptr, *relay = nullptr;
    // Both sites come before the search for open ground: they set bit 0 on their blocks, and
    // CanPlaceWorks must already see this when the ground is chosen.
    ASSERT_TRUE(FindSite(first, firstSite));
    ASSERT_TRUE(FindSite(second, secondSite));
    // A click and the site and relay square the dialog must hold after it.
    struct Step {
        const char* what;
        POINT at;
        CSquareData* site;
        CSquareData* relay;
    };
    // The dialog is made before the ground is sought, because it is the one that says which
    // squares take no works.
    Scripted<COrderJinDlg> dialog(m_view, m_actor, m_regions, CHoushinKetteiData());
    ASSERT_TRUE(FindOpenGround(dialog, ground, relay));
    const Step steps[] = {
        {"unsuitable ground before any site does nothing", ground, nullptr, nullptr},
        {"a suitable square becomes the site", first, firstSite, nullptr},
        {"other ground becomes the relay", ground, firstSite, relay},
        {"another suitable square moves the site and drops the relay", second, secondSite, nullptr},
    };
    size_t next = 0;
    std::vector<std::string> relayShown;
    dialog.script = [&](int pass) {
        // One click is made every fifth pass, which leaves the passes between for the dialog to
        // handle it. Its result is read at the next turn, before the following click.
        if (pass % 5 != 0)
            return;
        if (next > 0) {
            // next already counts the step clicked last time, so its expectations are at next - 1.
            const Step& done = steps[next - 1];
            EXPECT_EQ(dialog.GetSite(), done.site) << done.what;
            EXPECT_EQ(dialog.GetRelaySquare(), done.relay) << done.what;
            // One entry is added per checked step, so relayShown[i] belongs to steps[i].
            const CSquarePos at = m_view->GetRelayPoint();
            relayShown.push_back(std::to_string(at.x) + "," + std::to_string(at.y));
        }
        // With four steps, next runs from 0 to 3 for their clicks. At 4 the last step is checked
        // first and then the confirming click is made.
        if (next < std::size(steps))
            ClickAt(steps[next++].at)(dialog);
        else if (next++ == std::size(steps))
            ClickAt(second)(dialog); // the second click on the site confirms it
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.GetSite(), secondSite);
    EXPECT_EQ(dialog.GetRelaySquare(), nullptr);
    const POINT relayAt = relay->GetPosition();
    // This must stop the test on a wrong count, because entries 2 and 3 are read next.
    ASSERT_EQ(relayShown.size(), std::size(steps));
    EXPECT_EQ(relayShown[2], std::to_string(relayAt.x) + "," + std::to_string(relayAt.y)) << "the relay flag";
    EXPECT_EQ(relayShown[3], "-1,-1") << "the relay flag goes with the relay";
    EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
}

TEST_F(KousakuOnTheMapTest, ReopenedWithSiteAndRelayItShowsTheRouteThroughTheRelayAtOnceAndACancelClearsAll)
{
    POINT at {}, ground {};
    CSquareData *site = nullptr, *relay = nullptr;
    ASSERT_TRUE(FindSite(at, site));
    {
        // The probe only tells which ground takes no works. Its scope ends before the real dialog
        // is made, so the two never share the view.
        Scripted<COrderJinDlg> probe(m_view, m_actor, m_regions, CHoushinKetteiData());
        ASSERT_TRUE(FindOpenGround(probe, ground, relay));
    }
    CHoushinKetteiData settings;
    settings.site = site;
    settings.relay = relay;
    Scripted<COrderJinDlg> dialog(m_view, m_actor, m_regions, settings);
    std::string opening;
    size_t route = 0;
    dialog.script = [&](int pass) {
        // The layers are read while the dialog is still open, as closing it clears them. The
        // cancel then comes from inside the loop and makes DoModal return 2.
        if (pass == 2) {
            opening = m_view->Layers();
            route = m_view->Route().size();
            dialog.OnCommand(kOrderCancelId, 0);
        }
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    const POINT relayAt = relay->GetPosition();
    EXPECT_NE(opening.find("relay " + std::to_string(relayAt.x) + "," + std::to_string(relayAt.y)), std::string::npos)
        << opening;
    EXPECT_GT(route, 0u);
    EXPECT_EQ(opening.find("marks 0 "), std::string::npos) << "the refused squares are marked";
    EXPECT_EQ(dialog.GetSite(), nullptr) << "a cancel forgets the site";
    EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
}

TEST_F(KousakuOnTheMapTest, TheConstructionFrontEndTakesThePointerPicturesOffTheMapWhenItEnds)
{
    // A facility of the player's own that may build: the party's dialog is
    // cancelled at once.
    CForceData* player = GetForceByIndex(0);
    // Ample funds, so that want of money does not keep every facility from passing CheckCanRun.
    player->SetFunds(1000000);
    CChiikiBuildingData* home = nullptr;
    // Takes the first valid facility of the player among ids 0 to 249 that may build. The entry
    // made in the condition is a temporary, used only for the question.
    for (int id = 0; id < 250 && !home; ++id)
        if (CChiikiBuildingData* f = GetRegionalBuildingByMapId(id);
            IsGameObjectValid(f) && f->GetForce() == player && CKensetsuEntry(nullptr, player, f).CheckCanRun())
            home = f;
    ASSERT_NE(home, nullptr);
    m_view->SetPictureSet(0);
    m_view->SetPointerPicturesBright(TRUE);
    // The pointer layer must be on the map beforehand, or the check at the end would pass without
    // the entry having removed anything.
    ASSERT_NE(m_view->Layers().find("pointer 1"), std::string::npos) << m_view->Layers();
    TaskJournal journal;
    CRecordingScenes scenes(journal);
    scenes.mainmapView = RUNTIME_CLASS(CMainmapView);
    RecordingStages stages;
    CHostTask root(m_vornDoc);
    root.Give(new CKensetsuEntry(&root, player, home));
    ASSERT_GT(root.RunToEnd(100), 0);
    EXPECT_EQ(stages.stages.size(), 1u) << "the party's dialog, cancelled";
    EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
}
