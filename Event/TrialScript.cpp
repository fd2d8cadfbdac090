/*
 * Supplies the steps trial stories are built from: speech and pictures, questions about the world,
 * changes to it, marching units, map movement and the arithmetic of duel blows. Stories name
 * persons by number and facilities by map id; small helpers turn these into valid records or null,
 * and a missing record usually means that nothing is done or a plain failure value comes back. The
 * deploy functions all end in DeployTrialUnitTo, which makes its checks before it forms a unit.
 * Map movement goes through g_mapView, which can be exchanged for another view. ChooseDuelModes
 * and DuelExchange work as a pair, since the modes picked by the first bound what the second may
 * do.
 */
#include "Event/TrialScript.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Event/EventScript.h"
#include "framework/draw/PictureArchive.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "game/task/ModeTask.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/NotifyCodes.h"
#include "game/turn/ProcessMapView.h"
#include "map/ground/MapGrid.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "map/anime/SlideShow.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// Location pictures are loaded into these two sheets and the two palettes below, whichever picture
// is asked for. The number asked for, less the first one, gives the record in the archive.
constexpr int kFirstSheet = 6077;
constexpr int kSecondSheet = 6078;
constexpr int kFirstPalette = 83;
constexpr int kSecondPalette = 84;
constexpr int kStageSound = 166;
constexpr int kTimeUpSound = 167;
constexpr int kConfusedState = 6;
// Passed as the facility type, this switches off the type test in FacilityCheck.
constexpr int kAnyFacilityType = 11;
constexpr int kScrollStepX = 192;
constexpr int kScrollStepY = 256;
constexpr int kMostScrollSteps = 20;
constexpr int kRandomKind = 11;
constexpr int kWarParam = 28;
constexpr int kIntelligenceParam = 29;
constexpr int kCautionParam = 95;
constexpr int kPictureMusic = 27;
constexpr int kItemSound = 8;
constexpr int kItemPictureKind = 3;
constexpr int kDeathNoticeMessage = 7193;
// This person speaks the lines of the second speaker in TrialGuideDialogue.
constexpr int kNarratorNumber = 670;
constexpr int kRallySound = 8;
constexpr int kTacticGroups = 9;
constexpr int kMostProficiency = 1000;
constexpr int kConfusionTacticGroup = 7;
constexpr int kMarchState = 7;
constexpr int kPlainState = 1;
constexpr int kFullFriendship = 100;
// A message made of its first text value alone: a ready text shown through
// the numbered requests.
constexpr DWORD kTextValueMessage = 14390;

// The document's main map view, when it shows.
class CProgramTrialMapView : public ITrialMapView {
public:
    bool HasView() override { return View() != nullptr; }
    POINT GetViewCenter() override
    {
        CMainmapView* view = View();
        return view ? view->GetViewCenter() : POINT {0, 0};
    }
    POINT GetSquarePixel(CSquarePos square) override { return MapSquareCenterToPixel(square.x, square.y); }
    void CenterOnPixel(POINT pixel) override
    {
        if (CMainmapView* view = View())
            view->CenterOnPoint(pixel, FALSE, TRUE);
    }
    void CenterOnSquare(CSquarePos square) override
    {
        if (CMainmapView* view = View())
            view->CenterOnSquare(square, FALSE, TRUE);
    }
    void SetPromptText(LPCSTR text) override
    {
        // The panel in place may be of another kind or absent, and then the text is dropped.
        CMainmapView* view = View();
        if (auto* panel = view ? dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog()) : nullptr)
            panel->SetPromptText(text);
    }

    void QueueBattleScene(CMapObjectData* attacker, CMapObjectData* defender, int battle) override
    {
        // Scene and end notice are queued together or not at all, so both the map process and the
        // view are needed first.
        IProcessMapView* map = GetProcessMapView();
        CMainmapView* view = View();
        if (!map || !view)
            return;
        map->QueueZoomIn(view, attacker, defender, battle, 0, 0, FALSE, FALSE, FALSE, FALSE);
        // A battle left open would hold back the queue behind it.
        map->QueueNotify(view, kNotifyBattleEnd, 0);
    }

private:
    // Looked up afresh on each call, so no pointer to a view that has since closed is kept.
    static CMainmapView* View() { return DynamicDowncast<CMainmapView>(FindMainMapView()); }
};

CProgramTrialMapView g_programMapView;
// Not null at any time: SetTrialMapView puts the program's view back when given null, so the
// callers use it without a test.
ITrialMapView* g_mapView = &g_programMapView;
CChiikiBuildingData* FacilityById(int mapId)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(static_cast<MapObjectId>(mapId));
    return IsGameObjectValid(facility) ? facility : nullptr;
}

CForceData* SideOf(const CPersonData* person)
{
    CForceData* force = person ? person->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force : nullptr;
}

CForceData* SideOf(int personNumber)
{
    return SideOf(EventScript::Person(personNumber));
}

// The side's units on a field order or holding a facility, each once.
std::vector<CUnitData*> SideUnits(const CForceData* side)
{
    // A null side must end here, or units that have no force would match it in the comparison
    // below.
    std::vector<CUnitData*> units;
    if (!side)
        return units;
    // A unit that both is a garrison and has a field order is still added once, as one test covers
    // both. The result is a separate list, so callers may change the units while they walk it.
    for (CUnitData* unit : EventScript::MapUnits())
        if ((unit->IsOnFieldOrder() || unit->IsGarrison()) && unit->GetForce() == side)
            units.push_back(unit);
    return units;
}

// The serving persons of the side.
std::vector<CPersonData*> SideOfficers(const CForceData* side)
{
    std::vector<CPersonData*> persons;
    // The side is tested in the loop condition, so a null side gives an empty list.
    for (int i = 0; side && i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->IsServing() && person->IsInSameForceAs(side))
            persons.push_back(person);
    }
    return persons;
}

CUnitData* UnitOf(const CPersonData* person)
{
    CUnitData* unit = person ? person->GetUnitData() : nullptr;
    return IsGameObjectValid(unit) ? unit : nullptr;
}

int CeilDiv(int value, int divisor)
{
    // Rounds the size up and drops the sign: with a divisor of 192, 193 gives 2, -1 gives 1 and 0
    // gives 0.
    return (std::abs(value) + divisor - 1) / divisor;
}

int War(CPersonData* person)
{
    return person->GetParam(kWarParam);
}

int Caution(CPersonData* person)
{
    return person->GetParam(kCautionParam);
}

} // namespace

// --- messages and scenes --------------------------------------------------------------

void PlayRallySound()
{
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayEffect(0, kRallySound, FALSE);
}

void TrialSpeak(DWORD message, int personNumber, int style)
{
    TrialSpeakObject(message, EventScript::Person(personNumber), style);
}

void TrialNarrate(DWORD message, int value, int style)
{
    GetDisplayRequests().ShowNarration(DisplayText(message), value, style);
}

bool TrialAsk(DWORD message, int /*style*/)
{
    return EventScript::AskYesNo(DisplayText(message));
}

void TrialSpeakObject(DWORD message, CPersonData* person, int style)
{
    // A story's speaker shows under his side's colours, as its text lines do.
    if (IsGameObjectValid(person))
        GetDisplayRequests().ShowOfficerMessage(DisplayText(message), person, style, 0, 1);
}

void TrialSpeakText(LPCSTR text, CPersonData* person, int style)
{
    // The request takes a message, so the ready words travel as value 0 of the message that
    // consists of that value alone.
    GetDisplayRequests().ShowOfficerMessage(DisplayText(kTextValueMessage).WithText(0, text), person, style, 0, 1);
}

void TrialMessageBox(DWORD message, int /*style*/)
{
    ShowMessageBox(ComposeDisplayText(DisplayText(message)));
}

void TrialSetPrompt(DWORD message)
{
    // The composed text is held in a local so that the pointer passed on stays good for the whole
    // call.
    const CString text = ComposeDisplayText(DisplayText(message));
    g_mapView->SetPromptText(text);
}

int TrialShowItem(int itemIndex)
{
    // An invalid item shows nothing, yet the result is 1 either way, so it does not tell whether
    // the item was seen.
    CItemData* item = GetItemByIndex(itemIndex);
    if (IsGameObjectValid(item))
        GetDisplayRequests().ShowStillNarration(item->GetItemKind(), kItemPictureKind,
            DisplayText(kTextValueMessage, {item}).WithText(0, item->GetName()), kItemSound, kPictureMusic);
    return 1;
}

void TrialShowDeathNotice(int personA, int personB, int value)
{
    CPersonData* a = EventScript::Person(personA);
    CPersonData* b = EventScript::Person(personB);
    if (!a || !b)
        return;
    // The officer's death notice names the dead, the one he served under,
    // that one's force and corps.
    ShowFaceNarration(
        a->GetFaceNumber(), DisplayText(kDeathNoticeMessage, {a, b, SideOf(b), b->GetCorps()}), value, kPictureMusic);
}

int TrialDialogue(int p1, int p2, int p3, DWORD message, int itemIndex)
{
    // The six texts must be numbered in a row: from 100 the speakers are p2, p1, p3, p2, p3, p1
    // for 100 to 105, with the item between 101 and 102. A missing speaker's line is left out
    // without moving the numbers of the others.
    TrialSpeak(message, p2, kTrialStyle);
    TrialSpeak(message + 1, p1, kTrialStyle);
    TrialShowItem(itemIndex);
    TrialSpeak(message + 2, p3, kTrialStyle);
    TrialSpeak(message + 3, p2, kTrialStyle);
    TrialSpeak(message + 4, p3, kTrialStyle);
    TrialSpeak(message + 5, p1, kTrialStyle);
    return 1;
}

int TrialGuideDialogue(int p1, int p3, DWORD message, int itemIndex)
{
    return TrialDialogue(p1, kNarratorNumber, p3, message, itemIndex);
}

void QueueTrialBattleScene(CMapObjectData* attacker, CMapObjectData* defender, int battle)
{
    // Tested here so that a view, whichever is set, is handed only valid objects.
    if (IsGameObjectValid(attacker) && IsGameObjectValid(defender))
        g_mapView->QueueBattleScene(attacker, defender, battle);
}

void ShowLocationPicture(int sheet, int palette, int sound, int music)
{
    // A picture is two sheets and two palettes in a row. Sheet 6079 with palette 83 gives sheet
    // records 2 and 3 and palette records 0 and 1, loaded into sheets 6077 and 6078 and palettes
    // 83 and 84.
    const int first = sheet - kFirstSheet;
    const int second = sheet - kFirstSheet + 1;
    const int firstPalette = palette - kFirstPalette;
    const int secondPalette = palette - kFirstPalette + 1;
    // Both records are looked for before either is loaded, so that a short
    // or damaged archive leaves the sheets as they were.
    if (!HasProgramPictureRecords(kLocationPictureArchive, firstPalette, first)
        || !HasProgramPictureRecords(kLocationPictureArchive, secondPalette, second))
        return;
    if (!LoadProgramPictureRecords(kLocationPictureArchive, kFirstPalette, kFirstSheet, firstPalette, first)
        || !LoadProgramPictureRecords(kLocationPictureArchive, kSecondPalette, kSecondSheet, secondPalette, second))
        return;
    // Reached only when both pairs were loaded, so a failed load shows no slides.
    RunSlideShow(GetEventSlides(sound), music);
}

void ShowStageLocationPicture()
{
    const int stage = GetWorldHeader().scenarioNumber;
    // Each stage has two sheets, so stage 31 ends at sheet 6140. A higher stage would run into the
    // sheets from 6141 on, which the ending and time-up pictures use.
    if (stage < 0 || stage >= 32)
        return;
    ShowLocationPicture(kFirstSheet + 2 * stage, kFirstPalette, kStageSound, -1);
}

void ShowEndingPicture(int music)
{
    // These numbers come out as sheet records 64 and 65 and palette records 2 and 3.
    ShowLocationPicture(6141, 85, -1, music);
}

void ShowTimeUpPicture()
{
    ShowLocationPicture(6143, 87, kTimeUpSound, -1);
}

// --- questions -----------------------------------------------------------------------------

bool IsPersonRuler(int personNumber)
{
    CPersonData* person = EventScript::Person(personNumber);
    return person && person->GetStatus() == kPersonRuler;
}

bool IsPersonAllied(int personNumber, const CMapObjectData* object)
{
    CPersonData* person = EventScript::Person(personNumber);
    return person && person->IsInSameForceAsObject(object);
}

int GetObjectDistance(CMapObjectData* a, CMapObjectData* b, int missing)
{
    // The caller chooses the answer for an invalid object or one off the map, since any distance
    // returned here could otherwise be mistaken for a real one.
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b))
        return missing;
    CSquareData* from = a->GetSquare();
    CSquareData* to = b->GetSquare();
    if (!from || !to)
        return missing;
    return from->GetDistanceTo(to);
}

int GetNearestSideUnitDistance(int personNumber, int mapId)
{
    CPersonData* person = EventScript::Person(personNumber);
    CChiikiBuildingData* facility = FacilityById(mapId);
    // Stays at kNoTrialDistance when the person, the facility or a fitting unit is missing. A unit
    // without a square also yields that value and so leaves the minimum as it was.
    int nearest = kNoTrialDistance;
    if (!person || !facility)
        return nearest;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // Only units on a field order count, so the side's garrisons do not make the distance
        // shorter.
        if (!IsGameObjectValid(unit) || !unit->IsOnFieldOrder() || !person->IsInSameForceAsObject(unit))
            continue;
        nearest = std::min(nearest, GetObjectDistance(facility, unit, kNoTrialDistance));
    }
    return nearest;
}

bool FacilityCheck(
    int personNumber, const CPersonList* persons, CChiikiBuildingData* facility, int minimumTroops, int facilityType)
{
    // Vacancy is ruled out first, before the garrison's state and the troops are read.
    if (!IsGameObjectValid(facility) || facility->IsVacant())
        return false;
    // Troops equal to the minimum pass, but a garrison in the confused state fails however many it
    // has.
    if (facility->GetGarrison().GetState() == kConfusedState || facility->GetTroops() < minimumTroops)
        return false;
    if (!IsPersonAllied(personNumber, facility))
        return false;
    if (facilityType != kAnyFacilityType && facilityType != facility->GetFacilityType())
        return false;
    if (!persons)
        return true;
    // Every valid person listed must be here. A null list asks nothing, an empty one passes, and
    // invalid entries are skipped instead of failing the check.
    for (CGameDataList::Position pos = persons->GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (IsGameObjectValid(person) && !facility->HasPersonHere(person))
            return false;
    }
    return true;
}

bool FacilityCheckById(int personNumber, const CPersonList* persons, int mapId, int minimumTroops, int facilityType)
{
    return FacilityCheck(personNumber, persons, FacilityById(mapId), minimumTroops, facilityType);
}

bool IsToday(int year, int month, int day)
{
    // True on that single day only, not from that day on.
    return GetGameProgress().GetDayCount() == DateToDayCount(year, month, day);
}

bool IsPersonInForce(int personNumber, const CForceData* force)
{
    CPersonData* person = EventScript::Person(personNumber);
    return person && person->IsInSameForceAs(force);
}

bool IsPersonAtFacility(int personNumber, int mapId)
{
    CPersonData* person = EventScript::Person(personNumber);
    CChiikiBuildingData* facility = FacilityById(mapId);
    return person && facility && facility->HasPersonHere(person);
}

CUnitData* GetPersonUnit(int personNumber)
{
    return UnitOf(EventScript::Person(personNumber));
}

CUnitData* GetPersonFieldUnit(int personNumber)
{
    CUnitData* unit = GetPersonUnit(personNumber);
    return unit && unit->IsOnFieldOrder() ? unit : nullptr;
}

int GetPersonFieldUnits(int personNumber, CUnitList& units)
{
    // Units are added to whatever the caller's list already holds, and the count returned is that
    // of the whole list. Pass an empty list to count this side alone.
    if (const CForceData* side = SideOf(personNumber))
        for (CUnitData* unit : SideUnits(side))
            if (unit->IsOnFieldOrder())
                units.Add(unit);
    return units.GetCount();
}

int GetFacilityTroops(int mapId)
{
    CChiikiBuildingData* facility = FacilityById(mapId);
    // -1 means no such facility, which keeps it apart from a facility with 0 troops.
    return facility ? facility->GetTroops() : -1;
}

int CountFacilityPersons(CPersonList& persons, int numberA, int numberB, int mapId)
{
    // In the facility's own order of its persons, which decides who leads
    // when the list is split or formed into a unit.
    CPersonList here;
    // With no such facility the list stays empty, and the loop below adds nobody.
    if (CChiikiBuildingData* facility = FacilityById(mapId))
        facility->GetPersonsHere(here);
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(person))
            continue;
        const int number = person->GetPersonNumber();
        if (number == numberA || number == numberB)
            persons.Add(person);
    }
    // This counts the caller's whole list, including persons who were in it before the call.
    return persons.GetCount();
}

int SplitPersonsByNumber(const CPersonList& persons, CPersonList& listA, CPersonList& listB, int numberA, int numberB)
{
    int placed = 0;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(person))
            continue;
        const int number = person->GetPersonNumber();
        // List B takes two at most, counting any it held before, and further matches for B fall
        // through to list A. With A = 1, B = 2 and persons numbered 2, 2, 2, 1, B gets the first
        // two, A the last two, and the result is 4.
        if (number == numberB && listB.GetCount() < 2)
            listB.Add(person);
        else if (number == numberA || number == numberB)
            listA.Add(person);
        else
            continue;
        ++placed;
    }
    return placed;
}

bool CheckSideMorale(int personNumber, int value, int mode)
{
    // Mode 0 asks for at least the value, 1 for at most, 2 for less than it, and any other mode
    // fails at the first unit. A side without units passes, whereas a missing side does not.
    const CForceData* side = SideOf(personNumber);
    if (!side)
        return false;
    for (CUnitData* unit : SideUnits(side)) {
        const int morale = unit->GetMorale();
        const bool passes = (mode == 0 && morale >= value) || (mode == 1 && morale <= value)
            || (mode == 2 && morale < value);
        if (!passes)
            return false;
    }
    return true;
}

bool UnitsMayClash(CMapObjectData* a, CMapObjectData* b, CPersonData* p, CPersonData* q)
{
    // A facility fails the downcast, so only two units can pass.
    auto* unitA = DowncastGameObject<CUnitData>(a);
    auto* unitB = DowncastGameObject<CUnitData>(b);
    if (!IsGameObjectValid(unitA) || !IsGameObjectValid(unitB))
        return false;
    // Both must be out on a field order and on land; one garrison or one unit on water rules the
    // clash out.
    for (CUnitData* unit : {unitA, unitB})
        if (unit->IsGarrison() || !unit->IsOnFieldOrder() || unit->IsOnWaterSquare())
            return false;
    if (!unitA->IsHostileTo(unitB))
        return false;
    // P and Q may stand either way round, but they must be in opposite units.
    return (unitA->HasMember(p) && unitB->HasMember(q)) || (unitA->HasMember(q) && unitB->HasMember(p));
}

// --- world changes -------------------------------------------------------------------------

void KillPerson(int personNumber, bool removeFirst, bool report, bool quick)
{
    if (CPersonData* person = EventScript::Person(personNumber))
        person->Die(removeFirst, report, quick);
}

void SetPersonHealth(int personNumber, int value, bool recalculate)
{
    if (CPersonData* person = EventScript::Person(personNumber))
        person->SetHealth(value, recalculate);
}

void KillFreePersons()
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // The same order of arguments as in KillPerson: each free person is removed first and no
        // report is made.
        if (IsGameObjectValid(person) && person->GetStatus() == kPersonFree)
            person->Die(true, false, false);
    }
}

void ChangeSideMorale(CForceData* force, int amount)
{
    if (!IsGameObjectValid(force))
        return;
    for (CUnitData* unit : SideUnits(force)) {
        // Marked units keep their morale, whether it would rise or fall.
        if (unit->IsForceMarked())
            continue;
        // SubMorale takes the size of the loss, so -15 becomes a call with 15.
        if (amount >= 0)
            unit->AddMorale(amount);
        else
            unit->SubMorale(-amount);
        unit->RefreshMapPictures();
    }
}

void ChangePersonSideMorale(int personNumber, int amount)
{
    ChangeSideMorale(SideOf(personNumber), amount);
}

void RaiseSideTactics(int personNumber, int amount)
{
    // Each group is clamped on its own: 950 raised by 100 stops at 1000, and a negative amount
    // goes no lower than 0.
    for (CPersonData* person : SideOfficers(SideOf(personNumber)))
        for (int group = 0; group < kTacticGroups; ++group)
            person->SetHeihouProficiency(
                group, minmax(person->GetHeihouProficiency(group) + amount, 0, kMostProficiency));
}

void RallySide(CForceData* force, int personF, int personG, DWORD message, bool full)
{
    // The texts must be numbered in a row from the message given. The full scene uses ten of them,
    // the short one eight, or seven when person F is 3 or 4.
    auto speak = [](DWORD line, int person) { TrialSpeak(line, person, kTrialStyle); };
    auto narrate = [](DWORD line) {
        PlayRallySound();
        TrialNarrate(line, kTrialStyle, kPictureMusic);
    };
    speak(message, personG);
    speak(message + 1, personF);
    speak(message + 2, personG);
    if (full) {
        speak(message + 3, personF);
        speak(message + 4, personG);
        narrate(message + 5);
        narrate(message + 6);
        speak(message + 7, personF);
        speak(message + 8, personG);
        speak(message + 9, personF);
    } else {
        // Two of the guides skip a line of the short scene.
        const bool shorter = personF == 3 || personF == 4;
        // A running number closes the gap of the skipped line: the narrations are message + 4 and
        // + 5 normally, but + 3 and + 4 in the shorter form.
        DWORD next = message + 3;
        if (!shorter)
            speak(next++, personG);
        narrate(next++);
        narrate(next++);
        speak(next++, personF);
        speak(next, personG);
    }
    // The scene above plays even without a valid force; only the gains below need one.
    if (!IsGameObjectValid(force))
        return;
    // Proficiency is set to the top whatever it was, unlike in RaiseSideTactics, which adds to it.
    for (CPersonData* person : SideOfficers(force))
        for (int group = 0; group < kTacticGroups; ++group)
            person->SetHeihouProficiency(group, kMostProficiency);
    ChangeSideMorale(force, 100);
}

namespace {

bool AllFoundBits(int first)
{
    const CGameConfig& config = GetGameConfig();
    // Three marks in a row must all be set: 3 asks for 3, 4 and 5, and 6 asks for 6, 7 and 8.
    return config.TestStoryEvent(first) && config.TestStoryEvent(first + 1) && config.TestStoryEvent(first + 2);
}

} // namespace

void RallySideIfSeenA(CForceData* force, DWORD message)
{
    // Person F is 64 here, so RallySide plays the eight-line form and needs eight texts from the
    // message on.
    if (AllFoundBits(3))
        RallySide(force, 64, 498, message, false);
}

void RallySideIfSeenB(CForceData* force, DWORD message)
{
    if (AllFoundBits(6))
        RallySide(force, 45, 500, message, false);
}

void SetUnitState(CUnitData* acting, CUnitData* unit, int state, int value)
{
    if (IsGameObjectValid(unit))
        unit->ChangeState(acting, state, value);
}

void ConfuseUnit(int personNumber, CUnitData* target, int turns)
{
    CPersonData* person = EventScript::Person(personNumber);
    if (!person)
        return;
    // A negative count means work it out from the acting person. Proficiency 400 and an effect of
    // 60 give 500 / 250 + 1 + 60 / 20 = 6, and the last 1 makes 7. The limit of 10 applies before
    // that 1, so the longest result is 11. Zero or more is used as given.
    if (turns < 0)
        turns = std::min(10,
                    (person->GetHeihouProficiency(kConfusionTacticGroup) + 100) / 250 + 1
                        + AbilityToEffect(person->GetParam(kIntelligenceParam)) / 20)
            + 1;
    SetUnitState(UnitOf(person), target, kConfusedState, turns);
}

void ConfusePersonUnit(int actingNumber, int targetNumber, int turns)
{
    ConfuseUnit(actingNumber, GetPersonUnit(targetNumber), turns);
}

void ConfuseFacilityUnits(int actingNumber, int targetNumber, int state, int value)
{
    CPersonData* target = EventScript::Person(targetNumber);
    // The target person's corps decides which garrisons are meant, not his whole force. The state
    // is whatever the caller passes, not necessarily confusion.
    CForceData* corps = target ? target->GetCorps() : nullptr;
    if (!IsGameObjectValid(corps))
        return;
    CUnitData* acting = GetPersonUnit(actingNumber);
    CChiikiBuildingList facilities;
    corps->GetCorpsFacilities(facilities);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;)
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
            IsGameObjectValid(facility))
            facility->GetGarrison().ChangeState(acting, state, value);
}

void SetSideUnitsState(int actingNumber, int sideNumber, int mode, int value)
{
    // The side's units are gathered first: a change of state may move a unit
    // out of the list the loop would otherwise walk.
    for (CUnitData* unit : SideUnits(SideOf(sideNumber))) {
        if (!IsGameObjectValid(unit) || !IsGameObjectValid(unit->GetForce()))
            continue;
        // The value counts only for confusion, where a negative one lets ConfuseUnit work out the
        // turns. The march state is given -1 in its place, and any other mode puts the unit in the
        // plain state. Confusion needs the acting person to exist; the other two do not.
        if (mode == kConfusedState)
            ConfuseUnit(actingNumber, unit, value);
        else if (mode == kMarchState)
            SetUnitState(GetPersonUnit(actingNumber), unit, kMarchState, -1);
        else
            unit->SetState(kPlainState);
    }
}

void ConfuseSideUnits(int actingNumber, int sideNumber, int turns)
{
    SetSideUnitsState(actingNumber, sideNumber, kConfusedState, turns);
}

void ResetSideUnits(int actingNumber, int sideNumber)
{
    SetSideUnitsState(actingNumber, sideNumber, kPlainState, -1);
}

namespace {

// The unit formed at the source facility for a march on the target square
// (DeployTrialUnit's steps after its target was checked).
CUnitData* DeployTrialUnitTo(const CPersonList& persons, int sourceId, CSquareData* targetSquare,
    const COrderRecord& order, int troops, int minimum, int reserve, int formation, int secondFormation,
    bool attackOnApproach, bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind)
{
    // Every refusal stands before Form, so a null result means that no unit was formed and the
    // source kept its troops.
    CChiikiBuildingData* source = FacilityById(sourceId);
    const CJinkeiData* jinkei = GetJinkeiByIndex(formation);
    if (!source || !IsGameObjectValid(jinkei) || source->IsVacant())
        return nullptr;
    CForceData* corps = source->GetCorps();
    // The reserve stays behind: 5000 asked of a source holding 6000 with a reserve of 2000 gives
    // 4000, which is refused if the minimum is 4500. A minimum of 0 or less still needs one man.
    troops = std::min(troops, source->GetTroops() - reserve);
    if (!IsGameObjectValid(corps) || troops < std::max(1, minimum))
        return nullptr;
    // Both squares must exist. The target's is only tested here, for the goal of the march is
    // carried by the order record.
    CSquareData* from = source->GetSquare();
    if (!from || !targetSquare)
        return nullptr;
    // Null when no unit slot is free, which is tested below together with an empty list of
    // members.
    CUnitData* unit = FindFreeUnitSlot();
    std::vector<CPersonData*> members;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)); IsGameObjectValid(person))
            members.push_back(person);
    if (!unit || members.empty())
        return nullptr;
    // Highest rank first, and a stable sort so that equals keep the order of the caller's list.
    // PlaceMembers then works on this order, and the result is the order in which they join.
    std::stable_sort(members.begin(), members.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetRankKey() > b->GetRankKey(); });
    jinkei->PlaceMembers(members);
    CPersonList joining;
    for (CPersonData* person : members)
        joining.Add(person);
    // The unit stands at the source it marches out of.
    unit->Form(corps, source, joining, from, formation, troops);
    // Each switch is written even when it is false, as the unit is a slot taken from the free ones
    // and not a new object.
    unit->SetWaterFormationIndex(secondFormation);
    unit->SetOrderRecord(order);
    unit->SetAttackOnApproach(attackOnApproach);
    unit->SetRetreatAllowed(retreatAllowed);
    unit->SetPursuitAllowed(pursuitAllowed);
    unit->SetFieldOrderKind(fieldOrderKind);
    unit->SetFlag(CUnitData::kFlagShown70, TRUE);
    // The garrison's leader may be among those who just joined the unit, so it has to choose
    // again.
    source->GetGarrison().ChooseLeader(true);
    // The garrison gives what the unit took (a unit holds no more than its
    // leader may lead).
    source->SubTroops(unit->GetTroops());
    // Both pictures are refreshed last, once the troops have been moved from the source to the
    // unit.
    unit->RefreshMapPictures();
    source->RefreshMapPictures();
    return unit;
}

} // namespace

CUnitData* DeployTrialUnit(const CPersonList& persons, int sourceId, int targetId, const COrderRecord& order,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind)
{
    // The target only supplies its square and may be vacant; where the unit really goes is up to
    // the order passed in.
    CChiikiBuildingData* target = FacilityById(targetId);
    if (!target)
        return nullptr;
    return DeployTrialUnitTo(persons, sourceId, target->GetSquare(), order, troops, minimum, reserve, formation,
        secondFormation, attackOnApproach, retreatAllowed, pursuitAllowed, fieldOrderKind);
}

CUnitData* DeployTrialUnitEx(const COrderRecord& order, const CPersonList& persons, int sourceId, int targetId,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind)
{
    // The same deployment with the order record first in the argument list.
    return DeployTrialUnit(persons, sourceId, targetId, order, troops, minimum, reserve, formation, secondFormation,
        attackOnApproach, retreatAllowed, pursuitAllowed, fieldOrderKind);
}

CUnitData* DeployAttackUnit(const CPersonList& persons, int sourceId, CChiikiBuildingData* target, int troops,
    int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind)
{
    // A vacant facility is refused here. DeployAttackUnitAny has no such test, because its target
    // can be any map object.
    if (!IsGameObjectValid(target) || target->IsVacant())
        return nullptr;
    return DeployAttackUnitAny(persons, sourceId, target, troops, minimum, reserve, formation, secondFormation,
        attackOnApproach, retreatAllowed, pursuitAllowed, fieldOrderKind);
}

CUnitData* DeployAttackUnitAny(const CPersonList& persons, int sourceId, CMapObjectData* target, int troops,
    int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind)
{
    if (!IsGameObjectValid(target))
        return nullptr;
    CSquareData* square = target->GetSquare();
    if (!square)
        return nullptr;
    // The order is made for the target object itself, so callers give a target and not an order.
    const CKougekiOrderRecord order(target);
    return DeployTrialUnitTo(persons, sourceId, square, order, troops, minimum, reserve, formation, secondFormation,
        attackOnApproach, retreatAllowed, pursuitAllowed, fieldOrderKind);
}

CUnitData* DeployAttackUnitById(const CPersonList& persons, int sourceId, int targetId, int troops, int minimum,
    int reserve, int formation, int secondFormation, bool attackOnApproach, bool retreatAllowed,
    bool pursuitAllowed, bool fieldOrderKind)
{
    // An unknown id becomes null and is refused by DeployAttackUnit.
    return DeployAttackUnit(persons, sourceId, FacilityById(targetId), troops, minimum, reserve, formation,
        secondFormation, attackOnApproach, retreatAllowed, pursuitAllowed, fieldOrderKind);
}

void MakePeace(int personA, int personB)
{
    CForceData* a = SideOf(personA);
    CForceData* b = SideOf(personB);
    if (!a || !b)
        return;
    // The friendship goes to 100, and hostile orders already given between the two are cancelled
    // as a separate step.
    a->SetFriendshipWith(b, kFullFriendship);
    CancelHostileOrdersBetween(a, b);
}

void ClearForceMarks()
{
    // In any other game mode the marks are left as they are.
    if (GetCurrentGameMode() != WorldHeader::kKindTrialStory)
        return;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsForceMarked())
            force->SetForceMarked(false);
    }
}

// --- the main map view --------------------------------------------------------------------

ITrialMapView* SetTrialMapView(ITrialMapView* view)
{
    // The former view is returned so that the caller can put it back later. The view is not owned
    // here and must live for as long as it is set.
    ITrialMapView* previous = g_mapView;
    g_mapView = view ? view : &g_programMapView;
    return previous;
}

ITrialMapView& GetTrialMapView()
{
    return *g_mapView;
}

// On a map 200 wide, x = 0 becomes 4 and x = 250 becomes 199; y is treated the same way with the
// height.
CSquarePos ClampTrialSquare(CSquarePos square)
{
    // A clamp, not value + 4 capped at size - 1, which would shift every centre by 4.
    return CSquarePos(minmax(square.x, 4, GetMapWidth() - 1), minmax(square.y, 4, GetMapHeight() - 1));
}

void CenterMapOnSquare(CSquarePos square)
{
    if (g_mapView->HasView())
        g_mapView->CenterOnSquare(ClampTrialSquare(square));
}

void ScrollMapToSquare(CSquarePos square)
{
    if (!g_mapView->HasView())
        return;
    const CSquarePos target = ClampTrialSquare(square);
    const POINT from = g_mapView->GetViewCenter();
    const POINT to = g_mapView->GetSquarePixel(target);
    const int d1 = to.x - from.x;
    const int d2 = to.y - from.y;
    // The longer way decides, so that no step exceeds 192 across or 256 down: a move of 500 and
    // -300 needs 3 and 2, hence 3 steps.
    const int steps = std::max(CeilDiv(d1, kScrollStepX), CeilDiv(d2, kScrollStepY));
    // A longer way jumps straight to the target instead of scrolling.
    if (steps > kMostScrollSteps) {
        g_mapView->CenterOnSquare(target);
        return;
    }
    // Each point is worked out from the start, so rounding does not add up and the last step lands
    // exactly: 500 in 3 steps gives 166, 333, 500. When the view is already there, steps is 0 and
    // the loop with its division does not run.
    for (int i = 1; i <= steps; ++i)
        g_mapView->CenterOnPixel(POINT {from.x + d1 * i / steps, from.y + d2 * i / steps});
}

namespace {

CSquarePos SquareOf(CMapObjectData* object)
{
    // (-1, -1) stands for no square. The callers test x for it and then leave the view where it
    // is, which also covers a null facility or unit.
    CSquareData* square = IsGameObjectValid(object) ? object->GetSquare() : nullptr;
    return square ? CSquarePos(square->GetPosition()) : CSquarePos(-1, -1);
}

} // namespace

void CenterMapOnObject(CMapObjectData* object)
{
    if (const CSquarePos square = SquareOf(object); square.x >= 0)
        CenterMapOnSquare(square);
}

void ScrollMapToObject(CMapObjectData* object)
{
    if (const CSquarePos square = SquareOf(object); square.x >= 0)
        ScrollMapToSquare(square);
}

void CenterMapOnFacility(int mapId)
{
    CenterMapOnObject(FacilityById(mapId));
}

void ScrollMapToFacility(int mapId)
{
    ScrollMapToObject(FacilityById(mapId));
}

void ScrollMapToPersonUnit(int personNumber)
{
    ScrollMapToObject(GetPersonUnit(personNumber));
}

// --- the duel ------------------------------------------------------------------------------

void ChooseDuelModes(int style, int ha, int hb, int& modeA, int& modeB)
{
    // Style 0 protects A. The weaker he gets, the higher his mode and the lower B's: 60 against 75
    // gives 5 and 2, 60 against 85 gives 6 and 1. B's mode stays at 3 or below throughout, and in
    // those modes DuelExchange leaves the struck side at least 1, so A cannot fall.
    if (style == 0) {
        if (ha <= 1) {
            modeA = 7, modeB = 0;
        } else if (ha <= 10 || hb - ha >= 20) {
            modeA = 6, modeB = 1;
        } else if (ha <= 20 || hb - ha >= 10) {
            modeA = 5, modeB = 2;
        } else {
            modeA = 4, modeB = 3;
        }
        return;
    }
    if (style == 2) {
        // The same table with strengths and modes swapped, so here it is B who cannot fall.
        ChooseDuelModes(0, hb, ha, modeB, modeA);
        return;
    }
    // Any other style is an even duel, in which both may fall.
    modeA = 4, modeB = 4;
}

int DuelExchange(CPersonData* x, CPersonData* y, int hx, int hy, int mode, int& outcome)
{
    // X strikes Y. The damage is returned and not taken off, so the caller lowers the strength and
    // limits the blow to what is left; Y's health, however, is changed right here. The outcome is
    // 0 for a miss, 1 for a plain hit, 2 for a doubled one and 3 for a heavy one.
    outcome = 0;
    const int wx = War(x);
    const int wy = War(y);
    const int nx = x->GetPersonNumber();
    const int ny = y->GetPersonNumber();
    // Y's caution raises his chance and X's lead in War lowers it: caution 3 with War 90 against
    // 80 gives 8 - 2 = 6. The limit is 8.
    int dodge = std::min(8, 2 * Caution(y) + 2 - (wx - wy) / 5);
    // For persons 3 and 9 a lead of 20 in War replaces the chance altogether, past the limit of 8.
    if ((ny == 3 || ny == 9) && wy - wx >= 20)
        dodge = 40;
    // The roll stands before the mode test, so it is made in mode 0 too, where the blow misses in
    // any case. Swapping the two would change how many random numbers are used.
    if (kakuritsu(dodge, kRandomKind, 1) || mode == 0)
        return 0;
    // Equal War gives a base of 20, held between 5 and this cap. The random part on top grows as X
    // weakens: its bound is 2 at full strength and 6 at strength 20.
    const int cap = nx == 3 && wx - wy >= 20 ? 33 : 22;
    int damage = std::min(cap, std::max(5, (AbilityToEffectHigh(wx) - AbilityToEffectHigh(wy)) / 3 + 20))
        + rnd((100 - hx) / 20 + 2, kRandomKind, 1);
    if (mode == 1)
        damage = 1;
    else if (mode == 2)
        damage /= 2;
    outcome = 1;
    // A lead of 5 with caution 3 gives 4 + 2 = 6. The roll is made in every mode, but it counts
    // only from mode 4 up.
    const int heavy = std::min(8, (wx - wy) * 4 / 5 + 2 * (4 - Caution(x)));
    const bool heavyHit = kakuritsu(heavy, kRandomKind, 1);
    if ((heavyHit && mode >= 4) || mode == 7) {
        outcome = 3;
        // The further X is behind, the harder this hits: 40 against 80 with a damage of 20 gives
        // 20 + 60 = 80. When X is level or ahead, the first part is 10.
        damage = std::max((hy - hx) / 2, 10) + 3 * damage;
        // The wound goes into Y's health record and outlasts the duel. It can be worse when X has
        // at least Y's War, and health stops at 7.
        const int worse = rnd(wx >= wy ? 3 : 2, kRandomKind, 1) + 1;
        y->SetHealth(std::min(7, y->GetHealth() + worse), true);
    } else {
        // A lead of 20 with caution 2 gives 6 + 4 = 10. The limit is 12, or 24 for person 4 with
        // such a lead.
        const int critical = std::min(nx == 4 && wx - wy >= 20 ? 24 : 12, 3 * (4 - Caution(x)) - (wy - wx) / 5);
        // Mode 6 forces the doubled blow and mode 1 rules it out, which keeps its damage at 1.
        if ((kakuritsu(critical, kRandomKind, 1) && mode != 1) || mode == 6) {
            outcome = 2;
            damage *= 2;
        } else if (mode == 5) {
            // A plain hit in mode 5 is half as strong again, so 21 becomes 31, and the outcome
            // stays 1.
            return damage * 3 / 2;
        }
    }
    // Modes up to 3 may not fell Y, even with a doubled blow: 20 against a strength of 12 becomes
    // 11, and against 1 it becomes 0. The protected side in styles 0 and 2 depends on this.
    if (mode <= 3)
        damage = std::min(damage, hy - 1);
    return damage;
}
