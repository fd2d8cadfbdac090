// Choosing a target on the live main map or in a list: one click on one
// candidate chooses it, two under the click open the menu, a non-candidate
// does nothing; region mode takes the region of the clicked square unless
// the square takes no pick; the runner switches between map and list and
// remembers the last one in the settings per kind; the search's choice of a
// place alternates between regions on the map and the area list.
#include "map/ground/MapGrid.h"
#include "orders/person/OrderTansakuDlg.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "tests/orders/MapPickFixture.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// Fixture that gives each test a view point with a unit under it and one with a facility, plus the
// object found there. Tests compare a dialog's target with these pointers.
class SelectMapObjectTest : public PickingWorldFixture {
protected:
    // The base SetUp runs first because the searches use the view and the candidate lists the
    // fixture inherits. A failed ASSERT here makes GoogleTest skip the test body, so the tests use
    // the points and pointers without checking them again.
    void SetUp() override
    {
        PickingWorldFixture::SetUp();
        ASSERT_TRUE(FindPointOver(m_view, m_units, 1, m_onUnit, m_hit)) << "a unit in view";
        // The hit is taken out before the facility search below, which passes the same m_hit list.
        m_unit = DowncastGameObject<CMapObjectData>(m_hit.GetHead());
        ASSERT_TRUE(FindPointOver(m_view, m_facilities, 1, m_onFacility, m_hit)) << "a facility in view";
        m_facility = DowncastGameObject<CMapObjectData>(m_hit.GetHead());
    }

    // The steps a case spells: c a click at `click`, l 一覽, x 中止.
    static std::vector<PickStep> Spelled(const char* letters, POINT click)
    {
        std::vector<PickStep> steps;
        // Every letter other than c and l becomes a cancel, so a mistyped step ends the pick
        // instead of failing loudly. An empty string gives no steps, which suits a case where the
        // map never opens.
        for (const char* s = letters; *s; ++s)
            steps.push_back(*s == 'c' ? ClickAt(click) : *s == 'l' ? PressList() : PressCancel());
        return steps;
    }

    // Each point was searched for in one list only, with a count of 1. It promises a single hit
    // among candidates of that kind, and nothing about objects of the other kind at the same
    // place.
    POINT m_onUnit {};
    POINT m_onFacility {};
    CMapObjectData* m_unit = nullptr;
    CMapObjectData* m_facility = nullptr;
};

// Each row gives the starting side, the scripted steps and list answers, and the side that must be
// remembered. List answer 1 accepts the row, 2 cancels and 7503 goes over to the map. For "unit
// list first, map button, map click", the list answers 7503, the map opens, the click returns 1
// with the clicked unit, and the list-first bit ends cleared.
TEST_F(SelectMapObjectTest, TheRunnerSwitchesBetweenMapAndListAndRemembersTheLastPerKind)
{
    // Where the final target must come from: the value held before the call, the object under the
    // click, or the row queued for the list.
    enum Chosen { Kept, OnMap, FromList };
    struct Case {
        const char* what;
        int kind;
        bool listFirst;
        const char* steps; // c click the candidate, l 一覽, x 中止
        std::vector<int> listAnswers;
        int result;
        Chosen chosen;
        // The side shown last, even if the choice was cancelled there: the last row starts on the
        // list, cancels on the map and must end with false.
        bool listFirstAfter;
    };
    const Case cases[] = {
        {"unit on the map", 12, false, "c", {}, 1, OnMap, false},
        {"unit map cancel", 12, false, "x", {}, 0, Kept, false},
        {"unit list button, list choice", 12, false, "l", {1}, 1, FromList, true},
        {"unit list first, list cancel", 12, true, "", {2}, 0, Kept, true},
        {"unit list first, map button, map click", 12, true, "c", {7503}, 1, OnMap, false},
        {"facility list button, list choice", 0, false, "l", {1}, 1, FromList, true},
        {"facility list first, map button, map cancel", 0, true, "x", {7503}, 0, Kept, false},
    };
    for (const Case& c : cases) {
        const bool units = c.kind == 12;
        // Units and facilities each have their own bit in the settings, so the starting side is
        // set, and the remembered one read, through the bit of the case's kind.
        const DWORD bit = units ? 0x20000u : 0x10000u;
        GetGameConfig().SetFlagDataBits(bit, c.listFirst ? TRUE : FALSE);
        CMapObjectList& candidates = units ? m_units : m_facilities;
        CMapObjectData* picked = units ? m_unit : m_facility;
        CMapObjectData* listed = DowncastGameObject<CMapObjectData>(candidates.GetTail());
        CMapObjectData* before = DowncastGameObject<CMapObjectData>(candidates.GetAtIndex(1));
        // The steps must be queued before the chooser is called, since that call returns only when
        // the whole choice is over.
        DriveDialogs(m_view, Spelled(c.steps, units ? m_onUnit : m_onFacility));
        CScriptedTargetList list;
        list.answers = c.listAnswers;
        // The row is queued beside every answer, including 2 and 7503, so a cancelled case also
        // shows that an offered row does not reach the target.
        list.choices.assign(c.listAnswers.size(), listed);
        CMapObjectData* target = before;
        const int result = units ? SelectUnitTarget(nullptr, target, candidates, 6039, nullptr, 0, nullptr)
                                 : SelectFacilityTarget(nullptr, target, candidates, 8180, nullptr, 0, nullptr);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(target, c.chosen == Kept ? before : c.chosen == OnMap ? picked : listed) << c.what;
        EXPECT_EQ((GetGameConfig().GetFlagData() & bit) != 0, c.listFirstAfter) << c.what;
        // The list must open exactly once per queued answer: a map-only case must not open it at
        // all.
        EXPECT_EQ(list.asked.size(), c.listAnswers.size()) << c.what;
        if (!list.asked.empty()) {
            EXPECT_EQ(list.asked[0].kind, c.kind) << c.what;
            // Unit and facility lists are asked to open on the current target, unlike the area
            // list of the search below.
            EXPECT_EQ(list.asked[0].preselected, before) << c.what;
        }
        EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers()) << c.what;
    }
}

// A stratagem's front-end marks its targets before its dialog opens; the
// dialog's map pick must leave them standing whichever way the pick ends.
TEST_F(SelectMapObjectTest, MarksStandingBeforeTheMapPickStandAgainHoweverThePickEnds)
{
    // Head and tail must be two different entries, since the expected layer text counts two
    // candidates.
    ASSERT_GE(m_units.GetCount(), 2);
    CMapObjectList marked;
    marked.Add(m_units.GetHead());
    marked.Add(m_units.GetTail());
    // The full layer state with only the two earlier marks left: everything the dialog draws for
    // itself must be gone, while the candidates stay at 2.
    const std::string onlyThoseMarks = "marks 0 hover 0 route 0 relay -1,-1 pointer 0 target -1 candidates 2";
    struct Case {
        const char* what;
        const char* steps; // c click the unit, l 一覽, x 中止
        std::vector<int> listAnswers;
        int result;
    };
    const Case cases[] = {
        {"picked on the map", "c", {}, 1},
        {"cancelled on the map", "x", {}, 0},
        {"list button, then the list cancelled", "l", {2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts every case on the map, because the list case before or after it could leave the
        // other side remembered.
        GetGameConfig().SetFlagDataBits(0x20000u, FALSE);
        // The marks are placed before the chooser runs, as its caller would have them, and anew
        // for each case because the loop's end clears them.
        m_view->AddCandidates(&marked, nullptr);
        DriveDialogs(m_view, Spelled(c.steps, m_onUnit));
        CScriptedTargetList list;
        list.answers = c.listAnswers;
        CMapObjectData* target = nullptr;
        EXPECT_EQ(SelectUnitTarget(nullptr, target, m_units, 6039, nullptr, 0, nullptr), c.result);
        EXPECT_EQ(m_view->Layers(), onlyThoseMarks);
        // The total of 2 above does not tell where the marks lie, so slot 0 is checked separately,
        // and then its members.
        EXPECT_EQ(m_view->CandidatesIn(0), 2) << "in the front-end's own place";
        EXPECT_TRUE(m_view->GetCandidates(0).Contains(m_units.GetHead()));
        EXPECT_TRUE(m_view->GetCandidates(0).Contains(m_units.GetTail()));
        m_view->ClearCandidatesAndRedraw();
    }
}

TEST_F(SelectMapObjectTest, TwoCandidatesUnderTheClickOpenTheMenuAndANonCandidateDoesNothing)
{
    CMapObjectList everything;
    // Units and facilities go into one list so that an overlap between the two kinds can also
    // supply the two hits.
    everything.CopyFrom(m_units);
    everything.AddFrom(m_facilities);
    POINT onTwo {};
    CMapObjectList two;
    ASSERT_TRUE(FindPointOver(m_view, everything, 2, onTwo, two)) << "two objects overlap somewhere in view";
    // The tail of the two hits is expected to be the menu's second entry, the one the watcher
    // below picks. Choosing the second rather than the first shows that the menu's answer decides
    // the target.
    CMapObjectData* second = DowncastGameObject<CMapObjectData>(two.GetTail());
    int menus = 0;
    // The counter counts calls of this callback, not menus opened, so the test only requires it to
    // be above zero.
    MenuPassWatcher watcher([&](CMenuDlg& menu, int) {
        ++menus;
        menu.OnCommand(CMenuDlg::kFirstItemId + 1, 0);
    });
    {
        Scripted<CSelectMapObjectDlg> dialog(m_view, everything, 0, 6039, CSelectMapObjectDlg::kObjectMode);
        dialog.script = [&](int pass) {
            if (pass == 2)
                ClickAt(onTwo)(dialog);
        };
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_GT(menus, 0);
        EXPECT_EQ(dialog.GetTarget(), second);
    }
    {
        CMapObjectList onlyUnits;
        onlyUnits.CopyFrom(m_units);
        Scripted<CSelectMapObjectDlg> dialog(m_view, onlyUnits, 0, 6039, CSelectMapObjectDlg::kObjectMode);
        dialog.script = [&](int pass) {
            if (pass == 2)
                ClickAt(m_onFacility)(dialog);
            // The click must leave the dialog open, so a later cancel is needed to end DoModal.
            // Result 2 then proves that the click picked nothing, as a pick would have ended the
            // dialog with 1 before pass 40.
            if (pass == 40)
                dialog.OnCommand(kOrderCancelId, 0);
        };
        EXPECT_EQ(dialog.DoModal(), 2) << "a facility is no unit candidate";
        EXPECT_EQ(dialog.GetTarget(), nullptr);
    }
    EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
}

// Both cases click the same square with the same candidates, so the flag alone makes the
// difference. The target is the region the square belongs to, not the candidate under the click.
TEST_F(SelectMapObjectTest, RegionModeTakesTheClickedSquaresRegionUnlessTheSquareTakesNoPick)
{
    CSquareData* square = m_view->GetSquareAtViewPoint(m_onFacility);
    ASSERT_NE(square, nullptr);
    CChiikiBuildingData* region = square->GetChiikiBuilding();
    ASSERT_TRUE(IsGameObjectValid(region));
    // Kept so the flag can be added for one case and the square put back to its former state
    // afterwards.
    const WORD flags = square->GetFlags();
    struct Case {
        bool noPick;
        int code;
    };
    for (const Case c : {Case {true, 2}, Case {false, 1}}) {
        square->SetFlags(c.noPick ? static_cast<WORD>(flags | CSelectMapObjectDlg::kNoPickFlag) : flags);
        Scripted<CSelectMapObjectDlg> dialog(m_view, m_facilities, 0, 6039, CSelectMapObjectDlg::kRegionMode);
        dialog.script = [&](int pass) {
            if (pass == 2)
                ClickAt(m_onFacility)(dialog);
            // Ends the no-pick case, where the click is ignored, with code 2. In the other case
            // the click at pass 2 has already closed the dialog with 1.
            if (pass == 40)
                dialog.OnCommand(kOrderCancelId, 0);
        };
        EXPECT_EQ(dialog.DoModal(), c.code) << c.noPick;
        EXPECT_EQ(dialog.GetTarget(), c.noPick ? nullptr : region) << c.noPick;
        EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers()) << c.noPick;
    }
    square->SetFlags(flags);
}

// The opening names the candidates' kind on the title plate; on picking an
// object every square each candidate covers is marked, a facility whole.
TEST_F(SelectMapObjectTest, TheOpeningNamesTheCandidatesKindAndMarksEverySquareTheyCover)
{
    CSquareList covered;
    // With a facility on one square only, marking its own square would satisfy the check below.
    // More than one makes the test notice a footprint marked only in part.
    ASSERT_GT(m_facility->GetCoveredSquares(covered), 1) << "a facility wider than its own square";
    CMapObjectList mixed;
    mixed.Add(m_unit);
    mixed.Add(m_facility);
    struct Case {
        const CGameDataList* candidates;
        int mode;
        const char* title;
    };
    // A list of one kind gets that kind's title and a mixed list the general one. The last row
    // repeats the facility list to show that region mode overrides the title taken from the
    // candidates.
    const Case cases[] = {
        {&m_facilities, CSelectMapObjectDlg::kObjectMode, "選擇設施"},
        {&m_units, CSelectMapObjectDlg::kObjectMode, "選擇部隊"},
        {&mixed, CSelectMapObjectDlg::kObjectMode, "選擇對象"},
        {&m_facilities, CSelectMapObjectDlg::kRegionMode, "選擇地域"},
    };
    for (const Case& c : cases) {
        CSelectMapObjectDlg dialog(m_view, *c.candidates, 0, 6039, c.mode);
        // The dialog is created without a modal loop, so title and marks are checked as the
        // opening leaves them, before any input.
        ASSERT_TRUE(dialog.CreateDefault());
        EXPECT_STREQ(dialog.GetTitlePlateText(), c.title);
        if (c.mode == CSelectMapObjectDlg::kObjectMode) {
            EXPECT_EQ(m_view->CoveredSquaresNotMarked(*c.candidates, 0), 0) << c.title;
        }
    }
}

// Each choice starts where the one before ended: on the map, then on the
// list, then on the map again. The area list never opens on the current
// target's row.
TEST_F(SelectMapObjectTest, TheSearchAlternatesBetweenRegionsAndTheAreaListWithNoRowChosenAndStartsWhereItLastEnded)
{
    CSquareData* square = m_view->GetSquareAtViewPoint(m_onFacility);
    ASSERT_NE(square, nullptr);
    CChiikiBuildingData* region = square->GetChiikiBuilding();
    ASSERT_TRUE(IsGameObjectValid(region));
    CChiikiBuildingList places;
    // GetNext moves pos on, so the loop header has no step. Facilities that are not regions give
    // null from the downcast and are left out.
    for (CGameDataList::Position pos = m_facilities.GetHeadPosition(); pos;)
        if (auto* place = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos)))
            places.Add(place);
    CChiikiBuildingData* listed = DowncastGameObject<CChiikiBuildingData>(places.GetTail());
    CChiikiBuildingData* before = DowncastGameObject<CChiikiBuildingData>(places.GetAtIndex(1));
    // Set once before the loop, not per case: each case must inherit the side on which the
    // previous one ended.
    GetGameConfig().SetListSelectionPreferred(0);
    COrderTansakuDlg dialog(CPersonList(), places);
    struct Case {
        const char* what;
        const char* steps; // c click the facility's square, l 一覽, x 中止
        std::vector<int> listAnswers;
        CGameData* chosen; // null: none, the target stays
        bool listAfter;
    };
    // The order of the rows matters. The first starts on the map and goes map, list (7503), map,
    // list (1), ending on the list. The second therefore opens the list, whose 7503 leads to the
    // map and the click. The third starts on the map and needs no list answer.
    const Case cases[] = {
        {"map, list, map, list: the list's row", "ll", {7503, 1}, listed, true},
        {"list, map: the clicked region", "c", {7503}, region, false},
        {"map, cancelled", "x", {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriveDialogs(m_view, Spelled(c.steps, m_onFacility));
        CScriptedTargetList list;
        list.answers = c.listAnswers;
        list.choices.assign(c.listAnswers.size(), listed);
        CGameData* target = before;
        EXPECT_EQ(dialog.ChooseTargetArea(target, places), c.chosen != nullptr);
        EXPECT_EQ(target, c.chosen ? c.chosen : before);
        EXPECT_EQ(list.asked.size(), c.listAnswers.size());
        for (const TargetListRequest& asked : list.asked) {
            EXPECT_EQ(asked.kind, kTargetListAreas);
            // The target is set to a place before the call, so a null here shows that it is
            // deliberately not passed on.
            EXPECT_EQ(asked.preselected, nullptr);
        }
        EXPECT_EQ(GetGameConfig().IsListSelectionPreferred(), c.listAfter);
        EXPECT_EQ(m_view->Layers(), CRecordingMainmapView::NoLayers());
    }
}

} // namespace
