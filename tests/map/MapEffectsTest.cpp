// The map's effect objects on the manual clock: the rising and sinking
// numbers, the formation marker and its rebuild, the wakes of vessels, the
// status icons, the anchors above objects, the puffs around a part (drawn
// from the display generator only), and the start-up values of the map.
#include "framework/draw/BlendMode.h"
#include "map/anime/MapScenes.h"
#include "map/anime/SlideShow.h"
#include "map/display/MapStartupTables.h"
#include "map/motion/MapEffectVO.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/map/DemoMapFixture.h"
#include "tests/map/MotionFixture.h"
#include "world/records/JinkeiData.h"
#include "world/store/WorldStore.h"

namespace {

// The formations' marker sizes as a test sets them, cleared afterwards.
class ScopedMarkerSizes {
public:
    // Takes pairs of formation number and size, keeps them for the destructor, and writes them
    // into the formation records at once, so a marker built later in the scope finds its size
    // there.
    explicit ScopedMarkerSizes(std::vector<std::pair<int, int>> sizes)
        : m_sizes(std::move(sizes))
    {
        for (const auto& [formation, size] : m_sizes)
            Set(formation, size);
    }
    ~ScopedMarkerSizes()
    {
        // The records outlive this object, so the ones it changed are cleared again. They go back
        // to cleared values, not to whatever they held before.
        for (const auto& entry : m_sizes)
            GetJinkeiByIndex(entry.first)->Clear();
    }
    static void Set(int formation, int size)
    {
        // The size is the value at index 3 of the eleven; the other ten are written as zero.
        const int values[11] = {0, 0, 0, size, 0, 0, 0, 0, 0, 0, 0};
        GetJinkeiByIndex(formation)->SetValues(values);
    }

private:
    std::vector<std::pair<int, int>> m_sizes;
};

// The pictures carry their own identity in their pixel values: a test reads one pixel back from a
// built sprite and can tell which glyph or ring segment was put there.
class MapEffectsTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        // The glyph strip: each glyph of each row a value of its own.
        ASSERT_TRUE(pictures.Add(5662, 144, 160, [](int x, int y) { return static_cast<BYTE>(10 + (y / 20) * 12 + x / 12); }));
        // Ring segment s colours only its own four columns.
        for (int s = 0; s < 16; ++s)
            ASSERT_TRUE(pictures.Add(1222 + s, 64, 4,
                [s](int x, int) { return static_cast<BYTE>(x / 4 == s ? 20 + s : 0); }));
        // The fill value is the picture number less 1200, so 1246 is filled with 46 and 1250 with
        // 50, and the five icons stay distinct.
        for (PictureId id : {1246, 1247, 1248, 1249, 1250})
            ASSERT_TRUE(pictures.AddFrames(id, 16, 16, 8, static_cast<BYTE>(id - 1200)));
        ASSERT_TRUE(pictures.AddFrames(5634, 32, 32, 4, 60));
    }
    // The glyph value the number's picture holds at glyph position i.
    static int GlyphAt(const CMapUpDownNumberVO& number, int i)
    {
        // Glyph cells are 12 pixels wide, so x = 12 * i + 5 falls inside cell i: glyph 2 is
        // sampled at x = 29. Without a bitmap the result is -1, which no painted value equals, so
        // a comparison fails instead of reading through null.
        const CMemDIB* bitmap = number.GetSprite()->m_pMemDIB;
        return bitmap ? *bitmap->PixelAddress(12 * i + 5, 0) : -1;
    }
    // The ring segments the marker's picture holds.
    static std::vector<int> Segments(const CSprite* sprite)
    {
        std::vector<int> found;
        // One pixel inside a segment's four columns decides whether it is present: segment 3 is
        // looked for as value 23 at x = 13. The result comes out in ascending order, which
        // expected lists have to match.
        for (int s = 0; s < 16; ++s)
            if (*sprite->m_pMemDIB->PixelAddress(4 * s + 1, 1) == 20 + s)
                found.push_back(s);
        return found;
    }
};

} // namespace

TEST_F(MapEffectsTest, ANumberRisesOrSinksThirtyTwoPixelsInEightFramesFromItsVariantsGlyphRow)
{
    struct Case {
        // The step is the pixels moved per frame, negative being upwards. In these cases variant 1
        // takes row 2 for a gain and row 3 for a loss, and a value of zero stays where it is.
        int value, variant, row, step;
    } cases[] = {{250, 1, 2, -4}, {-250, 1, 3, 4}, {0, 0, 0, 0}, {7, 2, 4, -4}};
    for (const Case& c : cases) {
        char text[16];
        // The plus flag writes a sign for zero and positive values too, as in "+0", so text[0] is
        // a sign and text[1] the first digit in each case.
        std::snprintf(text, sizeof text, "%+d", c.value);
        CMapUpDownNumberVO* number = CMapUpDownNumberVO::Create(c.variant, text, POINT {300, 200}, 100000, c.value, 0);
        ASSERT_NE(number, nullptr) << text;
        // The constants are pixel offsets into the strip; divided by the glyph width of 12 they
        // give the column that the painted values count in.
        const int sign = c.value < 0 ? CMapUpDownNumberVO::kMinusX / 12 : CMapUpDownNumberVO::kPlusX / 12;
        EXPECT_EQ(GlyphAt(*number, 0), 10 + 12 * c.row + sign) << text;
        EXPECT_EQ(GlyphAt(*number, 1), 10 + 12 * c.row + (text[1] - '0')) << text;
        // "+250" has four glyphs and is 48 pixels wide, so its left edge is at 300 - 24 = 276.
        const LONG width = 12 * static_cast<LONG>(std::strlen(text));
        EXPECT_EQ(number->m_x, 300 - width / 2) << text;
        // The path is centred on y = 190, which is the given point less half a glyph's height of
        // 20. With step -4 the number starts at 206 and eight moves take it to 174; with step 4 it
        // runs the other way.
        const LONG top = 200 - 4 * c.step - 10;
        EXPECT_EQ(number->m_y, top) << text;
        EXPECT_EQ(number->m_interval, 125u);
        // The list drives the number from here on, so the test does not delete it, unlike the one
        // made after the loop, which joins no list.
        manager.list.Add(number);
        Ticks(1, 0); // the first update only starts its clock
        EXPECT_EQ(Ticks(7, 125), 0) << text;
        // One move short of the end: for step -4 this is 206 - 28 = 178.
        EXPECT_EQ(number->m_y, top + 7 * c.step) << text;
        EXPECT_EQ(Ticks(1, 125), 1) << text << ": it finishes with the eighth move";
    }
    // The eight moves at once: 32 pixels.
    CMapUpDownNumberVO* number = CMapUpDownNumberVO::Create(1, "+250", POINT {300, 200}, 1, 250, 0);
    ASSERT_NE(number, nullptr);
    int frame = 0;
    // Starting from zero, the position passed in collects the displacement alone, eight steps of
    // -4.
    POINT at {0, 0};
    LONG depth = 0;
    EXPECT_EQ(number->Advance(frame, at, depth, 8), 0);
    EXPECT_EQ(at.y, -32);
    delete number;
}

TEST_F(MapEffectsTest, ANumberWaitsOutItsDelayAndAnUnknownCharacterMakesNone)
{
    // The last argument is the delay. The value is negative, so once the wait is over the number
    // must sink and its y must grow.
    CMapUpDownNumberVO* number = CMapUpDownNumberVO::Create(0, "-12", POINT {100, 100}, 1, -12, 1000);
    ASSERT_NE(number, nullptr);
    const LONG top = number->m_y;
    manager.list.Add(number);
    Ticks(1, 0);
    // Seven ticks of 125 make 875, still short of the delay of 1000.
    Ticks(7, 125);
    EXPECT_EQ(number->m_y, top) << "still waiting";
    // The total is now 1250, past the delay. The check below asks for the direction only, not for
    // an exact number of moves.
    Ticks(3, 125);
    EXPECT_GT(number->m_y, top);
    // One character without a glyph spoils the whole text: nothing is returned, rather than a
    // number with a gap. Empty text is refused in the same way.
    EXPECT_EQ(CMapUpDownNumberVO::Create(0, "+1x", POINT {0, 0}, 1, 1, 0), nullptr);
    EXPECT_EQ(CMapUpDownNumberVO::Create(0, "", POINT {0, 0}, 1, 1, 0), nullptr);
}

TEST_F(MapEffectsTest, TheArcTakesTwiceItsSizeInSegmentsCentredOnTheDirection)
{
    // The arc starts at segment 2 * direction - (size - 1) and wraps round the ring of 16. Size 2
    // in direction 0 starts at -1, which is 15, and runs on through 0, 1 and 2; size 8 fills the
    // ring.
    struct Case {
        int size, direction;
        std::vector<int> segments;
    } cases[] = {{1, 0, {0, 1}}, {1, 3, {6, 7}}, {2, 0, {15, 0, 1, 2}},
        {8, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
    for (const Case& c : cases) {
        CSprite* sprite = MakeJinkeiArcSprite(c.size, c.direction);
        ASSERT_NE(sprite, nullptr) << c.size << " " << c.direction;
        std::vector<int> expected = c.segments;
        // The cases are written in the order the arc runs, but Segments answers in ascending
        // order, so {15, 0, 1, 2} has to become {0, 1, 2, 15}.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Segments(sprite), expected) << c.size << " " << c.direction;
        CSprite::Release(sprite);
    }
    // Values just outside the accepted ranges, sizes 1 to 8 and directions 0 to 7, give no sprite.
    for (auto [size, direction] : {std::pair {0, 0}, std::pair {9, 0}, std::pair {1, 8}, std::pair {1, -1}})
        EXPECT_EQ(MakeJinkeiArcSprite(size, direction), nullptr) << size << " " << direction;
}

TEST_F(MapEffectsTest, AFormationOrDirectionChangeRebuildsTheMarkerAtTheNextFrame)
{
    // Formation 5 gives an arc of two segments, 6 one of four, and 7 has size zero and so no arc.
    ScopedMarkerSizes sizes({{5, 1}, {6, 2}, {7, 0}});
    CVornMapUnitData unit;
    MakeUnit(unit, 1, POINT {3, 4}, {0});
    unit.m_formation = 5;
    unit.m_facing = 0;
    CJinkeiShikaiVO* marker = CJinkeiShikaiVO::Create(unit);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetSprite()->m_blendMode, CJinkeiShikaiVO::kBlend);
    EXPECT_EQ(marker->m_z, unit.GetPixelPos().y + 20000);
    EXPECT_EQ(marker->GetRectCentre().x, unit.GetPixelPos().x);
    ASSERT_TRUE(manager.AddObject(marker, kMapVOUnitSpread));
    EXPECT_EQ(Segments(static_cast<CSprite*>(marker->GetSprite())), (std::vector<int> {0, 1}));

    // The record alone is changed and the marker is not told; it has to notice by itself when the
    // manager ticks. The sprite is fetched anew after the tick, so the check does not rely on the
    // marker keeping the same one.
    unit.m_formation = 6;
    manager.Tick();
    EXPECT_EQ(Segments(static_cast<CSprite*>(marker->GetSprite())), (std::vector<int> {0, 1, 2, 15}));
    // Size 2 in direction 2 starts at segment 2 * 2 - 1 = 3 and covers 3 to 6.
    unit.m_facing = 2;
    manager.Tick();
    EXPECT_EQ(Segments(static_cast<CSprite*>(marker->GetSprite())), (std::vector<int> {3, 4, 5, 6}));

    // The marker added above still refers to this unit, but no tick follows, so these values reach
    // Create alone.
    for (int formation : {7, -1, 28}) {
        unit.m_formation = formation;
        EXPECT_EQ(CJinkeiShikaiVO::Create(unit), nullptr) << "formation " << formation;
    }
}

TEST_F(MapEffectsTest, OnlyVesselsOfSizeClassesZeroToTwoGetAWake)
{
    struct Case {
        int kind;
        PictureId picture;
        POINT offset;
    } cases[] = {{16, 5643, {-29, -14}}, {17, 5643, {-29, -14}}, {18, 5644, {-58, -30}}, {19, 5645, {-82, -30}}};
    for (const Case& c : cases) {
        CVornMapUnitData unit;
        MakeUnit(unit, 1, POINT {5, 5}, {c.kind});
        CTaikiNamiVO* wake = CTaikiNamiVO::Create(unit);
        ASSERT_NE(wake, nullptr) << c.kind;
        EXPECT_EQ(wake->GetSprite()->m_pictureId, c.picture) << c.kind;
        const POINT at = unit.GetPixelPos();
        EXPECT_EQ(wake->GetRectCentre().x, at.x + c.offset.x) << c.kind;
        EXPECT_EQ(wake->GetRectCentre().y, at.y + c.offset.y) << c.kind;
        EXPECT_EQ(wake->m_z, at.y + 20000);
        EXPECT_EQ(wake->GetSprite()->m_blendMode, CTaikiNamiVO::kBlend);
        // The wake was never handed to the manager, so the test still owns it.
        delete wake;
    }
    // Kinds 15 and 20 are the direct neighbours of the range 16 to 19 that gets a wake.
    for (int kind : {0, 15, 20}) {
        CVornMapUnitData unit;
        MakeUnit(unit, 1, POINT {5, 5}, {kind});
        EXPECT_EQ(CTaikiNamiVO::Create(unit), nullptr) << kind;
    }
}

TEST_F(MapEffectsTest, StatusIconsShowTheirPicturesAndMinusOneGivesNone)
{
    // The picture numbers do not follow the icon index: index 1 shows 1250 and index 4 shows 1247.
    // This local array hides the fixture's picture set of the same name.
    const PictureId pictures[5] = {1246, 1250, 1248, 1249, 1247};
    for (int index = 0; index < 5; ++index) {
        CMapMotionVO* icon = CreateMapStatusIcon(index);
        ASSERT_NE(icon, nullptr) << index;
        EXPECT_EQ(icon->GetSprite()->m_pictureId, pictures[index]);
        EXPECT_EQ(icon->GetSprite()->GetFrameCount(), 8);
        // Icons 0, 1 and 4 have a sequence of 6 over a pass of 4; icons 2 and 3 have a sequence
        // length of 0.
        const bool rests = index == 0 || index == 1 || index == 4;
        EXPECT_EQ(icon->m_sequenceLength, rests ? 6 : 0) << index;
        EXPECT_EQ(icon->m_passLength, 4) << index;
        delete icon;
    }
    EXPECT_EQ(CreateMapStatusIcon(-1), nullptr);
    EXPECT_EQ(CreateMapStatusIcon(5), nullptr);
}

TEST_F(MapEffectsTest, AnchorsStandByDisplayKind)
{
    struct Case {
        bool unit;
        int kind;
        POINT anchor;
    } cases[] = {{true, 0, {-16, -62}}, {true, 15, {-16, -62}}, {true, 16, {-16, -40}}, {true, 17, {-16, -40}},
        {true, 18, {-16, -52}}, {true, 19, {-16, -88}}, {false, 0, {-48, -93}}, {false, 4, {-32, -94}},
        {false, 9, {-61, -70}}, {false, 10, {-16, -62}}, {false, -1, {-16, -62}}};
    for (const Case& c : cases) {
        CVornMapUnitData unit;
        CVornMapBuildingData building;
        MakeUnit(unit, 1, POINT {0, 0}, {c.kind});
        MakeBuilding(building, 1, c.kind, POINT {0, 0});
        const POINT anchor = c.unit ? MapEffectAnchor(unit) : MapEffectAnchor(building);
        EXPECT_EQ(anchor.x, c.anchor.x) << (c.unit ? "unit " : "facility ") << c.kind;
        EXPECT_EQ(anchor.y, c.anchor.y) << (c.unit ? "unit " : "facility ") << c.kind;
    }
}

TEST_F(MapEffectsTest, PuffsStandAroundAPartByItsKindAndDrawOnlyFromTheDisplayGenerator)
{
    struct Case {
        int kind, count, behind;
        PictureId picture;
    } cases[] = {{0, 1, 0, 5638}, {14, 3, 3, 5638}, {16, 2, 2, 5634}, {18, 5, 5, 5634}, {19, 8, 0, 5634}};
    for (const Case& c : cases) {
        CVornMapUnitData unit;
        MakeUnit(unit, 1, POINT {2, 2}, {c.kind});
        auto* part = new CUnitMotionVO;
        part->m_kind = c.kind;
        part->m_x = 400;
        part->m_y = 300;
        part->m_z = 5000;
        part->SetOwnerRecord(&unit, unit.GetKind());
        ASSERT_TRUE(manager.AddObject(part, kMapVOUnitFigure));
        game_srand(77);
        const int before = game_grand();
        EXPECT_EQ(AddMapPartPuffs(manager, *part), c.count) << c.kind;
        EXPECT_EQ(game_grand(), before) << "the rules' generator is left alone";
        int behind = 0, count = 0;
        for (CVisualObject* puff : manager.WithWord(kMapVOOfUnit | kMapVOAttached | 3)) {
            ++count;
            // The part stands at depth 5000, so a puff at 4999 is one step behind it.
            behind += puff->m_z == 4999 ? 1 : 0;
            EXPECT_EQ(puff->GetSprite()->m_pictureId, c.picture) << c.kind;
            EXPECT_EQ(puff->m_pOwner, &unit);
            const DWORD interval = static_cast<CMotionVO*>(puff)->m_interval;
            EXPECT_GE(interval, 100u);
            EXPECT_LT(interval, 150u);
        }
        EXPECT_EQ(count, c.count) << c.kind;
        EXPECT_EQ(behind, c.behind) << c.kind;
        // The unit lives only for this pass of the loop while the puffs point to it as their
        // owner, so they must leave the list before it goes. It also keeps them out of the next
        // case's count.
        manager.list.RemoveAll(TRUE);
    }
}

TEST(MapStartupTables, TheMapStartsWithItsTablesReady)
{
    EXPECT_EQ(kDisplayBuildingCount, 250);
    EXPECT_EQ(kDisplayUnitCount, 850);
    const CMapEffectPointList& points = GetMapEffectPoints();
    EXPECT_EQ(points.GetCapacity(), 64);
    EXPECT_EQ(points.GetCount(), 0);
    // The slots can be read up to the capacity although the count is zero. The three fields joined
    // by OR are zero only if each of them is zero.
    for (int i = 0; i < points.GetCapacity(); ++i)
        EXPECT_EQ(points.GetPoint(i).x | points.GetPoint(i).y | points.GetPoint(i).value, 0) << i;
    EXPECT_EQ(SeasonChangeSlides[0].picture, 10968);
    EXPECT_EQ(SeasonChangeSlides[kSeasonChangeSlideCount - 1].mode, BLEND_HIDDEN) << "the flash ends hidden";
    EXPECT_EQ(kInfoPanelAnchor.x, 0);
    EXPECT_EQ(kInfoPanelAnchor.y, -44);
}

namespace {

// The map's scenes making the real numbers, over a glyph strip of their own.
class NumberScenes : public CMapSceneStandIns {
public:
    // Installs itself and remembers the scenes it replaced; the destructor puts them back, so such
    // objects must end in the reverse order of their making.
    NumberScenes() { m_previous = SetMapScenes(this); }
    ~NumberScenes() override { SetMapScenes(m_previous); }
    CMotionVO* CreateUpDownNumber(LPCSTR text, int style, POINT point, LONG depth, int delay, int value) override
    {
        // The argument order differs between the two calls: the text and the style change places,
        // and so do the delay and the value.
        return CMapUpDownNumberVO::Create(style, text, point, depth, value, delay);
    }

private:
    IMapScenes* m_previous = nullptr;
};

} // namespace

TEST_F(DemoMapTest, ADamageRecordShowsItsRisingAndSinkingNumbersASecondApartPerObject)
{
    CMotionVO::InitPool();
    CSyntheticPictures glyphs;
    ASSERT_TRUE(glyphs.AddFilled(CMapUpDownNumberVO::kGlyphPicture, 144, 120, 9));
    NumberScenes scenes;
    // Three of the six values are not zero, and these alone become numbers.
    const int values[6] = {-120, 0, 5, 30, 0, 0};
    queue.AppendDamage(GetUnitByIndex(0), GetUnitByIndex(1), values);
    Run();
    const std::vector<CMapUpDownNumberVO*> numbers = ObjectsOfClass<CMapUpDownNumberVO>(manager.list);
    ASSERT_EQ(numbers.size(), 3u);
    std::vector<std::pair<int, bool>> seen; // step, waiting
    for (CMapUpDownNumberVO* number : numbers)
        seen.emplace_back(number->m_step, number->m_wait.IsWaiting());
    // The loss of 120 sinks at once and the gain of 5 waits its turn behind it on the same object;
    // the gain of 30 belongs to the other object and need not wait.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>> {{4, false}, {-4, true}, {-4, false}}));
    EXPECT_EQ(numbers[0]->m_z, 100000);
}
