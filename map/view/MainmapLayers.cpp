// The overlay layers of the main map: marks on squares, the hovered region,
// the pointer's and a square's facility pictures, candidate marks over map
// objects, the relay point and the territory borders. Each layer keeps what
// it shows and draws it again for every new view rectangle.
#include <algorithm>
#include <set>

#include "framework/draw/Sprite.h"
#include "map/anime/AnimeData.h"
#include "map/display/FacilityPictureSets.h"
#include "map/view/MainmapView.h"
#include "map/ground/MapGrid.h"
#include "ui/motion/MotionVO.h"
#include "ui/sprite/FlagPhasedSprite.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Each entry starts a block of 16 pictures, one for each combination of the four lift bits: 10972
// to 10987, then 10988 and so on. The order here is by mark kind, not by picture number.
constexpr int kMarkPictures[6] = {10972, 11004, 11036, 11020, 10988, 11052};
// Opacity in percent for the same kinds; NewMarkSprite scales it to 256.
constexpr int kMarkLevels[6] = {50, 25, 20, 22, 20, 20};
constexpr int kAnimatedMarkPicture = 1251;
constexpr BlendMode kAnimatedMarkMode = 49156;
constexpr BlendMode kSquarePictureMode = 24578;
// Translates the picture set index 0 to 10 into the number GetFacilityPictureSet expects. The
// literal range checks on m_pictureSet must change together with this table's length.
constexpr int kPointerSets[11] = {42, 47, 52, 57, 61, 65, 70, 75, 80, 85, 90};
constexpr DWORD kFrameInterval200 = 200;
constexpr DWORD kRelayInterval = 142;

// Candidate mark pictures; DrawCandidateMarks chooses among them by list and by unit or facility.
constexpr int kOwnUnitMark = 1221;
constexpr int kOtherMark = 1220;
constexpr int kThirdMark = 1238;
constexpr int kFourthMark = 1252;
// Where a mark goes relative to a facility's centre, by FixedBuildingKind. This table serves
// candidate lists 0 and 1, the next one lists 2 and 3.
constexpr POINT kOffsetsA[17]
    = {{-28, -65}, {-38, -41}, {-10, -54}, {-45, -54}, {-22, -35}, {-49, -42}, {-31, -39}, {-28, -52}, {-28, -50},
        {-34, -45}, {-31, -42}, {-35, -39}, {-25, -30}, {-21, -43}, {-40, -35}, {-21, -34}, {-26, -41}};
constexpr POINT kOffsetsB[17]
    = {{-16, -58}, {-20, -38}, {-4, -34}, {-30, -34}, {2, -52}, {-33, -52}, {-16, -22}, {-16, -32}, {-16, -28},
        {-16, -41}, {-16, -30}, {-24, -32}, {-10, -34}, {-16, -34}, {-16, -32}, {-13, -32}, {-16, -34}};

// Border segments: pictures by edge, the corner lift bits of each edge's
// two corners, and where each edge's segment goes in the square's box.
constexpr int kEdgeCorners[4][2] = {{1, 8}, {8, 2}, {4, 2}, {1, 4}}; // top, right, bottom, left lift bits
// The edge order top, right, bottom, left is shared by the corner, offset and neighbour tables and
// by the bits of the square's mark byte.
constexpr POINT kEdgeOffsets[4] = {{32, 0}, {32, 16}, {0, 16}, {0, 0}};
constexpr POINT kEdgeNeighbours[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Left and top belong to the rectangle, right and bottom do not, so adjoining rectangles never
// both claim a point.
bool InRect(POINT p, const RECT& r)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The sprite comes back with one reference taken, which goes along to whoever displays it. On
// failure no reference exists yet, so it is deleted directly and null is returned.
CSprite* PictureSprite(int picture, BlendMode mode)
{
    auto* sprite = new CSprite;
    if (!sprite->SetPicture(static_cast<PictureId>(picture))) {
        delete sprite;
        return nullptr;
    }
    sprite->m_blendMode = mode;
    sprite->AddRef();
    return sprite;
}

// Follows the same ownership rule as PictureSprite. The grid is set only after the picture has
// loaded, and a failure at any of the three steps gives null.
CPhasedSprite* PhasedSprite(int picture, int rows, int columns, BlendMode mode)
{
    auto* sprite = new CPhasedSprite;
    if (!sprite->SetPicture(static_cast<PictureId>(picture)) || !sprite->SetRowCount(rows)
        || !sprite->SetColumnCount(columns)) {
        delete sprite;
        return nullptr;
    }
    sprite->m_blendMode = mode;
    sprite->AddRef();
    return sprite;
}

// Whether the region of a square belongs to a valid city.
bool InCityRegion(const CSquareData* square)
{
    if (!square || CMainmapView::GetSquareRegion(square) == CMainmapView::kNoRegion)
        return false;
    return IsGameObjectValid(square->GetRegionCity());
}

// A missing facility, a missing kind or an index outside 0 to 16 falls back to 0, so the result
// can index both offset tables unchecked.
int FixedBuildingKind(CChiikiBuildingData* facility)
{
    CFixedBuildingData* kind = facility ? facility->GetFixedBuilding() : nullptr;
    const int index = kind ? kind->GetIndex() : -1;
    return index >= 0 && index < 17 ? index : 0;
}

} // namespace

// --- pictures ------------------------------------------------------------------------------------

BOOL CMainmapView::AddStillPicture(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags, LONG key, void* owner)
{
    // Accepting null lets callers pass the result of NewMarkSprite or PictureSprite straight in; a
    // picture that failed to load is simply not shown.
    if (!drawable)
        return FALSE;
    auto* object = new CVisualObject;
    object->SetSprite(drawable);
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_nKey = key;
    object->m_pOwner = owner;
    return m_manager.AddObject(object, flags);
}

BOOL CMainmapView::AddMotionPicture(CDIB* drawable, LONG x, LONG y, LONG depth, int rows, int columns, DWORD interval,
    LONG loops, DWORD flags, LONG key, void* owner)
{
    if (!drawable)
        return FALSE;
    // A full motion pool shows nothing.
    auto* motion = new CMotionVO(0, loops);
    if (!motion) {
        // No motion object took the sprite, so its reference is given up here.
        CSprite::Release(drawable);
        return FALSE;
    }
    // The frame count is the product of the grid: a 1 by 4 sheet plays 4 frames.
    motion->Setup(drawable, rows * columns, 1, x, y);
    motion->SetInterval(interval);
    motion->m_z = depth;
    motion->m_nKey = key;
    motion->m_pOwner = owner;
    return m_manager.AddObject(motion, flags);
}

CDIB* CMainmapView::NewMarkSprite(int kind, int liftBits)
{
    // A kind outside 0 to 5 gives null, and AddStillPicture then draws nothing.
    if (kind < 0 || kind > 5)
        return nullptr;
    // The percentage becomes a level in the high byte: 50 gives 128, 25 gives 64 and 20 gives 51,
    // as the division drops the rest.
    const BlendMode mode = (static_cast<BlendMode>(kMarkLevels[kind] * 256 / 100) << 8) | BLEND_ALPHA;
    // Kind 2 with lift bits 5 uses picture 11036 + 5 = 11041. The mask keeps the sum inside the
    // kind's block of 16.
    return PictureSprite(kMarkPictures[kind] + (liftBits & 15), mode);
}

// Every layer has a key of its own, so this clears one layer and leaves the others. The draw
// methods start with it, which makes them repeatable.
void CMainmapView::RemoveKey(LONG key)
{
    CObList objects;
    m_objectList.SelectByKey(objects, key, nullptr);
    m_objectList.RemoveObjectsOf(objects, TRUE);
}

// --- 25 square marks -------------------------------------------------------------------------------

void CMainmapView::SetSquareMarks(CSquareList& squares, int kind)
{
    // Adds to the marks already there. The grid keeps each square's kind and the list keeps which
    // squares to visit; both must be filled before DrawSquareMarks, which reads the kind back from
    // the grid.
    LockUpdate();
    for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;) {
        auto* square = DynamicDowncast<CSquareData>(CGameDataList::GetNext(pos));
        if (!square)
            continue;
        const POINT p = square->GetPosition();
        SetSquareMark(CSquarePos(p.x, p.y), kind);
        m_markedSquares.push_back(CSquarePos(p.x, p.y));
    }
    DrawSquareMarks();
    UnlockUpdate();
}

void CMainmapView::ClearSquareMarks()
{
    // Pictures, list and grid are cleared together; a kind left in the grid would still be
    // reported by GetSquareMark.
    LockUpdate();
    RemoveKey(kMapKeySquareMarks);
    m_markedSquares.clear();
    ResetMarkGrid();
    UnlockUpdate();
}

int CMainmapView::GetSquareMark(CSquarePos square) const
{
    // Asking before the grid exists, or for a square off the map, is allowed and counts as
    // unmarked.
    if (!IsSquareOnMap(square.x, square.y) || m_markGrid.empty())
        return kUnmarked;
    // The grid is stored row by row: on a map 100 wide, column 3 of row 2 is entry 203.
    return m_markGrid[static_cast<size_t>(square.y) * static_cast<size_t>(GetMapWidth()) + square.x];
}

void CMainmapView::SetSquareMark(CSquarePos square, int kind)
{
    if (IsSquareOnMap(square.x, square.y) && !m_markGrid.empty())
        m_markGrid[static_cast<size_t>(square.y) * static_cast<size_t>(GetMapWidth()) + square.x] = kind;
}

void CMainmapView::DrawSquareMarks()
{
    RemoveKey(kMapKeySquareMarks);
    // The test looks at a box's corner, so the view is widened by 64 and 32 pixels; a box starting
    // 40 pixels left of the view still reaches into it.
    const RECT area {m_rcView.left - 64, m_rcView.top - 32, m_rcView.right + 64, m_rcView.bottom + 32};
    for (const CSquarePos& s : m_markedSquares) {
        const CSquareData* square = GetMapSquare(s.x, s.y);
        const POINT box = MapSquareToPixel(s.x, s.y);
        if (!square || !InRect(box, area))
            continue;
        // Each step of height raises the ground by 10 pixels, so a mark at height 3 is drawn 30
        // pixels higher.
        AddStillPicture(NewMarkSprite(GetSquareMark(s), square->GetSlopeMask()), box.x,
            box.y - 10 * square->GetHeight(), kSquareMarkDepth, 0, kMapKeySquareMarks, nullptr);
    }
}

// --- 26 the hovered region ---------------------------------------------------------------------------

void CMainmapView::EnableRegionHover()
{
    // The hovered region is tracked even while the layer is off, so a known region can be shown at
    // once, without waiting for a mouse move.
    m_regionHover = TRUE;
    LockUpdate();
    DrawRegionHover();
    UnlockUpdate();
}

void CMainmapView::DisableRegionHover()
{
    LockUpdate();
    m_regionHover = FALSE;
    RemoveKey(kMapKeyRegionHover);
    // Forgetting the region makes the next mouse move count as a change, so it is determined
    // afresh.
    m_hoveredRegion = kNoRegion;
    UnlockUpdate();
}

void CMainmapView::UpdateRegionHover(POINT point)
{
    const CSquarePos s = PickSquareAtMapPixel(point.x + m_rcView.left, point.y + m_rcView.top);
    const int region = GetSquareRegion(GetMapSquare(s.x, s.y));
    // Mouse moves come often and a region covers many squares, so the redraw waits until the
    // pointer crosses into another region.
    if (region == m_hoveredRegion)
        return;
    m_hoveredRegion = region;
    if (m_regionHover) {
        LockUpdate();
        DrawRegionHover();
        UnlockUpdate();
    }
}

void CMainmapView::DrawRegionHover()
{
    RemoveKey(kMapKeyRegionHover);
    // The layer was cleared just before, so leaving here is also how the old region disappears
    // when the pointer is over none.
    if (!m_regionHover || m_hoveredRegion < 0 || m_hoveredRegion >= kRegionCount || m_regionSquares.empty())
        return;
    for (const CSquarePos& s : m_regionSquares[static_cast<size_t>(m_hoveredRegion)]) {
        const CSquareData* square = GetMapSquare(s.x, s.y);
        if (!square)
            continue;
        const POINT box = MapSquareToPixel(s.x, s.y);
        // Uses mark kind 1, a level of 64 out of 256, shaped to the slope. The region's squares
        // are drawn without a test against the view.
        AddStillPicture(NewMarkSprite(1, square->GetSlopeMask()), box.x, box.y - 10 * square->GetHeight(),
            kSquareMarkDepth, 0, kMapKeyRegionHover, nullptr);
    }
}

// --- 33 animated marks ---------------------------------------------------------------------------------

void CMainmapView::AddAnimatedMarks(CSquareList& squares)
{
    // Squares are added to those already animated; ClearAnimatedMarks is what empties the list.
    for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;)
        if (auto* square = DynamicDowncast<CSquareData>(CGameDataList::GetNext(pos))) {
            const POINT p = square->GetPosition();
            m_animatedSquares.push_back(CSquarePos(p.x, p.y));
        }
    LockUpdate();
    DrawAnimatedMarks();
    UnlockUpdate();
}

void CMainmapView::ClearAnimatedMarks()
{
    LockUpdate();
    RemoveKey(kMapKeyAnimatedMarks);
    m_animatedSquares.clear();
    UnlockUpdate();
}

void CMainmapView::DrawAnimatedMarks()
{
    RemoveKey(kMapKeyAnimatedMarks);
    const RECT area {m_rcView.left - 64, m_rcView.top - 32, m_rcView.right + 64, m_rcView.bottom + 32};
    int n = 0;
    for (const CSquarePos& s : m_animatedSquares) {
        const CSquareData* square = GetMapSquare(s.x, s.y);
        const POINT centre = MapSquareCenterToPixel(s.x, s.y);
        if (!square || !InRect(centre, area))
            continue;
        CPhasedSprite* sprite = PhasedSprite(kAnimatedMarkPicture, 1, 8, kAnimatedMarkMode);
        if (!sprite)
            continue;
        // Neighbours in the list start one frame apart, so the marks do not pulse in step; the
        // ninth visible one starts at frame 0 again. Skipped squares do not count.
        const int first = n++ % 8;
        sprite->SetColumn(first);
        const LONG x = centre.x - sprite->GetWidth() / 2;
        // Centres the sprite 4 pixels below the raised ground point. At height 2 with a sprite 32
        // high, y is centre.y - 16 - 16.
        const LONG y = centre.y - (10 * square->GetHeight() - 4) - sprite->GetHeight() / 2;
        auto* motion = new CMotionVO(0, -1);
        if (!motion) {
            // The sprite's reference has no taker without a motion object, so it is released
            // before going on.
            CSprite::Release(sprite);
            continue;
        }
        motion->Setup(sprite, 8, 1, x, y);
        motion->SetInterval(kFrameInterval200);
        // The motion's frame has to agree with the column set on the sprite, or the first picture
        // would not match the sequence.
        motion->m_wFrame = static_cast<WORD>(first);
        motion->m_z = kAnimatedMarkDepth;
        motion->m_nKey = kMapKeyAnimatedMarks;
        m_manager.AddObject(motion, 0);
    }
}

// --- 34 the relay point -----------------------------------------------------------------------------------

CVisualObject* CMainmapView::SetRelayPoint(CSquarePos square)
{
    LockUpdate();
    m_relaySquare = square;
    DrawRelayPoint();
    UnlockUpdate();
    CObList objects;
    m_objectList.SelectByKey(objects, kMapKeyRelayPoint, nullptr);
    // Null when the square is off the map or out of view, or when its sprite cannot be made. The
    // object is good only until the next redraw of this layer, which replaces it.
    return objects.IsEmpty() ? nullptr : static_cast<CVisualObject*>(objects.GetHead());
}

void CMainmapView::ClearRelayPoint()
{
    LockUpdate();
    // The square (-1, -1) is off the map, which keeps later redraws from bringing the flag back.
    m_relaySquare = CSquarePos(-1, -1);
    RemoveKey(kMapKeyRelayPoint);
    UnlockUpdate();
}

void CMainmapView::DrawRelayPoint()
{
    RemoveKey(kMapKeyRelayPoint);
    if (!IsSquareOnMap(m_relaySquare.x, m_relaySquare.y))
        return;
    const POINT point = RaiseByGround(MapSquareCenterToPixel(m_relaySquare.x, m_relaySquare.y));
    // The raised point itself must be in view; this layer has no margin around the view.
    if (!InRect(point, m_rcView))
        return;
    auto* sprite = new CFlagRelayPointSprite;
    const int season = GetSeason();
    // Seasons 0 and 1 share one form of the flag, the others use the second.
    if (!sprite->Create(season == 0 || season == 1 ? 0 : 1)) {
        delete sprite;
        return;
    }
    sprite->AddRef();
    // The depth grows with y, so relay flag depth follows its position down the screen.
    AddMotionPicture(
        sprite, point.x, point.y, kRelayPointDepth + point.y, 1, 4, kRelayInterval, -1, 0, kMapKeyRelayPoint, nullptr);
}

// --- 32 and 35 facility pictures ----------------------------------------------------------------------------

void CMainmapView::SetPictureSet(int index)
{
    // An index without an entry in kPointerSets is ignored, and the set shown before stays.
    if (index < 0 || index > 10)
        return;
    LockUpdate();
    m_pictureSet = index;
    m_pointerPictures = TRUE;
    // Both layers take their parts from the same set, so both are redrawn. The square's layer
    // stays empty until SetPictureSquare has given it a square.
    DrawPointerPictures();
    DrawSquarePictures();
    UnlockUpdate();
}

void CMainmapView::SetPointerPicturesBright(BOOL on)
{
    // The argument is reduced to TRUE or FALSE before comparing, as any nonzero BOOL means on.
    if ((on ? TRUE : FALSE) == m_pointerBright)
        return;
    LockUpdate();
    m_pointerBright = on ? TRUE : FALSE;
    DrawPointerPictures();
    UnlockUpdate();
}

void CMainmapView::HidePointerPictures()
{
    LockUpdate();
    RemoveKey(kMapKeyPointerPictures);
    // The chosen set is kept, since the pictures on the square still use it.
    m_pointerPictures = FALSE;
    UnlockUpdate();
}

void CMainmapView::SetPictureSquare(CGameData* object)
{
    auto* mapObject = DowncastGameObject<CMapObjectData>(object);
    LockUpdate();
    // A map object gives the square it stands on, and a square gives itself. Anything else, null
    // included, leaves the earlier square in place.
    if (mapObject) {
        const POINT s = mapObject->GetSquarePosition();
        m_pictureSquare = CSquarePos(s.x, s.y);
    } else if (auto* square = DowncastGameObject<CSquareData>(object)) {
        const POINT s = square->GetPosition();
        m_pictureSquare = CSquarePos(s.x, s.y);
    }
    DrawSquarePictures();
    UnlockUpdate();
}

void CMainmapView::ClearSquarePictures()
{
    LockUpdate();
    RemoveKey(kMapKeySquarePictures);
    // Resetting the square keeps the next redraw from showing the pictures again.
    m_pictureSquare = CSquarePos(-1, -1);
    UnlockUpdate();
}

void CMainmapView::DrawPointerPictures()
{
    RemoveKey(kMapKeyPointerPictures);
    if (!m_pointerPictures || m_pictureSet < 0 || m_pictureSet > 10)
        return;
    const FacilityPictureSet* set = GetFacilityPictureSet(kPointerSets[m_pictureSet]);
    // Bright is a level of 192 out of 256, that is 75 percent, and dim is half of that.
    const BlendMode mode = (static_cast<BlendMode>(m_pointerBright ? 192 : 96) << 8) | BLEND_ALPHA;
    for (int i = 0; set && i < set->count; ++i) {
        const FacilityPicturePart& part = set->parts[i];
        // Overlay and base parts are left out of the preview; the square's layer skips them too.
        if (part.overlay || part.base)
            continue;
        // The pointer is in window coordinates, so the view's corner is added to get map pixels.
        AddStillPicture(PictureSprite(part.picture, mode), m_pointer.x + m_rcView.left + part.x,
            m_pointer.y + m_rcView.top + part.y, kPointerPictureDepth, 0, kMapKeyPointerPictures, nullptr);
    }
}

void CMainmapView::DrawSquarePictures()
{
    RemoveKey(kMapKeySquarePictures);
    if (m_pictureSet < 0 || m_pictureSet > 10 || !IsSquareOnMap(m_pictureSquare.x, m_pictureSquare.y))
        return;
    const FacilityPictureSet* set = GetFacilityPictureSet(kPointerSets[m_pictureSet]);
    const POINT centre = MapSquareCenterToPixel(m_pictureSquare.x, m_pictureSquare.y);
    for (int i = 0; set && i < set->count; ++i) {
        const FacilityPicturePart& part = set->parts[i];
        if (part.overlay || part.base)
            continue;
        // Each part is raised by the ground at its own point, so parts of one facility can be
        // lifted by different amounts on uneven land.
        const POINT at = RaiseByGround(POINT {centre.x + part.x, centre.y + part.y});
        AddStillPicture(PictureSprite(part.picture, kSquarePictureMode), at.x, at.y, kPointerPictureDepth, 0,
            kMapKeySquarePictures, nullptr);
    }
}

// --- 36 candidates ------------------------------------------------------------------------------------------

void CMainmapView::MarkCandidates(CMapObjectList& objects, BOOL facilitiesWithUnits, BOOL dimTheRest)
{
    LockUpdate();
    CForceData* acting = GetGameProgress().GetActingForce();
    // Sides are compared by main force, so units of forces under the same main force count as own.
    // Without a valid acting force nothing is own.
    CForceData* actingMain = IsGameObjectValid(acting) ? acting->GetMainForce() : nullptr;
    CVornMapDisplayTable& table = GetMapDisplayTable();
    for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;) {
        CGameData* object = CGameDataList::GetNext(pos);
        if (!IsGameObjectValid(object))
            continue;
        CForceData* force = object->GetForce();
        const bool own = actingMain && IsGameObjectValid(force) && force->GetMainForce() == actingMain;
        if (object->GetKind() == kGameDataUnit) {
            // The list index selects the mark: own units go to 0, others to 1. Units skip the
            // display flag set further down.
            m_candidates[own ? 0 : 1].Add(object);
            continue;
        }
        // Facilities go to lists 0 and 1 like units when the caller asks for it; otherwise own
        // ones go to 3 and others to 2, which have different pictures and offsets.
        if (facilitiesWithUnits)
            m_candidates[own ? 0 : 1].Add(object);
        else
            m_candidates[own ? 3 : 2].Add(object);
        if (CVornMapData* record = GetDisplayRecord(table, GetAnimeObjectId(object)))
            record->SetFlags(kDisplayCandidate, TRUE);
    }
    // Walks all building slots and dims those that hold a record not among the candidates.
    if (dimTheRest)
        for (int id = 0; id < kDisplayBuildingCount; ++id) {
            CGameData* facility = GetMapRecordById(id);
            if (facility && !objects.Contains(facility))
                table.GetBuildingSlot(id)->SetFlags(kDisplayDimmed, TRUE);
        }
    // Comes after the flags are set, so that the scene is redrawn with them.
    RedrawScene();
    DrawCandidateMarks();
    UnlockUpdate();
}

void CMainmapView::AddCandidates(CVornDataList* own, CVornDataList* other, CVornDataList* third, CVornDataList* fourth)
{
    CVornDataList* lists[4] = {own, other, third, fourth};
    for (int i = 0; i < 4; ++i)
        if (lists[i])
            for (CGameDataList::Position pos = lists[i]->GetHeadPosition(); pos;) {
                CGameData* object = CGameDataList::GetNext(pos);
                // The same object may be offered repeatedly, but it enters a given list once. It
                // can still stand in several lists.
                if (!m_candidates[i].Contains(object))
                    m_candidates[i].Add(object);
            }
    // Only the marks are redrawn: unlike MarkCandidates, this sets no display flags and leaves the
    // scene alone.
    LockUpdate();
    DrawCandidateMarks();
    UnlockUpdate();
}

void CMainmapView::ClearTargetMarks()
{
    LockUpdate();
    // Only the lists and mark pictures go. Flags in the display table stay, which is why
    // ClearCandidatesAndRedraw exists.
    for (CMapObjectList& list : m_candidates)
        list.RemoveAll();
    RemoveKey(kMapKeyCandidateMark);
    UnlockUpdate();
}

int CMainmapView::CountCandidates(int place) const
{
    // A place outside 0 to 3 asks for the sum of all four lists, so an object in two lists counts
    // twice.
    if (place >= 0 && place < 4)
        return m_candidates[place].GetCount();
    int count = 0;
    for (const CMapObjectList& list : m_candidates)
        count += list.GetCount();
    return count;
}

void CMainmapView::ClearCandidatesAndRedraw()
{
    LockUpdate();
    // This locks updates again inside the lock already held, so the calls nest and each needs its
    // own unlock.
    ClearTargetMarks();
    GetMapDisplayTable().ClearMoveFlags();
    RedrawScene();
    UnlockUpdate();
}

void CMainmapView::DrawCandidateMarks()
{
    RemoveKey(kMapKeyCandidateMark);
    CVornMapDisplayTable& table = GetMapDisplayTable();
    // Three entries are enough because units in list 3 are skipped before the lookup.
    static constexpr int kUnitPictures[3] = {kOwnUnitMark, kOtherMark, kThirdMark};
    static constexpr int kFacilityPictures[4] = {kOtherMark, kOtherMark, kThirdMark, kFourthMark};
    for (int list = 0; list < 4; ++list)
        for (CGameDataList::Position pos = m_candidates[list].GetHeadPosition(); pos;) {
            CGameData* object = CGameDataList::GetNext(pos);
            // Objects may have become invalid since they were listed, so they are checked at each
            // drawing.
            if (!IsGameObjectValid(object))
                continue;
            POINT at {0, 0};
            int picture = 0;
            if (object->GetKind() == kGameDataUnit) {
                if (list == 3)
                    continue;
                CVornMapData* record = GetDisplayRecord(table, GetAnimeObjectId(object));
                // A unit not shown on the map gets no mark, which would otherwise give away its
                // place.
                if (!record || !record->TestFlags(kDisplayShown))
                    continue;
                const POINT p = record->GetPixelPos();
                // Units are placed from the pixel position in their display record, not from their
                // square, so the mark sits where the unit is drawn.
                at = list == 2 ? POINT {p.x - 4, p.y - 48} : POINT {p.x - 7, p.y - 36};
                picture = kUnitPictures[list];
            } else {
                auto* facility = DynamicDowncast<CChiikiBuildingData>(object);
                if (!facility)
                    continue;
                const POINT square = facility->GetSquarePosition();
                const POINT centre = MapSquareCenterToPixel(square.x, square.y);
                const POINT offset = (list < 2 ? kOffsetsA : kOffsetsB)[FixedBuildingKind(facility)];
                at = RaiseByGround(POINT {centre.x + offset.x, centre.y + offset.y});
                picture = kFacilityPictures[list];
            }
            // The object is stored as the picture's owner, tying each mark to its candidate.
            AddMotionPicture(PhasedSprite(picture, 1, 4, 0), at.x, at.y, kCandidateMarkDepth, 1, 4, kFrameInterval200,
                -1, 0, kMapKeyCandidateMark, object);
        }
}

// Sets display flags without touching the candidate lists, so no marks appear. With redraw off,
// the flags show only when the scene is next redrawn.
void CMainmapView::MarkUnitsForAnimation(CVornDataList& objects, BOOL redraw)
{
    CVornMapDisplayTable& table = GetMapDisplayTable();
    for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;)
        if (CVornMapData* record = GetDisplayRecord(table, GetAnimeObjectId(CGameDataList::GetNext(pos))))
            record->SetFlags(kDisplayCandidate, TRUE);
    if (redraw) {
        LockUpdate();
        RedrawScene();
        UnlockUpdate();
    }
}

// --- 41 borders -------------------------------------------------------------------------------------------------

void CMainmapView::SetBordersHidden(BOOL hidden)
{
    // Reduced to TRUE or FALSE so that the comparison with the stored flag holds for any nonzero
    // value.
    hidden = hidden ? TRUE : FALSE;
    if (hidden == m_bordersHidden)
        return;
    CVornMapView::SetBordersHidden(hidden);
    LockUpdate();
    if (hidden)
        RemoveKey(kMapKeyBorder);
    else
        RedrawBorders();
    UnlockUpdate();
}

void CMainmapView::ForceBorders()
{
    m_bordersForced = TRUE;
    LockUpdate();
    RedrawBorders();
    UnlockUpdate();
}

void CMainmapView::UnforceBorders()
{
    m_bordersForced = FALSE;
    // Borders that are not hidden stay on the map; only those shown solely by force are removed.
    if (!m_bordersHidden)
        return;
    LockUpdate();
    RemoveKey(kMapKeyBorder);
    UnlockUpdate();
}

void CMainmapView::RedrawBorders()
{
    // DrawBorders skips squares that already have a border, so the old pieces must go first for a
    // complete redraw.
    RemoveKey(kMapKeyBorder);
    DrawBorders(RECT {m_rcView.left - 64, m_rcView.top - 32, m_rcView.right + 64, m_rcView.bottom + 32});
}

void CMainmapView::DrawBorders(const RECT& clip)
{
    const int w = GetMapWidth(), h = GetMapHeight();
    // Collects the squares whose borders are already on the map, by the owner stored with each
    // piece. DrawBorders can then be called for a further area without laying a second piece over
    // the first.
    std::set<const void*> drawn;
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (o->m_nKey == kMapKeyBorder)
            drawn.insert(o->m_pOwner);
    }
    // When city 45 is valid, borders are drawn across the whole map; otherwise only between
    // squares in regions of valid cities.
    const bool everywhere = IsGameObjectValid(GetCityByIndex(45));
    // The grid lies at an angle to the screen, so the clip's four corners are picked and their
    // least and greatest column and row bound the search. One more square is added on each side,
    // then the range is cut to the map.
    const CSquarePos a = PickSquareAtMapPixel(clip.left, clip.top), b = PickSquareAtMapPixel(clip.right, clip.top);
    const CSquarePos c = PickSquareAtMapPixel(clip.left, clip.bottom),
                     d = PickSquareAtMapPixel(clip.right, clip.bottom);
    const int x0 = std::max(0, std::min({a.x, b.x, c.x, d.x}) - 1),
              x1 = std::min(w - 1, std::max({a.x, b.x, c.x, d.x}) + 1);
    const int y0 = std::max(0, std::min({a.y, b.y, c.y, d.y}) - 1),
              y1 = std::min(h - 1, std::max({a.y, b.y, c.y, d.y}) + 1);
    const int half = (w + h) / 2;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const CSquareData* square = GetMapSquare(x, y);
            if (!square || drawn.count(square))
                continue;
            const POINT centre = MapSquareCenterToPixel(x, y);
            const int elevation = square->GetHeight();
            // The bounds above take in squares outside the clip, so each one is tested again at
            // its raised height.
            if (!InRect(POINT {centre.x, centre.y + 10 - 10 * elevation}, clip))
                continue;
            const BYTE marks = square->GetMarkByte();
            const bool own = everywhere || InCityRegion(square);
            for (int edge = 0; edge < 4; ++edge) {
                // Decides which of two neighbours draws their common edge. With w = h = 100, half
                // is 100: square (30, 40) draws only top and left, (60, 70) only right and bottom,
                // and (50, 50) all four. Each shared edge thus has exactly one square responsible
                // for it.
                const bool candidate = (edge == 0 || edge == 3) ? x + y <= half : x + y >= half;
                if (!candidate || !own)
                    continue;
                if (!everywhere) {
                    const CSquareData* neighbour
                        = GetMapSquare(x + kEdgeNeighbours[edge].x, y + kEdgeNeighbours[edge].y);
                    // A neighbour outside every valid city's region suppresses the edge, while the
                    // rim of the map, which has no neighbour, does not.
                    if (neighbour && !InCityRegion(neighbour))
                        continue;
                }
                // The low four bits of the mark byte hold one kind of border and the high four the
                // other, both by edge. For example 0x21 means the first kind on top and the second
                // kind on the right.
                const bool first = (marks >> edge) & 1, second = (marks >> (4 + edge)) & 1;
                if (!first && !second)
                    continue;
                const bool across = edge == 1 || edge == 3;
                // The second kind wins when both bits are set. Left and right edges use other
                // pictures than top and bottom.
                int picture = second ? (across ? 10800 : 10803) : (across ? 10794 : 10797);
                const int lift = square->GetSlopeMask();
                const bool firstRaised = (lift & kEdgeCorners[edge][0]) != 0;
                const bool secondRaised = (lift & kEdgeCorners[edge][1]) != 0;
                // Each picture is followed by two sloped forms, for the first or the second corner
                // raised. A left edge of the second kind with its first corner up uses 10801; with
                // both corners up the level picture serves again.
                if (firstRaised != secondRaised)
                    picture += firstRaised ? 1 : 2;
                const POINT box = MapSquareToPixel(x, y);
                const LONG sx = box.x + kEdgeOffsets[edge].x;
                // At height 2 the piece moves up 10 pixels, or 20 if its first corner is raised.
                const LONG sy = box.y + kEdgeOffsets[edge].y + 10 * (1 - (firstRaised ? 1 : 0) - elevation);
                // The square goes in as owner, which the check for drawn squares at the top relies
                // on. The const is cast away only because the owner is a plain void pointer.
                AddStillPicture(PictureSprite(picture, 0), sx, sy, kBorderDepth, kMapVOSurvivesRebuild, kMapKeyBorder,
                    const_cast<CSquareData*>(square));
            }
        }
}
