// The main panel's views of the world: the overview map with its marks and
// markers, the force ranking, the tips of map objects and the force list.
#include "tests/map/MainPanelFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/draw/ForceColourPalette.h"
#include "map/panel/VornMainDlgLayout.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/ForceList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// A panel that keeps the ranking rows and tip rows it draws.
class CObservedPanel : public CVornMainDlg {
public:
    using CVornMainDlg::CVornMainDlg;

    // One recorded call of DrawRankingRow. param tells which ranking the row belongs to, since the
    // rows of several rankings end up in the same vector.
    struct RankingRow {
        LONG x, y;
        int place;
        CForceData* force;
        int param;
    };
    // One recorded call of AddTipRow. The corner, the record and the alignment are passed on to
    // the base but not kept, so a test can check a row's content and order, not its place.
    struct TipRow {
        int row, param;
        std::string value;
    };
    // Writes the call down and then lets the real panel draw, so the pictures counted by
    // CountGroup exist as they would without the recording.
    void DrawRankingRow(POINT origin, int place, CForceData* force, int param) override
    {
        rankingRows.push_back({origin.x, origin.y, place, force, param});
        CVornMainDlg::DrawRankingRow(origin, place, force, param);
    }
    void AddTipRow(POINT corner, int row, CGameData* record, int param, LPCSTR value, int alignment) override
    {
        // value may be null, and a std::string must not be built from a null pointer, so a null is
        // kept as an empty text.
        tipRows.push_back({row, param, value ? value : ""});
        CVornMainDlg::AddTipRow(corner, row, record, param, value, alignment);
    }
    // Picks the rows of one ranking and keeps the order in which they were drawn; the tests rely
    // on that order when they take rows[0] as the first place and rows[3] as the extra row.
    std::vector<RankingRow> RowsOf(int param) const
    {
        std::vector<RankingRow> out;
        for (const RankingRow& r : rankingRows)
            if (r.param == param)
                out.push_back(r);
        return out;
    }
    std::vector<int> TipParams() const
    {
        std::vector<int> out;
        for (const TipRow& r : tipRows)
            out.push_back(r.param);
        return out;
    }
    // Gives the value of the first recorded row with this param. "(none)" tells a row that was not
    // drawn from one drawn with an empty value.
    std::string TipValue(int param) const
    {
        for (const TipRow& r : tipRows)
            if (r.param == param)
                return r.value;
        return "(none)";
    }

    // Both vectors only grow while a panel lives. A test that compares two drawings has to clear
    // them in between or compare their sizes.
    std::vector<RankingRow> rankingRows;
    std::vector<TipRow> tipRows;
};

// Reads one 16 bit pixel, low byte first: the bytes 0x1F, 0x7C give 0x7C1F. x and y count from the
// bitmap's own corner, so a point in panel coordinates must first lose the overview's offset (643,
// 31).
WORD OverviewPixel(const CMemDIB& bitmap, int x, int y)
{
    const BYTE* p = bitmap.PixelAddress(x, y);
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

} // namespace

// Adds to the panel fixture a panel that records its rows, a way to bring a force's corps to an
// exact size, and a count of the visible list rows. The list tests need exact sizes because
// scrolling starts at a fixed number of entries.
class MainPanelMapTest : public MainPanelTest {
protected:
    // Puts a recording panel in the fixture's m_panel, which owns it; the returned reference is
    // good until m_panel is reset or replaced.
    CObservedPanel& MakeObservedPanel()
    {
        m_panel = std::make_unique<CObservedPanel>(&m_view);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and can't stand
        // in a function that returns a reference.
        EXPECT_TRUE(m_panel->CreatePanel(m_view.window, &m_doc));
        // What the panel sends and logs while it is created is dropped here, so the tests count
        // just what their own steps cause.
        Recorded().clear();
        m_view.log.clear();
        return static_cast<CObservedPanel&>(*m_panel);
    }
    // Moves persons of another force into the force's ruler's unit until the
    // force's corps holds count persons: first members that lead nothing,
    // then, if the demo's forces run short of those, leaders (never a
    // ruler).
    static void GrowCorps(CForceData* force, int count)
    {
        // Everyone moved ends up in the ruler's unit, so one unit takes the whole growth and the
        // corps of the force gains one person for each move.
        CUnitData* home = force->GetRuler()->GetUnitData();
        CPersonList persons;
        force->GetCorpsPersons(persons);
        for (int pass = 0; pass < 2; ++pass) {
            // The force at index 0 is never asked to give persons. The test other == force below
            // covers a receiving force at another index.
            for (int f = 1; f < kForceCount && persons.GetCount() < count; ++f) {
                CForceData* other = GetForceByIndex(f);
                if (!IsGameObjectValid(other) || other == force)
                    continue;
                CPersonList theirs;
                other->GetCorpsPersons(theirs);
                // The loop walks a list of its own, filled before anyone moves, and GetNext steps
                // pos on before the person leaves his unit. Moving persons therefore doesn't
                // disturb the walk.
                for (CGameDataList::Position pos = theirs.GetHeadPosition(); pos && persons.GetCount() < count;) {
                    auto* person = DynamicDowncast<CPersonData>(CGameDataList::GetNext(pos));
                    CUnitData* unit = person ? person->GetUnitData() : nullptr;
                    // Rulers are passed over in both passes. A person without a unit is passed
                    // over too, as there is nothing to remove him from.
                    if (!unit || person == other->GetRuler())
                        continue;
                    if (unit->GetLeader() == person && pass == 0)
                        continue;
                    unit->RemoveMember(person);
                    home->AddMember(person, false);
                    // Asked again after each move, so the loop conditions stop on the size the
                    // game itself reports and not on a count kept here.
                    force->GetCorpsPersons(persons);
                }
            }
        }
        // Fails when the forces run out of persons, and also when the corps was larger than count
        // from the start, as nobody is taken out of it. A failed ASSERT leaves only this function,
        // not the calling test, which is why the callers assert the list's length again.
        ASSERT_EQ(persons.GetCount(), count);
    }
    // Counts visible row controls, whose ids run on from kFirstListRow. It says nothing of the
    // entries behind them; GetListCount does that.
    static int ListRowsShown(CVornMainDlg& panel)
    {
        int shown = 0;
        for (int row = 0; row < CVornMainDlg::kListRowCount; ++row)
            shown += panel.IsControlShown(CVornMainDlg::kFirstListRow + row) ? 1 : 0;
        return shown;
    }
};

// --- the overview map ---------------------------------------------------------------------------

TEST_F(MainPanelMapTest, OverviewIsADiamondOfTheLand)
{
    // Without cities nothing but the land is drawn.
    for (int city = 0; city < kCityCount; ++city)
        GetCityByIndex(city)->SetIndex(-1);
    // The cities are taken away before the panel is made, so the bitmap it is created with can be
    // examined without a rebuild.
    CVornMainDlg& panel = MakePanel();
    const CMemDIB* overview = panel.GetOverviewBitmap();
    ASSERT_NE(overview, nullptr);
    // Counts the pixels of one bitmap row that are not 0; 0 is what the bitmap holds outside the
    // diamond.
    auto filled = [&](int y) {
        int n = 0;
        for (int x = 0; x < 320; ++x)
            n += OverviewPixel(*overview, x, y) != 0;
        return n;
    };
    EXPECT_EQ(filled(0), 0);
    EXPECT_EQ(filled(1), 0);
    EXPECT_EQ(filled(159), 0);
    // The checked rows of the upper half fit 4 * (y - 1) pixels: row 1 has none, row 2 has 4 and
    // row 80, the widest, has 4 * 79 = 316. That leaves two empty pixels at each end of row 80,
    // and the checks of x = 1 and x = 318 below look at the inner one of each pair.
    EXPECT_EQ(filled(80), 316);
    EXPECT_EQ(filled(2), 4);
    EXPECT_EQ(OverviewPixel(*overview, 1, 80), 0);
    EXPECT_EQ(OverviewPixel(*overview, 318, 80), 0);
}

TEST_F(MainPanelMapTest, OnlyTheLandOfTheOverviewIsAMapClick)
{
    CVornMainDlg& panel = MakePanel();
    const SIZE map = GetMapPixelSize();
    // (643, 31) is the overview's top left corner on the panel. Two pixels in from it is still
    // inside the rectangle but outside the diamond, so the click must go on to the map view.
    Click(643 + 2, 31 + 2);
    EXPECT_TRUE(m_view.Lines({"CenterOnPoint"}).empty());
    EXPECT_EQ(ToView(WM_LBUTTONUP).size(), 1u) << "an empty corner is the map's";

    // Drops the messages of the first click, or the last check would find its button-up in the
    // view.
    Recorded().clear();
    EXPECT_TRUE(panel.HitOverviewMap(POINT {643 + 200, 31 + 90}));
    Click(643 + 200, 31 + 90);
    // 320 overview pixels stand for the map's whole width and 160 for its height. On a map of 1056
    // x 528 pixels the click would centre on 200 * 1056 / 320 = 660 and 90 * 528 / 160 = 297. The
    // product comes before the division, because the integer division cuts off.
    EXPECT_EQ(m_view.Lines({"CenterOnPoint"}),
        (std::vector<std::string> {StoryLine("CenterOnPoint (%ld,%ld) 1 1", static_cast<long>(200 * map.cx / 320),
            static_cast<long>(90 * map.cy / 160))}));
    EXPECT_TRUE(ToView(WM_LBUTTONUP).empty());
}

// On a map whose sides differ the map's picture leaves x = 0 (its left
// corner lies right of it on a wide map, left of it on a tall one): every
// square still lies on the overview's land, a click there centres the map on
// that square, and the view frame counts from the picture's corner.
TEST_F(MainPanelMapTest, EverySquareOfANonSquareMapLiesOnTheOverview)
{
    struct Case {
        int width, height;
    };
    // Both cases have sides that add up to 33, so the pictures are equally large and only the side
    // to which the left corner is shifted differs.
    for (const Case& c : {Case {20, 13}, Case {13, 20}}) {
        SCOPED_TRACE(StoryLine("%d x %d", c.width, c.height));
        ASSERT_TRUE(SetMapSize(c.width, c.height));
        // The panel is made anew after SetMapSize, so that its overview is built for the size of
        // this case.
        CVornMainDlg& panel = MakePanel();
        ASSERT_NE(panel.GetOverviewBitmap(), nullptr);
        int outside = 0, offLand = 0;
        // Counts the misses instead of expecting each square by itself, so a wrong offset gives
        // one failure with a number and not hundreds of lines.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const POINT at = CVornMainDlg::SquareToOverview(POINT {x, y});
                outside += !PtInRect(&CVornMainDlg::kOverviewRect, at);
                offLand += !panel.HitOverviewMap(at);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(offLand, 0) << "every square on the overview's land";
        // The overview is 320 pixels wide from x = 643, so 643 + 319 = 962 is its last column.
        EXPECT_LE(CVornMainDlg::SquareToOverview(POINT {c.width - 1, 0}).x, 962) << "the right corner";

        // An overview pixel stands for about four map pixels each way.
        const LONG near = GetMapPixelSize().cx / 320 + 1;
        for (const POINT corner : {POINT {0, 0}, POINT {c.width - 1, 0}, POINT {0, c.height - 1},
                 POINT {c.width - 1, c.height - 1}}) {
            const POINT at = CVornMainDlg::SquareToOverview(corner);
            // The log is emptied for each corner, so exactly one CenterOnPoint line must follow
            // each click.
            m_view.log.clear();
            Click(at.x, at.y);
            const std::vector<std::string> lines = m_view.Lines({"CenterOnPoint"});
            ASSERT_EQ(lines.size(), 1u) << corner.x << "," << corner.y;
            long px = 0, py = 0;
            ASSERT_EQ(std::sscanf(lines[0].c_str(), "CenterOnPoint (%ld,%ld)", &px, &py), 2);
            const POINT centre = MapSquareCenterToPixel(corner.x, corner.y);
            // An overview pixel covers several map pixels, so the centre can't be hit exactly. For
            // these sizes the map is 1056 pixels wide and near is 1056 / 320 + 1 = 4.
            EXPECT_LE(std::labs(px - centre.x), near) << "a click on a corner centres on it: " << corner.x << ","
                                                      << corner.y;
            EXPECT_LE(std::labs(py - centre.y), near) << corner.x << "," << corner.y;
        }

        // The rectangle's left side is not 0 on these maps. A view that starts at the picture's
        // own corner must give a frame at the overview's corner, which fails if the frame is
        // counted from x = 0.
        const RECT map = GetMapPixelRect();
        m_view.viewRect = RECT {map.left, map.top, map.left + 1024, map.top + 768};
        POINT position {};
        SIZE size {};
        panel.GetViewFrameOnOverview(position, size);
        EXPECT_EQ(position.x, 643) << "a view at the map's left corner";
        EXPECT_EQ(position.y, 31);
        // Puts the view back to the origin, because m_view is shared with the next case while the
        // panel is not.
        m_view.viewRect = RECT {0, 0, 1024, 768};
    }
}

TEST_F(MainPanelMapTest, CitiesAreMarkedInTheirOwnersColour)
{
    CVornMainDlg& panel = MakePanel();
    const CMemDIB* overview = panel.GetOverviewBitmap();
    ASSERT_NE(overview, nullptr);
    CCityData* city = GetCityByIndex(0);
    ASSERT_TRUE(IsGameObjectValid(city));
    const POINT at = CVornMainDlg::SquareToOverview(city->GetSquarePosition());
    // SquareToOverview answers in panel coordinates; the bitmap counts from its own corner.
    const int x = at.x - 643, y = at.y - 31;
    const int colour = GetMapDisplayTable().GetBuildingSlot(0)->m_colour;
    EXPECT_EQ(OverviewPixel(*overview, x, y), ColourTo555(GetForceColour(colour)));
    // The mark reaches from 4 pixels left of and above the point to 3 pixels right of and below
    // it, eight each way. The corners have the dark edge colour, the point itself the owner's.
    EXPECT_EQ(OverviewPixel(*overview, x - 4, y - 4), ColourTo555(0x080808));
    EXPECT_EQ(OverviewPixel(*overview, x + 3, y + 3), ColourTo555(0x080808));

    // A city that is gone leaves its place to the land.
    CCityData* other = GetCityByIndex(1);
    ASSERT_TRUE(IsGameObjectValid(other));
    const POINT otherAt = CVornMainDlg::SquareToOverview(other->GetSquarePosition());
    // An index of -1 makes the city invalid. The finished bitmap still shows the mark, so the
    // overview has to be rebuilt before the pixel is read.
    other->SetIndex(-1);
    panel.RebuildOverviewMap(TRUE);
    // The bitmap is fetched again, as the rebuild may have put another one in place of the one
    // behind overview.
    const CMemDIB* rebuilt = panel.GetOverviewBitmap();
    const WORD land = OverviewPixel(*rebuilt, otherAt.x - 643, otherAt.y - 31);
    // Which terrain lies under the city isn't fixed by the test, so the colour of any terrain
    // class will do. The owner's colour or the dark edge would mean that the mark is still there.
    bool terrain = false;
    for (DWORD c : CVornMainDlg::kTerrainClassColours)
        terrain = terrain || land == ColourTo555(c);
    EXPECT_TRUE(terrain);
}

TEST_F(MainPanelMapTest, ViewFrameFollowsTheView)
{
    CVornMainDlg& panel = MakePanel();
    const SIZE map = GetMapPixelSize();
    m_view.viewRect = RECT {600, 300, 1624, 1068};
    panel.DrawViewFrame();
    // The second call must replace the first frame, not add another; the count of 1 below depends
    // on it.
    panel.DrawViewFrame();
    CObList frames;
    panel.GetObjectList()->SelectByKey(frames, CVornMainDlg::kViewFrameKey, nullptr);
    ASSERT_EQ(frames.GetCount(), 1);
    auto* frame = static_cast<CVisualObject*>(frames.GetHead());
    EXPECT_EQ(frame->m_x, 600 * 320 / map.cx + 643);
    EXPECT_EQ(frame->m_y, 300 * 160 / map.cy + 31);
    EXPECT_EQ(frame->m_z, CVornMainDlg::kViewFrameDepth);
    POINT position {};
    SIZE size {};
    panel.GetViewFrameOnOverview(position, size);
    // 327680 is 1024 * 320 and 122880 is 768 * 160, the view's size times the overview's. On a map
    // 4096 pixels wide the frame would be 327680 / 4096 = 80 wide.
    EXPECT_EQ(size.cx, 327680 / map.cx);
    EXPECT_EQ(size.cy, 122880 / map.cy);
    // The sprite's width must be a multiple of four whatever the frame's size is, so it is checked
    // apart from size.cx.
    EXPECT_EQ(frame->GetSprite()->m_pMemDIB->GetWidth() % 4, 0);
}

TEST_F(MainPanelMapTest, MarkersBlinkOnTheOverview)
{
    CVornMainDlg& panel = MakePanel();
    const POINT square {5, 7};
    ASSERT_TRUE(panel.MarkOverviewPoint(square, 3));
    EXPECT_TRUE(m_sound.Logged("PlaySpare 2"));
    const POINT at = CVornMainDlg::SquareToOverview(square);
    CMotionVO* marker = nullptr;
    // The marker is looked up by its type and depth: the first test drops pictures that are not
    // motions, the second those at other depths.
    for (POSITION pos = panel.GetObjectList()->GetHeadPosition(); pos;)
        if (auto* m = DynamicDowncast<CMotionVO>(static_cast<CObject*>(panel.GetObjectList()->GetNext(pos))))
            if (m->m_z == CVornMainDlg::kMarkerDepth)
                marker = m;
    ASSERT_NE(marker, nullptr);
    // The loop count is the second argument of MarkOverviewPoint.
    EXPECT_EQ(marker->m_loopsLeft, 3);
    EXPECT_EQ(marker->m_stepCount, 5);
    // m_x and m_y are the picture's top left corner, so half its size is added to get the centre,
    // which must lie on the marked square.
    EXPECT_EQ(marker->m_x + marker->GetSprite()->GetWidth() / 2, at.x);
    EXPECT_EQ(marker->m_y + marker->GetSprite()->GetHeight() / 2, at.y);

    panel.ShowCursorMarker(TRUE, square);
    EXPECT_EQ(panel.CountGroup(kPanelGroupCursorMarker), 1);
    CVisualObject* cursor = panel.FirstOfGroup(kPanelGroupCursorMarker);
    EXPECT_EQ(cursor->m_y + cursor->GetSprite()->GetHeight() / 2, at.y - 1) << "one pixel higher";
    EXPECT_EQ(static_cast<CMotionVO*>(cursor)->m_sequenceLength, 17);
    // Hiding takes the marker out of the object list altogether, unlike the groups that are hidden
    // by a negative depth.
    panel.ShowCursorMarker(FALSE, square);
    EXPECT_EQ(panel.CountGroup(kPanelGroupCursorMarker), 0);
}

// --- the force ranking --------------------------------------------------------------------------

TEST_F(MainPanelMapTest, EqualValuesShareAPlaceAndTheNextSkips)
{
    CObservedPanel& panel = MakeObservedPanel();
    // A place is one more than the number of stronger forces: 300 and 300 share place 1, and 200
    // has two forces before it and so gets place 3.
    const int prestige[4] = {300, 300, 200, 100};
    for (int f = 0; f < 4; ++f)
        Force(f)->SetPrestige(prestige[f]);
    panel.SetPanelForce(Force(0));
    panel.SetRankingMode(TRUE);
    // 12 is the param of the ranking by prestige. Switching the mode on draws other rankings too,
    // so their rows have to be left out.
    const auto rows = panel.RowsOf(12);
    ASSERT_EQ(rows.size(), 3u) << "the panel force is among the first three: no row of its own";
    EXPECT_EQ(rows[0].place, 1);
    EXPECT_EQ(rows[1].place, 1);
    EXPECT_EQ(rows[2].place, 3);
    EXPECT_EQ(rows[2].force, Force(2));
    EXPECT_EQ(rows[1].y - rows[0].y, 28);
}

TEST_F(MainPanelMapTest, PanelForceBelowTheThirdGetsItsOwnRow)
{
    CObservedPanel& panel = MakeObservedPanel();
    const int prestige[4] = {400, 300, 200, 100};
    for (int f = 0; f < 4; ++f)
        Force(f)->SetPrestige(prestige[f]);
    panel.SetPanelForce(Force(3));
    panel.SetRankingMode(TRUE);
    const auto rows = panel.RowsOf(12);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].force, Force(3));
    EXPECT_EQ(rows[3].place, 4);
    // The three regular rows are 28 pixels apart, so a fourth would stand at 3 * 28 = 84. The
    // panel force's own row is set off by 8 more, at 92.
    EXPECT_EQ(rows[3].y - rows[0].y, 92);
    EXPECT_EQ(panel.RowsOf(137).size() + panel.RowsOf(177).size() + panel.RowsOf(25).size() > 0, true);
}

TEST_F(MainPanelMapTest, RankingOnTwiceDrawsOnce)
{
    CObservedPanel& panel = MakeObservedPanel();
    panel.SetPanelForce(Force(0));
    panel.SetRankingMode(TRUE);
    EXPECT_TRUE(panel.IsRankingMode());
    EXPECT_TRUE(panel.IsControlChecked(CVornMainDlg::kRankingOnButton));
    EXPECT_FALSE(panel.IsControlEnabled(CVornMainDlg::kBordersButton));
    // Noted before the second call. The pictures alone would not show a needless redraw that first
    // clears the group, but the recorded rows would, as they only grow.
    const size_t rows = panel.rankingRows.size();
    const int pictures = panel.CountGroup(kPanelGroupRanking);
    EXPECT_GT(pictures, 0);
    panel.SetRankingMode(TRUE);
    EXPECT_EQ(panel.rankingRows.size(), rows);
    EXPECT_EQ(panel.CountGroup(kPanelGroupRanking), pictures);
    panel.SetRankingMode(FALSE);
    EXPECT_EQ(panel.CountGroup(kPanelGroupRanking), 0);
    EXPECT_TRUE(panel.IsControlEnabled(CVornMainDlg::kBordersButton));
    EXPECT_TRUE(panel.IsControlChecked(CVornMainDlg::kRankingOffButton));
}

TEST_F(MainPanelMapTest, LosingThePanelForceLeavesTheRanking)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force(0));
    panel.SetRankingMode(TRUE);
    EXPECT_FALSE(panel.SlideObjectPanel(FALSE, FALSE) == FALSE) << "the object panel stays as it was";
    // Without a panel force the ranking can't stay on, so the panel has to leave the mode by
    // itself; nobody calls SetRankingMode(FALSE) here.
    panel.SetPanelForce(nullptr);
    EXPECT_FALSE(panel.IsRankingMode());
}

// --- tips ----------------------------------------------------------------------------------------

TEST_F(MainPanelMapTest, TipsStayInsideTheScreenAboveTheLine)
{
    // A tip 160 wide may start at x = 643, but at 644 it goes to the left of the point: 644 - 160
    // = 484. Downwards it is pushed up only as far as needed: 736 - 248 = 488. Negative
    // coordinates become 0. A tip of 1024 x 736 just fits; one pixel more either way gives FALSE
    // and leaves the point alone.
    const struct {
        POINT point;
        SIZE size;
        BOOL fits;
        POINT placed;
    } cases[] = {
        {{100, 100}, {160, 316}, TRUE, {100, 100}},
        {{643, 100}, {160, 316}, TRUE, {643, 100}},
        {{644, 100}, {160, 316}, TRUE, {484, 100}},
        {{1000, 700}, {160, 248}, TRUE, {840, 488}},
        {{-20, -5}, {160, 240}, TRUE, {0, 0}},
        {{10, 10}, {1024, 736}, TRUE, {0, 0}},
        {{10, 10}, {1025, 10}, FALSE, {10, 10}},
        {{10, 10}, {10, 737}, FALSE, {10, 10}},
    };
    for (const auto& c : cases) {
        // ClampTipRect changes the point it is given, so it works on a copy and the case keeps the
        // original for the failure texts.
        POINT point = c.point;
        EXPECT_EQ(CVornMainDlg::ClampTipRect(point, c.size), c.fits) << c.point.x << "," << c.point.y;
        EXPECT_EQ(point.x, c.placed.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(point.y, c.placed.y) << c.point.x << "," << c.point.y;
    }
}

TEST_F(MainPanelMapTest, TrooplessUnitTipShowsDashes)
{
    // The demo's field units stand without orders: send one marching, so
    // that the map shows it.
    GetUnitByIndex(0)->SetOrderCode(38, FALSE);
    // The display slots have to be refreshed after the order changes, or no slot might have
    // kDisplayShown set when the loop below looks for one.
    GetMapDisplayTable().RefreshAll();
    CObservedPanel& panel = MakeObservedPanel();
    CVornMapUnitData* record = nullptr;
    for (int i = 0; i < kUnitCount && !record; ++i)
        if (GetMapDisplayTable().GetUnitSlot(i)->TestFlags(kDisplayShown))
            record = GetMapDisplayTable().GetUnitSlot(i);
    ASSERT_NE(record, nullptr);
    // Only the display record is set to 0 here; the unit in the world is left as it is.
    record->m_troops = 0;
    panel.ShowObjectTip(300, 300, record, kDisplayKindUnit);
    EXPECT_EQ(panel.TipParams().size(), 7u);
    auto* unit = DynamicDowncast<CUnitData>(record->GetWorldObject());
    ASSERT_NE(unit, nullptr);
    // The dashes fill the whole width of the parameter: a width of 3 would give "---". A single
    // dash or an empty value fails.
    EXPECT_EQ(panel.TipValue(18), std::string(static_cast<size_t>(unit->GetParamWidth(18)), '-'));
    EXPECT_EQ(panel.TipValue(12), "0");
    EXPECT_GT(panel.CountGroup(kPanelGroupTip), 0);
    EXPECT_TRUE(m_view.Logged("SetHighlighted " + RecordName(record)));
}

TEST_F(MainPanelMapTest, CityTipRowsDependOnThePanelForce)
{
    CObservedPanel& panel = MakeObservedPanel();
    CVornMapBuildingData* city = GetMapDisplayTable().GetBuildingSlot(0);
    ASSERT_TRUE(city->TestFlags(kDisplayShown));
    panel.ShowObjectTip(300, 300, city, kDisplayKindBuilding);
    // The tip without a panel force. The vectors are compared whole, so the order of the rows
    // counts as well as their number.
    EXPECT_EQ(panel.TipParams(), (std::vector<int> {4, 24, 40, 55, 45, 29, 34}));
    panel.tipRows.clear();
    auto* owner = DynamicDowncast<CChiikiBuildingData>(city->GetWorldObject())->GetForce();
    panel.SetPanelForce(owner);
    panel.ShowObjectTip(300, 300, city, kDisplayKindBuilding);
    // For the owner 22 takes the place of 24, and 50, 51 and 53 come in after 40; the other rows
    // stay. The city is the same as before, so this tip is drawn at all only because the panel
    // force has changed.
    EXPECT_EQ(panel.TipParams(), (std::vector<int> {4, 22, 40, 50, 51, 53, 55, 45, 29, 34}));
}

TEST_F(MainPanelMapTest, StayingOnOneObjectDoesNotRedrawItsTip)
{
    CObservedPanel& panel = MakeObservedPanel();
    CVornMapBuildingData* city = GetMapDisplayTable().GetBuildingSlot(0);
    CVornMapBuildingData* other = GetMapDisplayTable().GetBuildingSlot(1);
    panel.ShowObjectTip(300, 300, city, kDisplayKindBuilding);
    const size_t rows = panel.tipRows.size();
    // If the tip were thrown away and built again, the first picture of the group would be another
    // object, so the pointer serves as proof that it was kept.
    CVisualObject* first = panel.FirstOfGroup(kPanelGroupTip);
    panel.ShowObjectTip(310, 305, city, kDisplayKindBuilding);
    EXPECT_EQ(panel.tipRows.size(), rows);
    EXPECT_EQ(panel.FirstOfGroup(kPanelGroupTip), first);
    EXPECT_EQ(m_view.Lines({"SetHighlighted"}).size(), 1u);
    panel.ShowObjectTip(310, 305, other, kDisplayKindBuilding);
    // No panel force is set yet, so both cities have tips of the same length and the total
    // doubles.
    EXPECT_EQ(panel.tipRows.size(), 2 * rows);
    // A new panel force redraws the same object's tip.
    panel.SetPanelForce(Force(0));
    panel.ShowObjectTip(310, 305, other, kDisplayKindBuilding);
    // Greater and not an exact number, because the count of rows depends on whether Force(0) owns
    // this city.
    EXPECT_GT(panel.tipRows.size(), 2 * rows);
}

TEST_F(MainPanelMapTest, PointOnThePanelHasNoTip)
{
    CObservedPanel& panel = MakeObservedPanel();
    CVornMapBuildingData* city = GetMapDisplayTable().GetBuildingSlot(0);
    panel.ShowObjectTip(100, 20, city, kDisplayKindBuilding);
    EXPECT_TRUE(panel.tipRows.empty());
    EXPECT_EQ(panel.GetHoveredRecord(), nullptr);
    // "SetHighlighted -" is the call without a record: the panel still tells the view, so that
    // nothing on the map stays highlighted while the pointer is over the panel.
    EXPECT_EQ(m_view.Lines({"SetHighlighted"}), (std::vector<std::string> {"SetHighlighted -"}));
}

// --- the force list ------------------------------------------------------------------------------

TEST_F(MainPanelMapTest, ThirteenEntriesNeedNoScrolling)
{
    // With 1 the list holds the corps's persons, with 0 its facilities. It is set before
    // SetPanelForce, which fills the list.
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    GrowCorps(Force(0), 14); // the ruler heads the list: 13 entries
    panel.SetPanelForce(Force(0));
    ASSERT_EQ(panel.GetListCount(), 13);
    EXPECT_EQ(ListRowsShown(panel), 13);
    EXPECT_FALSE(panel.IsControlShown(CVornMainDlg::kScrollUpButton));
    EXPECT_FALSE(panel.IsControlShown(CVornMainDlg::kScrollDownButton));
    // Groups are hidden by a negative depth and stay in the object list, so FirstOfGroup still
    // finds them and m_z tells which of the two list backgrounds is in use.
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupScrollParts)->m_z, 0);
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupPlainList)->m_z, 0);
    EXPECT_EQ(panel.GetLargestTopRow(), 0);
}

TEST_F(MainPanelMapTest, FourteenEntriesScroll)
{
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    GrowCorps(Force(0), 15);
    panel.SetPanelForce(Force(0));
    ASSERT_EQ(panel.GetListCount(), 14);
    EXPECT_TRUE(panel.IsControlShown(CVornMainDlg::kScrollUpButton));
    EXPECT_TRUE(panel.IsControlShown(CVornMainDlg::kScrollDownButton));
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupScrollParts)->m_z, 0);
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupPlainList)->m_z, 0);
    // 15 persons without the ruler are 14 entries. With 13 rows the largest top row is 14 - 13 =
    // 1.
    EXPECT_EQ(panel.GetLargestTopRow(), 1);
    EXPECT_FALSE(panel.IsControlEnabled(CVornMainDlg::kScrollUpButton));
    EXPECT_TRUE(panel.IsControlEnabled(CVornMainDlg::kScrollDownButton));

    // Kept as a copy of its own, because scrolling gives the row controls new texts. After one
    // step the second entry must stand in the first row.
    const CString second = panel.GetShownText(CVornMainDlg::kFirstListRow + 1);
    ::SendMessage(panel.m_hWnd, WM_COMMAND, CVornMainDlg::kScrollDownButton, 0);
    EXPECT_EQ(panel.GetTopRow(), 1);
    EXPECT_STREQ(panel.GetShownText(CVornMainDlg::kFirstListRow), second);
    EXPECT_TRUE(panel.IsControlEnabled(CVornMainDlg::kScrollUpButton));
    ::SendMessage(panel.m_hWnd, WM_COMMAND, CVornMainDlg::kScrollDownButton, 0);
    EXPECT_EQ(panel.GetTopRow(), 1) << "no further than the largest top row";

    // The wheel over the list moves one row a notch.
    const POINT over {900, 300};
    ::ClientToScreen(panel.m_hWnd, const_cast<POINT*>(&over));
    ::SendMessage(panel.m_hWnd, WM_MOUSEWHEEL, static_cast<WPARAM>(120 << 16), MAKELPARAM(over.x, over.y));
    // 120 in the high word of wParam is one notch away from the user, which moves the list up from
    // 1 to 0. WM_MOUSEWHEEL carries screen coordinates, so the point had to be converted first.
    EXPECT_EQ(panel.GetTopRow(), 0);
}

TEST_F(MainPanelMapTest, GarrisonOfficerRowCentresOnHisBase)
{
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force(0));
    ASSERT_GT(panel.GetListCount(), 0);
    CPersonList persons;
    Force(0)->GetCorpsPersons(persons);
    // The list leaves the ruler out. Without him the first person here is the one behind the first
    // list row.
    persons.Remove(Force(0)->GetRuler());
    auto* person = DynamicDowncast<CPersonData>(persons.GetAtIndex(0));
    ASSERT_NE(person, nullptr);
    CUnitData* unit = person->GetUnitData();
    // The jump to the base is expected for a member of a garrison, so the test stops here if the
    // data don't provide one.
    ASSERT_TRUE(unit && unit->TestFlags(CUnitData::kFlagGarrison)) << "the demo's officers keep their bases";
    POINT base {};
    person->GetBase()->GetCenterSquare(base);
    POINT own {};
    unit->GetCenterSquare(own);
    ::SendMessage(panel.m_hWnd, WM_COMMAND, CVornMainDlg::kFirstListRow, 0);
    EXPECT_EQ(m_view.Lines({"CenterOnSquare"}),
        (std::vector<std::string> {
            StoryLine("CenterOnSquare (%ld,%ld) 1 1", static_cast<long>(base.x), static_cast<long>(base.y))}));
    // A row past the end does nothing.
    m_view.log.clear();
    ::SendMessage(panel.m_hWnd, WM_COMMAND, CVornMainDlg::kFirstListRow + 12, 0);
    EXPECT_TRUE(m_view.Lines({"CenterOnSquare"}).empty());
}

TEST_F(MainPanelMapTest, FacilityWithNobodyIsListedAsDone)
{
    GetGameConfig().SetJumpList(0);
    CForceData* force = Force(0);
    CChiikiBuildingList facilities;
    force->GetCorpsFacilities(facilities);
    // The ruler's base is not in the panel's list, so it is taken out here as well; otherwise
    // index 0 might not be the first row.
    facilities.Remove(force->GetRuler()->GetBase());
    ASSERT_GT(facilities.GetCount(), 1);
    // Empty the first listed facility: its persons join the ruler.
    auto* empty = DynamicDowncast<CChiikiBuildingData>(facilities.GetAtIndex(0));
    CPersonList here;
    empty->GetPersonsHere(here);
    // pos is moved on before the person changes his unit, and here is a list apart from the unit's
    // own members, so the loop survives the removals.
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;) {
        auto* person = DynamicDowncast<CPersonData>(CGameDataList::GetNext(pos));
        person->GetUnitData()->RemoveMember(person);
        force->GetRuler()->GetUnitData()->AddMember(person, false);
    }
    empty->GetPersonsHere(here);
    ASSERT_EQ(here.GetCount(), 0);

    // Made only after the facility has been emptied, so the list already finds nobody there when
    // SetPanelForce fills it.
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(force);
    auto* row = DynamicDowncast<CVornTextBtn>(panel.GetControlPicture(CVornMainDlg::kFirstListRow));
    ASSERT_NE(row, nullptr);
    // The first text colour is what sets a facility with nothing left to do apart from the others.
    EXPECT_EQ(row->m_textColours[0], 26);
    const CString text = panel.GetShownText(CVornMainDlg::kFirstListRow);
    // The row starts with two bytes, a mark for a city or two blanks for anything else, so the
    // names line up in both cases.
    EXPECT_EQ(std::strncmp(text, empty->IsCity() ? "\xFA\xD0" : "  ", 2), 0);
}

// --- the small map beside the ranking ---------------------------------------------------------

namespace {

// A small map that is shown, lies on every point of its 800 x 400 and
// writes down what the panel asks of it.
class CRecordingSmallMap : public IPanelSmallMap {
public:
    // Keeps a reference, not a copy. The log belongs to the scenes object and has to outlive this
    // map.
    explicit CRecordingSmallMap(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    // Besides logging, it keeps the state that HitTest needs: a hidden map is hit nowhere.
    void SetShown(BOOL on) override
    {
        shown = on;
        m_log.push_back(StoryLine("SetShown %d", on));
    }
    void SetLayerShown(BOOL on) override { m_log.push_back(StoryLine("SetLayerShown %d", on)); }
    void SetCitiesShown(BOOL on) override { m_log.push_back(StoryLine("SetCitiesShown %d", on)); }
    void SetUnitsShown(BOOL on) override { m_log.push_back(StoryLine("SetUnitsShown %d", on)); }
    // A null square is written as "-", so that it can't be taken for the square with index 0.
    void SetFocusSquare(CSquareData* square) override
    {
        m_log.push_back(square ? StoryLine("SetFocusSquare %d", square->GetIndex()) : "SetFocusSquare -");
    }
    void Refresh(int value) override { m_log.push_back(StoryLine("Refresh %d", value)); }
    // The area is 40 to 839 by 71 to 470; the right and lower limits are already outside.
    BOOL HitTest(POINT point) override
    {
        return shown && point.x >= 40 && point.x < 840 && point.y >= 71 && point.y < 471;
    }
    BOOL OnMouseMove(POINT point, BOOL held) override
    {
        m_log.push_back(
            StoryLine("OnMouseMove (%ld,%ld) %d", static_cast<long>(point.x), static_cast<long>(point.y), held));
        return FALSE;
    }
    BOOL shown = FALSE;

private:
    std::vector<std::string>& m_log;
};

// Hands the panel a recording small map instead of the base's. It must exist before the panel is
// made, because the panel asks for its small map while it is being created.
class CSmallMapScenes : public RecordingMapScenes {
public:
    IPanelSmallMap* CreateMainScreenSmallMap(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
        BOOL largeFrame, BOOL shown, BOOL units, BOOL layer, BOOL cities) override
    {
        // The base is called for its log line alone. The map it returns is deleted at once, since
        // the panel gets the recording one and nobody else would free it.
        delete RecordingMapScenes::CreateMainScreenSmallMap(
            window, x, y, depth, focus, largeFrame, shown, units, layer, cities);
        log.push_back(StoryLine("flags %d %d %d %d %d", largeFrame, shown, units, layer, cities));
        return new CRecordingSmallMap(smallMap);
    }
    // Calls on the small map are kept apart from log, which takes the creation, so a test can
    // clear one and keep the other.
    std::vector<std::string> smallMap;
};

} // namespace

TEST_F(MainPanelMapTest, SmallMapShowsWithTheRankingAndTakesItsClicks)
{
    GetGameConfig().SetFlagDataBits(0x200 | 0x400, TRUE);
    GetGameConfig().SetFlagDataBits(0x800, FALSE);
    CSmallMapScenes scenes;
    CVornMainDlg& panel = MakePanel();
    // Read in the order of the second line: no large frame, not shown, no units, but layer and
    // cities on. The map is thus created hidden and appears only with the ranking.
    EXPECT_EQ(scenes.log, (std::vector<std::string> {"CreateMainScreenSmallMap 40 71 2", "flags 0 0 0 1 1"}));
    panel.SetPanelForce(Force());
    scenes.smallMap.clear();
    panel.SetRankingMode(TRUE);
    // The order matters: the focus is set first, so the map is already on the force's square when
    // it appears.
    EXPECT_EQ(scenes.smallMap, (std::vector<std::string> {"SetFocusSquare 0", "SetShown 1"}));

    scenes.smallMap.clear();
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(scenes.smallMap, (std::vector<std::string> {"OnMouseMove (300,200) 0"}));
    EXPECT_TRUE(ToView(WM_MOUSEMOVE).empty()) << "in ranking mode the map does not get the pointer";

    const SIZE map = GetMapPixelSize();
    Click(440, 271);
    // The map's corner is at (40, 71), so the click is at (400, 200) of 800 x 400, exactly the
    // middle of the world map.
    EXPECT_EQ(m_view.Lines({"CenterOnPoint"}),
        (std::vector<std::string> {StoryLine("CenterOnPoint (%ld,%ld) 1 1", static_cast<long>(400 * map.cx / 800),
            static_cast<long>(200 * map.cy / 400))}));
    EXPECT_TRUE(ToView(WM_LBUTTONUP).empty());

    scenes.smallMap.clear();
    panel.SetRankingMode(FALSE);
    EXPECT_EQ(scenes.smallMap, (std::vector<std::string> {"SetShown 0"}));
}

// The small map spans the map's picture from its left corner, which leaves
// x = 0 on a map whose sides differ.
TEST_F(MainPanelMapTest, TheSmallMapCountsFromThePicturesCornerOnANonSquareMap)
{
    GetGameConfig().SetFlagDataBits(0x200 | 0x400, TRUE);
    GetGameConfig().SetFlagDataBits(0x800, FALSE);
    // left is the x of the picture's left corner, 32 pixels for each square by which the sides
    // differ: (20 - 13) * 32 = 224, and -224 when the sides are swapped.
    struct Case {
        int width, height;
        long left;
    };
    for (const Case& c : {Case {20, 13, 224}, Case {13, 20, -224}}) {
        SCOPED_TRACE(StoryLine("%d x %d", c.width, c.height));
        ASSERT_TRUE(SetMapSize(c.width, c.height));
        CSmallMapScenes scenes;
        CVornMainDlg& panel = MakePanel();
        panel.SetPanelForce(Force());
        panel.SetRankingMode(TRUE);
        ASSERT_TRUE(panel.IsRankingMode());
        // 33 is the sum of the sides in both cases, so the picture is 1056 x 528 either way.
        const long width = 33 * 32, height = 33 * 16;
        Click(40, 71);
        Click(839, 470);
        // The first and the last point of the small map. The last gives 799 * 1056 / 800 = 1054
        // and 399 * 528 / 400 = 526; the corner is added after the scaling, so x becomes 1278 on
        // the wide map and 830 on the tall one.
        EXPECT_EQ(m_view.Lines({"CenterOnPoint"}),
            (std::vector<std::string> {StoryLine("CenterOnPoint (%ld,0) 1 1", c.left),
                StoryLine("CenterOnPoint (%ld,%ld) 1 1", 799 * width / 800 + c.left, 399 * height / 400)}));
        panel.SetRankingMode(FALSE);
        m_panel.reset(); // before the small map's log goes
    }
}

TEST_F(MainPanelMapTest, TheStandInSmallMapTakesNoClick)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    panel.SetRankingMode(TRUE);
    ASSERT_TRUE(panel.IsRankingMode()) << "the ranking runs on the stand-in";
    // The same point centres the map in the test with the recording small map; here the ranking is
    // on as well, and still no CenterOnPoint may follow.
    Click(440, 271);
    EXPECT_TRUE(m_view.Lines({"CenterOnPoint"}).empty());
}

// --- the list's scroll track ------------------------------------------------------------------

TEST_F(MainPanelMapTest, TrackClicksPageAndThePlateDrags)
{
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    GrowCorps(Force(0), 28);
    panel.SetPanelForce(Force(0));
    ASSERT_EQ(panel.GetListCount(), 27);
    ASSERT_EQ(panel.GetLargestTopRow(), 14);
    const LONG x = mainpanel::kTrackX + 4;
    // The plate: the scroll part in front of the track.
    const CVisualObject* plate = nullptr;
    for (POSITION pos = panel.GetObjectList()->GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(panel.GetObjectList()->GetNext(pos));
        // The scroll parts hold more than one picture, and the depth 3 picks the plate out of
        // them.
        if ((o->m_dwFlags & kPanelGroupScrollParts) && o->m_z == 3)
            plate = o;
    }
    ASSERT_NE(plate, nullptr);
    // The plate takes the share of the track that the visible rows have in the list: 252 * 13 / 27
    // = 121 pixels, rounded down.
    EXPECT_EQ(plate->GetSprite()->GetHeight(), 252 * 13 / 27);
    // Below the plate: thirteen rows on; above it: thirteen back.
    Click(x, mainpanel::kTrackTop + 250);
    EXPECT_EQ(panel.GetTopRow(), 13);
    EXPECT_TRUE(m_view.Logged("ResetCursor"));
    // The plate has 252 - 121 = 131 pixels to move in for 14 top rows, so row 13 puts it at 131 *
    // 13 / 14 = 121. A click 2 pixels below the track's top is now above it and pages back.
    EXPECT_EQ(plate->m_y, mainpanel::kTrackTop + (252 - 252 * 13 / 27) * 13 / 14);
    Click(x, mainpanel::kTrackTop + 2);
    EXPECT_EQ(panel.GetTopRow(), 0);

    // The plate follows the pointer; the top row follows the plate.
    const LONG grab = plate->m_y + 2;
    ::SendMessage(panel.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, grab));
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 900));
    // The pointer is far below the track, but the plate stops at the end and the row at the
    // largest one. The way back to y = 0 checks the same stop at the top.
    EXPECT_EQ(panel.GetTopRow(), 14);
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 0));
    EXPECT_EQ(panel.GetTopRow(), 0);
    EXPECT_EQ(plate->m_y, mainpanel::kTrackTop);
    ::SendMessage(panel.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 0));
    EXPECT_TRUE(ToView(WM_LBUTTONUP).empty()) << "neither a click on the track nor a drag is the map's";
}

// --- the rest of the panel's face ---------------------------------------------------------------

TEST_F(MainPanelMapTest, OrderDialogFaceHidesThePanelsOwn)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force(0));
    panel.SetFaceHidden(TRUE);
    // The first picture stands for its whole group: the face comes to a visible depth while the
    // frame and the force's information get a negative one.
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupFace)->m_z, 0);
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupFrame)->m_z, 0);
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupForceInfo)->m_z, 0);
    for (int id = 1100; id <= 1110; ++id)
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
    // These buttons are only disabled, unlike the controls 1100 to 1110 above, which disappear.
    for (int id : {1000, 1001, 1002, 1004})
        EXPECT_FALSE(panel.IsControlEnabled(id)) << id;
    panel.SetFaceHidden(FALSE);
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupFace)->m_z, 0);
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupFrame)->m_z, 0);
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupForceInfo)->m_z, 0);
    for (int id = 1100; id <= 1110; ++id)
        EXPECT_TRUE(panel.IsControlShown(id)) << id;
    for (int id : {1000, 1001, 1002, 1004})
        EXPECT_TRUE(panel.IsControlEnabled(id)) << id;
}

TEST_F(MainPanelMapTest, PromptPanelShowsOnlyWithAText)
{
    CVornMainDlg& panel = MakePanel();
    // Finds the prompt by its exact place and counts it only at a depth of 0 or more, so a prompt
    // that is present but hidden gives 0.
    auto promptShown = [&] {
        int shown = 0;
        for (POSITION pos = panel.GetObjectList()->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(panel.GetObjectList()->GetNext(pos));
            if (o->m_x == mainpanel::kPromptAt.x + 280 && o->m_y == mainpanel::kPromptAt.y && o->m_z >= 0)
                ++shown;
        }
        return shown;
    };
    // Moved 280 pixels to the right first; the count of 0 right after shows that no other visible
    // picture lies at that point to be taken for the prompt.
    panel.MovePromptPanel(mainpanel::kPromptAt.x + 280, mainpanel::kPromptAt.y);
    EXPECT_EQ(promptShown(), 0);
    panel.SetPromptText("請下達指令。");
    EXPECT_EQ(promptShown(), 1);
    panel.SetPromptText("");
    EXPECT_EQ(promptShown(), 0);
}

TEST_F(MainPanelMapTest, InfoBoxShowsTheRegionUnderThePointer)
{
    CVornMainDlg& panel = MakePanel();
    // ShowInfoBox returns the state before the call: FALSE here, as the box was hidden, and TRUE
    // when it is hidden again below.
    EXPECT_FALSE(panel.ShowInfoBox(TRUE));
    for (int id = 1111; id <= 1116; ++id)
        EXPECT_TRUE(panel.IsControlShown(id)) << id;
    CChiikiBuildingData* city = GetCityByIndex(0);
    panel.ShowRegion(city);
    CString name;
    city->GetParamText(0, name);
    EXPECT_STREQ(panel.GetShownText(1112), name);
    // Without a region the name is emptied, but the box stays until ShowInfoBox(FALSE).
    panel.ShowRegion(nullptr);
    EXPECT_STREQ(panel.GetShownText(1112), "");
    EXPECT_TRUE(panel.ShowInfoBox(FALSE));
    EXPECT_FALSE(panel.IsControlShown(1111));
}

TEST_F(MainPanelMapTest, MenusClearTheTipThroughThePanel)
{
    CVornMainDlg& panel = MakePanel();
    // The menus reach the tip through this global pointer, which is set to the panel once it has
    // been made.
    ASSERT_EQ(GetMapObjectTipPanel(), &panel);
    panel.ShowObjectTip(300, 300, GetMapDisplayTable().GetBuildingSlot(0), kDisplayKindBuilding);
    ASSERT_GT(panel.CountGroup(kPanelGroupTip), 0);
    GetMapObjectTipPanel()->ClearMapObjectTip();
    EXPECT_EQ(panel.CountGroup(kPanelGroupTip), 0);
    m_panel.reset();
    // The panel has to take itself out of the global pointer when it is destroyed, or a menu
    // opened later would call into a dead object.
    EXPECT_EQ(GetMapObjectTipPanel(), nullptr);
}
