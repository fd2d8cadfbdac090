/*
 * Plays a computer force's turn as a series of command lists, one planner at a time. Step fetches
 * the list of the current stage, walks it, and hands control to the planner of each entry; the
 * position is kept in members, so the next Step carries on with the following entry. The scenario
 * kind, the force's mark, its rank as main force or corps and its policy decide which lists it
 * gets. The turn ends when a stage has no list or the force may no longer run.
 */
#include "ai/ComputerForceTask.h"

#include <iterator>

#include "ai/ButaiPlanner.h"
#include "ai/DasshuPlanner.h"
#include "ai/EngunPlanner.h"
#include "ai/EnranPlanner.h"
#include "ai/GeigekiPlanner.h"
#include "ai/GekireiPlanner.h"
#include "ai/GihouPlanner.h"
#include "ai/HenkanPlanner.h"
#include "ai/HoryoPlanner.h"
#include "ai/HoushinPlanner.h"
#include "ai/IdouPlanner.h"
#include "ai/IninPlanner.h"
#include "ai/KakuranPlanner.h"
#include "ai/KanjinPlanner.h"
#include "ai/KankokuPlanner.h"
#include "ai/KensetsuPlanner.h"
#include "ai/KyuuenPlanner.h"
#include "ai/NaiseiPlanners.h"
#include "ai/PersonnelPlanners.h"
#include "ai/RikanPlanner.h"
#include "ai/RyuugenPlanner.h"
#include "ai/SenryouPlanner.h"
#include "ai/ShutsujinPlanner.h"
#include "ai/TansakuPlanner.h"
#include "ai/TouyouPlanner.h"
#include "ai/YakiuchiPlanner.h"
#include "ai/YouseiPlanner.h"
#include "ai/YusouPlanner.h"
#include "ai/ZouteiPlanner.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/PolicyWord.h"
#include "world/store/WorldStore.h"

namespace {

// The command types by their names in the command table.
constexpr int kOpeningMainForce[] = {14, 12, 57, 58, 33, 36, 61, 24, 35, 22, 13, 17, 55, 16, 15, 34};
// These five types stand in the main force's list too, in the same order; its other eleven are not
// opened by a corps.
constexpr int kOpeningCorps[] = {57, 58, 61, 24, 22};
// Stands in for both the opening and the policy list of a marked force.
constexpr int kMarkedForce[] = {57, 58, 9, 59, 5, 4, 3, 33};
// The whole turn in the trial story: no policy list and no closing list follow it.
constexpr int kTrialStory[] = {57, 58, 26, 25, 28, 27, 4, 5, 3};
constexpr int kClosing[] = {63};

// The order within a list is the order in which the planners act, so moving an entry changes which
// command gets the first chance.
constexpr int kPolicy0[] = {9, 59, 26, 25, 28, 27, 51, 4, 5, 56, 1, 2, 0, 3, 23, 29, 30, 31, 32};
constexpr int kPolicy1[] = {26, 25, 28, 27, 51, 5, 1, 2, 0, 3, 31, 23};
// The domestic policy's list when a linked tool lets its corps conscript
// where they trained.
constexpr int kPolicy1Conscripting[] = {26, 25, 28, 27, 51, 4, 1, 2, 0, 3, 31, 23};
// Lists 0, 2, 3 and 4 hold the same 19 types; 2 and 3 are equal, while 0 and 4 differ from them
// only in order.
constexpr int kPolicy2[] = {9, 59, 26, 25, 28, 27, 51, 4, 5, 56, 1, 2, 0, 3, 30, 31, 29, 32, 23};
constexpr int kPolicy3[] = {9, 59, 26, 25, 28, 27, 51, 4, 5, 56, 1, 2, 0, 3, 30, 31, 29, 32, 23};
// Here 30, 31, 29, 32 and 3 come ahead of 1, 2 and 0.
constexpr int kPolicy4[] = {9, 59, 26, 25, 28, 27, 51, 4, 5, 56, 30, 31, 29, 32, 3, 1, 2, 0, 23};
// Leaves out 9, 29, 30 and 32 of the full set.
constexpr int kPolicy5[] = {59, 26, 25, 28, 27, 51, 4, 5, 56, 1, 2, 0, 3, 23, 31};
// Leaves out 59 and 56 as well, and places 3 ahead of 1, 2 and 0.
constexpr int kPolicy6[] = {26, 25, 28, 27, 51, 4, 5, 3, 1, 2, 0, 23, 31};

// The lists differ in length, so each travels with its own; the pointer refers to a constant array
// and owns nothing.
struct ListRef {
    const int* list;
    int length;
};

// The length is deduced from the array, so entries can be added to a list without touching a
// count.
template <std::size_t N> constexpr ListRef Ref(const int (&list)[N])
{
    return {list, static_cast<int>(N)};
}

// Indexed by the policy kind, so the order of the rows must follow the kinds 0 to 6.
constexpr ListRef kPolicyLists[]
    = {Ref(kPolicy0), Ref(kPolicy1), Ref(kPolicy2), Ref(kPolicy3), Ref(kPolicy4), Ref(kPolicy5), Ref(kPolicy6)};

// The constant true lets GetStageList choose and report in one expression; where its stage test
// fails first, the outputs stay untouched.
bool Give(ListRef ref, const int*& list, int& length)
{
    list = ref.list;
    length = ref.length;
    return true;
}

// The 39 command types that have a planner class.
constexpr int kPlannerTypes[] = {0, 1, 2, 3, 4, 5, 9, 10, 12, 13, 14, 15, 16, 17, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    31, 32, 33, 34, 35, 36, 51, 55, 56, 57, 58, 59, 60, 61, 62, 63};

} // namespace

// The table is separate from the switch in CreatePlanner, so a new planner has to be entered in
// both.
bool IsPlannerCommandType(int commandType)
{
    for (int type : kPlannerTypes)
        if (type == commandType)
            return true;
    return false;
}

CComputerForceTask::CComputerForceTask(CTask* parent, CForceData* force)
    : CComputerForceTaskBase(parent, force)
{
}

// The corps of a player are excluded on top of the base class's own conditions.
int CComputerForceTask::CanRun()
{
    return CComputerForceTaskBase::CanRun() && !GetForce()->IsPlayerCorps() ? 1 : 0;
}

CTask* CComputerForceTask::CreatePlanner()
{
    return CreatePlanner(m_current);
}

// The case labels come from the planner classes, so two classes with the same number would fail to
// compile. The new planner gets this task as its parent.
CTask* CComputerForceTask::CreatePlanner(int commandType)
{
    switch (commandType) {
    case CHoushinPlanner::kCommandType:
        return new CHoushinPlanner(this, GetForce());
    case CJunsatsuPlanner::kCommandType:
        return new CJunsatsuPlanner(this, GetForce());
    case CShougyouPlanner::kCommandType:
        return new CShougyouPlanner(this, GetForce());
    case CKaikonPlanner::kCommandType:
        return new CKaikonPlanner(this, GetForce());
    case CKaishuuPlanner::kCommandType:
        return new CKaishuuPlanner(this, GetForce());
    case CChouheiPlanner::kCommandType:
        return new CChouheiPlanner(this, GetForce());
    case CKunrenPlanner::kCommandType:
        return new CKunrenPlanner(this, GetForce());
    case CBaibaiPlanner::kCommandType:
        return new CBaibaiPlanner(this, GetForce());
    case CIninPlanner::kCommandType:
        return new CIninPlanner(this, GetForce());
    case CGunshiPlanner::kCommandType:
        return new CGunshiPlanner(this, GetForce());
    case CShakuiPlanner::kCommandType:
        return new CShakuiPlanner(this, GetForce());
    case CHoubiPlanner::kCommandType:
        return new CHoubiPlanner(this, GetForce());
    case CJuyoPlanner::kCommandType:
        return new CJuyoPlanner(this, GetForce());
    case CBosshuuPlanner::kCommandType:
        return new CBosshuuPlanner(this, GetForce());
    case CShutsujinPlanner::kCommandType:
        return new CShutsujinPlanner(this, GetForce());
    case CKensetsuPlanner::kCommandType:
        return new CKensetsuPlanner(this, GetForce());
    case CIdouPlanner::kCommandType:
        return new CIdouPlanner(this, GetForce());
    case CSenryouPlanner::kCommandType:
        return new CSenryouPlanner(this, GetForce());
    case CEngunPlanner::kCommandType:
        return new CEngunPlanner(this, GetForce());
    case CButaiPlanner::kCommandType:
        return new CButaiPlanner(this, GetForce());
    case CGeigekiPlanner::kCommandType:
        return new CGeigekiPlanner(this, GetForce());
    case CYusouPlanner::kCommandType:
        return new CYusouPlanner(this, GetForce());
    case CTansakuPlanner::kCommandType:
        return new CTansakuPlanner(this, GetForce());
    case CTouyouPlanner::kCommandType:
        return new CTouyouPlanner(this, GetForce());
    case CEnranPlanner::kCommandType:
        return new CEnranPlanner(this, GetForce());
    case CHoryoPlanner::kCommandType:
        return new CHoryoPlanner(this, GetForce());
    case CKanjinPlanner::kCommandType:
        return new CKanjinPlanner(this, GetForce());
    case CGihouPlanner::kCommandType:
        return new CGihouPlanner(this, GetForce());
    case CKakuranPlanner::kCommandType:
        return new CKakuranPlanner(this, GetForce());
    case CGekireiPlanner::kCommandType:
        return new CGekireiPlanner(this, GetForce());
    case CKyuuenPlanner::kCommandType:
        return new CKyuuenPlanner(this, GetForce());
    case CRikanPlanner::kCommandType:
        return new CRikanPlanner(this, GetForce());
    case CYakiuchiPlanner::kCommandType:
        return new CYakiuchiPlanner(this, GetForce());
    case CDasshuPlanner::kCommandType:
        return new CDasshuPlanner(this, GetForce());
    case CRyuugenPlanner::kCommandType:
        return new CRyuugenPlanner(this, GetForce());
    case CZouteiPlanner::kCommandType:
        return new CZouteiPlanner(this, GetForce());
    case CYouseiPlanner::kCommandType:
        return new CYouseiPlanner(this, GetForce());
    case CHenkanPlanner::kCommandType:
        return new CHenkanPlanner(this, GetForce());
    case CKankokuPlanner::kCommandType:
        return new CKankokuPlanner(this, GetForce());
    default:
        // A type without a planner is skipped.
        return nullptr;
    }
}

bool CComputerForceTask::GetPolicyList(const int*& list, int& length) const
{
    // The kind is unpacked from the force's spare word and may lie outside the table. A false
    // result then ends the turn in Step, before the closing list is reached.
    const int kind = CPolicyWord(GetForce()->GetSpareWord()).GetPolicyKind();
    if (kind < 0 || kind >= static_cast<int>(std::size(kPolicyLists)))
        return false;
    if (kind == 1 && GetHardRules().Option(hard::kDomesticCorpsConscript))
        return Give(Ref(kPolicy1Conscripting), list, length);
    return Give(kPolicyLists[kind], list, length);
}

// A main force with policy 1 gets its opening list at stage 0, the policy list at 1, the closing
// list at 2 and nothing at 3. A marked force is finished after stage 1. The trial story is tested
// first and so overrides the mark.
bool CComputerForceTask::GetStageList(const int*& list, int& length, int stage) const
{
    CForceData* force = GetForce();
    if (GetWorldHeader().scenarioKind == WorldHeader::kKindTrialStory)
        return stage == 0 && Give(Ref(kTrialStory), list, length);
    if (force->IsForceMarked()) {
        if (stage == 0)
            return Give(Ref(kMarkedForce), list, length);
        return stage == 1 && Give(Ref(kClosing), list, length);
    }
    switch (stage) {
    case 0:
        return force->IsMainForce() ? Give(Ref(kOpeningMainForce), list, length)
                                    : Give(Ref(kOpeningCorps), list, length);
    case 1:
        return GetPolicyList(list, length);
    case 2:
        return Give(Ref(kClosing), list, length);
    default:
        return false;
    }
}

// Both planners are locals without a parent and do their work inside this call, not as tasks
// handed to SetNext.
void CComputerForceTask::RunStartPasses()
{
    // The policy first, so that this turn's policy list already follows it;
    // then the facilities' officer quotas and troop figures that the move
    // planner reads later in the turn.
    CHoushinPlanner policy(static_cast<CTask*>(nullptr), GetForce());
    policy.RunSteps();
    // With a linked tool the move planner measures them itself when it starts.
    if (GetHardRules().IsActive())
        return;
    CIdouPlanner quotas(static_cast<CTask*>(nullptr), GetForce());
    quotas.UpdateFacilityQuotas();
}

// States 0 and 1 end the turn by going back to the parent, and 2 does so while keeping its state.
// The two list states resume a turn under way; any other value begins a new one.
void CComputerForceTask::Step()
{
    switch (m_state) {
    case 0:
    case 1:
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return;
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateFetchList:
    case kStateWalkList:
        break;
    default:
        RunStartPasses();
        m_stage = 0;
        m_state = kStateFetchList;
        break;
    }
    if (m_state == kStateFetchList) {
        // No successor is set here; the next Step finds state 0 and returns to the parent.
        if (!GetStageList(m_list, m_length, m_stage)) {
            m_state = 0;
            return;
        }
        // Advanced at the fetch, so the next fetch asks for the following stage.
        ++m_stage;
        m_index = 0;
        m_state = kStateWalkList;
    }
    // Tested again before every planner, since those that ran earlier in the turn may have changed
    // the force's situation.
    if (!CheckCanRun()) {
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return;
    }
    while (m_index < m_length) {
        // The index moves on before control is handed over; otherwise the same planner would be
        // created again on return.
        m_current = m_list[m_index++];
        if (m_current == -1)
            continue;
        // An entry without a planner does not cost a Step: the loop goes straight to the next one.
        if (CTask* planner = CreatePlanner()) {
            SetNext(planner, TRUE);
            return;
        }
    }
    // Reached when the list is used up, so the next Step fetches the following stage.
    m_state = kStateFetchList;
}
