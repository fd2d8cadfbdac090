#include "commands/TekkyoExec.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

int CTekkyoExec::CanRun()
{
    if (!CDeployExec::CanRun() || !IsGameObjectValid(m_facility) || !m_facility->IsFortType())
        return 0;
    return m_facility->HasGarrisonState(CUnitData::kStateConfused) || m_facility->IsEngaged() ? 0 : 1;
}

void CTekkyoExec::Perform()
{
    CChiikiBuildingData* facility = m_facility;
    if (!IsGameObjectValid(facility))
        return;
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* person = GetExecutingPerson();
    CForceData* force = GetExecutingForce();
    CForceData* corps = GetExecutingCorps();
    if (person && corps && corps->IsPlayerCorps())
        display.ShowOfficerMessage(DisplayText(5588, {person, facility}), person, 170, 0, 0);

    // The garrison goes as after a defeat without a victor; its soldiers,
    // fit and wounded, return to the city's pool of recruits.
    facility->ScatterPersonsAway();
    CUnitData& garrison = facility->GetGarrison();
    const int soldiers = garrison.GetTroops() + garrison.GetWounded();
    if (CCityData* city = facility->GetOwningCity(); city && soldiers > 0)
        city->AddRecruitPool(soldiers);
    garrison.SetTroops(0, CUnitData::kMaxTroops);
    garrison.SetWounded(0, CUnitData::kMaxWounded);
    facility->ReleaseAllCaptives();

    // The narration names the facility as it stands, before it is removed.
    const DisplayText narration = display.PrepareText(DisplayText(5591, {facility, force}));
    const TypedGameDataId id = facility->GetTypedId();
    // The chronicle line reads the facility and its type from the first two
    // values; the entry's person is the ruler whose chronicle it is.
    AddChronicleEntryIfPlayer(4, force, force, facility->GetId(), facility->GetFacilityType());

    // The slot is empty again: no kind, no durability, nothing being built.
    facility->AbandonConstruction();
    BroadcastToOtherMapObjects(-1, facility, 0);
    if ((force && force->IsPlayerForce()) || (corps && corps->IsPlayerCorps()))
        display.ShowNarration(narration, 26, 27);

    EndLinksInvolving(id, 7392);
    BroadcastToOtherMapObjects(static_cast<int>(id), facility, 0);
    CancelCorpsTasksOnTarget(id, true);
}
