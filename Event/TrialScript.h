// What the trial stories' scripts are written with: speech and narration by
// message number, the stages' location pictures, questions about persons,
// facilities, units and dates, map moves and the scripted duel. Persons are
// named by their scenario numbers and facilities by map id; an operation
// whose person, facility or unit is missing does nothing and answers its
// failure value.
#pragma once

#include <climits>

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CChiikiBuildingData;
class CMapObjectData;
class CPersonData;
class CPersonList;
class COrderRecord;
class CUnitData;

// The style every script passes to its speeches and narrations.
constexpr int kTrialStyle = 170;
// The distance answered when there is nothing to measure to.
constexpr int kNoTrialDistance = INT_MAX;

// --- messages and scenes
void TrialSpeak(DWORD message, int personNumber, int style);
void TrialNarrate(DWORD message, int value, int style);
bool TrialAsk(DWORD message, int style);

// The location-picture archive in the program folder.
constexpr const char* kLocationPictureArchive = "G_LocMVX.r7";
// Two pictures of "G_LocMVX.r7" (sheet - 6077 and the next) with their
// palettes in a short slide show; nothing when either record is missing or
// damaged. A music 0..26 plays once over it; -1 leaves the music alone.
void ShowLocationPicture(int sheet, int palette, int sound, int music);
// The current stage's pictures; nothing outside stages 0..31.
void ShowStageLocationPicture();
void ShowEndingPicture(int music);
void ShowTimeUpPicture();

// --- questions
bool IsPersonRuler(int personNumber);
bool IsPersonAllied(int personNumber, const CMapObjectData* object);
// The distance between the two objects' squares; the default when either
// is missing.
int GetObjectDistance(CMapObjectData* a, CMapObjectData* b, int missing);
// From the facility to the nearest unit on a field order of the person's
// side; kNoTrialDistance when there is none.
int GetNearestSideUnitDistance(int personNumber, int mapId);
// The facility holds, is on the person's side, has the troops and the type
// (11: any) and, with a list, every valid person of it is at the facility.
bool FacilityCheck(int personNumber, const CPersonList* persons, CChiikiBuildingData* facility, int minimumTroops,
    int facilityType);
bool FacilityCheckById(int personNumber, const CPersonList* persons, int mapId, int minimumTroops, int facilityType);
bool IsToday(int year, int month, int day);

// --- world changes
// A new unit of the persons at the source facility (map id) with the order
// record, marching policies and formations: at most the source's troops
// above the reserve, at least max(1, minimum); null (and nothing changed)
// when the facilities, the formation, the source's garrison, the troops or
// a free unit record are missing.
CUnitData* DeployTrialUnit(const CPersonList& persons, int sourceId, int targetId, const COrderRecord& order,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind);

// --- the main map view
// How the scripts move the main map view: the document's main map view
// unless a test installs a fake. Without a main map view every move does
// nothing.
class ITrialMapView {
public:
    virtual ~ITrialMapView() = default;
    virtual bool HasView() = 0;
    // The view's centre and a square's centre, in map pixels.
    virtual POINT GetViewCenter() = 0;
    virtual POINT GetSquarePixel(CSquarePos square) = 0;
    virtual void CenterOnPixel(POINT pixel) = 0;
    virtual void CenterOnSquare(CSquarePos square) = 0;
};
// Null puts the document's view back; answers the one replaced.
ITrialMapView* SetTrialMapView(ITrialMapView* view);
ITrialMapView& GetTrialMapView();
// The square clamped to 4 .. the map's size - 1 in each direction.
CSquarePos ClampTrialSquare(CSquarePos square);
void CenterMapOnSquare(CSquarePos square);
// Scrolls in steps of at most 192 x 256 pixels; more than 20 steps centres
// at once.
void ScrollMapToSquare(CSquarePos square);

// --- the duel
// One blow of X on Y in the attack mode: the damage, and the outcome (0
// missed, 1 hit, 2 critical, 3 heavy blow). In modes 0..3 the blow leaves Y
// at least 1 strength.
int DuelExchange(CPersonData* x, CPersonData* y, int hx, int hy, int mode, int& outcome);
// The attack modes of A and B for the strengths in the style.
void ChooseDuelModes(int style, int ha, int hb, int& modeA, int& modeB);
