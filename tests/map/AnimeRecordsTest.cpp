/*
 * Plays map records against the demo world and checks the picture, sound and scene calls that come
 * out. DemoMapTest supplies queue, table, manager and sound; a test changes a world record,
 * appends a map record for it, calls Run, then compares the log lines and the display record in
 * the table. Log lines are compared as text, so the order of calls and the wording of the fakes
 * both count. Some tests call PlayAttack or PlayUnitAttack directly, and the AnimeTables tests
 * check the lookup functions without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/anime/AnimeData.h"
#include "map/anime/AnimeQueue.h"
#include "map/ground/MapGrid.h"
#include "map/display/UnitEffects.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/map/DemoMapFixture.h"
#include "world/lists/MapLists.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Matches a whole line, numbers included, wherever it stands; for tests where other lines may
// surround it.
bool Contains(const std::vector<std::string>& log, const std::string& line)
{
    for (const std::string& entry : log)
        if (entry == line)
            return true;
    return false;
}

// An entry shorter than the prefix counts as no match. The prefix need not end at a word, so one
// ending in "23:0 1" would also count a line that goes on with "23:0 12".
int CountPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& entry : log)
        n += entry.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

// The object's kind 23 sits above the low 16 bits and the index within them: unit 0 gives 1507328,
// unit 1 gives 1507329. The logs write the same pair as 23:0 and 23:1; facilities use 22 in the
// same way.
int UnitKey(int index)
{
    return (23 << 16) | index;
}

// Where the map shows the unit as it stands now.
POINT DisplayPointOf(CUnitData* unit)
{
    // Reads the unit at the time of the call, so it must be called after the move whose goal is
    // wanted.
    MapUnitSnapshot snapshot;
    CaptureUnitSnapshot(unit, snapshot);
    return POINT {snapshot.x, snapshot.y};
}

} // namespace

// --- units -------------------------------------------------------------------------------------

TEST_F(DemoMapTest, AUnitThatMovedLessThanTheJumpDistanceWalksThereInTheNextStepPhase)
{
    CUnitData* unit = GetUnitByIndex(0);
    CVornMapUnitData* record = table.GetUnitSlot(0);
    // The record must be shown to begin with; a hidden one is made anew from its snapshot instead
    // of walking.
    ASSERT_TRUE(record->TestFlags(kDisplayShown));
    const POINT old = record->GetPos();
    const POINT square = unit->GetSquarePosition();
    // Two squares along x are 2 x sqrt(32^2 + 16^2), about 72 pixels, which is below the jump
    // distance.
    unit->MoveToSquareXY(square.x + 2, square.y);
    queue.AppendUnitState(unit);
    Run();
    EXPECT_EQ(record->m_x, old.x) << "it keeps its position";
    EXPECT_EQ(record->m_y, old.y);
    const POINT target = DisplayPointOf(unit);
    EXPECT_EQ(record->m_targetX, target.x) << "with the new target";
    EXPECT_EQ(record->m_targetY, target.y);
    // Only 0x2 is passed for a walk; the jump in the next test gives 0x3, and the added bit 0x1
    // goes with rebuilt pictures.
    EXPECT_TRUE(Contains(manager.log, "ApplyUnitChange 23:0 0x2 1")) << manager.log.size();
}

TEST_F(DemoMapTest, AUnitThatMovedTheJumpDistanceOrMoreJumps)
{
    CUnitData* unit = GetUnitByIndex(0);
    CVornMapUnitData* record = table.GetUnitSlot(0);
    const POINT square = unit->GetSquarePosition();
    // Nine squares along x: 9 x sqrt(32^2 + 16^2) = 322 pixels.
    unit->MoveToSquareXY(square.x + 9, square.y);
    queue.AppendUnitState(unit);
    Run();
    // Position and target are both the new place, so nothing is left to walk in the step phase.
    const POINT target = DisplayPointOf(unit);
    EXPECT_EQ(record->m_x, target.x);
    EXPECT_EQ(record->m_targetX, target.x);
    EXPECT_TRUE(Contains(manager.log, "ApplyUnitChange 23:0 0x3 1")) << "its pictures are rebuilt where it lands";
}

TEST_F(DemoMapTest, AUnitThatLeftTheViewLosesItsPicturesAndFallsSilent)
{
    CUnitData* unit = GetUnitByIndex(0);
    const POINT at = table.GetUnitSlot(0)->GetPos();
    // The view reaches 200 pixels to each side of the unit's present place, so the nine squares it
    // moves next take it outside.
    manager.view = RECT {at.x - 200, at.y - 200, at.x + 200, at.y + 200};
    const POINT square = unit->GetSquarePosition();
    unit->MoveToSquareXY(square.x, square.y + 9);
    // The troops change as well, and still only the removal is logged: a unit that has left the
    // view gets no other picture update.
    unit->SetTroops(unit->GetTroops() / 2, CUnitData::kMaxTroops);
    queue.AppendUnitState(unit);
    Run();
    EXPECT_EQ(manager.log, (std::vector<std::string> {"RemoveObjects 23:0 -"}));
    EXPECT_EQ(sound.log, (std::vector<std::string> {StoryLine("StopEffectsByKey %d 6", UnitKey(0))}));
}

TEST_F(DemoMapTest, AnUnchangedUnitOnlyTakesItsSnapshot)
{
    queue.AppendUnitState(GetUnitByIndex(1));
    Run();
    EXPECT_TRUE(manager.log.empty());
    EXPECT_TRUE(sound.log.empty());
}

TEST_F(DemoMapTest, AHiddenUnitRecordIsMadeAgainFromItsSnapshot)
{
    // Hides the display record while the world's unit stays as it is, so the state record finds
    // nothing on the map to change.
    table.GetUnitSlot(2)->Clear();
    queue.AppendUnitState(GetUnitByIndex(2));
    Run();
    ASSERT_EQ(manager.log.size(), 2u);
    // Only the call's name is compared, 14 characters with the blank. The removal must come first,
    // before the new objects are made.
    EXPECT_EQ(manager.log[0].compare(0, 14, "RemoveObjects "), 0);
    EXPECT_EQ(manager.log[1], "CreateUnitObjects 23:2 1");
    EXPECT_TRUE(table.GetUnitSlot(2)->TestFlags(kDisplayShown));
}

TEST_F(DemoMapTest, AMarchTurnsTheUnitTowardItsTargetAndStartsTheWalk)
{
    CVornMapUnitData* record = table.GetUnitSlot(0);
    const POINT square = GetUnitByIndex(0)->GetSquarePosition();
    // Puts marks on the record beforehand, so that the 0 checked below comes from the march.
    record->SetGroupMark(5, -1);
    // AppendMove counts in fifths of a square, and + 2 is the middle one. For square 10 the x is
    // 11 * 5 + 2 = 57, which lies in the middle of square 11, hence the square's centre as the
    // expected target.
    queue.AppendMove((square.x + 1) * 5 + 2, square.y * 5 + 2, GetUnitByIndex(0));
    Run();
    const POINT target = MapSquareCenterToPixel(square.x + 1, square.y);
    EXPECT_EQ(record->m_targetX, target.x);
    EXPECT_EQ(record->m_targetY, target.y);
    // The qualified call takes the base class's GetPos, whatever the unit record declares itself.
    EXPECT_EQ(record->m_facing, GetFacing(record->CVornMapData::GetPos(), target));
    EXPECT_EQ(record->m_groupMarks[3], 0) << "the figures' actions are reset";
    ASSERT_EQ(manager.log.size(), 3u);
    EXPECT_EQ(manager.log[0], "Rebuild 23:0 1 1");
    // The expected line is built after Run, so it holds the facing the march has just set; each of
    // the five groups adds its kind, a 0 and that facing.
    std::string poses = "SetFigurePoses 23:0";
    for (int g = 0; g < 5; ++g)
        poses += StoryLine(" %d/0/%d", record->m_figureKinds[g], record->m_facing);
    EXPECT_EQ(manager.log[1], poses) << "each figure walks in its kind and facing";
    EXPECT_EQ(manager.log[2], "ShakeUnit 23:0");
}

// --- facilities ----------------------------------------------------------------------------------

namespace {

// The same fall in durability gives a different sound for each kind of building, so a case names
// the building, the kind it must have and the sound.
struct DamageCase {
    int building; // building index of the demo world
    int kind; // its fixed-building kind
    int effect; // the sound of a fall in the damage level
};

} // namespace

TEST_F(DemoMapTest, AFacilityWhoseDamageLevelFellPlaysItsDamageSound)
{
    // Building 7 is of kind 10, building 1 of kind 2.
    const DamageCase cases[] = {{7, 10, 25}, {1, 2, 24}};
    for (const DamageCase& c : cases) {
        CBuildingData* building = GetBuildingByIndex(c.building);
        // Stops the test if the demo world changes and the building no longer has the kind the
        // case relies on.
        ASSERT_EQ(building->GetFixedBuilding()->GetIndex(), c.kind);
        // Played once at full durability, so that the display record holds a high damage level to
        // fall from. Whatever this run sounds is cleared away.
        building->SetDurability(building->GetMaxDurability());
        queue.AppendBuildingState(building);
        Run();
        sound.log.clear();
        // The fake answers 1, for a building rebuilt whole. Without that answer a fall is silent,
        // as the next test shows.
        manager.applyBuildingAnswer = 1;
        building->SetDurability(building->GetMaxDurability() / 10);
        queue.AppendBuildingState(building);
        Run();
        CVornMapBuildingData* record = table.GetBuildingSlot(building->GetId());
        EXPECT_EQ(record->GetDamageLevel(), 0);
        EXPECT_EQ(sound.log,
            (std::vector<std::string> {StoryLine("PlayEffectAt %d (%ld,%ld) -1 0", c.effect,
                static_cast<long>(record->m_x), static_cast<long>(record->m_y))}))
            << c.kind;
    }
}

TEST_F(DemoMapTest, ARisingDamageLevelOrAChangeNotRebuiltPlaysNothing)
{
    CBuildingData* building = GetBuildingByIndex(7);
    // The fake's answer is not yet set for this fall. The sound log is not cleared afterwards, so
    // the first check below covers both this run and the repair.
    building->SetDurability(building->GetMaxDurability() / 10);
    queue.AppendBuildingState(building);
    Run();
    manager.applyBuildingAnswer = 1;
    building->SetDurability(building->GetMaxDurability());
    queue.AppendBuildingState(building);
    Run();
    EXPECT_TRUE(sound.log.empty()) << "a repair plays nothing";

    manager.applyBuildingAnswer = 0;
    building->SetDurability(building->GetMaxDurability() / 10);
    queue.AppendBuildingState(building);
    Run();
    EXPECT_TRUE(sound.log.empty()) << "only a rebuild whole plays the sound";
}

TEST_F(DemoMapTest, ACityStateRefreshesItsMarkOnThePanel)
{
    // It only has to exist during Run for the panel's calls to be caught.
    RecordingStoryView view;
    CCityData* city = GetCityByIndex(3);
    city->SetDurability(city->GetMaxDurability() / 2 + 1);
    // A city goes through the same builder as other buildings; the panel is told its city index,
    // 3.
    queue.AppendBuildingState(city);
    Run();
    EXPECT_EQ(view.panel.log, (std::vector<std::string> {"RefreshCity 3"}));
}

TEST_F(DemoMapTest, AHiddenFacilityLeavesTheMapAndItsDelayedSoundsAreCalledOff)
{
    CBuildingData* building = GetBuildingByIndex(2);
    CUnitData* cause = GetUnitByIndex(0);
    queue.AppendHideBuilding(building, cause);
    Run();
    const int id = building->GetId();
    // The effects are called off under the number 22 << 16 | id, which is 1441802 for id 10, then
    // the pictures go, naming the cause 23:0, and the covers are updated last.
    EXPECT_EQ(manager.log,
        (std::vector<std::string> {StoryLine("CancelEffects %d", (22 << 16) | id),
            StoryLine("RemoveObjects 22:%d 23:0", id), StoryLine("UpdateCovers 22:%d", id)}));
    EXPECT_FALSE(table.GetBuildingSlot(id)->TestFlags(kDisplayShown));

    manager.log.clear();
    // The cause may be null. Nothing is logged here because the first run cleared kDisplayShown.
    queue.AppendHideBuilding(building, nullptr);
    Run();
    EXPECT_TRUE(manager.log.empty()) << "a record already hidden does nothing";
}

TEST_F(DemoMapTest, ASnapshotThatCouldNotBeTakenPlaysNothing)
{
    // A building slot the demo world leaves empty: no kind, nothing to capture.
    queue.AppendBuildingState(GetBuildingByIndex(150));
    // A copy by value, since a pointer would show any change made by Run in both places. Slot 0
    // belongs to city 0 and is where a snapshot left with id 0 would lead.
    const CVornMapBuildingData before = *table.GetBuildingSlot(0);
    Run();
    EXPECT_TRUE(manager.log.empty());
    EXPECT_EQ(table.GetBuildingSlot(0)->m_object, before.m_object);
    EXPECT_EQ(table.GetBuildingSlot(0)->m_troops, before.m_troops) << "city 0's record is left alone";
}

// --- attacks and effects ----------------------------------------------------------------------------

TEST_F(DemoMapTest, AFacilityShootsOnlyInAttackKindsZeroAndOne)
{
    // Slots of the display table go by GetId, not by the building's index.
    CVornMapData* facility = table.GetBuildingSlot(GetBuildingByIndex(2)->GetId());
    CVornMapData* target = table.GetUnitSlot(0);
    PlayAttack(manager, facility, target, 2);
    EXPECT_TRUE(manager.log.empty()) << "kind 2 shows nothing";
    PlayAttack(manager, facility, target, 1);
    // Eight arrows at any rate, while of the sounds only the first is certain, so their number has
    // just a lower bound.
    EXPECT_EQ(CountPrefix(manager.log, "FireArrowFromFacility"), 8);
    const int first = CountPrefix(manager.log, "QueueEffect");
    EXPECT_GE(first, 1) << "the first shot always sounds";
    EXPECT_TRUE(Contains(manager.log, StoryLine("FireArrowFromFacility 22:%d 23:0 7 1400", facility->m_object)));
}

TEST_F(DemoMapTest, AnAttackOfKindTwoIsFallingRocksAlongTheRecordedRoute)
{
    queue.AppendAttack(GetBuildingByIndex(2), GetUnitByIndex(0), 2);
    // The choice is made when appending: for kind 2 the builder queues a record of its own type.
    // The "-" in the log stands where an attack with a route shows "route".
    ASSERT_NE(DynamicDowncast<CAnimeRakusekiKougekiData>(static_cast<CAnimeData*>(queue.GetHead())), nullptr);
    Run();
    EXPECT_EQ(manager.log,
        (std::vector<std::string> {StoryLine("StartRockfall 22:%d 23:0 -", GetBuildingByIndex(2)->GetId())}));
}

TEST_F(DemoMapTest, ATacticWithoutAnEffectShowsNothing)
{
    CUnitList targets;
    targets.Add(GetUnitByIndex(1));
    // Tactic 24 has no map effect and leaves no line; 23 gives effect 9 on the target, unit 1. The
    // last call shows effect 16 on the subject, unit 0, itself.
    queue.AppendTacticEffects(GetUnitByIndex(0), targets, 24);
    queue.AppendTacticEffects(GetUnitByIndex(0), targets, 23);
    queue.AppendSubjectTacticEffect(GetUnitByIndex(0), nullptr);
    Run();
    EXPECT_EQ(manager.log, (std::vector<std::string> {"PlayTacticEffect 9 23:1", "PlayTacticEffect 16 23:0"}));
}

TEST_F(DemoMapTest, AUnitAttackStartsEachMatchingGroupAndShootsWithHitSounds)
{
    CVornMapUnitData* attacker = table.GetUnitSlot(0);
    // Groups 0 to 2 get kind 7 and the others 8, so exactly three groups match and three loops
    // must start.
    for (int g = 0; g < 5; ++g)
        attacker->m_figureKinds[g] = g < 3 ? 7 : 8; // three groups of archers
    // A fixed seed for the display's random numbers, so that the draws are the same in each run.
    disp_srand(7);
    PlayUnitAttack(manager, attacker, table.GetUnitSlot(1), 1);
    EXPECT_EQ(CountPrefix(manager.log, "StartGroupActionLoop 23:0"), 3);
    EXPECT_EQ(CountPrefix(manager.log, "FireArrowAt"), 5) << "every figure found shoots";
    EXPECT_TRUE(Contains(manager.log, "FireArrowAt (104,200) 23:1 800"));
    EXPECT_GE(CountPrefix(manager.log, "QueueEffect"), 2) << "the first and, with one alone, the last";
    for (int g = 0; g < 3; ++g)
        EXPECT_GE(attacker->m_groupMarks[g], 5) << "the figures' actions are set";

    manager.log.clear();
    // The fake now refuses the motion. Shots hang on a motion that has started, so none may
    // follow.
    manager.loopAnswer = FALSE;
    PlayUnitAttack(manager, attacker, table.GetUnitSlot(1), 0);
    EXPECT_EQ(CountPrefix(manager.log, "FireArrowAt"), 0) << "no motion started, no shot";
}

TEST_F(DemoMapTest, AHeavyMissileFliesOnceBetweenHalfASecondAndNineTenths)
{
    CVornMapUnitData* attacker = table.GetUnitSlot(0);
    attacker->m_figureKinds[0] = 13;
    // The delay is drawn at random, so many seeds are tried. Allowed are 500, 600, 700, 800 and
    // 900.
    for (int seed = 0; seed < 20; ++seed) {
        disp_srand(seed);
        manager.log.clear();
        PlayUnitAttack(manager, attacker, table.GetUnitSlot(1), 0);
        ASSERT_EQ(CountPrefix(manager.log, "ThrowStoneAt"), 1);
        // The throw must be the last line logged, because the delay is read from behind its last
        // blank: a line ending in " 700" gives 700. The check before makes sure that there is a
        // line.
        const std::string& line = manager.log.back();
        const int delay = std::stoi(line.substr(line.rfind(' ') + 1));
        EXPECT_TRUE(delay >= 500 && delay <= 900 && delay % 100 == 0) << line;
    }
}

TEST_F(DemoMapTest, WorkOfKindZeroEndsWithTheWorkSoundAndOtherWorkLoopsTheSiteSound)
{
    CBuildingData* site = GetBuildingByIndex(7); // kind 10
    // Two works in a row give four sound lines, two for each. The first ends with a single sound,
    // key -1 and loop 0; the second ends with a loop under the unit's key, the number
    // StopEffectsByKey is given to end it.
    queue.AppendWork(GetUnitByIndex(0), site, 0);
    queue.AppendWork(GetUnitByIndex(0), site, 1);
    Run();
    const CVornMapData* record = table.GetBuildingSlot(site->GetId());
    ASSERT_EQ(sound.log.size(), 4u);
    EXPECT_EQ(sound.log[0], StoryLine("StopEffectsByKey %d 6", UnitKey(0)));
    EXPECT_EQ(sound.log[1],
        StoryLine("PlayEffectAt 23 (%ld,%ld) -1 0", static_cast<long>(record->m_x), static_cast<long>(record->m_y)));
    EXPECT_EQ(sound.log[3],
        StoryLine("PlayEffectAt 22 (%ld,%ld) %d 1", static_cast<long>(record->m_x), static_cast<long>(record->m_y),
            UnitKey(0)));
    // Counted over both works: five poses of 1, as many as the unit has groups.
    EXPECT_EQ(CountPrefix(manager.log, "SetGroupPose 23:0 1"), 5);
    EXPECT_EQ(table.GetUnitSlot(0)->m_groupMarks[4], 1);
}

TEST_F(DemoMapTest, DamageNumbersRiseOverEachObjectASecondApart)
{
    RecordingMapScenes scenes;
    // The first three values belong to the first object and the last three to the second; zeros
    // show nothing. So -120 and +5 rise over unit 0 with places 0 and 2 of its three, and +30 over
    // unit 1 with place 0. Positive values get a plus sign.
    const int values[6] = {-120, 0, 5, 30, 0, 0};
    queue.AppendDamage(GetUnitByIndex(0), GetUnitByIndex(1), values);
    Run();
    const POINT a = table.GetUnitSlot(0)->GetPixelPos();
    const POINT b = table.GetUnitSlot(1)->GetPixelPos();
    // The stand-in makes no object, so every delay stays 0.
    EXPECT_EQ(scenes.log,
        (std::vector<std::string> {
            StoryLine(
                "CreateUpDownNumber -120 0 (%ld,%ld) 100000 0 -120", static_cast<long>(a.x), static_cast<long>(a.y)),
            StoryLine("CreateUpDownNumber +5 2 (%ld,%ld) 100000 0 5", static_cast<long>(a.x), static_cast<long>(a.y)),
            StoryLine("CreateUpDownNumber +30 0 (%ld,%ld) 100000 0 30", static_cast<long>(b.x), static_cast<long>(b.y)),
        }));
}

TEST_F(DemoMapTest, ASpeechBubbleFollowsItsAnchorInTheCornerOfItsFacing)
{
    CVornMapUnitData* record = table.GetUnitSlot(0);
    // For facing 5 the first number behind the position is 2; the city's bubble gets 3 there. The
    // 2 and 0 before the key are handed through from the calls.
    record->m_facing = 5;
    queue.AppendMapMessage("話", GetPersonByIndex(7), GetUnitByIndex(0), -1, 2, 0);
    queue.AppendMapMessage("話", GetPersonByIndex(7), GetCityByIndex(0), -1, 0, 0);
    Run();
    const POINT unitAt = record->GetPos();
    const POINT cityAt = table.GetBuildingSlot(0)->GetPos();
    const CPersonData* speaker = GetPersonByIndex(7);
    ASSERT_EQ(manager.log.size(), 2u);
    EXPECT_EQ(manager.log[0],
        StoryLine("AddLiveMessage %d %s 話 (%ld,%ld) 2 0 2 23:0", speaker->GetFaceNumber(), speaker->GetFullName(),
            static_cast<long>(unitAt.x), static_cast<long>(unitAt.y)));
    EXPECT_EQ(manager.log[1],
        StoryLine("AddLiveMessage %d %s 話 (%ld,%ld) 3 0 0 22:0", speaker->GetFaceNumber(), speaker->GetFullName(),
            static_cast<long>(cityAt.x), static_cast<long>(cityAt.y)));
}

// --- tables ------------------------------------------------------------------------------------------

TEST(AnimeTables, AttackActionsComeFromTheirRowsAndEmptyRowsGiveNone)
{
    // allowed lists the actions a kind may draw from a table, and an empty list stands for -1.
    // Kind -1 and table 2 must also give -1 instead of an entry.
    struct Case {
        int kind, table;
        std::vector<int> allowed;
    } cases[] = {
        {5, 0, {}},
        {5, 1, {3, 4}},
        {7, 1, {3, 4, 5}},
        {13, 0, {7}},
        {10, 1, {6}},
        {19, 1, {5, 4}},
        {0, 0, {5}},
        {20, 0, {}},
        {-1, 1, {}},
        {3, 2, {}},
    };
    // Twelve draws per case show that nothing outside the list comes up; they do not prove that
    // each allowed action does.
    for (const Case& c : cases)
        for (int draw = 0; draw < 12; ++draw) {
            const int action = GetAttackAction(c.kind, c.table);
            if (c.allowed.empty()) {
                EXPECT_EQ(action, -1) << c.kind << "/" << c.table;
            } else {
                bool found = false;
                for (int a : c.allowed)
                    found |= a == action;
                EXPECT_TRUE(found) << c.kind << "/" << c.table << " gave " << action;
            }
        }
}

TEST(AnimeTables, TacticsWithoutAMapEffectGiveNone)
{
    // Effect 9 is the one logged for tactic 23 in ATacticWithoutAnEffectShowsNothing. Tactic -1 is
    // answered like a tactic without an effect.
    EXPECT_EQ(HeihouEffectForTactic(23), 9);
    EXPECT_EQ(HeihouEffectForTactic(38), 3);
    EXPECT_EQ(HeihouEffectForTactic(24), -1);
    EXPECT_EQ(HeihouEffectForTactic(-1), -1);
}

TEST(AnimeTables, UnitEffectsDrawWithinTheirFamily)
{
    for (int draw = 0; draw < 30; ++draw) {
        const int march = GetUnitEffect(5, 0);
        EXPECT_TRUE(march == 33 || march == 34) << march;
    }
    // The third argument is optional and receives a second value, 3 for kind 19. The failed call
    // before has its result checked, but not what it leaves in extra.
    int extra = -1;
    EXPECT_EQ(GetUnitEffect(13, 1, &extra), -1);
    EXPECT_EQ(GetUnitEffect(19, 1, &extra), 74) << "a family of one";
    EXPECT_EQ(extra, 3);
    EXPECT_EQ(GetUnitEffect(12, 2), -1);
    EXPECT_EQ(GetUnitEffect(20, 0), -1);
    EXPECT_EQ(GetUnitEffect(0, 4), -1);
}

TEST_F(DemoMapTest, FallingRocksKeepTheirRouteInTheArenaOrFallStraightWithoutRoom)
{
    CBuildingData* fort = nullptr;
    CSquareData* goal = nullptr;
    CSquareList expected;
    // Both loops stop at the first square with a route. Another GetClearRoute call would overwrite
    // expected, which must stay the route to goal.
    for (int b = 0; b < 12 && !goal; ++b) {
        fort = GetBuildingByIndex(b);
        // The influence squares are built before the list is read.
        fort->BuildInfluenceSquares();
        CSquareList& area = fort->GetInfluenceSquares();
        for (CGameDataList::Position pos = area.GetHeadPosition(); pos && !goal;) {
            auto* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
            if (fort->GetClearRoute(expected, square) > 0)
                goal = square;
        }
    }
    ASSERT_NE(goal, nullptr) << "the demo fort has a downhill route";
    // A unit in the field on the route stops the rocks: the target stands
    // at the route's end without that flag.
    CUnitData* unit = GetUnitByIndex(0);
    // Turns the square's index back into coordinates: with a map 200 wide, index 605 gives x = 605
    // % 200 = 5 and y = 605 / 200 = 3.
    unit->MoveToSquareXY(goal->GetIndex() % GetMapWidth(), goal->GetIndex() / GetMapWidth());
    unit->SetFlags(FALSE, CUnitData::kFlagOnField);

    queue.AppendAttack(fort, unit, 2);
    const auto* rocks = static_cast<CAnimeRakusekiKougekiData*>(queue.GetHead());
    // The route is already in the record before Run, so it is fixed at the time of appending.
    ASSERT_EQ(rocks->GetRouteLength(), expected.GetCount());
    ASSERT_NE(rocks->GetRoute(), nullptr);
    int i = 0;
    // GetNext returns the current square and moves pos on, while i counts along in the loop head
    // to match the stored indexes.
    for (CGameDataList::Position pos = expected.GetHeadPosition(); pos; ++i)
        EXPECT_EQ(rocks->GetRoute()[i], CGameDataList::GetNext(pos)->GetIndex()) << i;
    Run();
    EXPECT_EQ(manager.log, (std::vector<std::string> {StoryLine("StartRockfall 22:%d 23:0 route", fort->GetId())}));

    // Room for the record but not for its route.
    ResetAnimeArena();
    // At most the record's size plus 8 bytes are left, as the request is rounded up. The reset
    // before it needs an empty queue, which the Run above has left.
    ASSERT_NE(AllocAnimeRecord(kAnimeArenaSize - sizeof(CAnimeRakusekiKougekiData) - 8), nullptr);
    manager.log.clear();
    queue.AppendAttack(fort, unit, 2);
    const auto* straight = static_cast<CAnimeRakusekiKougekiData*>(queue.GetHead());
    // The length is kept even without a stored route, so code that walks the route must test the
    // pointer, not the length.
    EXPECT_EQ(straight->GetRouteLength(), expected.GetCount());
    EXPECT_EQ(straight->GetRoute(), nullptr);
    Run();
    EXPECT_EQ(manager.log, (std::vector<std::string> {StoryLine("StartRockfall 22:%d 23:0 -", fort->GetId())}));
}
