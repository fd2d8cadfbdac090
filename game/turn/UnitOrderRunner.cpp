/*
 * Runs units' orders one at a time, each through an executor task made by the installed game
 * commands. The field-order runner first gives units their retreat and pursuit passes, then
 * collects and sorts those with a step to take, and works the list off from its head over several
 * Steps.
 */
#include "game/turn/UnitOrderRunner.h"

#include "game/display/DisplayRequests.h"
#include "game/turn/GameCommands.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

int KeyFieldOrder(CListBlock* block)
{
    return CFieldOrderRunner::OrderKey(GetListElement<CUnitData>(block));
}

int IsStepping(CListBlock* block)
{
    return CFieldOrderRunner::TakesDailyStep(GetListElement<CUnitData>(block)) ? 1 : 0;
}

} // namespace

CTask* CUnitOrderRunner::CreateExecutor(CUnitData* unit)
{
    return GetGameCommands().CreateUnitExecutor(this, unit, m_kind);
}

void CUnitOrderRunner::QueueMissionProgress()
{
    CUnitList missions;
    missions.FillPlayerAgents();
    GameQueueMissionList(missions);
}

// Returns false only for an empty list. A unit without an executor is still removed and answers
// true, so the caller's loop always advances.
bool CUnitOrderRunner::RunHeadOf(CUnitList& list)
{
    if (list.GetCount() == 0)
        return false;
    auto* unit = DowncastGameObject<CUnitData>(list.RemoveHead());
    if (CTask* executor = unit ? CreateExecutor(unit) : nullptr)
        SetNext(executor, TRUE);
    return true;
}

// --- the field-order runner ------------------------------------------------------

int CFieldOrderRunner::OrderKey(CUnitData* unit)
{
    if (!unit || !unit->IsOnFieldOrder())
        return 0;
    // The formation's value outweighs the order code while codes stay below 256. A value of 55
    // with order 3 gives 200 * 256 + 3 = 51203; values above 255 count as 255.
    return limsub(255, GetJinkeiValueD(unit->GetFormation())) * 256 + unit->GetOrderCode();
}

bool CFieldOrderRunner::TakesDailyStep(const CUnitData* unit)
{
    if (!unit)
        return false;
    const int code = unit->GetOrderCode();
    return unit->IsOnFieldOrder() || (unit->IsAgent() && code >= kFirstPersonOrder && code <= kLastPersonOrder);
}

int CFieldOrderRunner::Start()
{
    if (!CUnitOrderRunner::Start())
        return 0;
    m_units.RemoveAll();
    QueueNotify(kNotifyFieldOrdersDone);
    return 1;
}

void CFieldOrderRunner::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    default:
        RunUnitPassB(); // every unit may retreat
        m_state = kStatePursuit;
        [[fallthrough]];
    case kStatePursuit:
        RunUnitPassC(); // every unit may pursue
        m_state = kStateSort;
        [[fallthrough]];
    case kStateSort:
        // Filled after both passes, so it reflects the orders they leave behind.
        m_units.FillWhere(IsStepping);
        m_units.SortByKey(KeyFieldOrder, 0);
        m_state = kStateUnits;
        [[fallthrough]];
    case kStateUnits:
        // Units whose order makes no executor are passed over in this step.
        while (RunHeadOf(m_units)) {
            // The state stays at kStateUnits, so the next Step resumes with the units still
            // listed.
            if (IsSwitchPending())
                return;
        }
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return;
    }
}

int CFieldOrderRunner::GetResult()
{
    QueueNotify(kNotifyUnitStep);
    return kTaskResultDone;
}
