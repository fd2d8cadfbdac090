/*
 * Runs two order dialogs on the shared stratagem base: one sets an officer on a person, the other
 * sets an officer on a pair of forces. Each handles its choice buttons in OnCommand, where a
 * changed choice leads to a preview refresh and, once complete, to advice from a temporary
 * executor. UpdatePreview derives the rows and the state of 執行 from the current members, so these
 * must be changed before a refresh. In the force dialog the second choice depends on the first and
 * is dropped when the first changes.
 */
#include "orders/person/KeiryakuForceDialogs.h"

#include <iterator>

#include "commands/KeiryakuForceExec.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderRikanDlg, CKeiryakuDlg)
IMPLEMENT_DYNAMIC(COrderRyuugenDlg, CKeiryakuDlg)

namespace {

using namespace KeiryakuControls;

constexpr int kLoyaltyParam = 81;
// The force lists are ordered by their friendship (lowest first).
constexpr int kForceOrderParam = 130;

// Validity is tested twice because the value is evaluated before FormatNumber looks at its flag.
// The text is padded to three places, so 85 becomes a space and 85, and an invalid person gives an
// empty text.
CString Intelligence(const CPersonData* person)
{
    return CKeiryakuDlg::FormatNumber(
        IsGameObjectValid(person), IsGameObjectValid(person) ? person->GetAbility(kAbilityIntelligence) : 0, "%3d");
}

// An invalid or null force gives an empty text, which blanks its row.
CString ForceName(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetName() : CString();
}

} // namespace

// --- 離間 ----------------------------------------------------------------------------------

namespace {
// The table and the layout are static, so the pointers handed to the base stay good after this
// function returns, and all dialogs of this class share one layout. The table has to stand before
// the layout, which points to it.
OrderDialogLayout& RikanLayout()
{
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderRikanDlg::kTravel, 256, 152),
        Separator(448),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "對象武將"),
        Card(COrderRikanDlg::kTargetCard, 104, 48),
        Label(1102, 312, 48, 48, "勢力"),
        Value(COrderRikanDlg::kForce, 368, 48, 80),
        Label(1103, 312, 80, 48, "忠誠"),
        Value(COrderRikanDlg::kLoyalty, 368, 80, 40),
        Label(1104, 312, 112, 48, "智力"),
        Value(COrderRikanDlg::kTargetIntelligence, 368, 112, 40),
        Button(CKeiryakuDlg::kOfficerButton, 0, 176, "執行武將"),
        Card(COrderRikanDlg::kActorCard, 104, 176),
        Label(1105, 312, 176, 48, "智力"),
        Value(COrderRikanDlg::kIntelligence, 368, 176, 40),
    };
    // The count is taken from the table itself, so adding or removing an entry needs no second
    // change.
    static OrderDialogLayout layout {228, "COrderRikanDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {288, 236, 736, 532}};
    return layout;
}
} // namespace

COrderRikanDlg::COrderRikanDlg(const CPersonList& officers, const CPersonList& targets)
    : CKeiryakuDlg(&RikanLayout(), kCommandIndex, kExplanation, officers)
{
    m_targets.CopyFrom(targets);
}

void COrderRikanDlg::SetupChoices()
{
    SetupCaption();
    EnableForChoice(kTargetButton, m_targets);
    EnableForChoice(kOfficerButton, m_officers);
    // One target alone is preset, since its button is disabled. With an officer preset as well,
    // the dialog then opens complete and is advised on as soon as it is shown.
    if (m_targets.GetCount() == 1) {
        // Targets are sorted with mode 1, lowest intelligence first, while PresetOfficer takes the
        // officer with the highest.
        m_targets.SortByKey(&CPersonList::KeyIntelligence, 1);
        m_target = DowncastGameObject<CPersonData>(m_targets.GetHead());
    }
    PresetOfficer(&CPersonList::KeyIntelligence);
}

BOOL COrderRikanDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id != kOfficerButton && id != kTargetButton) {
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
    // Each choice ends with a refresh, whether confirmed or not.
    PreviewRefresher refresh(this);
    if (id == kOfficerButton) {
        ChooseOfficer(&CPersonList::KeyIntelligence, &kPersonPageDiscordActor);
        return TRUE;
    }
    // Kept for the comparison below, because the selection writes m_target directly.
    CPersonData* before = m_target;
    m_targets.SortByKey(&CPersonList::KeyIntelligence, 1);
    if (SelectPerson(m_target, m_targets, kTargetPrompt, &kPersonPageDiscordTarget)) {
        // This refresh is needed besides the refresher's, which acts only on leaving the function:
        // the advice comes before that and should find the new target already displayed.
        RefreshPreview();
        if (m_target != before)
            Advise();
    }
    return TRUE;
}

CPersonData* COrderRikanDlg::ValidTarget() const
{
    return IsGameObjectValid(m_target) ? m_target : nullptr;
}

bool COrderRikanDlg::IsChoiceComplete() const
{
    return ValidTarget() && ValidOfficer();
}

void COrderRikanDlg::StoreResult()
{
    m_resultOfficer = m_officer;
    m_resultTarget = m_target;
}

CCommandExec* COrderRikanDlg::MakeAdviser()
{
    // Advise asks for the executor only after IsChoiceComplete, so both pointers are valid here.
    // Advise also owns and deletes the object.
    return new CRikanExec(nullptr, ValidOfficer(), ValidTarget());
}

void COrderRikanDlg::UpdatePreview(bool)
{
    CPersonData* target = ValidTarget();
    CPersonData* officer = ValidOfficer();
    ShowOfficerCard(officer, kActorCard);
    ShowOfficerCard(target, kTargetCard);
    // The journey is measured to the target's base. Without a target or a base the text appears
    // without a number.
    SetValueText(kTravel, FormatTravelDays(GetOrigin(), target ? target->GetBase() : nullptr));
    SetValueText(kForce, ForceName(target ? target->GetForce() : nullptr));
    CString loyalty;
    // Loyalty is fetched as text and then padded to three places like the numbers beside it, so 95
    // gets one leading space. Without a target the row is blank.
    if (target) {
        CString value;
        target->GetParamText(kLoyaltyParam, value);
        loyalty.Format("%3s", static_cast<LPCSTR>(value));
    }
    SetValueText(kLoyalty, loyalty);
    SetValueText(kTargetIntelligence, Intelligence(target));
    SetValueText(kIntelligence, Intelligence(officer));
    // The condition matches IsChoiceComplete, so 執行 opens exactly when the strategist could judge
    // the choice.
    EnableControl(kOrderExecuteId, target && officer);
}

void COrderRikanDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8174, kTargetPrompt);
    SetButtonExplanations(kOfficerButton, 8168, kTargetPrompt);
    // The missing target is reported before the missing officer, so with neither chosen 8038 is
    // used.
    SetButtonExplanations(kOrderExecuteId, 8223,
        !ValidTarget()        ? 8038
            : !ValidOfficer() ? kOfficerPrompt
                              : kTargetPrompt);
    SetButtonExplanations(kOrderCancelId, 8172, 8172);
}

// --- 流言 ----------------------------------------------------------------------------------

namespace {
// As with the other layout, static storage keeps the table alive for the dialogs. The two force
// names use plates 32 high instead of the default 24, and both intelligence rows belong to the
// first force.
OrderDialogLayout& RyuugenLayout()
{
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderRyuugenDlg::kTravel, 280, 152),
        Separator(440),
        Button(COrderRyuugenDlg::kTargetButton, 0, 48, "對象勢力"),
        Value(COrderRyuugenDlg::kTargetName, 104, 48, 80, 32),
        Label(1102, 312, 52, 80, "君主智力"),
        Value(COrderRyuugenDlg::kRulerIntelligence, 400, 52, 40),
        Label(1103, 312, 84, 80, "軍師智力"),
        Value(COrderRyuugenDlg::kStrategistIntelligence, 400, 84, 40),
        Button(COrderRyuugenDlg::kSecondButton, 0, 112, "目標勢力"),
        Value(COrderRyuugenDlg::kSecondName, 104, 112, 80, 32),
        Button(COrderRyuugenDlg::kActorButton, 0, 160, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 160),
        Label(1104, 312, 160, 80, "智力"),
        Value(COrderRyuugenDlg::kIntelligence, 400, 160, 40),
    };
    static OrderDialogLayout layout {227, "COrderRyuugenDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {292, 248, 732, 520}};
    return layout;
}
} // namespace

COrderRyuugenDlg::COrderRyuugenDlg(const CPersonList& officers, const CForceList& forces)
    : CKeiryakuDlg(&RyuugenLayout(), kCommandIndex, kExplanation, officers)
{
    m_forces.CopyFrom(forces);
    // Must come after the forces are copied; the officers it reads were already copied by the base
    // constructor. Both force lists are later drawn from this reduced list.
    FilterTargets();
}

void COrderRyuugenDlg::FilterTargets()
{
    auto* first = m_officers.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_officers.GetHead());
    CForceData* own = first ? first->GetForce() : nullptr;
    // Without a valid own force there is nothing to compare with, and the list stays unfiltered.
    if (!IsGameObjectValid(own))
        return;
    CForceList kept;
    for (CGameDataList::Position pos = m_forces.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        // A force is dropped when it shares the own main force, is linked with the own force, or
        // has at most one officer: one with 1 officer goes, one with 2 may stay. Coalition
        // membership excludes it only when both sides are in the coalition. GetNext has already
        // advanced pos, so continue moves on to the next entry.
        if (!force || force->IsSameMainForce(own) || own->IsLinkedWith(force) || force->CountOfficers() <= 1
            || (own->IsInCoalition() && force->IsInCoalition()))
            continue;
        kept.Add(force);
    }
    // The kept forces are gathered apart and copied back at the end, so m_forces does not change
    // while it is being walked.
    m_forces.CopyFrom(kept);
}

// The list comes back empty without a valid target. Otherwise it holds the filtered forces outside
// the target's main force, so the target cannot be paired with a force of its own side.
void COrderRyuugenDlg::GetSecondCandidates(CForceList& list) const
{
    list.RemoveAll();
    if (!IsGameObjectValid(m_target))
        return;
    for (CGameDataList::Position pos = m_forces.GetHeadPosition(); pos;) {
        auto* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (force && !force->IsSameMainForce(m_target))
            list.Add(force);
    }
    list.SortByParam(kForceOrderParam, 1);
}

void COrderRyuugenDlg::SetupChoices()
{
    SetupCaption();
    // Only the officer is preset. Both forces are left to the player, even when a single one is
    // offered, and the target button is set in UpdatePreview instead.
    PresetOfficer(&CPersonList::KeyIntelligence);
    EnableForChoice(kActorButton, m_officers);
}

BOOL COrderRyuugenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id != kTargetButton && id != kSecondButton && id != kActorButton) {
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
    // Each choice ends with a refresh, whether confirmed or not.
    PreviewRefresher refresh(this);
    switch (id) {
    case kTargetButton: {
        CForceData* before = m_target;
        // m_forces itself is reordered, which is harmless to the choices because they are held as
        // pointers and not as positions.
        m_forces.SortByParam(kForceOrderParam, 1);
        // The second force was chosen against the target before.
        if (SelectForce(m_target, m_forces, 5983, &kForcePageRumour1) && m_target != before)
            m_second = nullptr;
        // No advice is asked for here: a new target has just cleared the second force, so the
        // choice is incomplete. Confirming the same target again keeps the second force.
        return TRUE;
    }
    case kSecondButton: {
        CForceList offered;
        GetSecondCandidates(offered);
        CForceData* before = m_second;
        // The selection is not opened on an empty list, which occurs without a target or when the
        // remaining forces all share its main force.
        if (!offered.IsEmpty() && SelectForce(m_second, offered, 5984, &kForcePageRumour2)) {
            RefreshPreview();
            if (m_second != before)
                Advise();
        }
        return TRUE;
    }
    // Only kActorButton gets here, since other ids were returned above.
    default:
        ChooseOfficer(&CPersonList::KeyIntelligence, &kPersonPageRumour);
        return TRUE;
    }
}

bool COrderRyuugenDlg::IsChoiceComplete() const
{
    return ValidOfficer() && IsGameObjectValid(m_target) && IsGameObjectValid(m_second);
}

void COrderRyuugenDlg::StoreResult()
{
    m_resultOfficer = m_officer;
    m_resultTarget = m_target;
    m_resultSecond = m_second;
}

CCommandExec* COrderRyuugenDlg::MakeAdviser()
{
    // The forces are passed without another test because Advise has already checked all three
    // choices through IsChoiceComplete.
    return new CRyuugenExec(nullptr, ValidOfficer(), m_target, m_second);
}

void COrderRyuugenDlg::UpdatePreview(bool)
{
    CForceData* target = IsGameObjectValid(m_target) ? m_target : nullptr;
    CForceData* second = IsGameObjectValid(m_second) ? m_second : nullptr;
    CPersonData* officer = ValidOfficer();
    // The rumour is carried to the target's ruler; nothing is shown when he
    // has no base.
    CPersonData* ruler = target ? target->GetRuler() : nullptr;
    CChiikiBuildingData* rulerBase = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    CChiikiBuildingData* origin = GetOrigin();
    // Three outcomes are possible: the text without a number while the target or the commanding
    // facility is missing, the days when the ruler has a valid base, and an empty text when he has
    // none.
    CString travel = FormatTravelDays(nullptr, nullptr);
    if (target && IsGameObjectValid(origin))
        travel = IsGameObjectValid(rulerBase) ? FormatTravelDays(origin, rulerBase) : CString();
    SetValueText(kTravel, travel);
    SetValueText(kTargetName, ForceName(target));
    SetValueText(kRulerIntelligence, Intelligence(ruler));
    SetValueText(kStrategistIntelligence, Intelligence(target ? target->GetStrategist() : nullptr));
    SetValueText(kSecondName, ForceName(second));
    SetValueText(kIntelligence, Intelligence(officer));
    ShowOfficerCard(officer);
    EnableControl(kTargetButton, m_forces.GetCount() > 1);
    // The second force can be picked only after the first, because its candidates are computed
    // from the target.
    EnableControl(kSecondButton, target != nullptr);
    EnableControl(kOrderExecuteId, IsChoiceComplete());
}

void COrderRyuugenDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8181, kExplanation);
    SetButtonExplanations(kSecondButton, 8182, 8039);
    SetButtonExplanations(kActorButton, 8168, kExplanation);
    // The first missing choice decides the text, in the order target, second force, officer: with
    // a target but no second force it is 8056.
    const int disabled = !IsGameObjectValid(m_target) ? 8039
        : !IsGameObjectValid(m_second)                ? 8056
        : !ValidOfficer()                             ? kOfficerPrompt
                                                      : 8039;
    SetButtonExplanations(kOrderExecuteId, 8226, disabled);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
