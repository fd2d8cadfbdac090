// What the manager makes for a display record: the unit figures and their
// attached effects, the facility parts and theirs.
#include "map/display/FacilityPictureSets.h"
#include "map/motion/FlagMotionVO.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapInfoVO.h"
#include "map/motion/MapMotionVO.h"
#include "map/anime/MapScenes.h"
#include "map/display/MapSprites.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/motion/MapVOManager.h"
#include "map/display/UnitLayout.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionVOList.h"

namespace {

// The size badge of a unit by its width 0..6: picture and offset.
struct SizeBadge {
    PictureId picture;
    POINT offset;
};
// Indexed directly by the unit's width, so it needs one row for each width from 0 to 6. Widths 1
// and 2, 3 and 4, and 5 and 6 share a row's contents.
constexpr SizeBadge kSizeBadges[7] = {
    {5646, {-39, -51}},
    {5647, {-44, -57}},
    {5647, {-44, -57}},
    {5648, {-56, -70}},
    {5648, {-56, -70}},
    {5649, {-64, -78}},
    {5649, {-64, -78}},
};
constexpr BlendMode kSizeBadgeBlend = 0x4804; // additive, level 0x48
constexpr DWORD kBadgeInterval = 125;
constexpr LONG kStateBadgeDepth = 40000;
constexpr LONG kSizeBadgeDepth = 30032;
// Added to the building's pixel y: a building at y 200 has its flags at depth 30300.
constexpr LONG kFlagDepth = 30100;
// The garrison of a facility stands as soldiers of this kind.
constexpr int kGarrisonKind = 11;
// Stand markers of the later figures would start this much apart.
constexpr int kStandMarkerSpacing = 300;
// Compared with the unit's first figure kind: an exact match allows a second flag.
constexpr int kSecondFlagKind = 19;
// The lowest first figure kind that gets waves; higher kinds get them too.
constexpr int kFirstWavesKind = 16;

} // namespace

// Makes one figure for each member of each group and returns 1 when at least one reached the
// object list, otherwise 0. The result is not the number of figures.
int CMapVOManager::CreateUnitFigures(CVornMapUnitData* record)
{
    if (!record)
        return 0;
    const bool highlighted = GetHighlighted() == record;
    // The kind in the first slot goes into the figure count of each group, not just of its own.
    const int leading = record->m_figureKinds[0];
    int made = 0;
    for (int group = 0; group < 5; ++group) {
        const int kind = record->m_figureKinds[group];
        // The first kind out of range ends the list, and later slots are not looked at. Kinds 3,
        // 4, -1, 5 make figures for groups 0 and 1 only.
        if (kind < 0 || kind >= kUnitFigureKinds)
            break;
        const int count = GetUnitFigureCount(record->m_width, group, kind, leading);
        for (int member = 0; member < count; ++member) {
            // A full pool makes no figure; the others are made all the same.
            auto* figure = new CMapUnitMotionVO(record, group, member);
            if (!figure)
                continue;
            // A figure that cannot be placed is not in the list yet, so it is deleted here, and
            // the remaining members still get their turn.
            if (!figure->Place()) {
                delete figure;
                continue;
            }
            // SetHighlight reaches only objects that already exist, so figures made while their
            // record is highlighted must take the mark here.
            if (highlighted)
                figure->SetMark(0x4, TRUE);
            if (AddObject(figure, kMapVOUnitFigure))
                ++made;
        }
    }
    return made > 0;
}

// Makes the one kind of effect that the type selects. Types 1 and 3 return how many flags or
// markers came about; a type outside 1 to 7 gives 0, as does an effect whose condition the record
// does not meet.
int CMapVOManager::CreateUnitEffect(CVornMapUnitData* record, int type)
{
    if (!record)
        return 0;
    IMapScenes& scenes = GetMapScenes();
    switch (type) {
    case 1: {
        int made = 0;
        for (int index = 0; index < 2; ++index) {
            // The second flag needs both a first one that was added and a unit whose first figure
            // kind is 19.
            if (index == 1 && (made == 0 || record->m_figureKinds[0] != kSecondFlagKind))
                break;
            auto* flag = new CMapUnitFlagMotionVO;
            if (!flag)
                break;
            if (!flag->Attach(record, index)) {
                delete flag;
                break;
            }
            // Owner and key are set before AddObject, so the flag is already tied to its record
            // when it enters the list.
            flag->m_pOwner = record;
            flag->m_nKey = kDisplayKindUnit;
            if (!AddObject(flag, kMapVOUnitFlag))
                break;
            ++made;
        }
        return made;
    }
    case 2:
        return AddInfoPlate(record, kMapVOUnitPlate);
    case 3: {
        // Stand markers belong to busy units only; for others the figures are not even searched.
        if (!record->TestFlags(kDisplayBusy))
            return 0;
        CObList figures;
        SelectObjectsOf(record, figures, kMapVOBody);
        int started = 0;
        for (POSITION pos = figures.GetHeadPosition(); pos;) {
            auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(figures.GetNext(pos)));
            // Member 0 of a group gets its marker without a draw. Each other member gets one only
            // when the draw gives 0, so the number of markers changes from call to call.
            if (!figure || (figure->m_member != 0 && disp_rnd(3) != 0))
                continue;
            // The marker takes no delay: all of them start at once.
            scenes.StartStandMarker(*this, *figure, started * kStandMarkerSpacing);
            ++started;
        }
        return started;
    }
    case 4: {
        const int state = record->GetStatePicture();
        // The value -1 means that the unit has no state to show, so no badge is created.
        if (state == -1)
            return 0;
        return AttachAtAnchor(
            scenes.CreateStateBadge(state), record, scenes.GetBadgeOffset(*record), kStateBadgeDepth, kMapVOUnitBadge);
    }
    case 5: {
        // The width check keeps the index into kSizeBadges within its seven rows. Bit 0x01 of the
        // unit flags decides whether there is a badge at all.
        if (!(record->m_unitFlags & 0x01) || record->m_width < 0 || record->m_width > 6)
            return 0;
        auto* badge = new CMapMotionVO(0, -1);
        if (!badge)
            return 0;
        const SizeBadge& size = kSizeBadges[record->m_width];
        // Until AttachAtAnchor takes the badge, it belongs to this function and must be deleted
        // when the picture cannot be set.
        if (!badge->SetPhasedPicture(size.picture, 8)) {
            delete badge;
            return 0;
        }
        badge->SetInterval(kBadgeInterval);
        badge->SetBlendMode(kSizeBadgeBlend);
        return AttachAtAnchor(badge, record, size.offset, kSizeBadgeDepth, kMapVOUnitSizeBadge);
    }
    case 6: {
        // The spread needs a unit that is not busy and whose target differs from its position in x
        // or y. A unit already at its target gets none.
        if (record->TestFlags(kDisplayBusy) || (record->m_x == record->m_targetX && record->m_y == record->m_targetY))
            return 0;
        return AddObject(scenes.CreateFormationSpread(*record), kMapVOUnitSpread);
    }
    case 7:
        if (record->m_figureKinds[0] < kFirstWavesKind)
            return 0;
        return AddObject(scenes.CreateWaves(*record), kMapVOUnitWaves);
    default:
        return 0;
    }
}

// Builds the facility from the parts of its picture set, one object for each part. A part that
// fails is skipped, and the result is still 1: it says that a picture set was found, not that all
// parts were made.
int CMapVOManager::CreateBuildingBody(CVornMapBuildingData* record)
{
    // A null record and a frame without a picture set both leave set null, so one test covers
    // them.
    const FacilityPictureSet* set = record ? GetFacilityPictureSet(record->GetFrame()) : nullptr;
    if (!set)
        return 0;
    const POINT at = record->GetPixelPos();
    const bool highlighted = GetHighlighted() == record;
    for (int i = 0; i < set->count; ++i) {
        const FacilityPicturePart& part = set->parts[i];
        // The pictures of a sized part follow each other by size class: base picture 100 with
        // class 2 gives 102.
        const PictureId picture = static_cast<PictureId>(part.picture + (part.sized ? record->GetSizeClass() : 0));
        const POINT point {at.x + part.x, at.y + part.y};
        // The usual depth grows with the part's y, so a part further down the map gets a higher
        // one. With point.y 200 and a part depth of 5 it is 30205.
        LONG depth = point.y + part.depth + 30000;
        bool lit = true;
        // The order of these tests matters, as a part can carry several marks: overlay goes before
        // sized, and sized before base. An unsized overlay drops to the 10000 range, a sized one
        // keeps the usual depth, and a base part gets the fixed depth 1 whatever its y.
        if (part.overlay) {
            lit = false;
            if (!part.sized)
                depth = point.y + 10000;
        } else if (part.sized) {
            depth -= 10;
        } else if (part.base) {
            depth = 1;
            lit = false;
        }
        // A candidate's tint wins over the dimmed one on lit parts. Base parts are not lit but can
        // still be dimmed; overlays take no tint. The highlight is added to whichever tint was
        // chosen, so both can show together.
        DWORD tint = 0;
        if (lit && record->TestFlags(kDisplayCandidate))
            tint = kTintCandidate;
        else if (!part.overlay && record->TestFlags(kDisplayDimmed))
            tint = kTintDimmed;
        if (lit && highlighted)
            tint |= kTintHighlight;
        // The same word goes to the setup and to the list, so lit and unlit parts can be told
        // apart later.
        const DWORD word = lit ? kMapVOBuildingLitPart : kMapVOBuildingPart;
        auto* object = new CMapBuildingVO;
        if (!SetupBuildingObject(
                object, record, picture, point, depth, tint, part.overlay ? BLEND_PALETTE_ALPHA : 0, word)) {
            delete object;
            continue;
        }
        AddObject(object, word);
    }
    return 1;
}

// Makes the one kind of effect that the type selects for a facility. A frame outside 0 to 90 gives
// 0 before any table is read.
int CMapVOManager::CreateBuildingEffect(CVornMapBuildingData* record, int type)
{
    if (!record)
        return 0;
    const int frame = record->GetFrame();
    if (frame < 0 || frame > 90)
        return 0;
    IMapScenes& scenes = GetMapScenes();
    const LONG y = record->GetPixelPos().y;
    const POINT at = record->GetPixelPos();
    switch (type) {
    case 1: {
        const POINT* points = nullptr;
        const int count = GetFacilityFlagPoints(frame, &points);
        // Autumn and winter flags fly in another direction.
        const int row = GetSeason() >= 2 ? 5 : 1;
        int made = 0;
        // A flag that fails its setup costs only itself, while a failed allocation ends the loop,
        // since the next would need the same memory.
        for (int i = 0; i < count; ++i) {
            auto* flag = new CFlagMotionVO;
            if (!flag)
                break;
            if (!flag->Setup(row, 0, record->m_colour, record->m_emblem, TRUE)) {
                delete flag;
                continue;
            }
            flag->SetPos(at.x + points[i].x, at.y + points[i].y);
            // The depth uses the building's y and not the flag's own point, so all flags of one
            // building share one depth.
            flag->SetZ(y + kFlagDepth);
            flag->m_pOwner = record;
            flag->m_nKey = kDisplayKindBuilding;
            made += AddObject(flag, kMapVOBuildingFlag) ? 1 : 0;
        }
        return made;
    }
    case 2:
        return AddInfoPlate(record, kMapVOBuildingPlate);
    case 3:
        if (!record->TestFlags(kDisplayBusy))
            return 0;
        // The smoke gets the depth range of the facility's parts. With y 200 and part depths from
        // 5 to 40 it runs from 30205 to 30240.
        SpawnFacilitySmoke(record, record->GetMinPartDepth() + y + 30000, record->GetMaxPartDepth() + y + 30000);
        return 1;
    case 4:
        // Only damage level 0 gives this smoke. When bit 1 of the building flags is set, the
        // facility must be busy as well.
        if (record->GetDamageLevel() != 0 || ((record->m_buildingFlags & 1) && !record->TestFlags(kDisplayBusy)))
            return 0;
        SpawnDamageSmoke(record, record->GetMaxPartDepth() + y + 30000);
        return 1;
    case 5: {
        const int state = record->GetStatePicture();
        if (state == -1)
            return 0;
        return AttachAtAnchor(scenes.CreateStateBadge(state), record, scenes.GetBadgeOffset(*record), kStateBadgeDepth,
            kMapVOBuildingBadge);
    }
    case 6: {
        // The troops decide only whether a garrison stands. How many figures there are, and where,
        // comes from the frame.
        if (record->m_troops <= 0)
            return 0;
        const FacilityGarrisonFigure* figures = nullptr;
        const int count = GetFacilityGarrison(frame, &figures);
        int made = 0;
        for (int i = 0; i < count; ++i) {
            auto* figure = new CUnitMotionVO;
            if (!figure)
                break;
            const FacilityGarrisonFigure& f = figures[i];
            // Each figure has its own depth within the facility, so soldiers can stand before or
            // behind its parts.
            if (!figure->SetupFigure(kGarrisonKind, 0, f.facing, at.x + f.x, at.y + f.y, f.depth + y + 30000)) {
                delete figure;
                continue;
            }
            figure->m_pOwner = record;
            figure->m_nKey = kDisplayKindBuilding;
            made += AddObject(figure, kMapVOBuildingGarrison) ? 1 : 0;
        }
        return made;
    }
    default:
        return 0;
    }
}

// Adds the plate only when RebuildPlate succeeds; otherwise the plate is deleted here and the
// result is 0.
int CMapVOManager::AddInfoPlate(CVornMapData* record, DWORD flags)
{
    auto* plate = new CMapInfoVO(record);
    if (!plate)
        return 0;
    if (!plate->RebuildPlate()) {
        delete plate;
        return 0;
    }
    const POINT point = CMapInfoVO::PlatePoint(*record);
    const POINT at = record->GetPixelPos();
    // The anchor offset is relative to the record's pixel position. A plate point of (130, 80) for
    // a record at (100, 100) gives (30, -20).
    plate->SetAnchorOffset(POINT {point.x - at.x, point.y - at.y}, CMapInfoVO::kDepthOffset);
    plate->PlaceAtAnchor(at);
    return AddObject(plate, flags);
}

void CMapVOManager::RebuildInfoPlates()
{
    CMotionVOList* list = GetObjectList();
    if (!list)
        return;
    CObList plates;
    // The units' plates: what they show depends on the force the map shows.
    list->SelectByFlags(plates, kMapVOOfUnit | kMapVOInfo | kMapVOAttached, 2);
    // The cast skips selected objects that are not plates. The result of RebuildPlate is not used,
    // so this loop takes no plate out of the list.
    for (POSITION pos = plates.GetHeadPosition(); pos;)
        if (auto* plate = DynamicDowncast<CMapInfoVO>(static_cast<CObject*>(plates.GetNext(pos))))
            plate->RebuildPlate();
}

// Switches the highlight on the record's existing objects, each type in its own way: figures take
// a mark, plates are raised and building parts are tinted. Other types stay as they are. Figures
// and parts made later read GetHighlighted themselves.
void CMapVOManager::SetHighlight(CVornMapData* record, BOOL on)
{
    CObList objects;
    SelectObjectsOf(record, objects, kMapVOHitTest);
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(objects.GetNext(pos));
        if (auto* figure = DynamicDowncast<CUnitMotionVO>(object))
            figure->SetMark(kTintHighlight, on);
        else if (auto* plate = DynamicDowncast<CMapInfoVO>(object))
            plate->SetRaised(on);
        else if (DynamicDowncast<CMapBuildingVO>(object))
            SetObjectTint(object, kTintHighlight, on);
    }
}
