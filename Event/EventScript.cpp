/*
 * Gives event code short calls for looking up people, forces and flags, for showing text, music
 * and scenes, and for changing units and loyalty. The functions keep almost no state: they reach
 * the world store, progress, display and sound through global accessors on each call. Lookups turn
 * invalid records into null and most tests accept null, so calls can be chained without checks
 * between them. The one thing held here is the pointer to the installed diplomacy scene, which is
 * used if present and skipped if not.
 */
#include "Event/EventScript.h"

#include "Event/DiplomacyScene.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "platform/dovaded/Dovaded.h"
#include "game/task/GameScenes.h"
#include "game/task/Task.h"
#include "game/turn/ProcessMapView.h"
#include "framework/view/VOWindow.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace EventScript {

CPersonData* Person(int number)
{
    CPersonData* person = FindPersonByNumber(number);
    return IsGameObjectValid(person) ? person : nullptr;
}

bool IsAlive(const CPersonData* person)
{
    return IsGameObjectValid(person) && person->GetStatus() != kPersonDead;
}

bool IsRuler(const CPersonData* person)
{
    return IsGameObjectValid(person) && person->IsRuler();
}

bool ServesIn(const CPersonData* person, const CForceData* force)
{
    // Serving and belonging are separate tests; a person tied to the force but not serving does
    // not count.
    return IsGameObjectValid(person) && person->IsServing() && IsValidForce(force) && person->IsInSameForceAs(force);
}

CForceData* ForceOf(const CPersonData* person)
{
    return IsGameObjectValid(person) ? person->GetForce() : nullptr;
}

bool IsValidForce(const CForceData* force)
{
    return IsGameObjectValid(force);
}

bool IsPlayer(const CForceData* force)
{
    return IsValidForce(force) && force->IsPlayerForce();
}

bool HoldsCity(const CForceData* force, int cityIndex)
{
    CCityData* city = GetCityByIndex(cityIndex);
    return IsGameObjectValid(city) && city->IsOwnedByForce(force);
}

bool TestFlag(int flag)
{
    return GetGameProgress().TestEventFlag(flag);
}

void SetFlag(int flag)
{
    GetGameProgress().SetEventFlag(flag);
}

bool IsHistoricalMode()
{
    return GetGameProgress().GetHistoryMode() == 0;
}

bool IsTodayOnOrBefore(int year, int month, int day)
{
    // Dates are compared as day counts, and the day itself is included.
    return GetGameProgress().GetDayCount() <= DateToDayCount(year, month, day);
}

bool IsStartDateOnOrBefore(int year, int month, int day)
{
    return GetWorldHeader().startDayCount <= DateToDayCount(year, month, day);
}

CPersonData* GetEmperor()
{
    return FindEmperorPerson();
}

CCityData* GetEmperorCity()
{
    CCityData* city = FindEmperorCity();
    return IsGameObjectValid(city) ? city : nullptr;
}

void Narrate(DWORD message, int style, std::initializer_list<CGameData*> objects)
{
    GetDisplayRequests().ShowNarration(DisplayText(message, objects), style, kPictureStyle);
}

void Speak(DWORD message, CPersonData* speaker, int style, std::initializer_list<CGameData*> objects)
{
    // Without a valid speaker the message is dropped, so callers may pass a ruler who might be
    // missing.
    if (IsGameObjectValid(speaker))
        GetDisplayRequests().ShowOfficerMessage(DisplayText(message, objects), speaker, style, 0, 0);
}

void PlayMusic(int track)
{
    GetGameConfig().PlayMusicAndUnlockAuto(track, FALSE);
}

int SwitchMusic(int track)
{
    CSoundManager* sound = GetAppSoundManager();
    // Callers keep this result for RestoreMusic. The -1 given without a sound manager is negative,
    // which RestoreMusic takes as nothing to restore.
    return sound ? sound->ChangeMusic(track, TRUE) : -1;
}

void RestoreMusic(int track)
{
    CSoundManager* sound = GetAppSoundManager();
    if (sound && track >= 0)
        sound->ChangeMusic(track, TRUE);
}

void RunDiplomacyScene(
    int kind, CForceData* force, CPersonData* person, const DisplayText& message, const DisplayText& line)
{
    // With no scene installed this returns at once and the event carries on with its narration.
    if (IDiplomacyScene* scene = GetDiplomacyScene())
        scene->RunDiplomacyScene(kind, force, person, message, line);
}

bool AskYesNo(const DisplayText& question)
{
    return GetRuleDialogs().AskYesNo(question);
}

std::vector<CUnitData*> MapUnits(bool everyGarrison)
{
    // Bounds the walk over map record ids, 0 to 1099. Facilities and units share this range, so
    // each record is told apart by its type.
    constexpr int kMapObjectIds = 1100;
    std::vector<CUnitData*> units;
    for (int id = 0; id < kMapObjectIds; ++id) {
        CMapObjectData* object = GetMapRecordById(id);
        if (!IsGameObjectValid(object))
            continue;
        // A garrison is part of its facility's record, so the pointer collected leads into that
        // record. Without everyGarrison, vacant facilities, those being built and city facilities
        // are left out. Agents are left out either way.
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(object)) {
            if (everyGarrison
                || (!facility->IsVacant() && !facility->IsUnderConstruction() && !facility->IsCityFacility()))
                units.push_back(&facility->GetGarrison());
        } else if (auto* unit = DowncastGameObject<CUnitData>(object); unit && !unit->IsAgent()) {
            units.push_back(unit);
        }
    }
    return units;
}

int IndexOf(const CGameData* record)
{
    // -1 marks a missing record, so callers that need a real index check validity first.
    return IsGameObjectValid(record) ? record->GetIndex() : -1;
}

void RoutHost(const std::vector<CUnitData*>& host)
{
    for (CUnitData* unit : host) {
        unit->SubTroops(rmul(unit->GetTroops(), 90));
        // Garrisons share the losses but stay where they are. Units in the field are detached from
        // their target before they are ordered home.
        if (!unit->IsGarrison()) {
            DetachUnitFromTarget(unit);
            unit->OrderReturnToBase();
        }
    }
}

void RaiseOfficersLoyalty(CForceData* force, int amount)
{
    if (!IsValidForce(force))
        return;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // The ruler is left out; only serving officers of the same force gain loyalty.
        if (IsGameObjectValid(person) && !person->IsRuler() && person->IsServing() && person->IsInSameForceAs(force))
            person->AddLoyalty(amount);
    }
}

namespace {
CVOWindow* MainMapView(const CTask& task)
{
    const CRuntimeClass* mapClass = GetGameScenes().GetMainmapViewClass();
    CVOWindow* view = task.GetMainView();
    // Null when no map class is known, there is no main view, or the main view is another window.
    // The redraw and rebuild below then do nothing.
    return mapClass && view && view->IsKindOf(mapClass) ? view : nullptr;
}
} // namespace

void RedrawMainMap(const CTask& task)
{
    IProcessMapView* map = GetProcessMapView();
    if (CVOWindow* view = MainMapView(task); view && map)
        map->RedrawAll(view);
}

void RebuildMainMap(const CTask& task)
{
    // The view's answer after a load makes every object again inside one
    // update lock, which is what a city coming into play needs.
    IProcessMapView* map = GetProcessMapView();
    if (CVOWindow* view = MainMapView(task); view && map)
        map->OnGameLoaded(view);
}

void TellTheLand(CForceData* force, int officersAbove)
{
    Narrate(9324, 5, {force});
    // The second message needs strictly more officers than the given number: with 0, one officer
    // is enough.
    if (IsValidForce(force) && force->CountOfficers() > officersAbove)
        Narrate(9325, 5, {force});
}

} // namespace EventScript

namespace {
IDiplomacyScene* g_diplomacyScene = nullptr;
} // namespace

IDiplomacyScene* SetDiplomacyScene(IDiplomacyScene* scene)
{
    // Only the pointer is stored and the old scene is not deleted, so a scene must outlive its
    // installation. Keeping the returned one lets a caller put it back.
    IDiplomacyScene* previous = g_diplomacyScene;
    g_diplomacyScene = scene;
    return previous;
}

IDiplomacyScene* GetDiplomacyScene()
{
    return g_diplomacyScene;
}
