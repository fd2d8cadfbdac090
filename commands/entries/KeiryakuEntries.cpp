/*
 * An entry works in two steps that share its member lists: CanRun fills the officers and targets
 * and sets a message id, then CreateExecutor hands the same lists to an order dialog and turns a
 * confirmed choice into an executor. CreateExecutor relies on what CanRun left behind, so CanRun
 * has to come first. The base classes hold the common path, while the derived ones supply the
 * target test, the ids, the dialog and the executor. A cancelled dialog yields null and no
 * executor.
 */
#include "commands/entries/KeiryakuEntries.h"

#include <algorithm>

#include "commands/DasshuExec.h"
#include "commands/KeiryakuForceExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "commands/entries/OrderDialogs.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kFirstTrialStoryRefused = 29;

// The targets stand marked on the main map while the dialog runs; the marks
// go whatever way the dialog ends.
class CandidateMarks {
public:
    // One list is passed and the other stays null, so the same targets are marked either as
    // friendly or as hostile. Without a main map view of this class m_view is null, and both the
    // marking and the clearing are skipped.
    CandidateMarks(CUnitList& targets, bool friendly)
        : m_view(DynamicDowncast<CMainmapView>(FindMainMapView()))
    {
        if (m_view)
            m_view->AddCandidates(friendly ? &targets : nullptr, friendly ? nullptr : &targets);
    }
    ~CandidateMarks()
    {
        if (m_view)
            m_view->ClearCandidatesAndRedraw();
    }
    // A copy would clear the marks in its own destructor while the dialog of the first object
    // still needs them.
    CandidateMarks(const CandidateMarks&) = delete;
    CandidateMarks& operator=(const CandidateMarks&) = delete;

private:
    CMainmapView* m_view;
};

} // namespace

// --- what they share -------------------------------------------------------------------

CKeiryakuEntry::CKeiryakuEntry(CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* origin)
    : CCommandEntry(parent, commandIndex, actor)
    , m_origin(IsGameObjectValid(origin) ? origin : nullptr)
{
}

bool CKeiryakuEntry::RefusesTrialStory() const
{
    // This is a threshold, not a list: 28 gives false and 29 gives true, so a stratagem added with
    // a higher index would be refused in trial stories too.
    return GetCommandType() >= kFirstTrialStoryRefused;
}

int CKeiryakuEntry::CanRun()
{
    // Emptied before any check, so that a refused run does not keep the officers of an earlier
    // one.
    m_officers.RemoveAll();
    if (!CCommandEntry::CanRun() || !CheckTargetFacility(m_origin, m_officers, RefusesTrialStory()))
        return 0;
    // FillTargets returns 0 for success, so any other value is itself the message id to show.
    if (const int refusal = FillTargets()) {
        SetRefusalId(refusal);
        return 0;
    }
    // The refusal id carries the success message as well, for example 6035 for CGihouEntry, so
    // FormatRefusal serves both outcomes.
    SetRefusalId(GetSuccessId());
    return 1;
}

void CKeiryakuEntry::FormatRefusal(CString& text, int messageId)
{
    // Own ids are fetched as plain text without values. An id that is left out of GetOwnIds goes
    // to the base class, so a new message must be added to that list too.
    const std::vector<int> own = GetOwnIds();
    if (std::find(own.begin(), own.end(), messageId) != own.end())
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

// --- aimed at a unit -------------------------------------------------------------------

int CKeiryakuUnitEntry::FillUnitTargets(ListPredicate test, int noneId)
{
    // Starts from every unit and keeps those that pass the test against m_origin, which travels in
    // the CListRefTest. With at least one unit kept the result is 0, otherwise it is the caller's
    // noneId.
    m_targets.RemoveAll();
    CUnitList all;
    all.FillAll();
    CListRefTest nearOrigin(m_origin);
    return m_targets.FilterFromWithArgs(all, test, &nearOrigin) > 0 ? 0 : noneId;
}

CTask* CKeiryakuUnitEntry::CreateExecutor()
{
    UnitTargetChoice choice;
    int code = kOrderDialogCancelled;
    {
        // The inner block ends the life of the marks as soon as the dialog returns, so they are
        // gone before the result is judged or an executor is built.
        CandidateMarks marks(m_targets, MarksFriendly());
        code = RunDialog(choice);
    }
    if (code != kOrderDialogConfirmed)
        return nullptr;
    return MakeExecutor(choice);
}

int CGihouEntry::RunDialog(UnitTargetChoice& choice)
{
    return GetOrderDialogs().OrderGihou(m_officers, m_targets, choice);
}

CTask* CGihouEntry::MakeExecutor(const UnitTargetChoice& choice)
{
    return WithChosenOfficers(new CGihouExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

int CKakuranEntry::RunDialog(UnitTargetChoice& choice)
{
    return GetOrderDialogs().OrderKakuran(m_officers, m_targets, choice);
}

CTask* CKakuranEntry::MakeExecutor(const UnitTargetChoice& choice)
{
    return WithChosenOfficers(new CKakuranExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

int CGekireiEntry::RunDialog(UnitTargetChoice& choice)
{
    return GetOrderDialogs().OrderGekirei(m_officers, m_targets, choice);
}

CTask* CGekireiEntry::MakeExecutor(const UnitTargetChoice& choice)
{
    // Unlike the other three unit stratagems, this one does not go through WithChosenOfficers: the
    // executor gets just the one officer and the target.
    return new CGekireiExec(this, choice.officer, choice.target);
}

int CKyuuenEntry::FillTargets()
{
    // A missing target outranks missing troops. With no friendly unit near and 2999 troops the
    // answer is 6048; with a unit near it is 6047, and 3000 troops are just enough. m_origin is
    // read here without a null test, so an entry with an invalid origin must have been refused
    // earlier.
    if (const int refusal = FillUnitTargets(&CUnitList::IsFriendlyNear, 6048))
        return refusal;
    return m_origin->GetTroops() >= kTroopsNeeded ? 0 : kTooFewTroops;
}

void CKyuuenEntry::FormatRefusal(CString& text, int messageId)
{
    // 6047 is kept out of GetOwnIds because its text needs a number filled in, which the plain
    // lookup of the base class does not do.
    if (messageId != kTooFewTroops) {
        CKeiryakuUnitEntry::FormatRefusal(text, messageId);
        return;
    }
    // The troops needed are the message's first number.
    const LONG numbers[5] = {kTroopsNeeded, 0, 0, 0, 0};
    text = GetMessageTextWithValues(nullptr, numbers, static_cast<DWORD>(messageId));
}

int CKyuuenEntry::RunDialog(UnitTargetChoice& choice)
{
    return GetOrderDialogs().OrderKyuuen(m_officers, m_targets, choice);
}

CTask* CKyuuenEntry::MakeExecutor(const UnitTargetChoice& choice)
{
    return WithChosenOfficers(new CKyuuenExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

// --- aimed at a person -----------------------------------------------------------------

int CRikanEntry::FillTargets()
{
    m_targets.RemoveAll();
    CPersonList all;
    all.FillAll();
    // The test compares persons with the acting force, not with m_origin as the unit and facility
    // stratagems do.
    CListRefTest ofActor(GetActor());
    return m_targets.FilterFromWithArgs(all, &CPersonList::IsPoachTargetOf, &ofActor) > 0 ? 0 : 6068;
}

CTask* CRikanEntry::CreateExecutor()
{
    PersonTargetChoice choice;
    if (GetOrderDialogs().OrderRikan(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    return WithChosenOfficers(new CRikanExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

// --- aimed at a facility ---------------------------------------------------------------

int CKeiryakuFacilityEntry::FillFacilityTargets(ListPredicate test)
{
    m_targets.RemoveAll();
    CChiikiBuildingList all;
    all.FillAll();
    CListRefTest nearOrigin(m_origin);
    // Both facility stratagems share 6040 for an empty result, which is why each lists it among
    // its own ids.
    return m_targets.FilterFromWithArgs(all, test, &nearOrigin) > 0 ? 0 : 6040;
}

CTask* CYakiuchiEntry::CreateExecutor()
{
    FacilityTargetChoice choice;
    if (GetOrderDialogs().OrderYakiuchi(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    return WithChosenOfficers(new CYakiuchiExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

CTask* CDasshuEntry::CreateExecutor()
{
    FacilityTargetChoice choice;
    if (GetOrderDialogs().OrderDasshu(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    return WithChosenOfficers(new CDasshuExec(this, choice.officer, choice.target), choice.chosenOfficers);
}

// --- aimed at a force ------------------------------------------------------------------

int CRyuugenEntry::FillTargets()
{
    m_targets.RemoveAll();
    CForceList all;
    all.FillAll();
    CListRefTest ofActor(GetActor());
    CForceList others;
    // Filters twice: first the actor is left out along with whatever else fails the test against
    // it, then the main forces among the rest are kept.
    others.FilterFromWithArgs(all, &CForceList::IsOtherMainForceThan, &ofActor);
    m_targets.FilterFrom(others, &CForceList::IsMainForce);
    // The order names a target and a second force, so a single candidate is not enough.
    if (m_targets.GetCount() <= 1)
        return 5981;
    // One force with at least two officers is enough for the command. Officer counts of 1, 1 and 2
    // give 0, while 1, 1 and 1 give 5995. The loop removes nothing, so forces with a single
    // officer stay in m_targets and reach the dialog.
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (force && force->CountOfficers() > 1)
            return 0;
    }
    return 5995;
}

CTask* CRyuugenEntry::CreateExecutor()
{
    RyuugenChoice choice;
    if (GetOrderDialogs().OrderRyuugen(m_officers, m_targets, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new CRyuugenExec(this, choice.officer, choice.target, choice.second);
}

CCommandEntry* CreateKeiryakuEntry(CTask* parent, CForceData* actor, int commandIndex, CChiikiBuildingData* origin)
{
    // The index only selects the class, since each constructor passes its own kCommandIndex to the
    // base. A new stratagem needs a case here, or its index yields null.
    switch (commandIndex) {
    case CGihouEntry::kCommandIndex:
        return new CGihouEntry(parent, actor, origin);
    case CKakuranEntry::kCommandIndex:
        return new CKakuranEntry(parent, actor, origin);
    case CGekireiEntry::kCommandIndex:
        return new CGekireiEntry(parent, actor, origin);
    case CKyuuenEntry::kCommandIndex:
        return new CKyuuenEntry(parent, actor, origin);
    case CRikanEntry::kCommandIndex:
        return new CRikanEntry(parent, actor, origin);
    case CYakiuchiEntry::kCommandIndex:
        return new CYakiuchiEntry(parent, actor, origin);
    case CDasshuEntry::kCommandIndex:
        return new CDasshuEntry(parent, actor, origin);
    case CRyuugenEntry::kCommandIndex:
        return new CRyuugenEntry(parent, actor, origin);
    default:
        return nullptr;
    }
}
