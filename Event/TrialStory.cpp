/*
 * Runs the scripted trial stages and lets the running stage's story react to what happens in the
 * world. Two story objects serve one stage: CEvtTrialSet makes one whose Run judges the turn and
 * whose AfterStep leaves the game, while g_resident receives the notifications. A notification
 * travels from the installed CProgramTrialStory to the free function of the same name, through
 * Listener, to a virtual slot of the resident; the duel entry points lie outside that class. Both
 * objects come from CreateTrialStoryEvent, which asks g_maker before the built stories.
 */
#include "Event/TrialStory.h"

#include <iterator>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "Event/TrialStories.h"
#include "game/display/DisplayRequests.h"
#include "game/task/ModeTask.h"
#include "game/turn/ValueReports.h"
#include "map/anime/IkkiScript.h"
#include "platform/mfc/String.h"
#include "ui/dialog/DialogSound.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kStartupMode = 3;
constexpr int kDefeatPicture = 34;
constexpr int kDefeatSound = 167;
constexpr int kMusicFade = 30;

// The guide of each stage group and the defeat line he speaks.
struct Guide {
    int person;
    DWORD line;
};
// Indexed by GetStageGroup, so the order and the five entries must match its groups 0 to 4.
constexpr Guide kGuides[] = {{496, 14155}, {498, 14156}, {500, 14157}, {667, 14158}, {666, 14159}};

// Event numbers 73 to 104, one for each of the 32 stages. The count handed to the set includes the
// closing -1, which Accept would refuse.
constexpr int kTrialEvents[] = {73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93,
    94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, -1};

TrialStoryMaker g_maker = nullptr;
// Owned here: CreateTrialStoryObject replaces it and DeleteTrialStoryObject frees it. It may
// outlast a trial game, so the entry points reach it through Listener, which checks the game mode.
CEvtTrialBase* g_resident = nullptr;

bool IsTrialGame()
{
    return GetCurrentGameMode() == WorldHeader::kKindTrialStory;
}

// The resident object while a trial game runs; null otherwise.
CEvtTrialBase* Listener()
{
    return IsTrialGame() ? g_resident : nullptr;
}

// The stories of the stages come with their scripts.
CEvtTrialBase* CreateBuiltStory(int stage, CTask* parent)
{
    return TrialStories::CreateGroupStory(stage, parent);
}

// Adapter between the notification interface and the entry points below. The leading :: is needed
// in each forward: without it the name would find the member itself and the call would recurse
// without end.
class CProgramTrialStory : public ITrialStoryNotifications {
public:
    void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override
    {
        ::NotifyTrialUnitEntersFacility(unit, facility);
    }
    void NotifyTrialFacilityFalling(CChiikiBuildingData* facility, CForceData* owner) override
    {
        ::NotifyTrialFacilityFalling(facility, owner);
    }
    void NotifyTrialFacilityFallen(CChiikiBuildingData* facility, CForceData* owner) override
    {
        ::NotifyTrialFacilityFallen(facility, owner);
    }
    int NotifyTrialUnitDestroyed(CUnitData* unit, CMapObjectData* victor) override
    {
        return ::NotifyTrialUnitDestroyed(unit, victor);
    }
    int NotifyTrialUnitDestroyedAfter(int value, CUnitData* unit, CMapObjectData* victor) override
    {
        return ::NotifyTrialUnitDestroyedAfter(value, unit, victor);
    }
    bool NotifyTrialDestroyedReport(int value, int kind, CUnitData* unit, CMapObjectData* victor) override
    {
        return ::NotifyTrialDestroyedReport(value, kind, unit, victor);
    }
    bool NotifyTrialMemberFate(int value, int kind, CUnitData* unit, CPersonData* person) override
    {
        return ::NotifyTrialMemberFate(value, kind, unit, person);
    }
    int NotifyTrialForceDestroyed(int value, CPersonData* ruler, CForceData* victor) override
    {
        return ::NotifyTrialForceDestroyed(value, ruler, victor);
    }
    void CreateTrialStoryObject() override { ::CreateTrialStoryObject(); }
    bool NotifyTrialUnitEngages(CMapObjectData* unit, CMapObjectData* target) override
    {
        return ::NotifyTrialUnitEngages(unit, target);
    }
    void NotifyTrialUnitEmbarkChanged(CUnitData* unit, POINT position) override
    {
        ::NotifyTrialUnitEmbarkChanged(unit, position);
    }
};

} // namespace

bool IsDeadlineDateReached(int year, int month, int day)
{
    return year != -1 && GetGameProgress().IsTodayOnOrAfter(year, month, day);
}

void AddTrialDuelLine(CIkkiScript* script, int side, DWORD message, CPersonData* first, CPersonData* second,
    const CPersonData* forceOf)
{
    if (!script || !IsGameObjectValid(first) || !IsGameObjectValid(second))
        return;
    CUnitData* firstUnit = first->GetUnitData();
    CUnitData* secondUnit = second->GetUnitData();
    if (!IsGameObjectValid(firstUnit) || !IsGameObjectValid(secondUnit))
        return;
    // Any forceOf other than first selects the second person's unit, so with (a, b, b) the line
    // gets the force of b's unit.
    CUnitData* unit = forceOf == first ? firstUnit : secondUnit;
    CGameData* force = unit->GetForce();
    // The text is kept in a local because AddMessage gets a bare pointer into it; the string must
    // outlive the call.
    const CString line = ComposeDisplayText(DisplayText(message, {first, second, force}));
    script->AddMessage(side, static_cast<const char*>(line));
}


// --- the story base ------------------------------------------------------------------

CEvtTrialBase::CEvtTrialBase(CTask* parent, int number)
    : CHistoricalEvent(parent, number)
{
}

CEvtTrialBase::~CEvtTrialBase() = default;

int CEvtTrialBase::Condition()
{
    return IsTrialGame() ? 1 : 0;
}

void CEvtTrialBase::Prepare()
{
    PlayTurnMusic(GetGameProgress().GetStoryForce());
}

int CEvtTrialBase::Run()
{
    // The order settles turns on which several outcomes hold. IsDefeated beats a victory, a
    // victory beats IsDefeatedOther, and a victory on the deadline day still counts. Because the
    // base IsDefeated answers true, a story that does not override it loses on its first turn.
    if (IsDefeated())
        return OnDefeat();
    if (IsVictory())
        return OnVictory();
    if (IsDefeatedOther())
        return OnDefeat();
    if (IsDeadlineReached()) {
        // The music fades before the picture appears. The base OnTimeUp then continues with the
        // whole defeat scene, so a story that needs another ending overrides OnTimeUp.
        GetDialogSound().StopMusic(kMusicFade, 0);
        ShowTimeUpPicture();
        return OnTimeUp();
    }
    return RunTurn();
}

void CEvtTrialBase::AfterStep()
{
    if (!IsStageOver())
        return;
    // The story words are not among the settings read back: they stay in
    // memory until the program ends.
    GetGameConfig().ReloadSettings();
    RequestGameMode(kStartupMode);
}

void CEvtTrialBase::OnUnitEntersFacility(CUnitData*, CChiikiBuildingData*) { }

bool CEvtTrialBase::OnUnitEngages(CMapObjectData*, CMapObjectData*)
{
    return false;
}

void CEvtTrialBase::OnFacilityFalling(CChiikiBuildingData*, CForceData*) { }

void CEvtTrialBase::OnFacilityFallen(CChiikiBuildingData*, CForceData*) { }

int CEvtTrialBase::OnUnitDestroyed(CUnitData*, CMapObjectData*)
{
    return 0;
}

// The 0 drops the incoming value, whereas the entry point hands value back unchanged when no story
// listens. A story that wants the value kept must return it.
int CEvtTrialBase::OnUnitDestroyedAfter(int, CUnitData*, CMapObjectData*)
{
    return 0;
}

bool CEvtTrialBase::ShowUnitDestroyedReport(int, int, CUnitData*, CMapObjectData*)
{
    return true;
}

bool CEvtTrialBase::ShowMemberFateReport(int, int, CUnitData*, CPersonData*)
{
    return true;
}

int CEvtTrialBase::OnForceDestroyed(int, CPersonData*, CForceData*)
{
    return 0;
}

void CEvtTrialBase::OnUnitEmbarkChanged(CUnitData*, POINT) { }

// Here a comes first, on side 0, with the force of a's unit. OnDuelAnswer swaps the roles: b comes
// first, on side 1, with the force of b's unit.
void CEvtTrialBase::OnDuelChallenge(int, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    AddTrialDuelLine(script, 0, 6995, a, b, a);
}

void CEvtTrialBase::OnDuelAnswer(int, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    AddTrialDuelLine(script, 1, 7029, b, a, b);
}

void CEvtTrialBase::OnDuelEndA(int, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    AddTrialDuelLine(script, 0, 7057, a, b, b);
}

void CEvtTrialBase::OnDuelEndB(int, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    AddTrialDuelLine(script, 1, 7057, a, b, b);
}

int CEvtTrialBase::OnDefeat()
{
    GetDialogSound().StopMusic(kMusicFade, 0);
    const int group = GetStageGroup(GetWorldHeader().scenarioNumber);
    if (group >= 0)
        TrialSpeak(kGuides[group].line, kGuides[group].person, kTrialStyle);
    ShowListedPictureNarration(kDefeatPicture, DisplayText(14163), kDefeatSound, EventScript::kPictureStyle);
    SetStageOver();
    return 0;
}

// Goes with the empty SetStageOver: together they make the base treat a stage as over after any
// step. A story that lasts more than one turn has to override both, or AfterStep leaves the game
// at once.
bool CEvtTrialBase::IsStageOver()
{
    return true;
}

void CEvtTrialBase::SetStageOver() { }

bool CEvtTrialBase::IsDefeated()
{
    return true;
}

bool CEvtTrialBase::IsDefeatedOther()
{
    return false;
}

int CEvtTrialBase::OnTimeUp()
{
    return OnDefeat();
}

bool CEvtTrialBase::IsVictory()
{
    return false;
}

int CEvtTrialBase::OnVictory()
{
    SetStageOver();
    return 0;
}

int CEvtTrialBase::RunTurn()
{
    return 1;
}

void CEvtTrialBase::SetDeadline(int year, int month, int day)
{
    m_deadline[0] = year;
    m_deadline[1] = month;
    m_deadline[2] = day;
}

bool CEvtTrialBase::IsDeadlineReached() const
{
    return IsDeadlineDateReached(m_deadline[0], m_deadline[1], m_deadline[2]);
}

int CEvtTrialBase::GetStageGroup(int stage)
{
    if (stage < 0 || stage >= kTrialStageCount)
        return -1;
    // Stages 0 to 23 form three groups of eight, so stage 13 is in group 1 (13 / 8). The last
    // eight split into two fours: 24 to 27 are group 3, 28 to 31 group 4.
    if (stage < 24)
        return stage / 8;
    return stage < 28 ? 3 : 4;
}

// --- the set -------------------------------------------------------------------------------

CEvtTrialSet::CEvtTrialSet(CTask* parent)
    : CNumberedEventSet(parent, kTrialEvents, static_cast<int>(std::size(kTrialEvents)))
{
}

int CEvtTrialSet::Accept(int number)
{
    return number >= kFirstTrialEventNumber && number < kFirstTrialEventNumber + kTrialStageCount;
}

namespace {

// A stage without its story: it never holds.
class CEvtTrialNone : public CEvtTrialBase {
public:
    using CEvtTrialBase::CEvtTrialBase;
    int Condition() override { return 0; }
};

} // namespace

CTask* CEvtTrialSet::CreateEvent(int number)
{
    if (CEvtTrialBase* story = CreateTrialStoryEvent(number - kFirstTrialEventNumber, this))
        return story;
    // The set ends at a number without an event: a stage without its story
    // must not keep the later stages' stories from running.
    return new CEvtTrialNone(this, number);
}

CEvtTrialBase* CreateTrialStoryEvent(int stage, CTask* parent)
{
    // The range is checked before the maker is asked, so a maker is never called with a stage
    // outside 0 to 31.
    if (stage < 0 || stage >= kTrialStageCount)
        return nullptr;
    if (g_maker)
        if (CEvtTrialBase* story = g_maker(stage, parent))
            return story;
    return CreateBuiltStory(stage, parent);
}

void SetTrialStoryMaker(TrialStoryMaker maker)
{
    g_maker = maker;
}

// --- the resident object ----------------------------------------------------------------------

void CreateTrialStoryObject()
{
    // The old object goes before the new one is made, so two residents do not exist at once. If no
    // story can be made for the scenario number, g_resident stays null and the entry points fall
    // back to their defaults.
    DeleteTrialStoryObject();
    g_resident = CreateTrialStoryEvent(GetWorldHeader().scenarioNumber, nullptr);
}

void DeleteTrialStoryObject()
{
    CEvtTrialBase* resident = g_resident;
    // The global is cleared before the delete, so a notification raised during destruction finds
    // no story instead of one half destroyed. Deleting null is harmless when there was none.
    g_resident = nullptr;
    delete resident;
}

CEvtTrialBase* GetTrialStoryObject()
{
    return g_resident;
}

void EnsureTrialStoryObject()
{
    if (!IsTrialGame())
        return;
    // The event number the story was built with tells which stage it belongs to: stage 5 needs 78.
    // If creation yields null, the next call tries again.
    const int number = kFirstTrialEventNumber + GetWorldHeader().scenarioNumber;
    if (!g_resident || g_resident->GetValue() != number)
        CreateTrialStoryObject();
}

// --- the entry points -------------------------------------------------------------------------

void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    if (CEvtTrialBase* story = Listener())
        story->OnUnitEntersFacility(unit, facility);
}

bool NotifyTrialUnitEngages(CMapObjectData* unit, CMapObjectData* target)
{
    CEvtTrialBase* story = Listener();
    return story ? story->OnUnitEngages(unit, target) : false;
}

void NotifyTrialFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (CEvtTrialBase* story = Listener())
        story->OnFacilityFalling(facility, newOwner);
}

void NotifyTrialFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (CEvtTrialBase* story = Listener())
        story->OnFacilityFallen(facility, newOwner);
}

int NotifyTrialUnitDestroyed(CUnitData* unit, CMapObjectData* victor)
{
    CEvtTrialBase* story = Listener();
    return story ? story->OnUnitDestroyed(unit, victor) : 0;
}

int NotifyTrialUnitDestroyedAfter(int value, CUnitData* unit, CMapObjectData* victor)
{
    CEvtTrialBase* story = Listener();
    return story ? story->OnUnitDestroyedAfter(value, unit, victor) : value;
}

bool NotifyTrialDestroyedReport(int value, int kind, CUnitData* unit, CMapObjectData* victor)
{
    CEvtTrialBase* story = Listener();
    return story ? story->ShowUnitDestroyedReport(value, kind, unit, victor) : true;
}

bool NotifyTrialMemberFate(int value, int kind, CUnitData* unit, CPersonData* person)
{
    CEvtTrialBase* story = Listener();
    return story ? story->ShowMemberFateReport(value, kind, unit, person) : true;
}

int NotifyTrialForceDestroyed(int value, CPersonData* ruler, CForceData* victor)
{
    CEvtTrialBase* story = Listener();
    return story ? story->OnForceDestroyed(value, ruler, victor) : value;
}

void NotifyTrialUnitEmbarkChanged(CUnitData* unit, POINT position)
{
    if (CEvtTrialBase* story = Listener())
        story->OnUnitEmbarkChanged(unit, position);
}

void NotifyTrialDuelChallenge(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (CEvtTrialBase* story = Listener())
        story->OnDuelChallenge(kind, script, a, b);
}

void NotifyTrialDuelAnswer(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (CEvtTrialBase* story = Listener())
        story->OnDuelAnswer(kind, script, a, b);
}

void NotifyTrialDuelEndA(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (CEvtTrialBase* story = Listener())
        story->OnDuelEndA(kind, script, a, b);
}

void NotifyTrialDuelEndB(int kind, CIkkiScript* script, CPersonData* a, CPersonData* b)
{
    if (CEvtTrialBase* story = Listener())
        story->OnDuelEndB(kind, script, a, b);
}

void InstallTrialStoryNotifications()
{
    // A function static lives to the end of the program, so the pointer handed over stays valid,
    // and a repeated call installs the same object.
    static CProgramTrialStory story;
    SetTrialStoryNotifications(&story);
}
