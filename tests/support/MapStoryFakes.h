// Recording stand-ins for what the animation records drive: the map's object
// manager, the scenes, the sound, and the main map view with its panel.
// Each writes one line per call into its log, so that a test compares what
// a record did with what it should have done. Header-only: only the map's
// tests use them.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/media/SoundServices.h"
#include "map/anime/AnimeData.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/anime/MapScenes.h"
#include "map/display/MapSoundOutput.h"
#include "map/anime/MapStoryView.h"
#include "map/motion/MapVOManager.h"
#include "map/anime/SlideShow.h"
#include "map/anime/ZoomInParams.h"
#include "ui/motion/MotionVOList.h"
#include "world/records/PersonData.h"

// The attribute lets the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it there on a definition.
inline std::string StoryLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string StoryLine(const char* format, ...)
{
    // A longer line is cut to 511 characters. Names joined on by the callers outside this function
    // do not count towards that.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// "22:5" for building record 5, "23:7" for unit record 7, "-" for none.
inline std::string RecordName(const CVornMapData* record)
{
    // Null is a normal case here: targets, owners and second records may be absent, and the log
    // then shows "-".
    if (!record)
        return "-";
    return StoryLine("%d:%d", record->GetKind(), record->m_object);
}

// The manager with a view rectangle of its own and no pictures: every
// operation is logged, the answers are the test's to set.
class RecordingMapVOManager : public CMapVOManager {
public:
    // A test can move this rectangle to put records inside or outside the view.
    RECT view {0, 0, 1024, 768};
    CMotionVOList list;
    std::vector<std::string> log;
    // These answers are returned as they stand and are not changed by the calls, so a test sets
    // them before it runs the record.
    int applyBuildingAnswer = 0;
    int applyUnitAnswer = 0;
    BOOL loopAnswer = TRUE;
    BOOL figureFound = TRUE;
    BOOL facilityArrowAnswer = TRUE;

    ~RecordingMapVOManager() override { list.RemoveAll(TRUE); }

    void GetViewRect(RECT& rect) override { rect = view; }
    // Hands out the same list on each call, so objects put in it stay there for the test to look
    // at.
    CMotionVOList* GetObjectList() override { return &list; }
    CVornMapData* GetHighlighted() override { return nullptr; }
    int GetSeason() override { return 0; }
    // The log holds the effect, the point, both keys and the delay, as in "QueueEffect 3 (10,20) 1
    // 2 0". The casts to long match %ld whatever type the platform layer gives the coordinates.
    BOOL QueueEffect(int effect, POINT point, int key1, int key2, int delay) override
    {
        log.push_back(StoryLine("QueueEffect %d (%ld,%ld) %d %d %d", effect, static_cast<long>(point.x),
            static_cast<long>(point.y), key1, key2, delay));
        return TRUE;
    }
    void CancelEffects(int key) override { log.push_back(StoryLine("CancelEffects %d", key)); }

    // Answers 1 but adds nothing to the list; a test that needs an object there has to put it in
    // itself.
    int CreateUnitObjects(CVornMapUnitData* record, BOOL check) override
    {
        log.push_back("CreateUnitObjects " + RecordName(record) + StoryLine(" %d", check));
        return 1;
    }
    int CreateBuildingObjects(CVornMapBuildingData* record, BOOL check) override
    {
        log.push_back("CreateBuildingObjects " + RecordName(record) + StoryLine(" %d", check));
        return 1;
    }
    void RemoveObjects(CVornMapData* record, CVornMapData* other) override
    {
        log.push_back("RemoveObjects " + RecordName(record) + " " + RecordName(other));
    }
    // Unlike its neighbours this also runs the real manager's code. Its line is logged first, so
    // the lines of overridden operations that the real code calls come after it.
    int Rebuild(CVornMapData* record, BOOL wasIn, BOOL nowIn) override
    {
        log.push_back("Rebuild " + RecordName(record) + StoryLine(" %d %d", wasIn, nowIn));
        return CMapVOManager::Rebuild(record, wasIn, nowIn);
    }
    // The mask is written in hexadecimal: unit record 7 with mask 0x12, in view, gives
    // "ApplyUnitChange 23:7 0x12 1".
    int ApplyUnitChange(CVornMapUnitData* record, DWORD mask, BOOL wasInView) override
    {
        log.push_back("ApplyUnitChange " + RecordName(record) + StoryLine(" 0x%x %d", mask, wasInView));
        return applyUnitAnswer;
    }
    int ApplyBuildingChange(CVornMapBuildingData* record, DWORD mask) override
    {
        log.push_back("ApplyBuildingChange " + RecordName(record) + StoryLine(" 0x%x", mask));
        return applyBuildingAnswer;
    }
    void UpdateCovers(CVornMapData* record) override { log.push_back("UpdateCovers " + RecordName(record)); }
    void ShakeUnit(CVornMapUnitData* record) override { log.push_back("ShakeUnit " + RecordName(record)); }
    // The point is made from the arguments, so that it can be recognised in a later line: group 2,
    // member 3 gives (102,203). It is filled in even when figureFound is FALSE.
    BOOL GetFigurePos(CVornMapData* record, int group, int member, POINT& point) override
    {
        log.push_back("GetFigurePos " + RecordName(record) + StoryLine(" %d %d", group, member));
        point = POINT {100 + group, 200 + member};
        return figureFound;
    }
    BOOL SetFiguresFacing(CVornMapData* record, int facing) override
    {
        log.push_back("SetFiguresFacing " + RecordName(record) + StoryLine(" %d", facing));
        return TRUE;
    }
    BOOL SetGroupPose(CVornMapData* record, int pose, int group) override
    {
        log.push_back("SetGroupPose " + RecordName(record) + StoryLine(" %d %d", pose, group));
        return TRUE;
    }
    // The target's name stands between the group and the numbers: "StartGroupActionLoop 23:7 1
    // 22:5 3 4 10 20 6" is group 1 acting on building 5 with 3 loops, pose 4, bounds 10 and 20,
    // and sound 6.
    BOOL StartGroupActionLoop(CVornMapData* record, int group, CVornMapData* target, int loops, int pose, int minimum,
        int maximum, int sound) override
    {
        log.push_back("StartGroupActionLoop " + RecordName(record) + StoryLine(" %d ", group) + RecordName(target)
            + StoryLine(" %d %d %d %d %d", loops, pose, minimum, maximum, sound));
        return loopAnswer;
    }
    // The parameter is really a pointer to rows of three, so the caller must pass five full rows.
    // Each is logged as three numbers with slashes, in group order.
    BOOL SetFigurePoses(CVornMapData* record, const int triples[5][3]) override
    {
        std::string line = "SetFigurePoses " + RecordName(record);
        for (int g = 0; g < 5; ++g)
            line += StoryLine(" %d/%d/%d", triples[g][0], triples[g][1], triples[g][2]);
        log.push_back(line);
        return TRUE;
    }
    // Title and text are printed with %s and must not be null. The owner's name is joined on
    // afterwards, so a very long text cannot cut it off.
    BOOL AddLiveMessage(int face, LPCSTR title, LPCSTR text, POINT point, int corner, int colour, int delay,
        CVornMapData* owner) override
    {
        log.push_back(StoryLine("AddLiveMessage %d %s %s (%ld,%ld) %d %d %d ", face, title, text,
                          static_cast<long>(point.x), static_cast<long>(point.y), corner, colour, delay)
            + RecordName(owner));
        return TRUE;
    }
    BOOL FireArrowAt(POINT from, CVornMapData* target, int delay) override
    {
        log.push_back(StoryLine("FireArrowAt (%ld,%ld) ", static_cast<long>(from.x), static_cast<long>(from.y))
            + RecordName(target) + StoryLine(" %d", delay));
        return TRUE;
    }
    BOOL ThrowStoneAt(CVornMapData* thrower, CVornMapData* target, int delay) override
    {
        log.push_back("ThrowStoneAt " + RecordName(thrower) + " " + RecordName(target) + StoryLine(" %d", delay));
        return TRUE;
    }
    // The answer can be set, so a test can follow a record both when the shot starts and when it
    // does not.
    BOOL FireArrowFromFacility(CVornMapData* facility, CVornMapData* target, int shooter, int delay) override
    {
        log.push_back("FireArrowFromFacility " + RecordName(facility) + " " + RecordName(target)
            + StoryLine(" %d %d", shooter, delay));
        return facilityArrowAnswer;
    }
    // The squares of the route are not logged, only whether there was one: the line ends in
    // "route" or "-".
    BOOL StartRockfall(CVornMapData* source, CVornMapData* target, CSquareList* route) override
    {
        log.push_back("StartRockfall " + RecordName(source) + " " + RecordName(target) + (route ? " route" : " -"));
        return TRUE;
    }
    // The effect comes before the record's name here, the other way round from most record lines
    // above.
    BOOL PlayTacticEffect(int effect, CVornMapData* record) override
    {
        log.push_back(StoryLine("PlayTacticEffect %d ", effect) + RecordName(record));
        return TRUE;
    }
    void PlayDynamicEffect(int effect) override { log.push_back(StoryLine("PlayDynamicEffect %d", effect)); }
    void SpawnFacilityBurst(CVornMapData* record) override
    {
        log.push_back("SpawnFacilityBurst " + RecordName(record));
    }
    void SpawnFacilityPuff(CVornMapData* record) override { log.push_back("SpawnFacilityPuff " + RecordName(record)); }
};

// The scenes: each run is logged; the battle also keeps the kinds (and, for
// notifications, the codes) of its sub-list as the scene saw it.
class RecordingMapScenes : public IMapScenes {
public:
    std::vector<std::string> log;
    std::vector<int> subList; // kind, or 1000 + code for a notification
    int slideAnswer = 0;

    // Installs itself and keeps the scenes it displaced, which the destructor puts back. Nested
    // objects must therefore end in the reverse order of their making.
    RecordingMapScenes() { m_previous = SetMapScenes(this); }
    ~RecordingMapScenes() override { SetMapScenes(m_previous); }

    void RunZoomInScene(ZoomInParams& params) override
    {
        log.push_back(StoryLine("RunZoomInScene %d %d %d", params.kind, params.damage, params.troopsLost));
        // Cleared on each run, so after several zoom-ins the list describes the last one, and a
        // run without records leaves it empty.
        subList.clear();
        if (!params.records)
            return;
        // GetNext returns the current record and moves pos on; pos becomes null after the last
        // one, which ends the loop.
        for (POSITION pos = params.records->GetHeadPosition(); pos;) {
            auto* record = static_cast<CAnimeData*>(params.records->GetNext(pos));
            // The cast gives null for a record that is not a notification. A notification with
            // code 5 is kept as 1005, other records as their plain kind.
            const auto* notify = DynamicDowncast<CAnimeNotifyData>(record);
            subList.push_back(notify ? 1000 + notify->GetCode() : record->GetKind());
        }
    }
    void RunDuelScene(CIkkiScript&) override { log.push_back("RunDuelScene"); }
    // Logs the picture of the first slide and the number of slides; the pictures after the first
    // do not appear. The answer is the test's to set.
    int RunSlideShowScene(const SlideList& slides, int music) override
    {
        log.push_back(StoryLine("RunSlideShowScene %d %d %d", slides.slides[0].picture, slides.count, music));
        return slideAnswer;
    }
    // Returns null, as the other motion-object makers below do, so a caller gets no object to add
    // or free.
    CMotionVO* CreateUpDownNumber(LPCSTR text, int style, POINT point, LONG depth, int delay, int value) override
    {
        log.push_back(StoryLine("CreateUpDownNumber %s %d (%ld,%ld) %ld %d %d", text, style, static_cast<long>(point.x),
            static_cast<long>(point.y), static_cast<long>(depth), delay, value));
        return nullptr;
    }
    void RunSeasonChangeScene(CMainmapView&, int season) override
    {
        log.push_back(StoryLine("RunSeasonChangeScene %d", season));
    }
    // Answers FALSE after logging, so the caller is told that no effect was loaded.
    BOOL LoadDynamicEffect(int effect, DWORD firstPicture, int paletteSlot) override
    {
        log.push_back(
            StoryLine("LoadDynamicEffect %d %u %d", effect, static_cast<unsigned>(firstPicture), paletteSlot));
        return FALSE;
    }
    // Not logged itself, but the number can be recognised where the sound is played: effect 3
    // gives sound 203.
    int GetDynamicEffectSound(int effect) override { return 200 + effect; }
    CMapMotionVO* CreateFormationSpread(CVornMapUnitData& record) override
    {
        log.push_back("CreateFormationSpread " + RecordName(&record));
        return nullptr;
    }
    CMapMotionVO* CreateWaves(CVornMapUnitData& record) override
    {
        log.push_back("CreateWaves " + RecordName(&record));
        return nullptr;
    }
    CMapMotionVO* CreateStateBadge(int statePicture) override
    {
        log.push_back(StoryLine("CreateStateBadge %d", statePicture));
        return nullptr;
    }
    POINT GetBadgeOffset(const CVornMapData&) override { return POINT {0, 0}; }
    void StartStandMarker(CMapVOManager&, CMapUnitMotionVO&, int value) override
    {
        log.push_back(StoryLine("StartStandMarker %d", value));
    }
    IPanelSmallMap* CreateMainScreenSmallMap(
        CVornDlg&, int x, int y, LONG depth, CSquareData*, BOOL, BOOL, BOOL, BOOL, BOOL) override
    {
        log.push_back(StoryLine("CreateMainScreenSmallMap %d %d %ld", x, y, static_cast<long>(depth)));
        // A new object on each call; no pointer to it is kept here, so its lifetime is up to the
        // caller.
        return new CPanelSmallMapStandIn;
    }

private:
    IMapScenes* m_previous = nullptr;
};

// Takes the place of the sound output while it lives and gives the earlier one back at its end.
// Nothing is played; the calls are written to the log in the order they come.
class RecordingMapSound : public IMapSoundOutput {
public:
    std::vector<std::string> log;
    bool musicPlaying = false;

    RecordingMapSound() { m_previous = SetMapSoundOutput(this); }
    ~RecordingMapSound() override { SetMapSoundOutput(m_previous); }

    void PlayEffectAt(int effect, POINT point, int key, BOOL loop) override
    {
        log.push_back(StoryLine("PlayEffectAt %d (%ld,%ld) %d %d", effect, static_cast<long>(point.x),
            static_cast<long>(point.y), key, loop));
    }
    void StopEffectsByKey(int key, int fade) override { log.push_back(StoryLine("StopEffectsByKey %d %d", key, fade)); }
    // Does not touch musicPlaying: a test that wants music to count as playing after a change has
    // to set it.
    void ChangeMusic(int track, BOOL loop) override { log.push_back(StoryLine("ChangeMusic %d %d", track, loop)); }
    // Answers musicPlaying, which a test sets.
    BOOL IsMusicPlaying() override { return musicPlaying ? TRUE : FALSE; }
    void SaveAll(BOOL stop) override { log.push_back(StoryLine("SaveAll %d", stop)); }
    void RestoreAll() override { log.push_back("RestoreAll"); }
    // The log word is shorter than the method's name, as in several lines below, so expected logs
    // must use the text given here.
    void PlayEffectOnSpareChannel(int effect) override { log.push_back(StoryLine("PlaySpare %d", effect)); }
    void UpdatePositionalEffects(int key) override { log.push_back(StoryLine("UpdatePositional %d", key)); }
    void StopAllEffects() override { log.push_back("StopAllEffects"); }
    void SetEffectVolume(int percent) override { log.push_back(StoryLine("EffectVolume %d", percent)); }
    void PlayAmbientEffect(int effect, BOOL loop) override
    {
        log.push_back(StoryLine("PlayAmbient %d %d", effect, loop));
    }
    void StopAmbientEffect(int fade) override { log.push_back(StoryLine("StopAmbient %d", fade)); }
    void SetAmbientVolume(int percent) override { log.push_back(StoryLine("AmbientVolume %d", percent)); }
    void SetGroupVolumeA(int percent) override { log.push_back(StoryLine("GroupA %d", percent)); }
    void SetGroupVolumeB(int percent) override { log.push_back(StoryLine("GroupB %d", percent)); }

private:
    IMapSoundOutput* m_previous = nullptr;
};

// Keeps a log of its own, apart from the view's. The order of a panel call against a view call
// therefore cannot be read from the two logs.
class RecordingStoryPanel : public IMapStoryPanel {
public:
    std::vector<std::string> log;
    std::vector<AnimeMissionEntry> missions;

    void AddLogLine(LPCSTR text, POINT square, int colour) override
    {
        log.push_back(StoryLine(
            "AddLogLine %s (%ld,%ld) %d", text, static_cast<long>(square.x), static_cast<long>(square.y), colour));
    }
    void ShowMissions(int count, const AnimeMissionEntry* entries) override
    {
        log.push_back(StoryLine("ShowMissions %d", count));
        // The entries are copied, so they can be read after the caller's array is gone. A later
        // call replaces them, and a count of 0 leaves the list empty.
        missions.assign(entries, entries + count);
    }
    void SetDate(DWORD date, BOOL redraw) override { log.push_back(StoryLine("SetDate 0x%x %d", date, redraw)); }
    BOOL SetExecutionMode(BOOL on, BOOL animated) override
    {
        log.push_back(StoryLine("SetExecutionMode %d %d", on, animated));
        // The answer is FALSE whatever mode was asked for.
        return FALSE;
    }
    void RefreshCity(int city) override { log.push_back(StoryLine("RefreshCity %d", city)); }
};

// The main map view, installed as the sound's main map view while it lives.
class RecordingStoryView : public IMainMapView, public IMapStoryView {
public:
    std::vector<std::string> log;
    RecordingStoryPanel panel;
    // Set to false, this makes GetMainPanel return null, for the case of a view without a panel.
    bool hasPanel = true;

    RecordingStoryView() { SetMainMapView(this); }
    // Leaves no main map view installed instead of an earlier one, so these objects are not to be
    // nested.
    ~RecordingStoryView() override { SetMainMapView(nullptr); }

    bool GetVisibleArea(RECT& area) override
    {
        // The same 1024 x 768 area as the recording manager's default view; changing that
        // manager's rectangle does not change this one.
        area = RECT {0, 0, 1024, 768};
        return true;
    }
    // Leaves the point as it was and reports that the key has no position.
    bool GetKeyPosition(POINT&, int) override { return false; }
    HWND GetMainDialogWindow() override { return nullptr; }

    IMapStoryPanel* GetMainPanel() override { return hasPanel ? &panel : nullptr; }
    BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) override
    {
        log.push_back(StoryLine("CenterOnPoint (%ld,%ld) %d %d", static_cast<long>(point.x), static_cast<long>(point.y),
            remember, refresh));
        // Echoes the argument, so the caller's own choice of remember decides which answer it
        // gets.
        return remember;
    }
    void RefreshMainPanel(BOOL clearFirst) override { log.push_back(StoryLine("RefreshMainPanel %d", clearFirst)); }
    BOOL ShowPointMarker(POINT square, int passes) override
    {
        log.push_back(StoryLine(
            "ShowPointMarker (%ld,%ld) %d", static_cast<long>(square.x), static_cast<long>(square.y), passes));
        return TRUE;
    }
};
