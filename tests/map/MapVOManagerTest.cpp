// The map's object manager over a small fake view: the words its objects
// carry, what a change mask rebuilds, the view tests, removing with and
// without a cause, the tick, marching, and the group commands.
#include "tests/map/MotionFixture.h"

#include <algorithm>
#include <map>

#include "map/anime/AnimeData.h"
#include "map/anime/MapScenes.h"
#include "map/display/FacilityPictureSets.h"
#include "map/display/MapInfoPictures.h"
#include "map/display/MapSprites.h"
#include "map/display/UnitEffects.h"
#include "map/motion/FlagMotionVO.h"
#include "map/motion/LiveMessageVO.h"
#include "map/motion/MapInfoVO.h"
#include "map/motion/MapMotionVO.h"
#include "platform/dovaded/Dovaded.h"

namespace {

// Scenes that make real markers: a badge, a formation spread and waves
// are plain map motion objects of a registered picture.
class MarkerScenes : public RecordingMapScenes {
public:
    // The caller gets either a marker with its picture set or null. A marker whose picture fails
    // is deleted here, so the callers have nothing to clean up.
    CMapMotionVO* Marker()
    {
        auto* marker = new CMapMotionVO(0, -1);
        if (marker && !marker->SetPhasedPicture(5646, 8)) {
            delete marker;
            return nullptr;
        }
        return marker;
    }
    // The base version runs as well, but its result is dropped: the manager gets the marker made
    // here, tied to the unit's record.
    CMapMotionVO* CreateFormationSpread(CVornMapUnitData& record) override
    {
        RecordingMapScenes::CreateFormationSpread(record);
        CMapMotionVO* marker = Marker();
        if (marker)
            marker->SetOwnerRecord(&record, kDisplayKindUnit);
        return marker;
    }
    CMapMotionVO* CreateWaves(CVornMapUnitData& record) override
    {
        RecordingMapScenes::CreateWaves(record);
        CMapMotionVO* marker = Marker();
        if (marker)
            marker->SetOwnerRecord(&record, kDisplayKindUnit);
        return marker;
    }
    // No owner is set here, unlike for the spread and the waves. The effect test expects the badge
    // to carry the unit's kind, so the manager has to supply it.
    CMapMotionVO* CreateStateBadge(int statePicture) override
    {
        RecordingMapScenes::CreateStateBadge(statePicture);
        return Marker();
    }
    // The offset is added to the record's position: a unit at (400, 300) has its badge at (405,
    // 240).
    POINT GetBadgeOffset(const CVornMapData&) override { return POINT {5, -60}; }
};

// The manager that notes which effect types it makes.
class NotingManager : public FakeViewManager {
public:
    std::vector<int> made;
    // The type is noted before the call is passed on, so a type that ends up making nothing is
    // listed too. The real effect is still made and joins the list.
    int CreateUnitEffect(CVornMapUnitData* record, int type) override
    {
        made.push_back(type);
        return FakeViewManager::CreateUnitEffect(record, type);
    }
    int CreateBuildingEffect(CVornMapBuildingData* record, int type) override
    {
        made.push_back(type);
        return FakeViewManager::CreateBuildingEffect(record, type);
    }
};

} // namespace

// The shared unit stands at (400, 300) with three groups of kind 0. Most positions and depths
// expected below are sums on these two numbers.
class ManagerTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        MakeUnit(unit, 12, POINT {400, 300}, {0, 0, 0});
    }

    // A figure of the unit placed by hand and added as the manager adds them.
    CMapUnitMotionVO* Figure(FakeViewManager& to, int group, int member)
    {
        auto* figure = new CMapUnitMotionVO(&unit, group, member);
        // An EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function that returns a pointer. A null result is possible when the figure pool is
        // empty.
        EXPECT_NE(figure, nullptr);
        EXPECT_TRUE(figure->Place());
        // From here on the list owns the figure. The pointer returned is good only until the
        // manager removes the object.
        to.AddObject(figure, kMapVOUnitFigure);
        return figure;
    }

    // An attached effect of a type far from its record: a refresh brings it
    // to the record.
    CMapMotionVO* Probe(FakeViewManager& to, CVornMapData& record, int type)
    {
        auto* probe = new CMapMotionVO(0, -1);
        probe->SetPhasedPicture(5646, 8);
        probe->SetOwnerRecord(&record, record.GetKind());
        // This position serves as a mark: an x other than -9999 later means that the manager has
        // placed the object again.
        probe->SetPos(-9999, -9999);
        const DWORD owner = record.GetKind() == kDisplayKindUnit ? kMapVOOfUnit : kMapVOOfBuilding;
        // The word is made of the owner's kind, the attached bit and the effect type in the low
        // bits, which is how a change finds the effects it concerns.
        to.AddObject(probe, owner | kMapVOAttached | static_cast<DWORD>(type));
        return probe;
    }

    MarkerScenes scenes;
    CVornMapUnitData unit;
};

TEST_F(ManagerTest, EachUnitEffectCarriesItsWordAnchorAndDepth)
{
    unit.m_state = 4; // state picture 0
    unit.m_unitFlags = 0x01;
    unit.m_width = 3;
    unit.m_targetX = 450; // on the move
    // The seven types are asked for in turn, although some make nothing for this unit.
    for (int type = 1; type <= 7; ++type)
        manager.CreateUnitEffect(&unit, type);
    // Counting the objects by word shows a missing effect, an extra one and a doubled one in a
    // single comparison.
    std::map<DWORD, int> words;
    for (POSITION pos = manager.list.GetHeadPosition(); pos;)
        ++words[static_cast<CVisualObject*>(manager.list.GetNext(pos))->m_dwFlags];
    EXPECT_EQ(words,
        (std::map<DWORD, int> {{kMapVOUnitFlag, 1}, {kMapVOUnitPlate, 1}, {kMapVOUnitBadge, 1},
            {kMapVOUnitSizeBadge, 1}, {kMapVOUnitSpread, 1}}))
        << "no waves for a land unit, no stand markers while not engaged";
    auto badge = manager.WithWord(kMapVOUnitBadge);
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_EQ(badge[0]->m_x, 405);
    EXPECT_EQ(badge[0]->m_y, 240);
    // Depths are the unit's y plus a fixed step for the sort of object: 40000 for the badge and
    // 30032 for the size badge, which puts the badge at 40300 and the size badge at 30332.
    EXPECT_EQ(badge[0]->m_z, 300 + 40000);
    EXPECT_EQ(badge[0]->m_nKey, kDisplayKindUnit);
    auto size = manager.WithWord(kMapVOUnitSizeBadge);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0]->GetSprite()->m_pictureId, 5648u) << "width 3";
    EXPECT_EQ(size[0]->m_x, 400 - 56);
    EXPECT_EQ(size[0]->m_y, 300 - 70);
    EXPECT_EQ(size[0]->m_z, 300 + 30032);
    EXPECT_EQ(size[0]->GetSprite()->m_blendMode, 0x4804u);
    EXPECT_EQ(static_cast<CMotionVO*>(size[0])->m_interval, 125u);

    // The first round's objects are deleted, so the counts below belong to the changed unit alone.
    manager.list.RemoveAll(TRUE);
    unit.m_figureKinds[0] = 19;
    // Being engaged stops the spread even though the unit is still on the move, as its target of
    // 450 has not changed.
    unit.m_flags |= kDisplayBusy;
    manager.CreateUnitEffect(&unit, 1);
    manager.CreateUnitEffect(&unit, 6);
    manager.CreateUnitEffect(&unit, 7);
    EXPECT_EQ(manager.WithWord(kMapVOUnitFlag).size(), 2u) << "a large ship flies two flags";
    // The two flags of kind 19 are told apart by their index, and the one added last has index 1.
    EXPECT_EQ(manager.OfClass<CMapUnitFlagMotionVO>().back()->m_flagIndex, 1);
    EXPECT_TRUE(manager.WithWord(kMapVOUnitSpread).empty()) << "an engaged unit spreads no formation";
    EXPECT_EQ(manager.WithWord(kMapVOUnitWaves).size(), 1u);
}

TEST_F(ManagerTest, StandMarkersStartForEveryFirstMemberAndAThirdOfTheOthers)
{
    // Stand markers are started for an engaged unit only; without this flag type 3 makes none.
    unit.m_flags |= kDisplayBusy;
    for (int g = 0; g < 3; ++g)
        for (int m = 0; m < 4; ++m)
            Figure(manager, g, m);
    // Whether a figure other than the first of its group gets a marker is a matter of chance, so
    // the display generator is seeded to make the run repeatable.
    disp_srand(11);
    manager.CreateUnitEffect(&unit, 3);
    // rfind with position 0 tests whether the line begins with the text.
    const long markers = std::count_if(scenes.log.begin(), scenes.log.end(),
        [](const std::string& line) { return line.rfind("StartStandMarker", 0) == 0; });
    // The first members of the three groups are certain, which gives at least 3. Twelve would mean
    // that none of the nine others was left out.
    EXPECT_GE(markers, 3);
    EXPECT_LT(markers, 12);
}

// Both lists are compared in order: made in the order of the calls, refreshed by rising type.
struct UnitMaskCase {
    DWORD mask;
    std::vector<int> made; // effect types made again
    std::vector<int> refreshed; // effect types placed again
};

class UnitMasks : public ManagerTest, public ::testing::WithParamInterface<UnitMaskCase> { };

TEST_P(UnitMasks, AChangeMaskRebuildsExactlyTheEffectsItConcerns)
{
    const UnitMaskCase& c = GetParam();
    NotingManager noting;
    CMapMotionVO* probes[8] = {};
    for (int type = 1; type <= 7; ++type)
        probes[type] = Probe(noting, unit, type);
    // A return of 0 means that single effects were handled; 1 would mean that the whole unit was
    // rebuilt.
    EXPECT_EQ(noting.ApplyUnitChange(&unit, c.mask, TRUE), 0);
    EXPECT_EQ(noting.made, c.made);
    std::vector<int> refreshed;
    for (int type = 1; type <= 7; ++type) {
        // The probe of a type made again has been deleted and its pointer is dead, so this test
        // must come before the probe's position is read.
        const bool alive = std::find(c.made.begin(), c.made.end(), type) == c.made.end();
        if (alive && probes[type]->m_x != -9999)
            refreshed.push_back(type);
    }
    EXPECT_EQ(refreshed, c.refreshed);
    noting.list.RemoveAll(TRUE);
}

// The row 0x60 joins 0x20 and 0x40: type 1 is made again for the first bit, so it needs no refresh
// for the second and type 6 alone is placed again. 0x400 touches none of the seven.
INSTANTIATE_TEST_SUITE_P(Masks, UnitMasks,
    ::testing::Values(UnitMaskCase {0x20, {1}, {}}, UnitMaskCase {0x40, {}, {1, 6}}, UnitMaskCase {0x60, {1}, {6}},
        UnitMaskCase {0x08, {}, {2}}, UnitMaskCase {0x10, {}, {2}}, UnitMaskCase {0x1000, {}, {2}},
        UnitMaskCase {0x80, {}, {6}}, UnitMaskCase {0x100, {3}, {}}, UnitMaskCase {0x04, {3, 5}, {}},
        UnitMaskCase {0x200, {5}, {}}, UnitMaskCase {0x2000, {4}, {}}, UnitMaskCase {0x400, {}, {}}));

TEST_F(ManagerTest, AnObjectChangeRebuildsTheWholeUnit)
{
    // The probes of type 2 that are not the plates the manager makes.
    auto probes = [](FakeViewManager& m) {
        int n = 0;
        // The plates made by the manager carry the same bits as the probes. The cast tells them
        // apart, since a probe is a plain motion object and no CMapInfoVO.
        for (CVisualObject* object : m.WithFlags(kMapVOAttached | 2))
            n += DynamicDowncast<CMapInfoVO>(object) ? 0 : 1;
        return n;
    };
    // Any one of these bits is enough for a full rebuild, and a new manager for each keeps the
    // notes apart.
    for (DWORD mask : {0x01u, 0x800u, 0x4000u}) {
        NotingManager noting;
        Probe(noting, unit, 2);
        EXPECT_EQ(noting.ApplyUnitChange(&unit, mask, TRUE), 1) << mask;
        EXPECT_EQ(probes(noting), 0) << "the old objects went";
        EXPECT_EQ(noting.made, (std::vector<int> {1, 2, 3, 4, 5, 6, 7})) << "and all were made again";
    }
    NotingManager noting;
    EXPECT_EQ(noting.ApplyUnitChange(&unit, 0, TRUE), 0);
    Probe(noting, unit, 2);
    // The last argument says whether the unit was in view before the change. With FALSE a mere
    // move has to make its objects from nothing, while with TRUE the existing ones stay.
    EXPECT_EQ(noting.ApplyUnitChange(&unit, 0x02, FALSE), 1) << "moved into view: rebuilt";
    EXPECT_EQ(probes(noting), 0);
    noting.list.RemoveAll(TRUE);
    Probe(noting, unit, 2);
    EXPECT_EQ(noting.ApplyUnitChange(&unit, 0x02, TRUE), 0) << "moved within the view";
    EXPECT_EQ(probes(noting), 1);
    noting.list.RemoveAll(TRUE);
}

// Type 2 is in no row's made list, so the plate's probe outlives the change and its position can
// be read afterwards.
struct BuildingMaskCase {
    DWORD mask;
    std::vector<int> made;
    bool plateRefreshed;
};

class BuildingMasks : public ManagerTest, public ::testing::WithParamInterface<BuildingMaskCase> { };

TEST_P(BuildingMasks, AChangeMaskRebuildsExactlyTheFacilityEffectsItConcerns)
{
    const BuildingMaskCase& c = GetParam();
    CVornMapBuildingData fort;
    MakeBuilding(fort, 60, 7, POINT {500, 400});
    fort.m_durability = fort.m_maxDurability = 100;
    NotingManager noting;
    // Only the plate gets a probe, as it is the one facility effect these masks place again; the
    // others show up in the list of made types.
    CMapMotionVO* plate = Probe(noting, fort, 2);
    EXPECT_EQ(noting.ApplyBuildingChange(&fort, c.mask), 0);
    EXPECT_EQ(noting.made, c.made);
    EXPECT_EQ(plate->m_x != -9999, c.plateRefreshed);
    noting.list.RemoveAll(TRUE);
}

INSTANTIATE_TEST_SUITE_P(Masks, BuildingMasks,
    ::testing::Values(BuildingMaskCase {0x20, {1}, false}, BuildingMaskCase {0x04, {6}, true},
        BuildingMaskCase {0x08, {}, true}, BuildingMaskCase {0x10, {}, true}, BuildingMaskCase {0x100, {}, true},
        BuildingMaskCase {0x40, {3, 4}, false}, BuildingMaskCase {0x80, {4}, false},
        BuildingMaskCase {0x200, {5}, false}));

struct InViewCase {
    int kind; // 22 or 23
    POINT at;
    int inView;
};

class InView : public ManagerTest, public ::testing::WithParamInterface<InViewCase> { };

// With TRUE the position is tested against the widened view. With FALSE the shown flag alone
// decides, so points far outside still count as in view.
TEST_P(InView, RecordsCountAsInViewWithinTheMarginOfTheirKind)
{
    const InViewCase& c = GetParam();
    CVornMapBuildingData building;
    building.m_flags = kDisplayShown;
    building.m_x = c.at.x;
    building.m_y = c.at.y;
    CVornMapUnitData moved;
    MakeUnit(moved, 1, c.at, {0});
    // Both records stand at the same point, so a different answer comes from the kind alone. The
    // cast gives the two branches of the choice a common pointer type.
    CVornMapData* record = c.kind == kDisplayKindUnit ? static_cast<CVornMapData*>(&moved) : &building;
    EXPECT_EQ(manager.IsRecordInView(record, TRUE), c.inView);
    EXPECT_EQ(manager.IsRecordInView(record, FALSE), 1);
    record->m_flags = 0;
    EXPECT_EQ(manager.IsRecordInView(record, FALSE), 0) << "not shown";
}

// The fake view is 1024 x 768 from (0, 0).
INSTANTIATE_TEST_SUITE_P(Margins, InView,
    ::testing::Values(InViewCase {23, {-80, 300}, 1}, InViewCase {23, {-81, 300}, 0}, InViewCase {23, {1103, 847}, 1},
        InViewCase {23, {1104, 300}, 0}, InViewCase {22, {-200, -140}, 1}, InViewCase {22, {-201, 300}, 0},
        InViewCase {22, {1223, 907}, 1}, InViewCase {22, {500, 908}, 0}));

TEST_F(ManagerTest, AFacilityOutOfTheWidenedViewGetsNothingAndAnyChangeRemovesWhatItHad)
{
    CVornMapBuildingData fort;
    MakeBuilding(fort, 0, 7, POINT {1500, 400});
    // A return of 1 does not mean that objects were made: the fort at x 1500 lies beyond 1224, and
    // the list stays empty.
    EXPECT_EQ(manager.CreateBuildingObjects(&fort, TRUE), 1);
    EXPECT_EQ(manager.list.GetCount(), 0);
    // For a facility in view 0x08 would only refresh the plate. Out of view, these masks all clear
    // whatever the record still had.
    for (DWORD mask : {0x04u, 0x08u, 0x20u, 0x200u}) {
        Probe(manager, fort, 2);
        Probe(manager, fort, 5);
        EXPECT_EQ(manager.ApplyBuildingChange(&fort, mask), 0);
        EXPECT_EQ(manager.list.GetCount(), 0) << mask;
    }
}

TEST_F(ManagerTest, AnObjectOutsideTheWidenedViewIsDeletedWhenAdded)
{
    auto* far = new CMapMotionVO;
    far->SetPhasedPicture(5646, 8);
    far->SetPos(1024 + 192, 100);
    // AddIfInView takes over the object in either case. After FALSE it has been deleted and the
    // caller must not touch it; the margin here is 192, so x 1216 is out and 1215 is in.
    EXPECT_FALSE(manager.AddIfInView(far, kMapVOFreeEffectInView));
    auto* near = new CMapMotionVO;
    near->SetPhasedPicture(5646, 8);
    near->SetPos(1024 + 191, 100);
    EXPECT_TRUE(manager.AddIfInView(near, kMapVOFreeEffectInView));
    EXPECT_EQ(manager.list.GetCount(), 1);
}

TEST_F(ManagerTest, RemovingWithACauseLetsTheFiguresLeaveWithDustAndOneSound)
{
    unit.m_figureKinds[0] = unit.m_figureKinds[1] = 13;
    CMapUnitMotionVO* a = Figure(manager, 0, 0);
    CMapUnitMotionVO* b = Figure(manager, 1, 0);
    Probe(manager, unit, 2);
    CVornMapUnitData enemy;
    MakeUnit(enemy, 20, POINT {500, 300}, {0});
    // A figure of another unit is set to attack this one, to show that removing a target also
    // reaches the loops aimed at it.
    auto* aiming = new CMapUnitMotionVO(&enemy, 0, 0);
    ASSERT_TRUE(aiming->Place());
    manager.AddObject(aiming, kMapVOUnitFigure);
    aiming->StartActionLoop(&unit, 5, 3, -1, 20, 20);
    disp_srand(5);
    // The second argument is the cause. With one, the figures stay in the list and are marked as
    // leaving, while attached effects go at once.
    manager.RemoveObjects(&unit, &unit);
    EXPECT_EQ(a->m_leaving, 2);
    EXPECT_EQ(b->m_leaving, 2);
    EXPECT_EQ(aiming->m_loop.loops, 0) << "the attack on it stops";
    EXPECT_TRUE(manager.WithFlags(kMapVOAttached | 2).empty()) << "its plate went at once";
    auto dust = manager.WithFlags(kMapVOFreeEffect | kMapVOWaiting);
    EXPECT_EQ(dust.size(), 2u) << "kinds above 11 raise dust, half a second later";
    // Two figures leave, but the unit makes one sound.
    ASSERT_EQ(manager.effects.size(), 1u);
    int extra = 0;
    const int leaving = GetUnitEffect(13, 3, &extra);
    // The noted line starts with the effect number. Its first two digits and the blank are
    // compared, so the number must have exactly two digits in the line.
    EXPECT_EQ(manager.effects[0].substr(0, 3), std::to_string(leaving).substr(0, 2) + " ");
    EXPECT_NE(manager.effects[0].find(" -1 200 0"), std::string::npos) << manager.effects[0];

    MakeUnit(unit, 12, POINT {400, 300}, {0});
    manager.list.RemoveAll(TRUE);
    Figure(manager, 0, 0);
    Probe(manager, unit, 1);
    manager.RemoveObjects(&unit, nullptr);
    EXPECT_EQ(manager.list.GetCount(), 0) << "without a cause everything goes at once";
}

TEST_F(ManagerTest, TheTickMovesFiguresFlagsAndPlatesAndDropsWhatIsNoLongerWanted)
{
    CMapUnitMotionVO* figure = Figure(manager, 0, 0);
    CMapMotionVO* plate = Probe(manager, unit, 2);
    // Probe leaves the ticked bit out of the word, so it is added by hand to have the tick move
    // this object.
    plate->m_dwFlags |= kMapVOTicked;
    manager.CreateUnitEffect(&unit, 1);
    auto* flag = manager.OfClass<CMapUnitFlagMotionVO>().front();
    // The record is moved without a change mask: the tick itself reads the position from the
    // record, and 400 + 40 puts the followers at 440.
    unit.m_x += 40;
    manager.Tick();
    EXPECT_EQ(figure->m_current.x, 440);
    EXPECT_EQ(flag->m_x, 440);
    EXPECT_EQ(plate->m_x, 440);
    // Kind 25 is outside the figure table, so the tick deletes the figure and the pointer taken
    // above must not be used again.
    unit.m_figureKinds[0] = 25;
    manager.Tick();
    EXPECT_TRUE(manager.OfClass<CMapUnitMotionVO>().empty()) << "a figure its record no longer has goes";
}

TEST_F(ManagerTest, MarchingWaterFiguresSplashOnEveryTickAndEndMoveStopsTheMarch)
{
    unit.m_figureKinds[0] = 16;
    // A target other than its present x puts the unit on the move, which the spread needs.
    unit.m_targetX = 500;
    CMapUnitMotionVO* figure = Figure(manager, 0, 0);
    manager.ShakeUnit(&unit);
    EXPECT_TRUE(figure->m_dwFlags & kMapVOMarching);
    EXPECT_EQ(manager.WithWord(kMapVOUnitSpread).size(), 1u) << "the formation spreads as it sets off";
    // One figure and two ticks give the two splashes counted below.
    manager.Tick();
    manager.Tick();
    auto splashes = manager.OfClass<CMapAddAlphaMotionVO>();
    ASSERT_EQ(splashes.size(), 2u);
    // One less than the figure's depth puts the splash directly behind it.
    EXPECT_EQ(splashes[0]->m_z, figure->m_z - 1);
    // Counter 4 of 16 is phase 64, where the sine is 256, so the level is 83 * 512 / 512 = 83, the
    // top of the swing.
    EXPECT_EQ(splashes[0]->GetPulseLevel(), (83 * (SineOfPhase(64) + 256)) / 512) << "from counter 4 of 16";
    manager.EndMove();
    EXPECT_FALSE(figure->m_dwFlags & kMapVOMarching);
    EXPECT_TRUE(manager.WithWord(kMapVOUnitSpread).empty());
    // The two splashes already raised live on after the march ends, so the count stays at 2
    // instead of falling to 0.
    manager.Tick();
    EXPECT_EQ(manager.OfClass<CMapAddAlphaMotionVO>().size(), 2u) << "no more splashes";
}

TEST_F(ManagerTest, AMarchSetsTheFiguresOffOneAfterAnother)
{
    unit.m_percentage = 0;
    unit.m_width = 6;
    for (int m = 0; m < 5; ++m)
        Figure(manager, 1, m);
    // The lags are drawn by chance; the seed keeps them the same from run to run.
    disp_srand(99);
    manager.ShakeUnit(&unit);
    // The length of a figure's trail right after the start is taken as its lag. Member 0 must have
    // none, so the four others fill this list.
    std::vector<int> lags;
    for (CMapUnitMotionVO* figure : manager.OfClass<CMapUnitMotionVO>()) {
        EXPECT_TRUE(figure->m_dwFlags & kMapVOMarching);
        if (figure->m_member == 0)
            EXPECT_EQ(figure->m_trail.Count(), 0) << "member 0 of a rear group does not hurry";
        else
            lags.push_back(figure->m_trail.Count());
    }
    // Sorting puts the shortest lag in front and the longest at the back. The list must not be
    // flat, or the group would set off as one.
    std::sort(lags.begin(), lags.end());
    EXPECT_LE(lags.back(), 7);
    EXPECT_LT(lags.front(), lags.back()) << "they set off one after another";
}

TEST_F(ManagerTest, GroupCommandsReachTheFiguresOfTheirGroup)
{
    CMapUnitMotionVO* front = Figure(manager, 0, 0);
    CMapUnitMotionVO* rear = Figure(manager, 1, 0);
    EXPECT_TRUE(manager.SetFiguresFacing(&unit, 3));
    EXPECT_EQ(front->m_facing, 3);
    EXPECT_EQ(rear->m_facing, 3);
    // The pose comes before the group: this is pose 3 for group 1, and the front figure in group 0
    // must keep pose 0.
    EXPECT_TRUE(manager.SetGroupPose(&unit, 3, 1));
    EXPECT_EQ(rear->m_pose, 3);
    EXPECT_EQ(front->m_pose, 0);
    EXPECT_FALSE(manager.SetGroupPose(&unit, 3, 4)) << "no figure in group 4";
    // A null target is allowed here. The loop count of 2 reaches the figure of group 0 and leaves
    // the rear one idle.
    EXPECT_TRUE(manager.StartGroupActionLoop(&unit, 0, nullptr, 2, 2, 5, 5, -1));
    EXPECT_EQ(front->m_loop.loops, 2);
    EXPECT_EQ(rear->m_loop.loops, 0);
    // There is one row for each group, with the pose second and the facing third: {0, 1, 5} gives
    // the front figure pose 1 and facing 5.
    const int triples[5][3] = {{0, 1, 5}, {0, 0, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_TRUE(manager.SetFigurePoses(&unit, triples));
    EXPECT_EQ(front->m_pose, 1);
    EXPECT_EQ(front->m_facing, 5);
    EXPECT_EQ(rear->m_facing, 6);
    POINT at {};
    EXPECT_TRUE(manager.GetFigurePos(&unit, 1, 0, at));
    EXPECT_EQ(at.x, rear->GetRectCentre().x);
    // Group 1 has a member 0 and no member 1, so the lookup reports FALSE.
    EXPECT_FALSE(manager.GetFigurePos(&unit, 1, 1, at));
    manager.SetHighlight(&unit, TRUE);
    EXPECT_EQ(front->GetUnitSprite()->m_mark, 0x4u);
    manager.SetHighlight(&unit, FALSE);
    EXPECT_EQ(front->GetUnitSprite()->m_mark, 0u);
    // A record without figures in the list gives FALSE, not an error.
    CVornMapUnitData empty;
    MakeUnit(empty, 2, POINT {0, 0}, {0});
    EXPECT_FALSE(manager.SetFiguresFacing(&empty, 1));
}

TEST_F(ManagerTest, ClearingAtTheEndOfPlaybackDeletesMessagesAndStopsEveryLoop)
{
    CMapUnitMotionVO* figure = Figure(manager, 0, 0);
    figure->StartActionLoop(nullptr, 4, 3, -1, 5, 5);
    ASSERT_TRUE(manager.AddLiveMessage(-1, "a", "b", POINT {300, 300}, 0, 1, 0, nullptr));
    ASSERT_TRUE(manager.AddLiveMessage(-1, "a", "b", POINT {900, 100}, 0, 1, 3, nullptr));
    manager.ClearAll();
    EXPECT_TRUE(manager.OfClass<CMapLiveMessageVO>().empty());
    // The figure itself survives: clearing stops its loop and leaves it as the one object in the
    // list.
    EXPECT_EQ(figure->m_loop.loops, 0);
    EXPECT_EQ(manager.list.GetCount(), 1);
}

TEST(MapSine, AQuarterTableReadsAsAFullWave)
{
    // A full turn is 256 phases and the amplitude is 256, so the results are whole numbers. Phase
    // 32 is an eighth of a turn: 256 * 0.7071 is 181.
    EXPECT_EQ(SineOfPhase(0), 0);
    EXPECT_EQ(SineOfPhase(64), 256);
    EXPECT_EQ(SineOfPhase(128), 0);
    EXPECT_EQ(SineOfPhase(192), -256);
    EXPECT_EQ(SineOfPhase(32), 181);
    EXPECT_EQ(SineOfPhase(224), -181);
    EXPECT_EQ(SineOfPhase(256), 0) << "the phase is a byte";
}

TEST_F(ManagerTest, APulseFromZeroTo128OverSixteenStartsAt64AndSwingsBetweenItsLevels)
{
    auto* pulse = new CMapAddAlphaMotionVO;
    ASSERT_TRUE(pulse->SetPhasedPicture(5643, 8));
    pulse->SetSteps(0, 0);
    // A period of 16 between levels 0 and 128. The pulse starts at sine 0, the middle of the
    // swing: 128 * (0 + 256) / 512 = 64.
    pulse->StartPulse(16, 0, 128, 0);
    EXPECT_EQ(pulse->GetPulseLevel(), 64);
    // The level sits above the low byte of the blend mode, so 64 gives 64 * 256 + 4 = 16388.
    EXPECT_EQ(pulse->GetSprite()->m_blendMode, 64u * 256 + 4);
    manager.list.Add(pulse);
    manager.list.Update(FALSE);
    std::vector<LONG> levels;
    // Thirty-two ticks are two full periods. Entry 3 is read after the fourth tick, at phase 64,
    // and entry 11 falls on phase 192, where the level is 0.
    for (int i = 0; i < 32; ++i) {
        Ticks(1, 1000);
        levels.push_back(pulse->GetPulseLevel());
    }
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 128);
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 0);
    EXPECT_EQ(levels[3], 128) << "a quarter period on";
    EXPECT_EQ(levels[15], 64) << "a full period on";
    EXPECT_EQ(manager.list.GetCount(), 1) << "without a pass it pulses until removed";
}

TEST_F(ManagerTest, FiguresAreMadeGroupByGroupUntilAKindOutsideTheTable)
{
    // Kind 25 in the third group ends the making of figures. The fourth group has a valid kind
    // again but gets none, so the loop stops and does not skip.
    MakeUnit(unit, 12, POINT {400, 300}, {3, 3, 25, 3}, 2);
    // The highlighted record is set before the figures are made, because new figures take their
    // mark from it.
    manager.highlighted = &unit;
    // The result is 1 for nine figures: it tells whether any were made, not how many.
    EXPECT_EQ(manager.CreateUnitFigures(&unit), 1);
    std::vector<int> perGroup(5);
    for (CMapUnitMotionVO* figure : manager.OfClass<CMapUnitMotionVO>()) {
        ++perGroup[figure->m_group];
        EXPECT_EQ(figure->m_dwFlags, kMapVOUnitFigure);
        EXPECT_EQ(figure->GetUnitSprite()->m_mark, 0x4u) << "the highlighted record's figures";
        EXPECT_EQ(figure->m_anchor.x, 17);
        EXPECT_EQ(figure->m_anchor.y, 28);
    }
    EXPECT_EQ(perGroup, (std::vector<int> {5, 4, 0, 0, 0})) << "kind 25 ends the groups";
    MakeUnit(unit, 12, POINT {400, 300}, {25});
    EXPECT_EQ(manager.CreateUnitFigures(&unit), 0);
}

TEST_F(ManagerTest, WhenTheFigurePoolRunsOutARecordGetsTheFiguresThatFit)
{
    MakeUnit(unit, 12, POINT {400, 300}, {3, 3, 3}, 2);
    std::vector<void*> taken;
    // Blocks are taken until three are left, so a record that wants more figures runs dry part of
    // the way through.
    while (GetMapUnitMotionPool().CountInUse() < kMapUnitMotionPoolBlocks - 3)
        taken.push_back(GetMapUnitMotionPool().Allocate());
    EXPECT_EQ(manager.CreateUnitObjects(&unit, TRUE), 1);
    EXPECT_EQ(manager.OfClass<CMapUnitMotionVO>().size(), 3u);
    EXPECT_EQ(manager.WithWord(kMapVOUnitFlag).size(), 1u) << "the rest of the record is made";
    // Creating a figure draws on the pool and gives null when it is empty, without an exception,
    // so the result of new has to be checked.
    EXPECT_EQ(new CMapUnitMotionVO(&unit, 0, 0), nullptr);
    // The pool is shared by the whole program. The figures' blocks and then the ones taken by hand
    // go back, or later tests would find it nearly empty.
    manager.list.RemoveAll(TRUE);
    for (void* block : taken)
        GetMapUnitMotionPool().Release(block);
}

TEST_F(ManagerTest, AUnitThatShrankLetsTheFiguresItNoLongerHasLeave)
{
    MakeUnit(unit, 12, POINT {400, 300}, {0, 0}, 2);
    // At size 2 the two groups get 5 and 4 figures, nine in all.
    ASSERT_EQ(manager.CreateUnitFigures(&unit), 1);
    unit.m_width = 0;
    manager.ApplyUnitChange(&unit, 0x04, TRUE);
    // Leaving state 1 marks a figure the unit no longer has, as against 2 for a removal with a
    // cause. These figures are still in the list and so can be counted.
    int leaving = 0, staying = 0;
    for (CMapUnitMotionVO* figure : manager.OfClass<CMapUnitMotionVO>())
        (figure->m_leaving == 1 ? leaving : staying) += 1;
    EXPECT_EQ(staying, 2) << "one in each group at the smallest size";
    EXPECT_EQ(leaving, 4 + 3);
}

TEST_F(ManagerTest, AFacilityFliesItsFlagsBySeasonAndShowsItsGarrison)
{
    CVornMapBuildingData fort;
    MakeBuilding(fort, 70, 7, POINT {500, 400});
    fort.m_colour = 4;
    fort.m_emblem = -1;
    fort.m_troops = 300;
    const int frame = fort.GetFrame();
    const POINT* points = nullptr;
    const int flags = GetFacilityFlagPoints(frame, &points);
    // Without flags the loop below would check nothing, so their number is asserted first.
    ASSERT_GT(flags, 0);
    for (int season = 0; season < 4; ++season) {
        manager.season = season;
        EXPECT_EQ(manager.CreateBuildingEffect(&fort, 1), flags);
        for (CFlagMotionVO* flag : manager.OfClass<CFlagMotionVO>()) {
            // A frame number divided by 4 gives its row of four. Seasons 0 and 1 use row 1, and
            // seasons 2 and 3 use row 5.
            EXPECT_EQ(flag->GetFrame() / 4, season >= 2 ? 5 : 1) << season;
            EXPECT_EQ(flag->m_dwFlags, kMapVOBuildingFlag);
            EXPECT_EQ(flag->m_z, 400 + 30100);
        }
        // The flags of one season are deleted before the next, as the making of an effect adds to
        // the list and replaces nothing.
        manager.list.RemoveAll(TRUE);
    }
    const FacilityGarrisonFigure* garrison = nullptr;
    const int soldiers = GetFacilityGarrison(frame, &garrison);
    ASSERT_GT(soldiers, 0);
    EXPECT_EQ(manager.CreateBuildingEffect(&fort, 6), soldiers);
    auto figures = manager.WithWord(kMapVOBuildingGarrison);
    ASSERT_EQ(figures.size(), static_cast<size_t>(soldiers));
    EXPECT_EQ(static_cast<CUnitMotionVO*>(figures[0])->m_kind, 11);
    // The garrison depends on the troops at the moment it is made, so the same facility now gets
    // none.
    fort.m_troops = 0;
    manager.list.RemoveAll(TRUE);
    EXPECT_EQ(manager.CreateBuildingEffect(&fort, 6), 0) << "an empty facility has no garrison";

    manager.list.RemoveAll(TRUE);
    fort.m_state = 0; // no state picture
    EXPECT_EQ(manager.CreateBuildingEffect(&fort, 5), 0) << "no state, no badge";
    fort.m_state = 6; // state picture 2
    EXPECT_EQ(manager.CreateBuildingEffect(&fort, 5), 1);
    auto badge = manager.WithWord(kMapVOBuildingBadge);
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_EQ(badge[0]->m_nKey, kDisplayKindBuilding);
    EXPECT_EQ(badge[0]->m_x, 500 + 5);
    EXPECT_EQ(badge[0]->m_y, 400 - 60);
    EXPECT_EQ(badge[0]->m_z, 400 + 40000);
}

// --- info plates and facility parts --------------------------------------------------------------

TEST_F(ManagerTest, AUnitsPlateStandsOverItsFlagPoleAndRisesWhileHighlighted)
{
    EXPECT_EQ(manager.CreateUnitEffect(&unit, 2), 1);
    auto plates = manager.OfClass<CMapInfoVO>();
    ASSERT_EQ(plates.size(), 1u);
    CMapInfoVO* plate = plates[0];
    EXPECT_EQ(plate->m_dwFlags, kMapVOUnitPlate);
    EXPECT_NE(DynamicDowncast<CMapUnitInfoDIB>(plate->GetSprite()), nullptr);
    const POINT pole = unit.GetPolePoint();
    EXPECT_EQ(plate->m_x, pole.x);
    // The plate hangs 44 above the pole's point, and its depth of 80000 plus y puts it over the
    // badges at 40000.
    EXPECT_EQ(plate->m_y, pole.y - 44);
    EXPECT_EQ(plate->m_z, 300 + 80000);

    manager.SetHighlight(&unit, TRUE);
    EXPECT_TRUE(plate->m_raised);
    EXPECT_EQ(plate->m_z, 300 + 90000);
    // The tick must work out the depth anew from y 304 and keep the raised step, which gives 90304
    // and not 80304.
    unit.m_x += 10;
    unit.m_y += 4;
    manager.Tick();
    EXPECT_EQ(plate->m_x, pole.x + 10);
    EXPECT_EQ(plate->m_z, 304 + 90000) << "moved, and still raised";
    manager.SetHighlight(&unit, FALSE);
    EXPECT_EQ(plate->m_z, 304 + 80000);

    // The old sprite may be gone after the rebuild, so its pointer is compared as an address and
    // not followed.
    const CDIB* before = plate->GetSprite();
    manager.RebuildInfoPlates();
    EXPECT_NE(plate->GetSprite(), before) << "a new plate";
    EXPECT_NE(plate->GetSprite(), nullptr);
}

TEST_F(ManagerTest, AFacilitysPlateTakesTheInformationOffsetAndABarrierTheSmallerPlate)
{
    CVornMapBuildingData fort, wall;
    MakeBuilding(fort, 60, 7, POINT {500, 400});
    MakeBuilding(wall, 61, 10, POINT {700, 400});
    EXPECT_EQ(manager.CreateBuildingEffect(&fort, 2), 1);
    EXPECT_EQ(manager.CreateBuildingEffect(&wall, 2), 1);
    auto plates = manager.OfClass<CMapInfoVO>();
    ASSERT_EQ(plates.size(), 2u);
    for (CMapInfoVO* plate : plates) {
        EXPECT_EQ(plate->m_dwFlags, kMapVOBuildingPlate);
        // The plates are told apart by their owner record, so the test does not rest on their
        // order in the list.
        const auto* record = static_cast<CVornMapBuildingData*>(plate->GetOwnerRecord());
        const POINT offset = GetFacilityInfoOffset(record->m_fixedBuilding);
        EXPECT_EQ(plate->m_x, record->m_x + offset.x);
        EXPECT_EQ(plate->m_y, record->m_y + offset.y);
        if (record == &wall)
            EXPECT_NE(DynamicDowncast<CMapBarrierInfoDIB>(plate->GetSprite()), nullptr);
        else
            EXPECT_NE(DynamicDowncast<CMapBuildingInfoDIB>(plate->GetSprite()), nullptr);
    }
    fort.m_x += 50;
    EXPECT_EQ(manager.ApplyBuildingChange(&fort, 0x08), 0);
    // Whichever plate belongs to the fort is read. The fort moved from 500 to 550, and the troops
    // bit alone is enough to bring its plate along.
    EXPECT_EQ(manager.OfClass<CMapInfoVO>().back()->GetOwnerRecord() == &fort
            ? manager.OfClass<CMapInfoVO>().back()->m_x
            : manager.OfClass<CMapInfoVO>().front()->m_x,
        550 + GetFacilityInfoOffset(7).x)
        << "a troops change places and fills the plate again";
}

TEST_F(ManagerTest, AFacilitysPartsTakeTheirDepthsTintsAndHighlightByTheirFlags)
{
    CVornMapBuildingData city;
    MakeBuilding(city, 3, 0, POINT {600, 500});
    city.m_cityValueA = city.m_cityValueB = 700; // size class 2
    const FacilityPictureSet* set = GetFacilityPictureSet(city.GetFrame());
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->count, 0);
    // Three numbers from each part's picture on are registered, so the parts can be made in
    // whatever size the city has.
    for (int i = 0; i < set->count; ++i)
        for (int k = 0; k < 3; ++k)
            pictures.AddFilled(set->parts[i].picture + k, 32, 32, 40);
    // Both marks are in place before the body is built, so the tints checked below come from the
    // making of the parts and not from a later call.
    city.m_flags |= kDisplayCandidate;
    manager.highlighted = &city;
    EXPECT_EQ(manager.CreateBuildingBody(&city), 1);
    auto parts = manager.OfClass<CMapBuildingVO>();
    ASSERT_EQ(parts.size(), static_cast<size_t>(set->count));
    int checked = 0;
    for (int i = 0; i < set->count; ++i) {
        const FacilityPicturePart& part = set->parts[i];
        const PictureId picture = part.picture + (part.sized ? 2 : 0);
        const LONG y = 500 + part.y;
        // A plain part has its y plus its own depth plus 30000: with y -116 and depth 80 that is
        // 384 + 80 + 30000 = 30464. The branches below change this for the special sorts.
        LONG depth = y + part.depth + 30000;
        bool lit = true;
        // The order of the tests counts: a part that is both overlay and sized is treated as an
        // overlay, stays untinted and keeps the plain depth.
        if (part.overlay) {
            lit = false;
            if (!part.sized)
                depth = y + 10000;
        } else if (part.sized) {
            depth -= 10;
        } else if (part.base) {
            depth = 1;
            lit = false;
        }
        // An object is matched by picture and position, so the order in which the manager adds the
        // parts does not matter.
        for (CMapBuildingVO* object : parts) {
            auto* sprite = static_cast<CBuildingSprite*>(object->GetSprite());
            if (sprite->m_pictureId != picture || object->m_x != 600 + part.x || object->m_y != y)
                continue;
            EXPECT_EQ(object->m_z, depth) << i;
            EXPECT_EQ(object->m_dwFlags, lit ? kMapVOBuildingLitPart : kMapVOBuildingPart) << i;
            EXPECT_EQ(sprite->GetTint(), lit ? static_cast<DWORD>(kTintCandidate | kTintHighlight) : 0u) << i;
            EXPECT_EQ(sprite->m_blendMode, part.overlay ? 64u : 0u) << i;
            ++checked;
            break;
        }
    }
    // A part with no matching object would pass through the loop unnoticed; the count catches it.
    EXPECT_EQ(checked, set->count);
    manager.SetHighlight(&city, FALSE);
    for (CMapBuildingVO* object : parts)
        EXPECT_FALSE(static_cast<CBuildingSprite*>(object->GetSprite())->GetTint() & kTintHighlight);
    // Kind 30 leads to no picture set, and the body then reports 0 instead of failing.
    city.m_fixedBuilding = 30;
    EXPECT_EQ(manager.CreateBuildingBody(&city), 0) << "no picture set";
}

// What the map shows of a battle (the figures' frames and action loops, the
// arrows' scatter and flutter, a thrown stone, the stand markers, a march's
// dust, a facility's burst, the choice of an attack pose and of a sound)
// draws from the display generator alone: however many frames are drawn,
// the rules' generator is where it was.
TEST_F(ManagerTest, ABattleShownOnTheMapDrawsOnlyFromTheDisplayGenerator)
{
    CVornMapUnitData enemy;
    MakeUnit(enemy, 20, POINT {600, 300}, {13});
    CVornMapBuildingData city;
    MakeBuilding(city, 3, 0, POINT {500, 500});
    game_srand(31);
    disp_srand(13);
    // The rules' generator is read here and again at the end. The two can agree only if reading
    // leaves it in place and nothing between them draws from it.
    const int state = game_grand();
    const int displayState = disp_grand();
    ASSERT_EQ(manager.CreateUnitObjects(&unit, TRUE), 1);
    ASSERT_EQ(manager.CreateUnitObjects(&enemy, TRUE), 1);
    // The unit becomes engaged after its objects are made, as the stand markers asked for below
    // need the flag.
    unit.m_flags |= kDisplayBusy;
    EXPECT_GE(GetAttackAction(0, 1), 0);
    EXPECT_TRUE(manager.StartGroupActionLoop(&unit, 0, &enemy, 3, 3, 0, 4, GetUnitEffect(0, 1)));
    EXPECT_TRUE(manager.FireArrowAt(unit.GetPixelPos(), &enemy, 0));
    EXPECT_TRUE(manager.ThrowStoneAt(&enemy, &unit, 200));
    EXPECT_GT(manager.CreateUnitEffect(&unit, 3), 0);
    manager.ShakeUnit(&unit);
    manager.SpawnFacilityBurst(&city);
    // Sixty frames let the loops, the flights and the delayed effects run, since some of them draw
    // only while they are under way.
    for (int frame = 0; frame < 60; ++frame) {
        Ticks(1);
        manager.Tick();
    }
    EXPECT_EQ(game_grand(), state);
    // This guards against an empty pass: if nothing had drawn at all, the check on the rules'
    // generator would hold for no good reason.
    EXPECT_NE(disp_grand(), displayState) << "the display drew";
}
