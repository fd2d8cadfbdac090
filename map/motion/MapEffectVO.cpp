/*
 * Builds the small objects shown over map units and facilities. Numbers, formation markers and
 * wakes are made through CreateSetUp, which keeps an object if its Setup succeeds. Markers and
 * wakes remember their owner record and take their place from it in Reposition, which Setup calls
 * once so they start in the right spot; a number gets a fixed start and moves itself in Advance.
 * Icons and puffs are plain CMapMotionVO objects filled from the tables: an icon is left for its
 * caller to place, while puffs are placed and handed to the manager here.
 */
#include "map/motion/MapEffectVO.h"

#include <cstring>
#include <utility>

#include "framework/draw/Sprite.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapVOManager.h"
#include "map/motion/UnitMotionVO.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PictureParts.h"
#include "world/records/JinkeiData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CMapUpDownNumberVO, CMapMotionVO)
IMPLEMENT_DYNAMIC(CJinkeiShikaiVO, CMapAddAlphaMotionVO)
IMPLEMENT_DYNAMIC(CTaikiNamiVO, CMapMotionVO)

namespace {

constexpr PictureId kFirstRingSegment = 1222;
constexpr int kRingSegments = 16;
constexpr int kFormationCount = 28;

constexpr PictureId kStatusIcons[5] = {1246, 1250, 1248, 1249, 1247};
constexpr int kStatusIconCells = 8;
constexpr BlendMode kStatusIconBlend = 128 * 256 + BLEND_ADDITIVE;
constexpr DWORD kEffectInterval = 125;
// Icons 0, 1 and 4 rest on their last frame for two more frames.
constexpr LONG kRestingLoop[6] = {0, 1, 2, 3, 3, 3};

// Indexed by the size class from GetVesselSizeClass.
constexpr POINT kWakeOffsets[3] = {{-29, -14}, {-58, -30}, {-82, -30}};

constexpr POINT kDefaultAnchor {-16, -62};
constexpr POINT kFacilityAnchors[10] = {
    {-48, -93}, {-63, -56}, {-69, -77}, {-62, -46}, {-32, -94}, {-34, -84}, {-48, -52}, {-45, -69}, {-47, -53},
    {-61, -70}};

// The puffs of a part: their points around its centre and how many of them
// (from the first) stand behind it.
struct PuffVariant {
    const POINT* points;
    int count;
    int behind;
    PictureId picture;
    int frames;
    BlendMode blend;
};
constexpr POINT kPuffPoints0[1] = {{-16, -13}};
constexpr POINT kPuffPoints1[3] = {{-16, 1}, {-30, 7}, {-1, 8}};
constexpr POINT kPuffPoints2[2] = {{-36, -24}, {-13, -28}};
constexpr POINT kPuffPoints3[5] = {{-45, -7}, {-22, -13}, {-2, -27}, {-60, -15}, {4, -42}};
constexpr POINT kPuffPoints4[8] = {{20, -32}, {3, -32}, {0, -19}, {-61, 0}, {-42, -8}, {-22, 0}, {-15, -14}, {-73, -21}};
constexpr BlendMode kDustBlend = BLEND_PALETTE_ALPHA;
constexpr BlendMode kSprayBlend = 83 * 256 + BLEND_ADDITIVE;
// The behind number is compared with the puff's index, so 0 puts the whole group in front of the
// part and any number from the count upwards puts it all behind.
constexpr PuffVariant kPuffVariants[5] = {
    {kPuffPoints0, 1, 0, 5638, 8, kDustBlend},
    {kPuffPoints1, 3, 3, 5638, 8, kDustBlend},
    {kPuffPoints2, 2, 3, 5634, 4, kSprayBlend},
    {kPuffPoints3, 5, 7, 5634, 4, kSprayBlend},
    {kPuffPoints4, 8, 0, 5634, 4, kSprayBlend},
};
constexpr DWORD kPuffWord = kMapVOOfUnit | kMapVOAttached | 3;

int PuffVariantOf(int displayKind)
{
    // Kinds not listed, 15 among them, share variant 0 with its single puff.
    switch (displayKind) {
    case 14:
        return 1;
    case 16:
    case 17:
        return 2;
    case 18:
        return 3;
    case 19:
        return 4;
    default:
        return 0;
    }
}

// The marker size of a formation 0..27 (its value D); 0 for any other.
int FormationMarkerSize(int formation)
{
    // Checked before the lookup; the 0 given back makes BuildMarker bind no picture.
    if (formation < 0 || formation >= kFormationCount)
        return 0;
    const CJinkeiData* record = GetJinkeiByIndex(formation);
    return record ? record->GetValueD() : 0;
}

// A new object of the kind, kept when its set-up succeeds.
template <typename T, typename... Args>
T* CreateSetUp(Args&&... args)
{
    auto* object = new T;
    if (object && !object->Setup(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    return object;
}

} // namespace

CSprite* MakeJinkeiArcSprite(int size, int direction)
{
    if (size < 1 || size > 8 || direction < 0 || direction > 7)
        return nullptr;
    // Segments 2 x direction and the next one form the middle, and each further size adds one at
    // both ends. Direction 0 with size 2 gives (0 - 2 + 17) % 16 = 15, so segments 15, 0, 1 and 2
    // are drawn. Adding 17 keeps the dividend positive, at least 9 for size 8, where the ring is
    // complete.
    const int first = (2 * direction - size + 17) % kRingSegments;
    const PictureId picture = kFirstRingSegment + static_cast<PictureId>(first);
    SIZE extent {};
    if (!GetPictureSize(picture, &extent))
        return nullptr;
    // The bitmap takes the first segment's size and the others are drawn at the same origin, so
    // the segment pictures have to share one layout.
    CMemDIB* bitmap = NewPartsBitmap(static_cast<int>(extent.cx), static_cast<int>(extent.cy));
    if (!bitmap)
        return nullptr;
    DrawPicturePart(bitmap, picture, 0, 0);
    CopyPicturePalette(picture, bitmap);
    // The further segments go over the first with its transparent pixels kept.
    CFrameBuffer* registry = GetFrameBuffer();
    for (int i = 1; registry && i < 2 * size; ++i) {
        RECT cell {};
        const PictureId next = kFirstRingSegment + static_cast<PictureId>((first + i) % kRingSegments);
        // A further segment that cannot be found is passed over and leaves a gap, whereas a
        // missing first segment fails the whole marker.
        if (CPictureSurface* surface = registry->LookupPicture(next, &cell))
            surface->DrawCellKeyed(bitmap, 0, 0, static_cast<int>(cell.right - cell.left),
                static_cast<int>(cell.bottom - cell.top), static_cast<int>(cell.left), static_cast<int>(cell.top));
    }
    auto* sprite = new CSprite;
    sprite->SetMemDIB(bitmap);
    sprite->m_blendMode = BLEND_PALETTE_ALPHA;
    sprite->AddRef();
    return sprite;
}

// --- the rising and sinking number ------------------------------------------------------

CMapUpDownNumberVO::~CMapUpDownNumberVO() = default;

CMapUpDownNumberVO* CMapUpDownNumberVO::Create(
    int variant, LPCSTR text, POINT point, LONG depth, int value, int delay)
{
    return CreateSetUp<CMapUpDownNumberVO>(variant, text, point, depth, value, delay);
}

BOOL CMapUpDownNumberVO::Setup(int variant, LPCSTR text, POINT point, LONG depth, int value, int delay)
{
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    if (length == 0 || variant < 0)
        return FALSE;
    CMemDIB* bitmap = NewPartsBitmap(kGlyphWidth * length, kGlyphHeight);
    if (!bitmap)
        return FALSE;
    // Each variant owns two glyph rows, the first for a leading plus and the second for anything
    // else. Variant 1 with "-25" uses row 3, so y is 60, and takes its glyphs from x 132, 24 and
    // 60.
    const int row = 2 * variant + (text[0] == '+' ? 0 : 1);
    bool drawn = true;
    for (int i = 0; i < length && drawn; ++i) {
        const char c = text[i];
        // Stays -1 for a character without a glyph, which includes a sign after the first place;
        // that ends the loop and refuses the whole text.
        int sx = -1;
        if (i == 0 && (c == '+' || c == '-'))
            sx = c == '+' ? kPlusX : kMinusX;
        else if (c >= '0' && c <= '9')
            sx = kGlyphWidth * (c - '0');
        drawn = sx >= 0
            && DrawPicturePart(bitmap, kGlyphPicture, kGlyphWidth * i, 0, kGlyphWidth, kGlyphHeight, sx,
                kGlyphHeight * row);
    }
    if (!drawn || !CopyPicturePalette(kGlyphPicture, bitmap)) {
        // No sprite holds the bitmap yet, so it must be released here.
        bitmap->Release();
        return FALSE;
    }
    auto* sprite = new CSprite;
    sprite->SetMemDIB(bitmap);
    sprite->AddRef();
    BindNewSprite(*this, sprite);
    // Screen y grows downwards, so a rising number needs a negative step.
    m_step = value > 0 ? -kStep : (value < 0 ? kStep : 0);
    m_framesLeft = kFrames;
    // Starts half the path before the point, so that the number's centre passes through it midway.
    // For y 100 and a positive value the top runs from 106 to 74, its centre from 116 to 84. The
    // factor kStep equals half of kFrames here; changing either constant alone shifts the path off
    // centre.
    SetPos(point.x - kGlyphWidth * length / 2, point.y - kStep * m_step - kGlyphHeight / 2);
    SetZ(depth);
    SetInterval(kInterval);
    SetForceAdvance(TRUE);
    // A negative delay is cut to 0 first, as the unsigned cast would make it enormous.
    StartWait(static_cast<DWORD>(delay > 0 ? delay : 0));
    return TRUE;
}

BOOL CMapUpDownNumberVO::Advance(int&, POINT& position, LONG&, DWORD frames)
{
    if (IsWaiting())
        return 1;
    for (DWORD i = 0; i < frames; ++i) {
        position.y += m_step;
        // Several frames due at once are taken one by one, so the number cannot overshoot: with
        // two moves left and three frames due it moves twice and ends. A value of 0 stands still
        // but lasts just as long.
        if (--m_framesLeft <= 0)
            return 0;
    }
    return 1;
}

// --- the formation marker ---------------------------------------------------------------

CJinkeiShikaiVO::~CJinkeiShikaiVO() = default;

CJinkeiShikaiVO* CJinkeiShikaiVO::Create(CVornMapUnitData& unit)
{
    return CreateSetUp<CJinkeiShikaiVO>(unit);
}

bool CJinkeiShikaiVO::BuildMarker(const CVornMapUnitData& unit)
{
    // Noted before the picture is tried, so Reposition does not rebuild on each call for a
    // formation that has no marker.
    m_formation = unit.m_formation;
    m_direction = unit.m_facing;
    const int size = FormationMarkerSize(unit.m_formation);
    CSprite* sprite = size > 0 ? MakeJinkeiArcSprite(size, unit.m_facing) : nullptr;
    // Bound even when null, so a unit whose new formation has no marker loses the old picture
    // while the object itself stays.
    BindNewSprite(*this, sprite);
    if (!sprite)
        return false;
    // Replaces the palette-alpha mode the arc sprite was made with.
    sprite->m_blendMode = kBlend;
    return true;
}

BOOL CJinkeiShikaiVO::Setup(CVornMapUnitData& unit)
{
    SetOwnerRecord(&unit, unit.GetKind());
    if (!BuildMarker(unit))
        return FALSE;
    SetInterval(kEffectInterval);
    Reposition(FALSE);
    return TRUE;
}

BOOL CJinkeiShikaiVO::Reposition(BOOL)
{
    auto* unit = DynamicDowncast<CVornMapUnitData>(GetOwnerRecord());
    if (!unit)
        return 1;
    // Must come before the size is read below, because the marker is centred by its current
    // picture.
    if (unit->m_formation != m_formation || unit->m_facing != m_direction)
        BuildMarker(*unit);
    const POINT at = unit->GetPixelPos();
    const SIZE size = GetSpriteSize();
    SetPlaceAndDepth(POINT {at.x - size.cx / 2, at.y - size.cy / 2}, at.y + kDepthOffset);
    return 1;
}

// --- the wake ---------------------------------------------------------------------------

CTaikiNamiVO::~CTaikiNamiVO() = default;

CTaikiNamiVO* CTaikiNamiVO::Create(CVornMapUnitData& unit)
{
    return CreateSetUp<CTaikiNamiVO>(unit);
}

int GetVesselSizeClass(int displayKind)
{
    if (displayKind == 16 || displayKind == 17)
        return 0;
    if (displayKind == 18)
        return 1;
    return displayKind == 19 ? 2 : -1;
}

BOOL CTaikiNamiVO::Setup(CVornMapUnitData& unit)
{
    // The unit's first figure alone decides whether there is a wake and which of the three
    // pictures it uses.
    const int sizeClass = GetVesselSizeClass(unit.m_figureKinds[0]);
    if (sizeClass < 0)
        return FALSE;
    SetOwnerRecord(&unit, unit.GetKind());
    if (!SetPhasedPicture(kFirstPicture + static_cast<PictureId>(sizeClass), kFrames))
        return FALSE;
    SetInterval(kEffectInterval);
    SetBlendMode(kBlend);
    Reposition(FALSE);
    return TRUE;
}

BOOL CTaikiNamiVO::Reposition(BOOL)
{
    auto* unit = DynamicDowncast<CVornMapUnitData>(GetOwnerRecord());
    const int sizeClass = unit ? GetVesselSizeClass(unit->m_figureKinds[0]) : -1;
    // A unit that is gone or no longer a vessel leaves the wake where it was, still alive.
    if (sizeClass < 0)
        return 1;
    const POINT at = unit->GetPixelPos();
    const SIZE size = GetSpriteSize();
    const POINT offset = kWakeOffsets[sizeClass];
    // Depth follows the unit's own y, not the shifted one. For class 1 at (200, 300) with a 64 by
    // 32 picture, the corner is (110, 254) and the depth 20300.
    SetPlaceAndDepth(
        POINT {at.x + offset.x - size.cx / 2, at.y + offset.y - size.cy / 2}, at.y + kDepthOffset);
    return 1;
}

// --- icons, anchors and puffs -----------------------------------------------------------

CMapMotionVO* CreateMapStatusIcon(int index)
{
    if (index < 0 || index >= 5)
        return nullptr;
    auto* icon = new CMapMotionVO(0, -1);
    if (!icon)
        return nullptr;
    if (!icon->SetPhasedPicture(kStatusIcons[index], kStatusIconCells)) {
        delete icon;
        return nullptr;
    }
    icon->SetSteps(1, 4);
    if (index == 0 || index == 1 || index == 4)
        icon->SetSequence(kRestingLoop, 6);
    icon->SetBlendMode(kStatusIconBlend);
    icon->SetInterval(kEffectInterval);
    return icon;
}

POINT MapEffectAnchor(const CVornMapData& record)
{
    // The kind test is what permits the unchecked cast below; the building branch works the same
    // way.
    if (record.GetKind() == kDisplayKindUnit) {
        switch (static_cast<const CVornMapUnitData&>(record).m_figureKinds[0]) {
        case 16:
        case 17:
            return POINT {-16, -40};
        case 18:
            return POINT {-16, -52};
        case 19:
            return POINT {-16, -88};
        default:
            return kDefaultAnchor;
        }
    }
    if (record.GetKind() == kDisplayKindBuilding) {
        const int kind = static_cast<const CVornMapBuildingData&>(record).m_fixedBuilding;
        // The table covers buildings 0 to 9; a higher or negative number falls through to the
        // default anchor.
        if (kind >= 0 && kind < 10)
            return kFacilityAnchors[kind];
    }
    return kDefaultAnchor;
}

int AddMapPartPuffs(CMapVOManager& manager, CUnitMotionVO& part)
{
    const PuffVariant& variant = kPuffVariants[PuffVariantOf(part.m_kind)];
    const POINT centre = part.GetRectCentre();
    int added = 0;
    for (int i = 0; i < variant.count; ++i) {
        auto* puff = new CMapMotionVO(0, -1);
        if (!puff)
            break;
        // The puffs of a variant share one picture, so when it fails for one the rest are not
        // tried.
        if (!puff->SetPhasedPicture(variant.picture, variant.frames)) {
            delete puff;
            break;
        }
        // Each puff takes over the part's owner and key, tying it to the same map object as the
        // part.
        puff->m_pOwner = part.m_pOwner;
        puff->m_nKey = part.m_nKey;
        // Random intervals and starting frames keep neighbouring puffs from moving in step.
        puff->SetInterval(static_cast<DWORD>(100 + disp_rnd(50)));
        puff->SetFrame(disp_rnd(variant.frames));
        puff->SetBlendMode(variant.blend);
        puff->SetPlaceAndDepth(POINT {centre.x + variant.points[i].x, centre.y + variant.points[i].y},
            part.m_z + (i < variant.behind ? -1 : 1));
        // Counts the puffs the manager accepted, so the answer can be lower than the variant's
        // count.
        added += manager.AddObject(puff, kPuffWord) ? 1 : 0;
    }
    return added;
}
