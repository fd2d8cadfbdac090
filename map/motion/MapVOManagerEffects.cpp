// The effects the animation records start through the map's object manager:
// missiles, falling rocks, tactic effects, the full-screen disaster show,
// smoke and dust.
#include <cstdint>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "map/motion/ArrowMotionVO.h"
#include "map/motion/DustMotionVO.h"
#include "map/motion/HeihouMotionVO.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/anime/MapScenes.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/motion/MapVOManager.h"
#include "map/motion/RakusekiMotionVO.h"
#include "map/anime/SlideShow.h"
#include "map/motion/SmokeMotionVO.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PhasedSprites.h"
#include "world/records/MapGeometry.h"

namespace {

constexpr int kStoneLift = 36;
constexpr int kBurstSound = 28;
constexpr int kPuffSound = 29;
constexpr LONG kDemonstrationDepth = 40000;
constexpr int kStandSmokeChance = 25;
constexpr int kDamageSmokeChance = 50;

// The disaster show: four sheets of the dynamic effect's pictures, its
// palette in this slot.
constexpr int kDynamicFirstSheet = 30000;
constexpr int kDynamicSheets = 4;
constexpr int kDynamicPaletteSlot = 115;
constexpr int kFloodEffect = 26;
constexpr int kFloodDynamicEffect = 17;
constexpr int kOtherDynamicEffect = 18;

// Figure dust: a plain cloud on land, a pulsing splash on water.
constexpr PictureId kFigureDustPicture = 5635;
constexpr PictureId kFirstSplashPicture = 5643;
constexpr DWORD kDustInterval = 125;
constexpr PictureId kLeavingDustPicture = 5639;
constexpr PictureId kFirstLeavingSplashPicture = 5640;
constexpr BlendMode kLeavingSplashBlend = 0x8004;
constexpr BlendMode kLeavingDustBlend = BLEND_PALETTE_ALPHA;

// Calls the function with the smoke places drawn from the display generator
// seeded with the record's phase; its state is put back afterwards.
template <class F> void WithSeededPlaces(const CVornMapData& record, F&& place)
{
    // The function passed in must make all its draws before it returns. If the state were not put
    // back, later users of the same generator, such as the dust chance in Tick, would go on from
    // the record's phase.
    const int saved = disp_grand();
    disp_srand(record.GetPhase());
    place();
    disp_srand(saved);
}

} // namespace

// --- missiles and rocks ----------------------------------------------------------------

BOOL CMapVOManager::FireArrowAt(POINT from, CVornMapData* target, int delay)
{
    auto* arrow = new CMapArrowMotionVO;
    if (!arrow)
        return FALSE;
    // ShootAt comes before the view test because the test uses the arrow's rectangle. An arrow
    // that cannot be set up is still owned here and has to be deleted.
    if (!arrow->ShootAt(from, target, delay)) {
        delete arrow;
        return FALSE;
    }
    // The waiting word is the in-view word plus kMapVOWaiting, so playback does not end before a
    // delayed arrow has set off. With a delay of 0 or less there is nothing to wait for.
    return AddIfInView(arrow, delay > 0 ? kMapVOFreeWaitingEffect : kMapVOFreeEffectInView);
}

BOOL CMapVOManager::ThrowStoneAt(CVornMapData* thrower, CVornMapData* target, int delay)
{
    if (!thrower)
        return FALSE;
    auto* stone = new CMapArrowMotionVO;
    if (!stone)
        return FALSE;
    POINT from = thrower->GetPixelPos();
    // Map y grows downwards, so subtracting lifts the start: a thrower at y = 300 releases the
    // stone at y = 264.
    from.y -= kStoneLift;
    if (!stone->ThrowAt(from, target, delay)) {
        delete stone;
        return FALSE;
    }
    return AddIfInView(stone, delay > 0 ? kMapVOFreeWaitingEffect : kMapVOFreeEffectInView);
}

BOOL CMapVOManager::FireArrowFromFacility(CVornMapData* facility, CVornMapData* target, int shooter, int delay)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(facility);
    if (!building || !target)
        return FALSE;
    const int frame = GetBuildingSmallFrame(building->m_fixedBuilding, building->m_cityValueC);
    // The direction is worked out between map squares from GetPos, while the arrow itself starts
    // from GetPixelPos further down.
    const POINT at = building->GetPos(), to = target->GetPos();
    const CSquarePos from = MapPixelToSquare(at.x, at.y), toward = MapPixelToSquare(to.x, to.y);
    int direction = GetDirection8(POINT {from.x, from.y}, POINT {toward.x, toward.y});
    // A result outside 0 to 7 is replaced by 4, so the bow lookup starts from a valid direction.
    if (direction < 0 || direction > 7)
        direction = 4;
    POINT offset {};
    // Shooters spread over three neighbouring directions: the remainders 0, 1 and 2 give one step
    // before, the direction itself and one step after. Adding 7 is a step back that cannot turn
    // negative. Direction 0 with shooter 0 gives 7, and direction 7 with shooter 5 gives 0.
    // Without a bow point there, nothing is fired.
    if (!GetBowPoint(frame, (direction + shooter % 3 + 7) % 8, offset))
        return FALSE;
    const POINT pixel = building->GetPixelPos();
    return FireArrowAt(POINT {pixel.x + offset.x, pixel.y + offset.y}, target, delay);
}

BOOL CMapVOManager::StartRockfall(CVornMapData* source, CVornMapData* target, CSquareList* route)
{
    auto* rock = new CMapRakusekiMotionVO;
    if (!rock)
        return FALSE;
    if (!rock->Setup(source, target, route)) {
        delete rock;
        return FALSE;
    }
    return AddIfInView(rock, kMapVOFreeEffectInView);
}

// --- tactic and disaster effects --------------------------------------------------------

BOOL CMapVOManager::PlayTacticEffect(int effect, CVornMapData* record)
{
    const TacticEffectEntry* entry = GetTacticEffectEntry(effect);
    if (!entry || !record)
        return FALSE;
    BOOL shown = FALSE;
    if (auto* object = new CHeihouMotionVO) {
        if (object->Setup(effect, record))
            shown = AddIfInView(object, kMapVOFreeEffectInView);
        else
            delete object;
    }
    // The sound does not depend on the picture: it is queued even when the object was out of view
    // or could not be set up. The return value tells only about the picture.
    if (entry->sound != -1)
        QueueEffect(entry->sound, record->GetPixelPos(), -1, -1, 0);
    return shown;
}

void CMapVOManager::PlayDynamicEffect(int effect)
{
    CFrameBuffer* registry = GetFrameBuffer();
    PictureSheetEntry sheets[kDynamicSheets];
    for (int i = 0; i < kDynamicSheets; ++i)
        sheets[i] = PictureSheetEntry {static_cast<PictureId>(kDynamicFirstSheet + i), kDynamicPaletteSlot};
    // The sheet numbers are registered before the load, which gets the same first number and
    // palette slot. Without a frame buffer, registering and freeing are both left out.
    if (registry)
        registry->RegisterPictureSheets(kDynamicSheets, sheets, false);
    IMapScenes& scenes = GetMapScenes();
    // Every effect other than the flood shares one picture set, so a new disaster with pictures of
    // its own needs a case here.
    const int dynamic = effect == kFloodEffect ? kFloodDynamicEffect : kOtherDynamicEffect;
    // A failed load leaves the pictures empty; the show runs all the same.
    scenes.LoadDynamicEffect(dynamic, kDynamicFirstSheet, kDynamicPaletteSlot);
    // Three full pictures and eight fading steps fill the 11 slides exactly. Only the first
    // carries a sound; -1 means none.
    Slide slides[11] = {
        {kDynamicFirstSheet, 0, 0, 0, 500, scenes.GetDynamicEffectSound(dynamic)},
        {kDynamicFirstSheet + 1, 0, 0, 0, 500, -1},
        {kDynamicFirstSheet + 2, 0, 0, 0, 500, -1},
    };
    // The last picture fades out over a second: alpha 223, 191, ..., 31, 0.
    for (int i = 0; i < 8; ++i) {
        // 1785 is 7 times 255, so step i has (7 - i) eighths of full alpha. Step 3 gives 1020 / 8
        // = 127, rounded down.
        const int level = minmax((1785 - 255 * i) / 8, 0, 255);
        // The alpha sits in the byte above the blend mode: 223 becomes 0xDF00 before BLEND_ALPHA
        // is added.
        slides[3 + i]
            = Slide {kDynamicFirstSheet + 3, 0, 0, static_cast<DWORD>(level) * 256 + BLEND_ALPHA, 125, -1};
    }
    const SlideList list {slides, 11};
    // The slides are local and their sheets are freed right afterwards, so this relies on the show
    // being over when the call returns.
    scenes.RunSlideShowScene(list, -1);
    if (registry)
        for (int i = 0; i < kDynamicSheets; ++i)
            registry->FreePictureSheet(static_cast<PictureId>(kDynamicFirstSheet + i));
}

// --- smoke -----------------------------------------------------------------------------------

namespace {

// Smoke of a type at the record's points where the chance holds.
void SpawnSmokeAt(CMapVOManager& manager, CVornMapData& record, const SmokePoints& points, int type, int chance,
    LONG depth, DWORD flags)
{
    const POINT at = record.GetPixelPos();
    for (int i = 0; i < points.count; ++i) {
        // Each point has its own draw, so the seeded generator decides which of the record's
        // points smoke.
        if (!disp_kakuritsu(chance))
            continue;
        auto* smoke = new CMapSmokeMotionVO(-1);
        if (!smoke)
            continue;
        if (!smoke->Setup(type, at.x + points.points[i].x, at.y + points.points[i].y, depth)) {
            // A smoke that cannot be set up is dropped alone, and the remaining points still get
            // their turn.
            delete smoke;
            continue;
        }
        // With this owner and key the smoke belongs to the facility: the type in its flags lets
        // the effect functions find it, and it goes when the facility's objects are removed.
        smoke->SetOwnerRecord(&record, kDisplayKindBuilding);
        manager.AddObject(smoke, flags);
    }
}

// One-pass demonstration smoke of a type at the record's points, when in view.
void SpawnDemonstration(CMapVOManager& manager, CVornMapData& record, const SmokePoints& points, int type)
{
    const POINT at = record.GetPixelPos();
    for (int i = 0; i < points.count; ++i) {
        auto* smoke = new CMapSmokeMotionVO(1);
        if (!smoke)
            continue;
        if (!smoke->Setup(type, at.x + points.points[i].x, at.y + points.points[i].y, at.y + kDemonstrationDepth)) {
            delete smoke;
            continue;
        }
        // No owner is set here, unlike in SpawnSmokeAt, so the smoke is not tied to the facility's
        // objects. Each puff has its own view test, and a facility at the edge may show only some
        // of them.
        manager.AddIfInView(smoke, kMapVOFreeEffectInView);
    }
}

} // namespace

void CMapVOManager::SpawnFacilitySmoke(CVornMapData* record, LONG depth1, LONG depth2)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return;
    SmokePoints main, extra;
    GetStandSmokePoints(building->m_fixedBuilding, main, extra);
    WithSeededPlaces(*building, [&] {
        // Both calls draw from one seeded run, so their order matters: swapping them would change
        // which points smoke.
        SpawnSmokeAt(*this, *building, main, 0, kStandSmokeChance, depth2 + 1, kMapVOBuildingStandSmoke);
        SpawnSmokeAt(*this, *building, extra, 0, kStandSmokeChance, depth1 - 1, kMapVOBuildingStandSmoke);
    });
}

void CMapVOManager::SpawnDamageSmoke(CVornMapData* record, LONG depth)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return;
    const int size = building->GetSizeClass();
    if (size < 0)
        return;
    const bool odd = (building->GetPhase() & 1) != 0;
    // Size class 2 smokes with both types. Any other size gets just one, chosen by the record's
    // phase: type 1 for an odd phase, type 2 for an even one.
    const bool first = size == 2 || odd;
    const bool second = size == 2 || !odd;
    WithSeededPlaces(*building, [&] {
        // Type 1 draws before type 2 from the same seeded run, so reversing the loop would move
        // the smoke of a size 2 facility.
        for (int type = 1; type <= 2; ++type)
            if (type == 1 ? first : second)
                SpawnSmokeAt(*this, *building, GetDamageSmokePoints(building->m_fixedBuilding, type), type,
                    kDamageSmokeChance, depth, kMapVOBuildingDamageSmoke);
    });
}

void CMapVOManager::SpawnFacilityBurst(CVornMapData* record)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return;
    const SmokePoints points = GetBurstPoints(building->m_fixedBuilding);
    // A facility without burst points gets neither smoke nor sound.
    if (points.count == 0)
        return;
    SpawnDemonstration(*this, *building, points, 3);
    // The sound is queued even when all the smoke was out of view.
    QueueEffect(kBurstSound, building->GetPixelPos(), -1, -1, 0);
}

void CMapVOManager::SpawnFacilityPuff(CVornMapData* record)
{
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    POINT point {};
    if (!building || !GetPuffPoint(building->m_fixedBuilding, point))
        return;
    // The point list refers to a local variable, which works because SpawnDemonstration reads the
    // points before it returns and does not keep the list.
    SpawnDemonstration(*this, *building, SmokePoints {&point, 1}, 4);
    QueueEffect(kPuffSound, building->GetPixelPos(), -1, -1, 0);
}

// --- dust ------------------------------------------------------------------------------------

void CMapVOManager::SpawnFigureDust(CMapUnitMotionVO& figure)
{
    const int layer = GetDisplayLayer(figure.m_kind);
    // The layer picks the splash picture, for example layer 2 gives 5645. A water kind with a
    // negative layer has no such picture and falls through to the plain cloud.
    if (figure.m_kind >= kFirstWaterFigureKind && layer >= 0) {
        auto* splash = new CMapAddAlphaMotionVO(0, 1);
        if (!splash)
            return;
        if (!splash->SetPhasedPicture(kFirstSplashPicture + static_cast<PictureId>(layer), 8)) {
            delete splash;
            return;
        }
        // The size is known only once the picture is set, so the splash is centred after that.
        // With a size of 40 x 20 and the foot at (300, 200), its corner goes to (280, 190).
        const SIZE size = splash->GetSpriteSize();
        const POINT foot {figure.m_x + figure.m_anchor.x, figure.m_y + figure.m_anchor.y};
        // The splash lies one step of depth under the figure, while the plain cloud below takes
        // the figure's own depth.
        splash->SetPlaceAndDepth(POINT {foot.x - size.cx / 2, foot.y - size.cy / 2}, figure.m_z - 1);
        splash->SetInterval(kDustInterval);
        splash->StartPulse(16, 0, 83, 4);
        AddObject(splash, kMapVOFreeEffect);
        return;
    }
    CPhasedSprite* sprite = CreatePhasedSprite(kFigureDustPicture, 4);
    if (!sprite)
        return;
    auto* dust = new CDustMotionVO(0, 1);
    if (!dust) {
        // Until Setup hands the sprite to the dust, this function has to release it.
        CSprite::Release(sprite);
        return;
    }
    // The cloud is centred on the figure's rectangle, not on its anchor as the splash is.
    const POINT centre = figure.GetRectCentre();
    dust->Setup(sprite, centre.x - sprite->GetWidth() / 2, centre.y - sprite->GetHeight() / 2, figure.m_z);
    dust->SetInterval(kDustInterval);
    AddObject(dust, kMapVOFreeEffect);
}

void CMapVOManager::SpawnLeavingDust(CMapUnitMotionVO& figure, int delay)
{
    const int layer = GetDisplayLayer(figure.m_kind);
    // Only layers 0 to 2 count as water, because their pictures run from 5640 to 5642. Layer 3
    // would reach 5643, which is already the first marching splash.
    const bool water = layer >= 0 && layer <= 2;
    auto* dust = new CMapMotionVO(0, 1);
    if (!dust)
        return;
    const BOOL made = water ? dust->SetPhasedPicture(kFirstLeavingSplashPicture + static_cast<PictureId>(layer), 8)
                            : dust->SetPhasedPicture(kLeavingDustPicture, 4);
    if (!made) {
        delete dust;
        return;
    }
    dust->SetBlendMode(water ? kLeavingSplashBlend : kLeavingDustBlend);
    dust->SetInterval(kDustInterval);
    // A negative delay is turned into 0 first, since the cast to DWORD would make -1 a wait of
    // over four billion milliseconds.
    dust->StartWait(delay > 0 ? static_cast<DWORD>(delay) : 0);
    const SIZE size = dust->GetSpriteSize();
    // The place is taken when the figure starts to leave, not when the wait ends, so the dust
    // appears where the figure stood at that moment.
    const POINT centre = figure.GetRectCentre();
    dust->SetPlaceAndDepth(POINT {centre.x - size.cx / 2, centre.y - size.cy / 2}, figure.m_z + 1);
    // Like a delayed missile, the waiting dust keeps the playback going.
    AddObject(dust, kMapVOFreeEffect | (delay > 0 ? static_cast<DWORD>(kMapVOWaiting) : 0));
}
