/*
 * Checks how world records of units and buildings become map display records, and how delayed map
 * sounds are timed and dropped. Data goes from a world record through a Capture call into a
 * snapshot, which Apply stores in a display record; Compare then returns a bit mask of what
 * differs in a later snapshot. The frame, damage, size and position helpers that serve this path
 * are tested on tables of boundary values. The display table and the move phase are global state,
 * so tests that touch them have to put them back. The sound queue tests stand apart and advance
 * time by hand through Tick.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/display/MapSoundQueue.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/MapSquareFixtures.h"
#include "tests/support/MapStoryFakes.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Writes into the shared kind record at this index. The maximum durability has to be set before
// damage levels or frames are asked for, since both come from durability as a percentage of it.
CFixedBuildingData* PrepareKind(int index, int maxDurability)
{
    CFixedBuildingData* kind = GetFixedBuildingByIndex(index);
    kind->SetFootprint(2, 2);
    kind->SetValues(0, 0, maxDurability, 0, 0, index);
    return kind;
}

// Starts each test from blank ground, so an elevation or a position depends just on the squares
// and records the test itself sets.
class MapDisplayTest : public MapRecordTest {
protected:
    void SetUp() override
    {
        MapRecordTest::SetUp();
        FillMapSquares(SquareFields {});
    }
    void TearDown() override
    {
        // The table outlives a test, and some tests edit its slots by hand. Rebuilding it from the
        // world records overwrites such edits, for example a shown flag on a slot with no
        // building.
        GetMapDisplayTable().RefreshAll();
        MapRecordTest::TearDown();
    }

    // Makes a unit that the display accepts: it needs a normal state and a field order, here code
    // 38. With order code -1 RefreshAll leaves the unit's slot empty.
    CUnitData* PlaceUnit(int index, int x, int y, int troops)
    {
        CUnitData* unit = GetUnitByIndex(index);
        unit->SetState(CUnitData::kStateNormal);
        unit->MoveToSquareXY(x, y);
        unit->SetTroops(troops, CUnitData::kMaxTroops);
        unit->SetOrderCode(38, FALSE);
        return unit;
    }
    // The kind always gets a maximum durability of 1000, so durability divided by ten is the
    // percentage. Writing the plain durability as the whole state word also leaves the building
    // finished, which is why a fort placed with 1000 shows frame 47 and not the construction frame
    // 43.
    CBuildingData* PlaceBuilding(int index, int kindIndex, int x, int y, int durability)
    {
        CBuildingData* building = GetBuildingByIndex(index);
        building->SetStateWord(static_cast<WORD>(durability));
        building->MoveToSquareXY(x, y);
        building->SetFixedBuilding(PrepareKind(kindIndex, 1000));
        building->GetGarrison().SetState(CUnitData::kStateNormal);
        return building;
    }
};

// The high word carries the display kind and the low word the index within that kind. Ids from 250
// up are units, so 1099 becomes index 1099 - 250 = 849.
TEST(MapDisplayIds, BuildingAndUnitKindsSplitAtTwoHundredFifty)
{
    EXPECT_EQ(GetDisplayTypedId(249), (22u << 16) | 249u);
    EXPECT_EQ(GetDisplayTypedId(250), (23u << 16) | 0u);
    EXPECT_EQ(GetDisplayTypedId(1099), (23u << 16) | 849u);
}

// A bound belongs to the level above it: 399 of 1000 is still level 1, while 400 is level 2. A
// port has no step at 40 percent, so 590 stays at level 1 and 600 gives its top level 2.
TEST_F(MapDisplayTest, DamageLevelsAtTheirPercentBounds)
{
    PrepareKind(7, 1000); // a fort: four levels
    PrepareKind(1, 1000); // a port: three levels
    struct Case {
        int index, durability, level;
    } cases[] = {
        {7, 190, 0},
        {7, 200, 1},
        {7, 399, 1},
        {7, 400, 2},
        {7, 599, 2},
        {7, 600, 3},
        {1, 199, 0},
        {1, 200, 1},
        {1, 590, 1},
        {1, 600, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBuildingDamageLevel(c.index, c.durability), c.level) << c.index << " at " << c.durability;
}

TEST_F(MapDisplayTest, FramesOfCitiesFacilitiesAndBuildingsUnderConstruction)
{
    PrepareKind(0, 1000);
    PrepareKind(7, 1000);
    // A finished building's frame is the base of its kind, plus the damage level, plus 1. Kind 0
    // adds a block of five chosen by valueC: none for 2, one for 0, two for 1, giving 4, 9 and 14.
    // A fort under construction shows its bare base 43 whatever its durability, and an index
    // without pictures gives -1.
    struct Case {
        int index;
        BOOL building;
        int durability, valueC, frame;
    } cases[] = {
        {0, FALSE, 1000, 1, 14}, // 0 + 3 + 1 + 5 x 2
        {0, FALSE, 1000, 2, 4},
        {0, FALSE, 1000, 0, 9},
        {7, FALSE, 1000, 1, 43 + 3 + 1},
        {7, TRUE, 1000, 0, 43},
        {7, TRUE, 0, 0, 43},
        {17, FALSE, 1000, 0, -1},
        {-1, FALSE, 1000, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBuildingFrame(c.index, c.building, c.durability, c.valueC), c.frame) << c.index;
    EXPECT_EQ(GetBuildingSmallFrame(0, 1), 2);
    EXPECT_EQ(GetBuildingSmallFrame(7, 0), 9);
    EXPECT_EQ(GetBuildingSmallFrame(17, 0), -1);
}

// The larger side decides, not the sum: 10 by 600 is class 1 although 601 by 0 is already class 2.
// Both limits, 300 and 600, are inclusive.
TEST(MapDisplaySizes, SizeClassBounds)
{
    EXPECT_EQ(GetSizeClass(300, 10), 0);
    EXPECT_EQ(GetSizeClass(301, 10), 1);
    EXPECT_EQ(GetSizeClass(10, 600), 1);
    EXPECT_EQ(GetSizeClass(601, 0), 2);
}

// Division rounds toward zero on both axes: a third of -50 gives -16, where rounding down would
// give -17. A step below 0 or beyond n is held at the start or end point, so callers may
// overshoot.
TEST(MapDisplayMotion, InterpolatePointTruncatesAndStopsAtTheEnds)
{
    struct Case {
        int k, n;
        POINT expected;
    } cases[] = {{3, 10, {30, -15}}, {10, 10, {100, -50}}, {-1, 10, {0, 0}}, {12, 10, {100, -50}}, {1, 3, {33, -16}}};
    for (const Case& c : cases) {
        const POINT p = InterpolatePoint(POINT {0, 0}, POINT {100, -50}, c.k, c.n);
        EXPECT_EQ(p.x, c.expected.x) << c.k;
        EXPECT_EQ(p.y, c.expected.y) << c.k;
    }
}

TEST(MapDisplayLayers, WaterVariantsOfFigureKinds)
{
    EXPECT_EQ(GetDisplayLayer(16), 0);
    EXPECT_EQ(GetDisplayLayer(17), 0);
    EXPECT_EQ(GetDisplayLayer(18), 1);
    EXPECT_EQ(GetDisplayLayer(19), 2);
    EXPECT_EQ(GetDisplayLayer(15), -1);
}

// The lift comes from the square under the pixel, so the test aims at square centres. Height 3
// lifts by 20 pixels, and raising subtracts because y grows downward on the screen. A pixel
// outside the map gives 0 and not an error.
TEST_F(MapDisplayTest, ElevationLiftOfTheSquareUnderAPixel)
{
    SquareFields high;
    high.height = 3;
    SetSquareFields(4, 5, high);
    const POINT c = MapSquareCenterToPixel(4, 5);
    EXPECT_EQ(GetElevationLift(c.x, c.y), 20);
    EXPECT_EQ(RaiseByGround(c).y, c.y - 20);
    const POINT flat = MapSquareCenterToPixel(8, 8);
    EXPECT_EQ(GetElevationLift(flat.x, flat.y), 0);
    EXPECT_EQ(GetElevationLift(-500, -500), 0) << "off the map";
}

TEST(MapDisplayStates, StatePicturesAndTheBusyState)
{
    CVornMapUnitData record;
    // Entry i belongs to state i - 2, so the list runs from state -2 to 9. States 3 to 7 give
    // pictures 0 to 4, state 8 shares picture 0 with state 3, and the rest have none.
    const int expected[] = {-1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 0, -1};
    for (int state = -2; state <= 9; ++state) {
        record.m_state = state;
        EXPECT_EQ(record.GetStatePicture(), expected[state + 2]) << state;
    }
    record.m_state = 1;
    EXPECT_EQ(record.GetEffectiveState(), 1);
    // The busy flag overrides the stored state when it is read; m_state itself is not what changes
    // here.
    record.SetFlags(kDisplayBusy, TRUE);
    EXPECT_EQ(record.GetEffectiveState(), 2);
}

// A new record must already be empty, with -1 as the mark for no kind, figure or group. Zero would
// not do, because 0 is a valid index for these.
TEST(MapDisplayRecords, ClearedRecordsShowNothing)
{
    CVornMapBuildingData building;
    CVornMapUnitData unit;
    EXPECT_EQ(building.m_flags, 0u);
    EXPECT_EQ(building.m_state, 5);
    EXPECT_EQ(building.m_fixedBuilding, -1);
    EXPECT_EQ(unit.m_figureKinds[0], -1);
    EXPECT_EQ(unit.m_groupMarks[4], -1);
    EXPECT_EQ(building.GetKind(), 22);
    EXPECT_EQ(unit.GetKind(), 23);
    EXPECT_EQ(unit.GetLoopingEffect(), -1);
}

// Stands in for the view that normally supplies the phase, so a test can freeze a move at a chosen
// step.
struct FixedPhase : IMapMovePhase {
    int phase = 0;
    int GetMovePhase() const override { return phase; }
};

TEST_F(MapDisplayTest, MovingUnitsTravelByThePhaseUnlessBusy)
{
    FixedPhase phase;
    IMapMovePhase* old = SetMapMovePhase(&phase);
    CVornMapUnitData record;
    record.Set(0, 100, 200, 0, 0, 0, 0, kDisplayShown, "", "", 1, 0, "");
    record.m_targetX = 200;
    record.m_targetY = 100;
    // The phase counts tenths of the way to the target: x is 100 + 100 * 3 / 10 = 130 and y is 200
    // - 100 * 3 / 10 = 170.
    phase.phase = 3;
    EXPECT_EQ(record.GetPos().x, 130);
    EXPECT_EQ(record.GetPos().y, 170);
    record.SetFlags(kDisplayBusy, TRUE);
    EXPECT_EQ(record.GetPos().x, 100) << "a busy unit is not moved";
    record.SetFlags(kDisplayBusy, FALSE);
    // The phase object is local to this test, so the global pointer must go back to the old one
    // before it is destroyed.
    SetMapMovePhase(old);
    EXPECT_EQ(record.GetPos().x, 100) << "without a view the position stands";
}

// The colour reaches the figures through the unit's corps, so the force has to be attached first.
// Formation 2 gives kind 0, which colour 3 turns into kind 3 and colour 4 leaves alone. All five
// figures are filled in.
TEST_F(MapDisplayTest, UnitKindZeroBecomesKindThreeForVariantColours)
{
    CForceData* force = MakeForce(3);
    force->SetColor(3); // a colour of the second emblem set
    CUnitData* unit = PlaceUnit(5, 6, 6, 9000);
    unit->SetCorps(force);
    unit->SetFormationIndex(2);
    int kinds[5];
    GetUnitFigureKinds(*unit, kinds);
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(kinds[g], 3) << g;
    force->SetColor(4);
    GetUnitFigureKinds(*unit, kinds);
    EXPECT_EQ(kinds[0], 0);
    unit->SetFormationIndex(8);
    GetUnitFigureKinds(*unit, kinds);
    EXPECT_EQ(kinds[0], 14);
    EXPECT_EQ(kinds[4], 14);
}

// Compare does not update the record, so one applied snapshot serves as the baseline for all
// cases. Exact masks are expected, which also catches a bit that is set without cause.
TEST_F(MapDisplayTest, UnitSnapshotChangesGiveTheirMaskBits)
{
    CUnitData* unit = PlaceUnit(5, 6, 6, 9000);
    unit->SetMorale(70);
    MapUnitSnapshot before;
    ASSERT_EQ(CaptureUnitSnapshot(unit, before), 1);
    CVornMapUnitData record;
    record.Apply(before);
    EXPECT_EQ(record.Compare(before), 0u);
    EXPECT_EQ(record.m_targetX, record.m_x);

    struct Case {
        const char* what;
        void (*change)(CUnitData*);
        DWORD mask;
    } cases[] = {
        {"troops", [](CUnitData* u) { u->SetTroops(u->GetTroops() - 10, CUnitData::kMaxTroops); }, 0x08},
        {"morale", [](CUnitData* u) { u->SetMorale(40); }, 0x10},
        {"facing", [](CUnitData* u) { u->SetFacing((u->GetFacing() + 1) % 8); }, 0x40},
        {"state", [](CUnitData* u) { u->SetState(CUnitData::kStateConfused); }, 0x2000},
        {"busy", [](CUnitData* u) { u->SetFlags(TRUE, 0x400000); }, 0x100},
        {"building flag", [](CUnitData* u) { u->SetFlags(TRUE, 0x80000); }, 0x4000},
        {"position", [](CUnitData* u) { u->MoveToSquareXY(9, 6); }, 0x02},
        {"grown", [](CUnitData* u) { u->SetTroops(45000, CUnitData::kMaxTroops); }, 0x01 | 0x08},
        // A smaller rectangle also moves its projected centre by a pixel.
        {"shrunk", [](CUnitData* u) { u->SetTroops(100, CUnitData::kMaxTroops); }, 0x02 | 0x04 | 0x08},
    };
    for (const Case& c : cases) {
        // The unit is restored from this copy after its change; otherwise each case would also
        // report the differences of those before it.
        CUnitData saved;
        saved.CopyFrom(*unit);
        c.change(unit);
        MapUnitSnapshot after;
        ASSERT_EQ(CaptureUnitSnapshot(unit, after), 1);
        EXPECT_EQ(record.Compare(after), c.mask) << c.what;
        unit->CopyFrom(saved);
    }
}

TEST_F(MapDisplayTest, StationedOrInvalidUnitsGiveNoSnapshot)
{
    MapUnitSnapshot s;
    // An arbitrary marker that shows whether a refused capture writes to its output. Callers must
    // test the return value, since old contents remain.
    s.troops = 77;
    EXPECT_EQ(CaptureUnitSnapshot(GetUnitByIndex(9), s), 0);
    EXPECT_EQ(CaptureUnitSnapshot(&GetCityByIndex(0)->GetGarrison(), s), 0);
    EXPECT_EQ(s.troops, 77) << "a refused snapshot is left alone";
}

// The mask bits are not those of units: troops are 0x04 here but 0x08 there. Object 54 is building
// index 4 counted on from 50, the same number that picks its slot in the display table.
TEST_F(MapDisplayTest, BuildingSnapshotChangesGiveTheirMaskBits)
{
    CBuildingData* fort = PlaceBuilding(4, 7, 8, 8, 1000);
    fort->SetTroops(3000, 0);
    MapBuildingSnapshot before;
    ASSERT_EQ(CaptureBuildingSnapshot(fort, before), 1);
    EXPECT_EQ(before.object, 54);
    EXPECT_EQ(before.fixedBuilding, 7);
    CVornMapBuildingData record;
    record.Apply(before);
    EXPECT_EQ(record.Compare(before), 0u);
    EXPECT_EQ(record.GetFrame(), 43 + 3 + 1);

    fort->SetDurability(900);
    MapBuildingSnapshot scratched;
    CaptureBuildingSnapshot(fort, scratched);
    EXPECT_EQ(record.Compare(scratched), 0x10u) << "same damage level: same frame";

    // At 10 percent the damage level falls from 3 to 0 and the frame from 47 to 44, so the picture
    // bit 0x01 joins the durability bit 0x10.
    fort->SetDurability(100);
    MapBuildingSnapshot ruined;
    CaptureBuildingSnapshot(fort, ruined);
    EXPECT_EQ(record.Compare(ruined), 0x11u) << "a new frame counts as a new picture";

    fort->SetDurability(1000);
    fort->SetUnderConstruction(true);
    MapBuildingSnapshot building;
    CaptureBuildingSnapshot(fort, building);
    // Just the picture and construction bits are tested, so other bits may be set as well without
    // failing.
    EXPECT_EQ(record.Compare(building) & 0x81u, 0x81u);

    fort->SetUnderConstruction(false);
    fort->SetTroops(2000, 0);
    MapBuildingSnapshot fewer;
    CaptureBuildingSnapshot(fort, fewer);
    EXPECT_EQ(record.Compare(fewer), 0x04u);
}

TEST_F(MapDisplayTest, RefreshAllShowsValidFacilitiesAndFieldUnitsOnly)
{
    PlaceBuilding(4, 7, 8, 8, 1000);
    PlaceUnit(5, 6, 6, 9000);
    CUnitData* home = PlaceUnit(6, 3, 3, 9000);
    home->SetOrderCode(-1, FALSE);
    CVornMapDisplayTable& table = GetMapDisplayTable();
    // Plants a stale flag on a slot whose building was never placed, to prove that a refresh
    // clears slots and does not merely fill in the valid ones.
    table.GetBuildingSlot(60)->SetFlags(kDisplayShown, TRUE);
    table.RefreshAll();
    EXPECT_EQ(table.GetBuildingSlot(54)->TestFlags(kDisplayShown), kDisplayShown);
    EXPECT_EQ(table.GetBuildingSlot(60)->m_flags, 0u);
    EXPECT_EQ(table.GetUnitSlot(5)->TestFlags(kDisplayShown), kDisplayShown);
    EXPECT_EQ(table.GetUnitSlot(6)->m_flags, 0u) << "not on a field order";
    // Map ids place units after the first 250, so id 255 is unit 5.
    EXPECT_EQ(table.GetSlotByMapId(255), table.GetUnitSlot(5));

    // A pending move is a target that differs from the position. CommitUnitMoves copies the target
    // over, and ClearMoveFlags then removes the marks left from choosing the move, on buildings as
    // well as units.
    table.GetUnitSlot(5)->m_targetX += 64;
    table.GetUnitSlot(5)->SetFlags(kDisplayCandidate | kDisplayDimmed, TRUE);
    table.GetBuildingSlot(54)->SetFlags(kDisplayDimmed, TRUE);
    table.CommitUnitMoves();
    EXPECT_EQ(table.GetUnitSlot(5)->m_x, table.GetUnitSlot(5)->m_targetX);
    table.ClearMoveFlags();
    EXPECT_EQ(table.GetUnitSlot(5)->TestFlags(kDisplayCandidate | kDisplayDimmed), 0u);
    EXPECT_EQ(table.GetBuildingSlot(54)->TestFlags(kDisplayDimmed), 0u);
}

// Bit 0x08 starts the effect, and bit 0x10 on top of it switches 21 to 22. State 6 suppresses both
// even though the flags are still set.
TEST(MapDisplayEffects, LoopingEffectOfUnitsAtWork)
{
    CVornMapUnitData record;
    record.m_state = 1;
    record.m_unitFlags = 0x08;
    EXPECT_EQ(record.GetLoopingEffect(), 21);
    record.m_unitFlags = 0x18;
    EXPECT_EQ(record.GetLoopingEffect(), 22);
    record.m_state = 6;
    EXPECT_EQ(record.GetLoopingEffect(), -1);
}

// --- the delayed sound queue ---------------------------------------------------

// The effects the queue played, by number.
std::vector<int> Played(const RecordingMapSound& sound)
{
    std::vector<int> out;
    for (const std::string& line : sound.log) {
        int effect = 0;
        // Log lines of other calls fail to match and are skipped, so the result holds just the
        // effect numbers, in playing order.
        if (std::sscanf(line.c_str(), "PlayEffectAt %d", &effect) == 1)
            out.push_back(effect);
    }
    return out;
}

// An effect plays once the elapsed time exceeds its delay, not when it equals it. With ticks of
// 100, a delay of 200 is used up exactly after two ticks and so waits for the third, while 99
// plays on the first.
TEST(MapSoundQueue, DelaysPlayOnTheTickThatPassesThem)
{
    struct Case {
        int delay, tick;
    } cases[] = {{250, 3}, {200, 3}, {100, 2}, {99, 1}, {1, 1}};
    for (const Case& c : cases) {
        RecordingMapSound sound;
        CMapSoundQueue queue;
        ASSERT_EQ(queue.Add(7, POINT {30, 40}, 1, 2, c.delay), 1);
        int tick = 0;
        // The limit of ten ticks makes an effect that never plays fail the test and not hang it.
        while (sound.log.empty() && tick < 10) {
            queue.Tick(100);
            ++tick;
        }
        EXPECT_EQ(tick, c.tick) << "delay " << c.delay;
        EXPECT_EQ(sound.log, std::vector<std::string> {"PlayEffectAt 7 (30,40) -1 0"});
    }
}

TEST(MapSoundQueue, FullQueueDropsDelayedEffectsButPlaysImmediateOnes)
{
    RecordingMapSound sound;
    CMapSoundQueue queue;
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(queue.Add(i, POINT {0, 0}, 0, 0, 500), 1);
    EXPECT_EQ(queue.Add(99, POINT {0, 0}, 0, 0, 500), 0);
    // With no delay the effect plays inside Add and takes no slot, so it succeeds with all 64 in
    // use and is logged without a Tick.
    EXPECT_EQ(queue.Add(98, POINT {0, 0}, 0, 0, 0), 1);
    EXPECT_EQ(Played(sound), std::vector<int> {98});
    EXPECT_EQ(queue.CountUsed(), 64);
}

TEST(MapSoundQueue, RemoveByKeyMatchesEitherKey)
{
    RecordingMapSound sound;
    CMapSoundQueue queue;
    queue.Add(1, POINT {0, 0}, 5, 6, 300);
    queue.Add(2, POINT {0, 0}, 7, 5, 300);
    queue.Add(3, POINT {0, 0}, 8, 9, 300);
    // Key 5 is the first key of effect 1 and the second key of effect 2, so both go. The long tick
    // afterwards proves that removed effects stay silent.
    queue.RemoveByKey(5);
    EXPECT_EQ(queue.CountUsed(), 1);
    queue.Tick(1000);
    EXPECT_EQ(Played(sound), std::vector<int> {3});
    queue.Add(4, POINT {0, 0}, 0, 0, 300);
    queue.Clear();
    EXPECT_EQ(queue.CountUsed(), 0);
}

} // namespace
