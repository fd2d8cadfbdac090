// The advance target dialog on the live main map: a first click picks a
// target, a second confirms it; open ground after a target moves the relay
// square, a structure or the relay square itself changes nothing; the list
// first when the settings ask for it, its map button back to the map; the
// two places where the relay square is fixed by hand.
#include <memory>

#include "map/anime/AnimeData.h"
#include "map/ground/MapGrid.h"
#include "orders/unit/OrderShingunDlg.h"
#include "panels/list/ListKinds.h"
#include "tests/orders/MapPickFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/MapSquareFixtures.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// Finds on the live map what the tests click on: a target facility, a different facility as the
// actor, and two squares of open ground.
class OrderShingunTest : public PickingWorldFixture {
protected:
    void SetUp() override
    {
        PickingWorldFixture::SetUp();
        // Units and facilities together, so that a point counted as ground has neither under it.
        m_everything.CopyFrom(m_units);
        m_everything.AddFrom(m_facilities);
        // The count 1 asks for a point with a single facility under it, so a click there can mean
        // only that one.
        ASSERT_TRUE(FindPointOver(m_view, m_facilities, 1, m_onTarget, m_hit));
        m_target = DowncastGameObject<CMapObjectData>(m_hit.GetHead());
        // The actor must not be the target: it is the first facility, or the last one when the
        // first is the target.
        m_actor = DowncastGameObject<CMapObjectData>(m_facilities.GetHead() == m_target ? m_facilities.GetTail()
                                                                                          : m_facilities.GetHead());
        // Open ground: no object under it, a square without a structure.
        auto open = [this](POINT p) {
            CSquareData* s = m_view->GetSquareAtViewPoint(p);
            return s && !(s->GetFlags() & COrderUnitDlg::kStructureBits) && !s->GetBuildingAt();
        };
        CMapObjectList none;
        ASSERT_TRUE(FindPointOver(m_view, m_everything, 0, m_onGround, none, open));
        // Two points of the view can lie on the same square, so the squares are compared and not
        // the points.
        ASSERT_TRUE(FindPointOver(m_view, m_everything, 0, m_onOtherGround, none, [&](POINT p) {
            return open(p) && m_view->GetSquareAtViewPoint(p) != m_view->GetSquareAtViewPoint(m_onGround);
        }));
    }

    CMapObjectList m_everything;
    CMapObjectData* m_target = nullptr;
    CMapObjectData* m_actor = nullptr;
    POINT m_onTarget {};
    POINT m_onGround {};
    POINT m_onOtherGround {};
};

// Clicks through the steps one at a time and checks target, relay square and map layers after
// each. A last click on the target confirms.
TEST_F(OrderShingunTest, ATargetThenOpenGroundForTheRelayThenASecondClickOnTheTargetEndsWithOne)
{
    CSquareData* ground = m_view->GetSquareAtViewPoint(m_onGround);
    CSquareData* otherGround = m_view->GetSquareAtViewPoint(m_onOtherGround);
    // Kept because the last step turns this square into a structure for a while.
    const WORD otherFlags = otherGround->GetFlags();
    struct Step {
        POINT at;
        bool wallOtherGround;
        CMapObjectData* target;
        CSquareData* relay;
    };
    // The last two clicks must change nothing: the relay square itself, and a square with a
    // structure on it.
    const Step steps[] = {
        {m_onGround, false, nullptr, nullptr}, // open ground before any target
        {m_onTarget, false, m_target, nullptr},
        {m_onGround, false, m_target, ground},
        {m_onGround, false, m_target, ground}, // the relay square again
        {m_onOtherGround, true, m_target, ground}, // a structure
    };
    Scripted<COrderShingunDlg> dialog(
        m_view, m_actor, m_facilities, nullptr, nullptr, COrderShingunDlg::kListFacilities);
    size_t next = 0;
    std::vector<std::string> seen;
    dialog.script = [&](int pass) {
        // Clicks come every fifth pass, and each turn first checks the step before it, so the
        // dialog has had time to act on the click.
        if (pass % 5 != 0)
            return;
        if (next > 0) {
            const Step& done = steps[next - 1];
            EXPECT_EQ(dialog.GetTarget(), done.target) << "step " << next;
            EXPECT_EQ(dialog.GetRelaySquare(), done.relay) << "step " << next;
            // One picture of the layers per checked step, so seen[i] belongs to steps[i].
            seen.push_back(m_view->Layers());
        }
        if (next < std::size(steps)) {
            const Step& step = steps[next++];
            // The structure bit is set just before the click that needs it, and the other steps
            // write the old flags.
            otherGround->SetFlags(step.wallOtherGround ? static_cast<WORD>(otherFlags | 0x20) : otherFlags);
            ClickAt(step.at)(dialog);
        } else if (next++ == std::size(steps)) {
            // Reached once all five steps are checked: next is 5 then, and this second click on
            // the target confirms it.
            ClickAt(m_onTarget)(dialog);
        }
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    // The flags go back before the ASSERT below, which could leave the test early.
    otherGround->SetFlags(otherFlags);
    EXPECT_EQ(dialog.GetTarget(), m_target);
    EXPECT_EQ(dialog.GetRelaySquare(), ground);
    ASSERT_EQ(seen.size(), std::size(steps));
    // Entry 2 was taken with the relay square just set and entry 4 after the refused click, so
    // equal layers mean the click had no effect.
    EXPECT_EQ(seen[2], seen[4]) << "the structure changed nothing on the map";
    EXPECT_NE(seen[1], seen[2]) << "the relay square moved the route";
    EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
}

// Each case answers the list with a scripted code and row, then checks how the dialog ends and
// whether the setting still asks for the list first.
TEST_F(OrderShingunTest, TheListOpensFirstWhenTheSettingsAskAndItsMapButtonClearsTheBitAtTheEnd)
{
    struct Case {
        const char* what;
        std::vector<int> answers;
        bool chooseCandidate;
        int code;
        bool targetChosen;
        bool listFirstAfter;
    };
    const Case cases[] = {
        {"map button, then cancel on the map", {7503}, true, 2, false, false},
        {"a row that is no candidate keeps it open", {1}, false, 2, false, true},
        {"a candidate row", {1}, true, 1, true, true},
        {"list cancel", {2}, true, 2, false, true},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the map button of the first case clears it.
        GetGameConfig().SetFlagDataBits(0x40000, TRUE);
        CScriptedTargetList list;
        list.answers = c.answers;
        // One choice for each answer. A unit serves as the row that is no candidate, since the
        // dialog is given only the facilities.
        list.choices.assign(c.answers.size(), c.chooseCandidate ? m_target : m_units.GetHead());
        CMapObjectData* target = nullptr;
        int code = 0;
        {
            // The target is read inside the block, before the dialog is destroyed.
            Scripted<COrderShingunDlg> dialog(
                m_view, m_actor, m_facilities, nullptr, nullptr, COrderShingunDlg::kListTransport);
            dialog.script = [&](int pass) {
                // After the map button or a refused row the dialog waits on the map and would not
                // end by itself. This late cancel ends it with 2.
                if (pass == 60)
                    dialog.OnCommand(kOrderCancelId, 0);
            };
            code = dialog.DoModal();
            target = dialog.GetTarget();
        }
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(target, c.targetChosen ? m_target : nullptr) << c.what;
        // The list is asked once in every case, so a refused row does not bring it up again. The
        // ASSERT also protects the reads of entry 0 below.
        ASSERT_EQ(list.asked.size(), 1u) << c.what;
        EXPECT_EQ(list.asked[0].kind, 0) << c.what;
        EXPECT_EQ(list.asked[0].extra, &kFacilityPageTransport) << c.what << ": the transport columns";
        ASSERT_EQ(list.rows[0].size(), static_cast<size_t>(m_facilities.GetCount())) << c.what;
        // Compares neighbours and allows equal keys, so only a lower key standing before a higher
        // one fails.
        for (size_t i = 1; i < list.rows[0].size(); ++i)
            EXPECT_GE(GetTargetFacilitySortKey(DynamicDowncast<CChiikiBuildingData>(list.rows[0][i - 1])),
                GetTargetFacilitySortKey(DynamicDowncast<CChiikiBuildingData>(list.rows[0][i])))
                << c.what << ": the transport order, highest first";
        // Only the map button clears the bit. Choosing a row, cancelling the list or cancelling
        // later on the map leaves it set.
        EXPECT_EQ((GetGameConfig().GetFlagData() & 0x40000) != 0, c.listFirstAfter) << c.what;
        EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers()) << c.what;
    }
}

// The opening: the title plate by list mode, every square the candidates
// cover marked, and the route from the actor towards the target, or for a
// retreat towards its default destination.
TEST_F(OrderShingunTest, TheOpeningMarksTheCandidatesAndShowsTheRouteToTheTargetOrTheRetreatsDefaultDestination)
{
    // Both modes lead to the same place: one is given the facility as its target, the other that
    // facility's square as its default destination.
    const POINT goal = m_target->GetSquarePosition();
    struct Case {
        bool retreat;
        const char* title;
    };
    for (const Case c : {Case {false, "選擇對象"}, Case {true, "選擇設施"}}) {
        // The retreat constructor takes a square where the other takes a target, and has no list
        // mode. The dialog is therefore made on the heap, one way or the other.
        std::unique_ptr<COrderShingunDlg> dialog = c.retreat
            ? std::make_unique<COrderShingunDlg>(m_view, m_actor, m_facilities, GetObjectSquare(m_target), nullptr)
            : std::make_unique<COrderShingunDlg>(
                m_view, m_actor, m_facilities, m_target, nullptr, COrderShingunDlg::kListObjects);
        // Opened without a modal loop, so the test can read the map directly while the dialog
        // stands.
        ASSERT_TRUE(dialog->CreateDefault());
        EXPECT_STREQ(dialog->GetTitlePlateText(), c.title);
        // A retreat shows a route although no target is chosen yet, because the default
        // destination is not counted as one.
        EXPECT_EQ(dialog->GetTarget(), c.retreat ? nullptr : m_target);
        EXPECT_EQ(m_view->CoveredSquaresNotMarked(m_facilities), 0) << c.retreat;
        // The end of the route is read next, and back() must not be called on an empty vector.
        ASSERT_FALSE(m_view->Route().empty()) << c.retreat;
        EXPECT_EQ(m_view->Route().back().x, goal.x) << c.retreat;
        EXPECT_EQ(m_view->Route().back().y, goal.y) << c.retreat;
        // The markers are of two sorts here, 2 and 3, and together they must number as many as the
        // candidates.
        EXPECT_EQ(m_view->CandidatesIn(2) + m_view->CandidatesIn(3), m_facilities.GetCount())
            << "every candidate has its marker";
        dialog->OnCommand(kOrderCancelId, 0);
        EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers()) << c.retreat;
    }
}

// The bar with 一覽 and 中止, the title plate, the candidates' squares and
// markers, the route through the relay square and its flag, over the demo map.
TEST_F(OrderShingunTest, TheAdvanceDialogWithATargetAndARelaySquareMatchesItsStoredPicture)
{
    CSquareData* relay = m_view->GetSquareAtViewPoint(m_onGround);
    COrderShingunDlg dialog(m_view, m_actor, m_facilities, m_target, relay, COrderShingunDlg::kListFacilities);
    ASSERT_TRUE(dialog.CreateDefault());
    Pump();
    // Both windows are marked for a full redraw, so the stored picture does not depend on which
    // parts were drawn before.
    for (CVOWindow* window : {static_cast<CVOWindow*>(m_view), static_cast<CVOWindow*>(&dialog)}) {
        window->LockUpdate();
        window->InvalidateAll();
        window->UnlockUpdate();
    }
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "advance_target_demo"));
}

// Map objects 184 and 45 and squares 13591 and 14798: the march to 184
// goes only from 45 through their own regions and never by 13591; the march
// to 45 never by 14798.
TEST_F(OrderShingunTest, TheTwoRelayExceptionsHoldWhateverTheScenario)
{
    CMapObjectData* guarded = GetMapRecordById(184);
    CMapObjectData* guardedActor = GetMapRecordById(45);
    ASSERT_NE(guarded, nullptr);
    ASSERT_NE(guardedActor, nullptr);
    const int width = GetMapWidth();
    // Squares of the table: the two fixed ones and three others, each in a region.
    auto square = [&](int index, int region) {
        // Gives a square its region and returns it. An index counts row by row, so width + 1 is
        // column 1 of row 1.
        SquareFields fields;
        fields.region = region;
        SetSquareFields(index % width, index / width, fields);
        return GetSquareByIndex(index);
    };
    CSquareData* in184 = square(width + 1, 184);
    CSquareData* in45 = square(width + 2, 45);
    CSquareData* elsewhere = square(width + 3, 3);
    // Each fixed square is put in a region that does not itself bar it: 13591 lies in 184, where
    // in184 is accepted. A refusal can then come only from the square's own number.
    CSquareData* s13591 = square(13591, 184);
    CSquareData* s14798 = square(14798, 45);
    // Stops here if the map is too small to hold them, before the cases use the pointers.
    ASSERT_TRUE(s13591 && s14798) << "the map holds both squares";
    struct Case {
        CMapObjectData* target;
        CMapObjectData* actor;
        CSquareData* square;
        bool accepted;
    };
    // For target 184 the cases vary the square and then the actor: a square that is good from 45
    // is refused from elsewhere. The last two show that both fixed squares are open to another
    // target.
    const Case cases[] = {
        {guarded, guardedActor, in184, true},
        {guarded, guardedActor, in45, true},
        {guarded, guardedActor, elsewhere, false},
        {guarded, guardedActor, s13591, false},
        {guarded, m_actor, in184, false},
        {guardedActor, m_actor, s14798, false},
        {guardedActor, m_actor, elsewhere, true},
        {m_target, m_actor, s14798, true},
        {m_target, m_actor, s13591, true},
    };
    for (const Case& c : cases) {
        // The answer depends on the target and actor given to the constructor, so each case makes
        // its own dialog. It need not be opened.
        COrderShingunDlg dialog(m_view, c.actor, m_facilities, c.target, nullptr, COrderShingunDlg::kListObjects);
        EXPECT_EQ(dialog.AcceptsRelaySquare(c.square), c.accepted)
            << GetAnimeObjectId(c.target) << " from " << GetAnimeObjectId(c.actor) << " by square "
            << c.square->GetPosition().x << "," << c.square->GetPosition().y;
    }
}

} // namespace
