#include "Event/TrialScript.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Event/EventScript.h"
#include "framework/draw/PictureArchive.h"
#include "game/display/DisplayRequests.h"
#include "map/ground/MapGrid.h"
#include "map/view/MainmapView.h"
#include "map/anime/SlideShow.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kFirstSheet = 6077;
constexpr int kSecondSheet = 6078;
constexpr int kFirstPalette = 83;
constexpr int kSecondPalette = 84;
constexpr int kStageSound = 166;
constexpr int kTimeUpSound = 167;
constexpr int kConfusedState = 6;
constexpr int kAnyFacilityType = 11;
constexpr int kScrollStepX = 192;
constexpr int kScrollStepY = 256;
constexpr int kMostScrollSteps = 20;
constexpr int kRandomKind = 11;
constexpr int kWarParam = 28;
constexpr int kCautionParam = 95;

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

private:
    static CMainmapView* View() { return DynamicDowncast<CMainmapView>(FindMainMapView()); }
};

CProgramTrialMapView g_programMapView;
ITrialMapView* g_mapView = &g_programMapView;
CChiikiBuildingData* FacilityById(int mapId)
{
    CChiikiBuildingData* facility = GetRegionalBuildingByMapId(static_cast<MapObjectId>(mapId));
    return IsGameObjectValid(facility) ? facility : nullptr;
}

int CeilDiv(int value, int divisor)
{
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

void TrialSpeak(DWORD message, int personNumber, int style)
{
    EventScript::Speak(message, EventScript::Person(personNumber), style);
}

void TrialNarrate(DWORD message, int value, int style)
{
    GetDisplayRequests().ShowNarration(DisplayText(message), value, style);
}

bool TrialAsk(DWORD message, int /*style*/)
{
    return EventScript::AskYesNo(DisplayText(message));
}

void ShowLocationPicture(int sheet, int palette, int sound, int music)
{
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
    RunSlideShow(GetEventSlides(sound), music);
}

void ShowStageLocationPicture()
{
    const int stage = GetWorldHeader().scenarioNumber;
    if (stage < 0 || stage >= 32)
        return;
    ShowLocationPicture(kFirstSheet + 2 * stage, kFirstPalette, kStageSound, -1);
}

void ShowEndingPicture(int music)
{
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
    int nearest = kNoTrialDistance;
    if (!person || !facility)
        return nearest;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !unit->IsOnFieldOrder() || !person->IsInSameForceAsObject(unit))
            continue;
        nearest = std::min(nearest, GetObjectDistance(facility, unit, kNoTrialDistance));
    }
    return nearest;
}

bool FacilityCheck(
    int personNumber, const CPersonList* persons, CChiikiBuildingData* facility, int minimumTroops, int facilityType)
{
    if (!IsGameObjectValid(facility) || facility->IsVacant())
        return false;
    if (facility->GetGarrison().GetState() == kConfusedState || facility->GetTroops() < minimumTroops)
        return false;
    if (!IsPersonAllied(personNumber, facility))
        return false;
    if (facilityType != kAnyFacilityType && facilityType != facility->GetFacilityType())
        return false;
    if (!persons)
        return true;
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
    return GetGameProgress().GetDayCount() == DateToDayCount(year, month, day);
}

// --- world changes -------------------------------------------------------------------------

CUnitData* DeployTrialUnit(const CPersonList& persons, int sourceId, int targetId, const COrderRecord& order,
    int troops, int minimum, int reserve, int formation, int secondFormation, bool attackOnApproach,
    bool retreatAllowed, bool pursuitAllowed, bool fieldOrderKind)
{
    CChiikiBuildingData* source = FacilityById(sourceId);
    CChiikiBuildingData* target = FacilityById(targetId);
    const CJinkeiData* jinkei = GetJinkeiByIndex(formation);
    if (!source || !target || !IsGameObjectValid(jinkei) || source->IsVacant())
        return nullptr;
    CForceData* corps = source->GetCorps();
    troops = std::min(troops, source->GetTroops() - reserve);
    if (!IsGameObjectValid(corps) || troops < std::max(1, minimum))
        return nullptr;
    CSquareData* from = source->GetSquare();
    if (!from || !target->GetSquare())
        return nullptr;
    CUnitData* unit = FindFreeUnitSlot();
    std::vector<CPersonData*> members;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)); IsGameObjectValid(person))
            members.push_back(person);
    if (!unit || members.empty())
        return nullptr;
    std::stable_sort(members.begin(), members.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetRankKey() > b->GetRankKey(); });
    jinkei->PlaceMembers(members);
    CPersonList joining;
    for (CPersonData* person : members)
        joining.Add(person);
    // The unit stands at the source it marches out of.
    unit->Form(corps, source, joining, from, formation, troops);
    unit->SetWaterFormationIndex(secondFormation);
    unit->SetOrderRecord(order);
    unit->SetAttackOnApproach(attackOnApproach);
    unit->SetRetreatAllowed(retreatAllowed);
    unit->SetPursuitAllowed(pursuitAllowed);
    unit->SetFieldOrderKind(fieldOrderKind);
    unit->SetFlag(CUnitData::kFlagShown70, TRUE);
    source->GetGarrison().ChooseLeader(true);
    // The garrison gives what the unit took (a unit holds no more than its
    // leader may lead).
    source->SubTroops(unit->GetTroops());
    unit->RefreshMapPictures();
    source->RefreshMapPictures();
    return unit;
}

// --- the main map view --------------------------------------------------------------------

ITrialMapView* SetTrialMapView(ITrialMapView* view)
{
    ITrialMapView* previous = g_mapView;
    g_mapView = view ? view : &g_programMapView;
    return previous;
}

ITrialMapView& GetTrialMapView()
{
    return *g_mapView;
}

CSquarePos ClampTrialSquare(CSquarePos square)
{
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
    const int steps = std::max(CeilDiv(d1, kScrollStepX), CeilDiv(d2, kScrollStepY));
    if (steps > kMostScrollSteps) {
        g_mapView->CenterOnSquare(target);
        return;
    }
    for (int i = 1; i <= steps; ++i)
        g_mapView->CenterOnPixel(POINT {from.x + d1 * i / steps, from.y + d2 * i / steps});
}

// --- the duel ------------------------------------------------------------------------------

void ChooseDuelModes(int style, int ha, int hb, int& modeA, int& modeB)
{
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
        ChooseDuelModes(0, hb, ha, modeB, modeA);
        return;
    }
    modeA = 4, modeB = 4;
}

int DuelExchange(CPersonData* x, CPersonData* y, int hx, int hy, int mode, int& outcome)
{
    outcome = 0;
    const int wx = War(x);
    const int wy = War(y);
    const int nx = x->GetPersonNumber();
    const int ny = y->GetPersonNumber();
    int dodge = std::min(8, 2 * Caution(y) + 2 - (wx - wy) / 5);
    if ((ny == 3 || ny == 9) && wy - wx >= 20)
        dodge = 40;
    if (kakuritsu(dodge, kRandomKind, 1) || mode == 0)
        return 0;
    const int cap = nx == 3 && wx - wy >= 20 ? 33 : 22;
    int damage = std::min(cap, std::max(5, (AbilityToEffectHigh(wx) - AbilityToEffectHigh(wy)) / 3 + 20))
        + rnd((100 - hx) / 20 + 2, kRandomKind, 1);
    if (mode == 1)
        damage = 1;
    else if (mode == 2)
        damage /= 2;
    outcome = 1;
    const int heavy = std::min(8, (wx - wy) * 4 / 5 + 2 * (4 - Caution(x)));
    const bool heavyHit = kakuritsu(heavy, kRandomKind, 1);
    if ((heavyHit && mode >= 4) || mode == 7) {
        outcome = 3;
        damage = std::max((hy - hx) / 2, 10) + 3 * damage;
        const int worse = rnd(wx >= wy ? 3 : 2, kRandomKind, 1) + 1;
        y->SetHealth(std::min(7, y->GetHealth() + worse), true);
    } else {
        const int critical = std::min(nx == 4 && wx - wy >= 20 ? 24 : 12, 3 * (4 - Caution(x)) - (wy - wx) / 5);
        if ((kakuritsu(critical, kRandomKind, 1) && mode != 1) || mode == 6) {
            outcome = 2;
            damage *= 2;
        } else if (mode == 5) {
            return damage * 3 / 2;
        }
    }
    if (mode <= 3)
        damage = std::min(damage, hy - 1);
    return damage;
}
