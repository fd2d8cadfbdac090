// The main map's object manager: everything that moves or changes on the map
// is a motion object of the map view's list that belongs to one display
// record, and the manager creates, repositions, updates and removes those
// objects per record and per kind of change. The animation records start
// their effects through it, and it reaches its view through six services
// that the view (or a temporary stand-in that builds a snapshot's pictures)
// answers.
//
// A record's objects are its bodies (the unit figures, the picture parts of a
// facility) and its attached effects, each of an event type: 1 flags, 2 the
// info plate, 3 stand markers or stand smoke, 4 the state badge (units) or
// damage smoke (facilities), 5 the size badge (units) or the state badge
// (facilities), 6 the formation spread (units) or the garrison (facilities),
// 7 the waves of ships. A change mask of the display data names the types
// to make again or to place again. Free effects (missiles, rocks, tactic
// effects, demonstrations, dust) belong to no record.
#pragma once

#include "platform/win32/Types.h"

class CMapMotionVO;
class CObList;
class CMapUnitMotionVO;
class CMotionVOList;
class CSquareList;
class CVisualObject;
class CVornMapBuildingData;
class CVornMapData;
class CVornMapUnitData;

// Flag words of the map's objects (the flag word of their visual object).
enum : DWORD {
    kMapVOEffectTypeMask = 0xFF, // event type 1..7 of an attached effect
    kMapVOAttached = 0x200, // attached effect of its owner
    kMapVOBody = 0x400, // a unit figure or a facility's picture part
    kMapVOWaiting = 0x80000, // waiting for its start delay: playback does not end
    kMapVOTrailing = 0x100000, // a figure walking its trail: playback does not end
    kMapVOHitTest = 0x200000,
    kMapVOLiveMessage = 0x400000,
    kMapVOActionLoop = 0x800000,
    kMapVOBlocking = 0x1000000, // a figure in pose 7: the queue waits
    kMapVOTicked = 0x2000000, // repositioned by every map tick
    kMapVOMarching = 0x4000000,
    kMapVOInfo = 0x8000000, // a flag or info plate
    kMapVOSurvivesClear = 0x20000000,
    kMapVOOfBuilding = 0x40000000,
    kMapVOOfUnit = 0x80000000,
};
// Free effects with no owner, added with or without the view test.
constexpr DWORD kMapVOFreeEffectInView = 0x21000100;
constexpr DWORD kMapVOFreeEffect = 0x20000100;
// A live message (speech bubble) of the animation records.
constexpr DWORD kMapVOLiveMessageWord = 0x22400000;
// The words the manager adds its objects with.
constexpr DWORD kMapVOUnitFigure = 0x82200400;
constexpr DWORD kMapVOUnitFlag = 0x8A200201;
constexpr DWORD kMapVOUnitPlate = 0x8A200202;
constexpr DWORD kMapVOUnitBadge = 0x82000204;
constexpr DWORD kMapVOUnitSizeBadge = 0x82000205;
constexpr DWORD kMapVOUnitSpread = 0x82000206;
constexpr DWORD kMapVOUnitWaves = 0x82000207;
constexpr DWORD kMapVOBuildingPart = 0x40000400;
constexpr DWORD kMapVOBuildingLitPart = 0x40200400; // takes the highlight
constexpr DWORD kMapVOBuildingFlag = 0x48200201;
constexpr DWORD kMapVOBuildingPlate = 0x48200202;
constexpr DWORD kMapVOBuildingStandSmoke = 0x40000203;
constexpr DWORD kMapVOBuildingDamageSmoke = 0x40000204;
constexpr DWORD kMapVOBuildingBadge = 0x40000205;
constexpr DWORD kMapVOBuildingGarrison = 0x40000206;
// A free effect that waits out a start delay.
constexpr DWORD kMapVOFreeWaitingEffect = 0x21080100;

// How far beyond the view a record still counts as in view (each side).
constexpr int kUnitViewMarginX = 80;
constexpr int kUnitViewMarginY = 80;
constexpr int kBuildingViewMarginX = 200;
constexpr int kBuildingViewMarginY = 140;
// How far beyond the view an object given to AddIfInView may lie.
constexpr int kObjectViewMarginX = 192;
constexpr int kObjectViewMarginY = 96;

class CMapVOManager {
public:
    using FigureFunction = BOOL (*)(CMapUnitMotionVO* figure, void* data);

    CMapVOManager() = default;
    virtual ~CMapVOManager() = default;
    CMapVOManager(const CMapVOManager&) = delete;
    CMapVOManager& operator=(const CMapVOManager&) = delete;

    // --- the view services
    // The visible rectangle in map pixels.
    virtual void GetViewRect(RECT& rect) = 0;
    virtual CMotionVOList* GetObjectList() = 0;
    // The highlighted display record, or null.
    virtual CVornMapData* GetHighlighted() = 0;
    // 0..3.
    virtual int GetSeason() = 0;
    // A positional effect at a map pixel: at once (no owner, not looping)
    // for a delay of 0 or less, else after delay ms; false when the table of
    // delayed effects is full.
    virtual BOOL QueueEffect(int effect, POINT point, int key1, int key2, int delay) = 0;
    // Drops the waiting delayed effects with either key equal to key.
    virtual void CancelEffects(int key) = 0;

    // --- in view and adding
    // 0 for a null record or one not shown; 1 without check; with check,
    // whether its pixel position lies in the view widened by the margin of
    // its kind.
    virtual int IsRecordInView(CVornMapData* record, BOOL check);
    // Adds the object with its flag word when its rectangle meets the view
    // widened by 192 x 96; otherwise deletes it. True when added.
    virtual BOOL AddIfInView(CVisualObject* object, DWORD flags);
    // Adds the object with its flag word, without the view test; false (the
    // object deleted) without an object list.
    virtual BOOL AddObject(CVisualObject* object, DWORD flags);

    // --- the objects of a record
    virtual int CreateObjects(CVornMapData* record, BOOL check);
    virtual int CreateUnitObjects(CVornMapUnitData* record, BOOL check);
    virtual int CreateBuildingObjects(CVornMapBuildingData* record, BOOL check);
    virtual int CreateUnitFigures(CVornMapUnitData* record);
    virtual int CreateUnitEffect(CVornMapUnitData* record, int type);
    virtual int CreateBuildingBody(CVornMapBuildingData* record);
    virtual int CreateBuildingEffect(CVornMapBuildingData* record, int type);
    // Every object of the record goes; with another record (the cause) a
    // unit's figures leave with their defeat motion instead.
    virtual void RemoveObjects(CVornMapData* record, CVornMapData* other);
    // After a move: 1 when the record's objects were removed (it left the
    // view) or made again (it came into view), 0 when nothing was to do.
    virtual int Rebuild(CVornMapData* record, BOOL wasInView, BOOL nowInView);
    // Rebuilds what a change mask of the display data concerns; 1 when the
    // record's objects were rebuilt whole.
    virtual int ApplyUnitChange(CVornMapUnitData* record, DWORD mask, BOOL wasInView);
    virtual int ApplyBuildingChange(CVornMapBuildingData* record, DWORD mask);
    // The unit figures standing behind a facility re-run their cover test.
    virtual void UpdateCovers(CVornMapData* record);

    // --- the tick and playback
    virtual void Tick();
    virtual void EndMove();
    virtual void ClearAll();
    virtual void RebuildInfoPlates();
    virtual void SetHighlight(CVornMapData* record, BOOL on);
    // Starts a unit's march: its figures set off one after another.
    virtual void ShakeUnit(CVornMapUnitData* record);
    virtual void StopActionLoopsAt(CVornMapData* record);

    // --- unit figures
    // The centre of figure (group, member) of the record; false when there
    // is no such figure.
    virtual BOOL GetFigurePos(CVornMapData* record, int group, int member, POINT& point);
    // Calls the function for every figure of the record; true when it was
    // called at least once.
    virtual BOOL ForEachFigure(CVornMapData* record, FigureFunction function, void* data);
    virtual BOOL SetFiguresFacing(CVornMapData* record, int facing);
    virtual BOOL SetGroupPose(CVornMapData* record, int pose, int group);
    // Every figure of the group runs the pose in a loop aimed at the target;
    // true when some figure took it.
    virtual BOOL StartGroupActionLoop(CVornMapData* record, int group, CVornMapData* target, int loops, int pose,
        int minimum, int maximum, int sound);
    virtual BOOL SetFigurePoses(CVornMapData* record, const int triples[5][3]);

    // --- live messages
    // Every shown live message but the excepted one whose owner key is the
    // key closes.
    virtual void CloseLiveMessagesWithKey(int key, CVisualObject* except);
    // The summed area of the overlaps of the rectangle with the text
    // rectangles of the shown live messages but the excepted one (saturated).
    virtual DWORD GetLiveMessageArea(const RECT& rect, CVisualObject* except = nullptr);
    // Every shown live message but the excepted one whose text rectangle
    // meets the rectangle closes.
    virtual void CloseOverlappingLiveMessages(const RECT& rect, CVisualObject* except);
    // The shown live messages whose text rectangle holds the point go: a
    // click dismisses them.
    virtual void RemoveLiveMessagesAt(POINT point);
    // A speech bubble from the motion pool: face, title and text at the
    // point in the corner (0..3), the colour chip, shown after delay
    // seconds; it follows the owner record when one is given. False when
    // none could be made.
    virtual BOOL AddLiveMessage(
        int face, LPCSTR title, LPCSTR text, POINT point, int corner, int colour, int delay, CVornMapData* owner);

    // --- the effects the animation records start
    // An arrow from the point at the unit record after delay ms.
    virtual BOOL FireArrowAt(POINT from, CVornMapData* target, int delay);
    // A stone from the thrower, raised by 36 pixels, at the target after delay ms.
    virtual BOOL ThrowStoneAt(CVornMapData* thrower, CVornMapData* target, int delay);
    // The facility's shooter (0..7) fires at the target after delay ms.
    virtual BOOL FireArrowFromFacility(CVornMapData* facility, CVornMapData* target, int shooter, int delay);
    // Falling rocks from the source to the target, along the squares when
    // the route is not null.
    virtual BOOL StartRockfall(CVornMapData* source, CVornMapData* target, CSquareList* route);
    // Tactic effect 0..16 on the record, with its sound.
    virtual BOOL PlayTacticEffect(int effect, CVornMapData* record);
    // The full-screen show of a disaster effect.
    virtual void PlayDynamicEffect(int effect);
    // The two command demonstrations of a facility.
    virtual void SpawnFacilityBurst(CVornMapData* record);
    virtual void SpawnFacilityPuff(CVornMapData* record);
    // The cooking fires of a standing facility: the main points at depth 2
    // + 1, the extra ones at depth 1 - 1. The places are drawn from the
    // display generator seeded with the record's phase, so they repeat; its
    // state is put back.
    virtual void SpawnFacilitySmoke(CVornMapData* record, LONG depth1, LONG depth2);
    // The smoke of a badly damaged facility, placed the same way.
    virtual void SpawnDamageSmoke(CVornMapData* record, LONG depth);
    // A puff where a marching figure treads (a splash on water).
    virtual void SpawnFigureDust(CMapUnitMotionVO& figure);
    // The dust of a figure leaving the map, after delay ms.
    virtual void SpawnLeavingDust(CMapUnitMotionVO& figure, int delay);

protected:
    // The record's objects (its kind as key, the record as owner) into the
    // list; with mask, only those carrying every bit of it.
    int SelectObjectsOf(CVornMapData* record, CObList& result, DWORD mask = 0);
    // The attached effects of a type: removed, or made again, or placed again.
    void RemoveEffects(CVornMapData* record, int type);
    void RecreateEffects(CVornMapData* record, int type);
    void RefreshEffects(CVornMapData* record, int type);
    // Removes the object from the view's list and deletes it.
    void DeleteObject(CVisualObject* object);
    // The record's info plate, anchored where its record puts it; added with
    // the flags. 0 when none could be made.
    int AddInfoPlate(CVornMapData* record, DWORD flags);
    // A badge, plate or marker at the record's lifted position plus the
    // offset, the depth its y plus the depth offset, for the record.
    BOOL AttachAtAnchor(CMapMotionVO* object, CVornMapData* record, POINT offset, LONG depthOffset, DWORD flags);
};
