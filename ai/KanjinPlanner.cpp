/*
 * Gives leftover officers work, one facility at a time. Start lists the manned facilities,
 * PrepareTry loads the available officers of the next one, and CreateExecutor uses them up over
 * one or more tries. The current facility and its remaining officers carry over between tries, so
 * PrepareTry must run before CreateExecutor.
 */
#include "ai/KanjinPlanner.h"

#include "ai/NaiseiPlanners.h"
#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kKunren = 5;
constexpr int kTansaku = 23;

bool CanTrain(CChiikiBuildingData* facility)
{
    return GetNaiseiRule(kKunren)->isPlace(facility);
}

} // namespace

int CKanjinPlanner::Start()
{
    if (!CanRun())
        return 0;
    GetOwnFacilities(m_facilities);
    for (CGameDataList::Position pos = m_facilities.GetHeadPosition(); pos;) {
        // The position is saved because GetNext moves pos on, which lets the entry be removed
        // without losing the walk.
        CGameDataList::Position at = pos;
        if (static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos))->GetGarrison().GetMemberCount() == 0)
            m_facilities.RemoveAt(at);
    }
    return m_facilities.IsEmpty() ? 0 : 1;
}

bool CKanjinPlanner::PrepareTry()
{
    // Officers left from the last try still belong to m_current, so no new facility is taken yet.
    if (!m_persons.IsEmpty())
        return true;
    m_current = static_cast<CChiikiBuildingData*>(m_facilities.RemoveHead());
    if (!m_current)
        return false;
    int present = 0;
    const int available = GetAvailableOfficersAt(m_persons, present, m_current);
    if (available == 0)
        return false;
    SortByWorkValue(
        m_persons, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityWar); }, 0);
    if (available < present || CanTrain(m_current))
        return true;
    // Everyone here is idle and the garrison cannot drill: the best leader
    // keeps the facility while the others go searching.
    SortByWorkValue(
        m_persons, [](CGameData* p) { return GetLeadershipAptitudeKey(static_cast<CPersonData*>(p)); }, 0);
    // With four present and all four idle, three go; with three of four idle, all three go, since
    // someone stays anyway. A lone idle officer stays, and the try fails.
    m_persons.RemoveHead();
    return !m_persons.IsEmpty();
}

CTask* CKanjinPlanner::CreateExecutor()
{
    if (!m_current)
        return nullptr;
    CPersonList persons;
    if (CanTrain(m_current)) {
        // Twelve officers drill in groups of 5, 5 and 2 over three tries.
        for (int i = 0; i < kMostTrainers && !m_persons.IsEmpty(); ++i)
            persons.Add(m_persons.RemoveHead());
        return GetPlannerExecutors().CreateExecutor(this, kKunren, persons, m_current);
    }
    if (GetActor()->IsForceMarked()) {
        // Emptying the list lets the next try move on to another facility.
        m_persons.RemoveAll();
        return nullptr;
    }
    persons.Add(m_persons.RemoveHead());
    return GetPlannerExecutors().CreateExecutor(this, kTansaku, persons, m_current);
}

bool CKanjinPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !(m_facilities.IsEmpty() && m_persons.IsEmpty());
}
