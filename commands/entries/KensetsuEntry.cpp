/*
 * Checks whether a building party can set out, then leads the order through its stages. Each
 * RunStage call handles one stage, and the dialogs fill the shared m_plan while m_stage names the
 * stage to run next. The site dialog offers the m_sites that CanRun gathered, and the executor is
 * made from the finished plan.
 */
#include "commands/entries/KensetsuEntry.h"

#include "commands/entries/OrderDialogs.h"
#include "map/view/MainmapView.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kFirstWorksKind = 6;
constexpr int kLastWorksKind = 16;

} // namespace

CKensetsuEntry::CKensetsuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
    : CDeployEntry(parent, kCommandIndex, actor, IsGameObjectValid(facility) ? facility : nullptr)
{
}

bool CKensetsuEntry::CheckSites()
{
    m_sites.RemoveAll();
    if (m_sites.FillWhere(&CChiikiBuildingList::IsFreeSlot) != 0)
        return true;
    SetRefusalId(kNoSite);
    return false;
}

bool CKensetsuEntry::CheckFunds()
{
    CForceData* corps = GetActor();
    // The cost is worked out from m_officers, so this check belongs after CheckOfficers. An entry
    // without a corps gets the same refusal as a poor one.
    if (corps && corps->GetFunds() >= GetConstructionCost(m_officers, kCheapestKind))
        return true;
    SetRefusalId(kNoFunds);
    return false;
}

int CKensetsuEntry::CanRun()
{
    // The first check that fails ends the chain, so its message is the one shown and the later
    // checks do not run.
    if (!CCommandEntry::CanRun() || !CheckGarrison() || !CheckSites() || !CheckOfficers() || !CheckTroops()
        || !CheckFunds())
        return 0;
    SetRefusalId(kExplanation);
    return 1;
}

void CKensetsuEntry::Step()
{
    // The stage is read before the base Step, which may move it on.
    const int stage = GetStage();
    if (stage >= 0 && stage <= 2)
        if (auto* view = DynamicDowncast<CMainmapView>(GetMainmapView())) {
            view->SetPointerPicturesBright(FALSE);
            view->HidePointerPictures();
        }
    CDeployEntry::Step();
}

void CKensetsuEntry::FormatRefusal(CString& text, int messageId)
{
    if (messageId == kNoTroops || messageId == kNoSite || messageId == kExplanation)
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

bool CKensetsuEntry::RunStage(int stage)
{
    IOrderDialogs& dialogs = GetOrderDialogs();
    switch (stage) {
    case kStageMakeUp:
        // Cancelling sets stage 1, which lies in the range 0 to 2 where Step clears the pointer
        // pictures.
        m_stage = dialogs.RunKensetsuDialog(m_facility, m_officers, m_plan) == kOrderDialogConfirmed ? kStageSite : 1;
        return true;
    case kStageSite: {
        const int kind = m_plan.buildingKind;
        // A kind outside 6 to 16, such as 5 or 17, does not open the site dialog and is handled
        // like a cancelled one.
        if (kind >= kFirstWorksKind && kind <= kLastWorksKind
            && dialogs.RunKousakuDialog(m_facility, m_sites, m_plan) == kOrderDialogConfirmed) {
            m_stage = kStagePolicy;
            return true;
        }
        // Just the site and its relay are dropped; the rest of the plan is left as it was for the
        // party dialog.
        m_plan.site = nullptr;
        m_plan.relay = nullptr;
        m_stage = kStageMakeUp;
        return true;
    }
    case kStagePolicy:
        m_stage = dialogs.RunKensetsuHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute : kStageSite;
        return true;
    case kStageExecute:
        StartExecutor(new CKensetsuExec(this, GetActorLeader(), m_plan));
        return true;
    default:
        return false;
    }
}
