// The map's motion objects on the manual clock: both pools fresh, a
// synthetic picture registry with the unit figures of a few kinds and every
// effect picture, a recorder for the map's sound, and the manager over a
// small fake view (its rectangle, its list, a highlighted record, a season
// and a log of the effects it was asked to queue).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/display/MapDisplayData.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/motion/MapVOManager.h"
#include "map/motion/UnitMotionVO.h"
#include "platform/win32/Clock.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/motion/MotionVO.h"
#include "ui/motion/MotionVOList.h"

// The objects of a list that are of the class T.
template <class T> std::vector<T*> ObjectsOfClass(CVisualObjectList& list)
{
    std::vector<T*> found;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (T* object = DynamicDowncast<T>(static_cast<CObject*>(list.GetNext(pos))))
            found.push_back(object);
    return found;
}

// The manager with nothing but the six view services of its own.
class FakeViewManager : public CMapVOManager {
public:
    RECT view {0, 0, 1024, 768};
    CMotionVOList list;
    CVornMapData* highlighted = nullptr;
    int season = 0;
    std::vector<std::string> effects;

    ~FakeViewManager() override { list.RemoveAll(TRUE); }

    void GetViewRect(RECT& rect) override { rect = view; }
    CMotionVOList* GetObjectList() override { return &list; }
    CVornMapData* GetHighlighted() override { return highlighted; }
    int GetSeason() override { return season; }
    BOOL QueueEffect(int effect, POINT point, int key1, int key2, int delay) override
    {
        effects.push_back(StoryLine("%d (%ld,%ld) %d %d %d", effect, static_cast<long>(point.x),
            static_cast<long>(point.y), key1, key2, delay));
        return TRUE;
    }
    void CancelEffects(int) override { }

    // The objects of the list that carry every bit of the mask.
    std::vector<CVisualObject*> WithFlags(DWORD mask)
    {
        std::vector<CVisualObject*> found;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(list.GetNext(pos));
            if ((object->m_dwFlags & mask) == mask)
                found.push_back(object);
        }
        return found;
    }
    // The objects of the list whose flag word is exactly the word.
    std::vector<CVisualObject*> WithWord(DWORD word)
    {
        std::vector<CVisualObject*> found;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(list.GetNext(pos));
            if (object->m_dwFlags == word)
                found.push_back(object);
        }
        return found;
    }
    template <class T> std::vector<T*> OfClass() { return ObjectsOfClass<T>(list); }
};

class MotionTest : public ::testing::Test {
protected:
    static constexpr DWORD kTick = 100;

    void SetUp() override
    {
        CMotionVO::InitPool();
        CMapUnitMotionVO::InitPool();
        // Figure kinds 0, 3, 11, 13, 16 and 19 in every pose they have.
        for (int kind : {0, 3, 11, 13, 16, 19})
            for (int pose = 0; pose < 4; ++pose) {
                const int base = GetFigurePictureBase(pose, kind);
                for (int facing = 0; base >= 0 && facing < 8; ++facing)
                    ASSERT_TRUE(pictures.AddFrames(base + facing, 17, 28, 8, static_cast<BYTE>(10 + facing)));
            }
        ASSERT_TRUE(pictures.AddFilled(5608, 16, 16, 3)); // stone
        ASSERT_TRUE(pictures.AddFrames(5609, 32, 32, 4, 20)); // rolling rock
        ASSERT_TRUE(pictures.AddFrames(5610, 16, 16, 16, 30)); // arrow
        for (PictureId id = 5611; id <= 5632; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 64, 64, id == 5625 ? 4 : 8, 50));
        for (PictureId id = 5635; id <= 5639; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 64, 64, 4, 70));
        for (PictureId id = 5640; id <= 5645; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 64, 64, 8, 80));
        for (PictureId id = 5646; id <= 5649; ++id)
            ASSERT_TRUE(pictures.AddFrames(id, 24, 16, 8, 90));
        for (PictureId id = 5650; id <= 5661; ++id)
            ASSERT_TRUE(pictures.AddFilled(id, 48, 48, 100));
        // The info plates' bars: frames and segments.
        for (PictureId id = 390; id <= 397; ++id)
            ASSERT_TRUE(pictures.AddFilled(id, id <= 391 ? 74 : 68, id <= 391 ? 11 : 5, static_cast<BYTE>(id - 250)));
        // The flag of colour 4 (eight rows of four cells) and its pole.
        ASSERT_TRUE(pictures.Add(
            492 + 4, 160, 240, [](int x, int y) { return static_cast<BYTE>(110 + 4 * (y / 30) + x / 40); }));
        ASSERT_TRUE(pictures.AddFilled(491, 4, 40, 60));
    }
    void TearDown() override
    {
        manager.list.RemoveAll(TRUE);
        EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0) << "every motion block back";
        EXPECT_EQ(GetMapUnitMotionPool().CountInUse(), 0) << "every figure block back";
    }

    // Ticks of 100 ms: advances the clock and updates the list each time;
    // answers the objects removed in all.
    int Ticks(int n, DWORD ms = kTick)
    {
        int removed = 0;
        for (int i = 0; i < n; ++i) {
            clock.Advance(ms);
            removed += manager.list.Update(FALSE);
        }
        return removed;
    }

    // A shown unit record at the point with the figure kinds of its groups.
    static void MakeUnit(CVornMapUnitData& unit, int object, POINT at, std::vector<int> kinds, int width = 0)
    {
        unit.Clear();
        unit.m_object = object;
        unit.m_x = unit.m_targetX = at.x;
        unit.m_y = unit.m_targetY = at.y;
        unit.m_flags = kDisplayShown;
        unit.m_state = 0; // no state picture
        unit.m_width = width;
        unit.m_colour = 4;
        unit.m_emblem = -1;
        unit.m_percentage = 100;
        for (int g = 0; g < 5; ++g) {
            unit.m_figureKinds[g] = g < static_cast<int>(kinds.size()) ? kinds[g] : -1;
            unit.m_groupMarks[g] = 0;
        }
    }

    // A shown facility record of a fixed-building index at the point.
    static void MakeBuilding(CVornMapBuildingData& building, int object, int fixedBuilding, POINT at)
    {
        building.Clear();
        building.m_object = object;
        building.m_fixedBuilding = fixedBuilding;
        building.m_x = at.x;
        building.m_y = at.y;
        building.m_flags = kDisplayShown;
    }

    CManualClock clock;
    CScopedClock scopedClock {&clock};
    CSyntheticPictures pictures;
    RecordingMapSound sound;
    FakeViewManager manager;
};
