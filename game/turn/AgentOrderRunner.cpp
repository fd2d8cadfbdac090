/*
 * Carries out the turn's agent orders (codes 23 and 33 to 36), then the recalls (code 37). Start
 * collects and sorts the agent units; Step works them off through RunHeadOf until it answers 0.
 * ReportRecalls then fills the recall list and narrates who has come home, and each further step
 * hands one recalled unit to an executor that runs as a child. The task names its parent once the
 * recall list is empty.
 */
#include "game/display/DisplayRequests.h"
#include "game/turn/GameCommands.h"
#include "game/turn/UnitOrderRunner.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kSearchOrder = 23;
constexpr int kRecallOrder = 37;

int IsDiplomacyOrSearch(CListBlock* block)
{
    const CUnitData* unit = GetListElement<CUnitData>(block);
    if (!unit)
        return 0;
    const int code = unit->GetOrderCode();
    return code == kSearchOrder || (code >= 33 && code <= 36);
}

int KeyAgentMission(CListBlock* block)
{
    return CAgentOrderRunner::OrderKey(GetListElement<CUnitData>(block));
}

int KeyRank(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    return person ? static_cast<int>(person->GetRankKey()) : 0;
}

// Facilities of type 0..6 that are neither vacant nor under construction
// and belong to a player's corps.
int IsPlayersWorkingGarrisonFacility(CListBlock* block)
{
    const CChiikiBuildingData* facility = GetListElement<CChiikiBuildingData>(block);
    return facility && facility->IsGarrisonFacility() && !facility->IsVacant() && !facility->IsUnderConstruction()
        && facility->IsPlayerCorps();
}

} // namespace

int CAgentOrderRunner::FillList(CUnitList& list)
{
    CUnitList candidates;
    candidates.FillWhere(CUnitList::IsFreeOrInWorkingFacility);
    return list.FilterFrom(candidates, IsDiplomacyOrSearch);
}

int CAgentOrderRunner::OrderKey(CUnitData* unit)
{
    if (!unit)
        return 0;
    int best = 0;
    unit->GetBestMemberByAbility(&best, kAbilityPolitics);
    // The 1000 keeps searches and the other missions in separate key ranges: with a best ability
    // of 80 a search gets key 80, any other order 1080. This holds as long as abilities stay below
    // 1000.
    return unit->GetOrderCode() == kSearchOrder ? best : best + 1000;
}

int CAgentOrderRunner::Start()
{
    if (!CUnitOrderRunner::Start())
        return 0;
    // The count is ignored on purpose of control flow: with no agents the task must still start,
    // because Step also handles the recalls.
    FillList(m_agents);
    m_agents.SortByKey(KeyAgentMission, 0);
    return 1;
}

void CAgentOrderRunner::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateMissions:
        break;
    case kStateRecallReport:
        // This call fills m_recalls, so it has to come before the state below, which is entered in
        // the same step.
        ReportRecalls();
        m_state = kStateRecalls;
        [[fallthrough]];
    case kStateRecalls:
        if (m_recalls.GetCount() > 0) {
            // The unit leaves the list before its executor is made. A unit that gets no executor
            // is therefore passed over, and the next step goes on with the one after it.
            auto* unit = DowncastGameObject<CUnitData>(m_recalls.RemoveHead());
            if (CTask* recall
                = unit ? GetGameCommands().CreateRecallExecutor(this, unit, GetExecutionKind(), TRUE) : nullptr)
                SetNext(recall, TRUE);
            return;
        }
        m_state = 2;
        SetNext(GetParent(), FALSE);
        return;
    default:
        SettleCaptives();
        m_state = kStateMissions;
        break;
    }
    if (!RunHeadOf(m_agents))
        m_state = kStateRecallReport;
}

void CAgentOrderRunner::SettleCaptives()
{
    // A captive is handed over between corps by the diplomatic commands,
    // which keep the corps that receives him; until they exist no captive
    // is ever in transfer, and the captured rulers (who carry the same
    // person flag) must keep it.
}

void CAgentOrderRunner::ReportRecalls()
{
    CListTest recall(kRecallOrder, kRecallOrder);
    m_recalls.FillWhereWithArgs(CUnitList::HasOrderCode, &recall);
    CPersonList home;
    for (auto pos = m_recalls.GetHeadPosition(); pos;) {
        auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
        // Units still travelling are left out of the report only; they stay in m_recalls and get
        // their executor like the others.
        if (unit && unit->GetTravelDays() <= 0)
            home.AddFrom(unit->GetMemberList());
    }
    if (home.GetCount() == 0)
        return;
    CChiikiBuildingList facilities;
    facilities.FillWhere(IsPlayersWorkingGarrisonFacility);
    for (auto pos = facilities.GetHeadPosition(); pos;) {
        auto* facility = static_cast<CChiikiBuildingData*>(CChiikiBuildingList::GetNext(pos));
        CPersonList arrived;
        for (auto p = home.GetHeadPosition(); p;) {
            auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(p));
            // Arrivals are grouped by home base, one narration per facility. People based anywhere
            // outside the filtered list are not mentioned.
            if (person && person->GetBase() == facility)
                arrived.Add(person);
        }
        if (arrived.GetCount() == 0)
            continue;
        arrived.SortByKey(KeyRank, 0);
        CGameData* first = arrived.GetAtIndex(0);
        // The message takes three people, so missing ones are filled with the first: two arrivals
        // give first, second, first. From a fourth arrival on, nobody is named.
        CGameData* second = arrived.GetCount() > 1 ? arrived.GetAtIndex(1) : first;
        CGameData* third = arrived.GetCount() > 2 ? arrived.GetAtIndex(2) : first;
        GetDisplayRequests().ShowNarration(
            DisplayText(kRecallReport, {facility, first, second, third}), 170, kKeepMusic);
    }
}
