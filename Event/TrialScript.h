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
class CForceData;
class CGameData;
class CMapObjectData;
class CPersonData;
class CPersonList;
class COrderRecord;
class CUnitData;
class CUnitList;

// The style every script passes to its speeches and narrations.
constexpr int kTrialStyle = 170;
// The distance answered when there is nothing to measure to.
constexpr int kNoTrialDistance = INT_MAX;

// --- messages and scenes
void TrialSpeak(DWORD message, int personNumber, int style);
void TrialNarrate(DWORD message, int value, int style);
// The sound effect before each narration of a rally.
void PlayRallySound();
bool TrialAsk(DWORD message, int style);
void TrialSpeakObject(DWORD message, CPersonData* person, int style);
// A ready text (not a message number) in the person's speech.
void TrialSpeakText(LPCSTR text, CPersonData* person, int style);
// The message in the program's message box with only an OK button.
void TrialMessageBox(DWORD message, int style);
// The message in the main panel's prompt line (the stage's goal).
void TrialSetPrompt(DWORD message);
// The item's picture with its name; 1, also for a missing item (then
// nothing is shown).
int TrialShowItem(int itemIndex);
// A's face over message 7193 about A, B, B's force and B's corps; the
// value is the sound. Nothing when either person is missing.
void TrialShowDeathNotice(int personA, int personB, int value);
// m by P2, m + 1 by P1, the item, m + 2 by P3, m + 3 by P2, m + 4 by P3,
// m + 5 by P1; 1.
int TrialDialogue(int p1, int p2, int p3, DWORD message, int itemIndex);
// The same with the narrator as P2.
int TrialGuideDialogue(int p1, int p3, DWORD message, int itemIndex);

// The battle (zoom-in) scene of the attacker on the defender with the
// battle number, queued through the main map view (ITrialMapView) as one
// battle closed at once; nothing without the view or either object.
void QueueTrialBattleScene(CMapObjectData* attacker, CMapObjectData* defender, int battle);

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
bool IsPersonInForce(int personNumber, const CForceData* force);
bool IsPersonAtFacility(int personNumber, int mapId);
CUnitData* GetPersonUnit(int personNumber);
// The person's unit when it is on a field order.
CUnitData* GetPersonFieldUnit(int personNumber);
// Fills the list with the units on a field order of the person's side; the
// list's count (the list untouched when the person has no side).
int GetPersonFieldUnits(int personNumber, CUnitList& units);
// -1 when the facility does not exist.
int GetFacilityTroops(int mapId);
// Adds every person at the facility numbered A or B; the list's count.
int CountFacilityPersons(CPersonList& persons, int numberA, int numberB, int mapId);
// Number A goes to list A; number B to list B while it holds fewer than 2,
// then to list A; the others are skipped. The number of persons placed.
int SplitPersonsByNumber(const CPersonList& persons, CPersonList& listA, CPersonList& listB, int numberA, int numberB);
// Every field or garrison unit of the person's side: mode 0 morale at least
// the value, 1 at most, 2 below (any other mode fails). True without such
// units, false without a side.
bool CheckSideMorale(int personNumber, int value, int mode);
// Two units in the field, neither in a facility nor on water, A hostile to
// B, carrying P and Q between them (either way round).
bool UnitsMayClash(CMapObjectData* a, CMapObjectData* b, CPersonData* p, CPersonData* q);

// --- world changes
void KillPerson(int personNumber, bool removeFirst, bool report, bool quick);
void SetPersonHealth(int personNumber, int value, bool recalculate);
// Every free person dies.
void KillFreePersons();
// The field and garrison units of a side whose force is not marked: the
// amount added to their morale (at most 100, at least 0).
void ChangeSideMorale(CForceData* force, int amount);
void ChangePersonSideMorale(int personNumber, int amount);
// Each serving officer of the person's side: the nine tactic proficiencies
// moved by the amount within 0..1000.
void RaiseSideTactics(int personNumber, int amount);
// The rally scene of the force: G and F speak and narrate from message m on
// (the full scene or the short one), then every serving officer masters
// every tactic group and the side's morale is full.
void RallySide(CForceData* force, int personF, int personG, DWORD message, bool full);
// The rally of a stage group whose three "found" bits are all set.
void RallySideIfSeenA(CForceData* force, DWORD message);
void RallySideIfSeenB(CForceData* force, DWORD message);
void SetUnitState(CUnitData* acting, CUnitData* unit, int state, int value);
// The person's unit confuses the target for the turns; below 0 the turns
// follow from the person's tactic skill and intelligence.
void ConfuseUnit(int personNumber, CUnitData* target, int turns);
void ConfusePersonUnit(int actingNumber, int targetNumber, int turns);
// The garrison of every facility of the target person's corps switched to
// the state by the acting person's unit.
void ConfuseFacilityUnits(int actingNumber, int targetNumber, int state, int value);
// Every field or garrison unit of the side with a valid force: mode 6
// confused for the value's turns, mode 7 state 7, else back to state 1.
void SetSideUnitsState(int actingNumber, int sideNumber, int mode, int value);
void ConfuseSideUnits(int actingNumber, int sideNumber, int turns);
void ResetSideUnits(int actingNumber, int sideNumber);
// A new unit of the persons at the source facility (map id) with the order
// record, marching policies and formations: at most the source's troops
// above the reserve, at least max(1, minimum); null (and nothing changed)
// when the facilities, the formation, the source's garrison, the troops or
// a free unit record are missing.
CUnitData* DeployTrialUnit(const CPersonList& persons, int sourceId, int targetId, const COrderRecord& order,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind);
// DeployTrialUnit with the order record first.
CUnitData* DeployTrialUnitEx(const COrderRecord& order, const CPersonList& persons, int sourceId, int targetId,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind);
// An attack on the target facility (it exists and is not vacant) or, for
// the Any form, on any valid object.
CUnitData* DeployAttackUnit(const CPersonList& persons, int sourceId, CChiikiBuildingData* target, int troops,
    int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind);
CUnitData* DeployAttackUnitAny(const CPersonList& persons, int sourceId, CMapObjectData* target, int troops,
    int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind);
CUnitData* DeployAttackUnitById(const CPersonList& persons, int sourceId, int targetId, int troops, int minimum,
    int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind);
// A's and B's sides at full friendship, and every order of either aimed at
// the other cancelled.
void MakePeace(int personA, int personB);
// A joins B's side with the loyalty: with his whole unit (or base) when he
// leads a unit of a force, else alone into the garrison of B's base. Nothing
// when a person is missing, or when A goes alone and B has no base with a
// garrison.
void PersonDefects(int personA, int personB, int loyalty);
// In game mode 9: every marked force unmarked.
void ClearForceMarks();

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
    // The main panel's prompt line; nothing without a panel.
    virtual void SetPromptText(LPCSTR /*text*/) { }
    // The battle scene queued on the view's animation queue, closed at once.
    virtual void QueueBattleScene(CMapObjectData* /*attacker*/, CMapObjectData* /*defender*/, int /*battle*/) { }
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
void CenterMapOnObject(CMapObjectData* object);
void ScrollMapToObject(CMapObjectData* object);
void CenterMapOnFacility(int mapId);
void ScrollMapToFacility(int mapId);
void ScrollMapToPersonUnit(int personNumber);

// --- the duel
// One blow of X on Y in the attack mode: the damage, and the outcome (0
// missed, 1 hit, 2 critical, 3 heavy blow). In modes 0..3 the blow leaves Y
// at least 1 strength.
int DuelExchange(CPersonData* x, CPersonData* y, int hx, int hy, int mode, int& outcome);
// The attack modes of A and B for the strengths in the style.
void ChooseDuelModes(int style, int ha, int hb, int& modeA, int& modeB);
