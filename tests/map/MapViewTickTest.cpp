// The map view's tick on the manual clock: playing the queue by the records'
// answers, the ten-tick unit phases, what holds the queue and what keeps
// playback from ending, the idle thinning of the base tick, and the battle
// and ambient sound levels; and the facility parts the view builds.
#include "tests/map/MapViewFixture.h"

#include "map/display/FacilityPictureSets.h"
#include "map/display/MapSprites.h"
#include "platform/dovaded/Dovaded.h"

#include <algorithm>

namespace {

class MapViewTickTest : public MapViewFixture {
protected:
    CVornMapView* View()
    {
        auto* view = MakeView<CVornMapView>(RECT {0, 0, 1024, 768});
        view->OnInitialUpdate();
        return view;
    }
    // One tick as the frame pump runs it: inside an update lock, 100 ms on.
    void Tick(CVornMapView* view)
    {
        m_clock.Advance(100);
        view->LockUpdate();
        view->OnTick(0);
        view->UnlockUpdate();
    }
    // A counter of the view's base ticks: its first frame only starts its clock.
    CCountingMotion* AddCounter(CVornMapView* view, int* frames)
    {
        auto* counter = new CCountingMotion(frames);
        EXPECT_NE(counter, nullptr);
        view->GetMotionList()->Add(counter);
        view->GetMotionList()->Update(FALSE);
        *frames = 0;
        return counter;
    }
    void Append(CVornMapView* view, const std::string& name, int answer)
    {
        view->GetAnimeQueue().Append(new CScriptedRecord(played, name, answer));
    }
    // A shown unit record standing at from and going to to.
    CVornMapUnitData* MovingUnit(int slot, POINT from, POINT to)
    {
        CVornMapUnitData* record = GetMapDisplayTable().GetUnitSlot(slot);
        record->Clear();
        record->m_object = slot;
        record->m_flags = kDisplayShown;
        record->m_x = from.x;
        record->m_y = from.y;
        record->m_targetX = to.x;
        record->m_targetY = to.y;
        record->m_figureKinds[0] = 0;
        return record;
    }
    bool SoundLogged(const std::string& line) const
    {
        return std::find(m_sound.log.begin(), m_sound.log.end(), line) != m_sound.log.end();
    }
    std::vector<std::string> played;
};

TEST_F(MapViewTickTest, ARecordAnsweringNextTickEndsTheTick)
{
    CVornMapView* view = View();
    Append(view, "a", kAnimeNextRecord);
    Append(view, "b", kAnimeNextTick);
    Append(view, "c", kAnimeNextRecord);
    view->StartPlayback();
    Tick(view);
    EXPECT_EQ(played, (std::vector<std::string> {"a", "b"}));
    Tick(view);
    EXPECT_EQ(played, (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_TRUE(view->IsPlaying()) << "the empty queue ends playback at the next tick";
    Tick(view);
    EXPECT_FALSE(view->IsPlaying());
}

TEST_F(MapViewTickTest, AUnitStepRunsTenTicksAndTheMovesCommitAtTheEleventh)
{
    CVornMapView* view = View();
    CVornMapUnitData* unit = MovingUnit(3, POINT {100, 100}, POINT {300, 100});
    Append(view, "step", kAnimeRunUnitStep);
    Append(view, "after", kAnimeNextTick);
    view->StartPlayback();
    for (int tick = 1; tick <= 10; ++tick) {
        Tick(view);
        EXPECT_EQ(view->GetPhase(), tick);
        EXPECT_EQ(played.size(), 1u) << "tick " << tick;
        EXPECT_EQ(unit->GetPos().x, 100 + 20 * tick) << "the unit walks a tenth of the way each tick";
        EXPECT_EQ(unit->m_x, 100) << "its move is not committed during the phases";
    }
    Tick(view);
    EXPECT_EQ(unit->m_x, 300) << "committed at the eleventh tick";
    EXPECT_EQ(view->GetPhase(), 0);
    EXPECT_EQ(played, (std::vector<std::string> {"step", "after"}));
    // The march effect started at the first phase, keyed by the record, and
    // followed the unit on every later phase.
    const int key = static_cast<int>(unit->GetTypedId());
    const auto started = std::count_if(m_sound.log.begin(), m_sound.log.end(), [&](const std::string& l) {
        return l.find("PlayEffectAt 3") == 0 && l.find(StoryLine(" %d 1", key)) != std::string::npos;
    });
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(SoundLogged(StoryLine("UpdatePositional %d", key)));

    // The marching sounds swell by 8 every 160 ms while phases 1 to 9 run
    // and fade the same way from the tenth on (the sound is set before the
    // tick's phase moves on).
    auto groupA = [&] {
        std::vector<int> volumes;
        for (const std::string& line : m_sound.log)
            if (line.rfind("GroupA ", 0) == 0)
                volumes.push_back(std::stoi(line.substr(7)));
        return volumes;
    };
    EXPECT_EQ(groupA(), (std::vector<int> {8, 16, 24, 32, 24}));
    m_sound.log.clear();
    CVornMapView::SetHoldFlag(TRUE); // still playing, the cycle over
    for (int i = 0; i < 12; ++i)
        Tick(view);
    EXPECT_EQ(groupA(), (std::vector<int> {16, 8, 0}));
}

TEST_F(MapViewTickTest, TheHoldFlagAndABlockingObjectFreezeTheQueueButNotTheBaseTick)
{
    CVornMapView* view = View();
    int frames = 0;
    CCountingMotion* counter = AddCounter(view, &frames);
    Append(view, "a", kAnimeNextTick);
    Append(view, "b", kAnimeNextTick);
    view->StartPlayback();
    CVornMapView::SetHoldFlag(TRUE);
    Tick(view);
    Tick(view);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(frames, 2) << "the objects still move";
    CVornMapView::SetHoldFlag(FALSE);
    Tick(view);
    EXPECT_EQ(played, std::vector<std::string> {"a"});

    counter->m_dwFlags |= kMapVOBlocking;
    Tick(view);
    Tick(view);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(frames, 5);
    counter->m_dwFlags &= ~kMapVOBlocking;
    Tick(view);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(MapViewTickTest, WaitingOrTrailingObjectsDelayTheEndAndThePlayedOutQueueResetsTheArena)
{
    CVornMapView* view = View();
    int frames = 0;
    CCountingMotion* waiting = AddCounter(view, &frames);
    waiting->m_dwFlags = kMapVOWaiting;
    Append(view, "last", kAnimeNextRecord);
    view->StartPlayback();
    ASSERT_GT(GetAnimeArenaUsed(), 0u);
    Tick(view);
    EXPECT_TRUE(view->IsPlaying());
    for (DWORD flag : {kMapVOWaiting, kMapVOTrailing}) {
        waiting->m_dwFlags = flag;
        Tick(view);
        EXPECT_TRUE(view->IsPlaying()) << std::hex << flag;
    }
    m_sound.log.clear();
    waiting->m_dwFlags = 0;
    Tick(view);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_TRUE(view->IsIdle());
    EXPECT_EQ(GetAnimeArenaUsed(), 0u);
    EXPECT_TRUE(SoundLogged("StopEffectsByKey -1 6")) << "the tracked effects fade";
    EXPECT_TRUE(SoundLogged("StopAmbient 6"));
}

TEST_F(MapViewTickTest, IdleTicksAreThinnedByTheLastDrawButRunOnceASecond)
{
    CVornMapView* view = View();
    int frames = 0;
    AddCounter(view, &frames);
    view->GetMotionList()->Add(new CSlowObject(m_clock, 120));
    // The first tick runs and measures the next draw: 120 ms.
    Tick(view);
    ASSERT_EQ(frames, 1);
    view->LockUpdate();
    view->InvalidateAll();
    view->UnlockUpdate();
    EXPECT_EQ(view->GetLastDrawDuration(), 120u);
    // From here on no draw: two ticks skipped for every one run.
    std::string pattern;
    for (int i = 0; i < 7; ++i) {
        const int before = frames;
        Tick(view);
        pattern += frames > before ? 'R' : 's';
    }
    EXPECT_EQ(pattern, "RssRssR");
    EXPECT_EQ(view->GetTicksToSkip(), 2);

    // A draw of two seconds would skip forty; a second is the most.
    view->GetMotionList()->Add(new CSlowObject(m_clock, 2000 - 120));
    view->LockUpdate();
    view->InvalidateAll();
    view->UnlockUpdate();
    EXPECT_EQ(view->GetLastDrawDuration(), 2000u);
    pattern.clear();
    for (int i = 0; i < 22; ++i) {
        const int before = frames;
        Tick(view);
        pattern += frames > before ? 'R' : 's';
    }
    EXPECT_EQ(pattern, "RsssssssssRsssssssssRs");
}

TEST_F(MapViewTickTest, WithNoUnitEngagedTheAmbientSoundFadesOutInStepsAndStops)
{
    CVornMapView* view = View();
    CVornMapUnitData* unit = MovingUnit(5, POINT {400, 300}, POINT {400, 300});
    unit->m_flags |= kDisplayBusy;
    view->StartPlayback();
    CVornMapView::SetHoldFlag(TRUE); // playing, but the queue stands still
    for (int i = 0; i < 30; ++i)
        Tick(view);
    EXPECT_TRUE(SoundLogged("AmbientVolume 8"));
    EXPECT_TRUE(SoundLogged("AmbientVolume 100"));
    const auto started = std::find_if(
        m_sound.log.begin(), m_sound.log.end(), [](const std::string& l) { return l.rfind("PlayAmbient 1", 0) == 0; });
    ASSERT_NE(started, m_sound.log.end());
    const int effect = std::stoi(started->substr(12));
    EXPECT_GE(effect, 159);
    EXPECT_LE(effect, 161);

    unit->m_flags &= ~kDisplayBusy;
    m_sound.log.clear();
    for (int i = 0; i < 40; ++i)
        Tick(view);
    std::vector<int> volumes;
    for (const std::string& line : m_sound.log)
        if (line.rfind("AmbientVolume ", 0) == 0)
            volumes.push_back(std::stoi(line.substr(14)));
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), 92);
    EXPECT_EQ(volumes.back(), 0);
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_EQ(volumes[i - 1] - volumes[i], std::min(8, volumes[i - 1]));
    EXPECT_TRUE(SoundLogged("StopAmbient 6"));
    const auto stops = std::count(m_sound.log.begin(), m_sound.log.end(), std::string("StopAmbient 6"));
    EXPECT_EQ(stops, 1) << "it stops once, at 0";
}

// The sounds of a battle on the map (a siege engine's hits, the ambient
// battle sound, a marching unit's effect) are chosen by the display
// generator: the rules' generator is where it was after any number of ticks.
TEST_F(MapViewTickTest, TheBattleAndMarchSoundsDrawOnlyFromTheDisplayGenerator)
{
    CVornMapView* view = View();
    CVornMapUnitData* engine = MovingUnit(5, POINT {400, 300}, POINT {400, 300});
    engine->m_figureKinds[0] = 10;
    engine->m_flags |= kDisplayBusy;
    MovingUnit(6, POINT {200, 200}, POINT {300, 200});
    Append(view, "step", kAnimeRunUnitStep);
    game_srand(17);
    disp_srand(71);
    const int state = game_grand();
    const int displayState = disp_grand();
    view->StartPlayback();
    Tick(view); // the step starts: the marching unit's effect
    CVornMapView::SetHoldFlag(TRUE); // still playing, the queue standing still
    for (int i = 0; i < 100; ++i)
        Tick(view);
    EXPECT_TRUE(std::any_of(
        m_sound.log.begin(), m_sound.log.end(), [](const std::string& l) { return l.rfind("PlayAmbient 1", 0) == 0; }));
    EXPECT_EQ(game_grand(), state);
    EXPECT_NE(disp_grand(), displayState) << "the sounds were drawn";
}

TEST_F(MapViewTickTest, AKeyOfAnotherKindKeepsTheViewCentreAndAShownRecordGivesItsPosition)
{
    CVornMapView* view = View();
    view->m_rcView = RECT {1000, 2000, 2024, 2768};
    POINT at {};
    EXPECT_FALSE(view->GetKeyPosition(at, (5 << 16) | 3));
    EXPECT_EQ(at.x, 1512);
    EXPECT_EQ(at.y, 2384);
    CVornMapUnitData* unit = MovingUnit(7, POINT {1700, 2100}, POINT {1700, 2100});
    EXPECT_TRUE(view->GetKeyPosition(at, static_cast<int>(unit->GetTypedId())));
    EXPECT_EQ(at.x, unit->GetPixelPos().x);
    EXPECT_EQ(at.y, unit->GetPixelPos().y);
    unit->m_flags = 0;
    EXPECT_FALSE(view->GetKeyPosition(at, static_cast<int>(unit->GetTypedId())));
}

// A facility under construction shows a picture set without parts: none of
// them is drawn and the facility has no depth range for its smoke; built,
// it has both.
TEST_F(MapViewTickTest, AFacilityWhoseSetHasNoPartsDrawsNoneAndHasNoDepthRange)
{
    CVornMapView* view = View();
    for (int kind = 0; kind <= 16; ++kind) {
        CVornMapBuildingData* record = GetMapDisplayTable().GetBuildingSlot(60);
        record->Clear();
        record->m_object = 60;
        record->m_fixedBuilding = kind;
        record->m_buildingFlags = 1; // under construction
        record->m_x = 500;
        record->m_y = 400;
        record->m_flags = kDisplayShown;
        const FacilityPictureSet* set = GetFacilityPictureSet(record->GetFrame());
        ASSERT_NE(set, nullptr) << kind;
        view->RebuildObjects();
        int parts = 0;
        for (POSITION pos = view->GetObjectList()->GetHeadPosition(); pos;)
            if (DynamicDowncast<CMapBuildingVO>(static_cast<CObject*>(view->GetObjectList()->GetNext(pos))))
                ++parts;
        if (set->count == 0) {
            EXPECT_EQ(parts, 0) << kind;
            EXPECT_EQ(record->GetMinPartDepth(), 0) << kind;
            EXPECT_EQ(record->GetMaxPartDepth(), 0) << kind;
        }
        EXPECT_LE(parts, set->count) << kind;
    }
    CVornMapBuildingData* city = GetMapDisplayTable().GetBuildingSlot(60);
    city->m_fixedBuilding = 0;
    city->m_buildingFlags = 0;
    city->m_durability = 1000;
    ASSERT_GT(GetFacilityPictureSet(city->GetFrame())->count, 0);
    EXPECT_EQ(city->GetMaxPartDepth(), GetFacilityPictureSet(city->GetFrame())->maxDepth);
    EXPECT_GT(city->GetMaxPartDepth(), 0);
}

} // namespace
