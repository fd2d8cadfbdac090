/*
 * Builds five order dialogs for stratagems on the map out of static tables: a layout listing the
 * controls and a traits record holding sort keys, list pages and text ids. Each constructor hands
 * both tables and the candidate lists to the base class, which keeps the chosen officer and
 * target. What remains per dialog is UpdatePreview, which writes the current valid pair into the
 * controls, and MakeAdviser, which wraps the same pair in an executor. The control id is the link
 * between a table and UpdatePreview, so an id changed in one must change in the other.
 */
#include "orders/person/KeiryakuMapDialogs.h"

#include <algorithm>
#include <iterator>

#include "commands/DasshuExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "panels/list/ListKinds.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

IMPLEMENT_DYNAMIC(COrderDasshuDlg, CKeiryakuMapDlg)
IMPLEMENT_DYNAMIC(COrderGekireiDlg, CKeiryakuMapDlg)
IMPLEMENT_DYNAMIC(COrderGihouDlg, CKeiryakuMapDlg)
IMPLEMENT_DYNAMIC(COrderKakuranDlg, CKeiryakuMapDlg)
IMPLEMENT_DYNAMIC(COrderKyuuenDlg, CKeiryakuMapDlg)

namespace {

using namespace KeiryakuControls;

// The tactic that encourages a unit.
constexpr int kEncourageTactic = 28;

// The plate and its cover are both made here with one rectangle, so they lie exactly on top of
// each other and differ only by id.
DialogControl Frame(DWORD id)
{
    return MakeGameControl(kKindOrderPicturePlate, kPersonnelPlateFlags, id, 104, 88, 248, 216);
}
// N is deduced from the array, so the control count follows the table by itself. The layout refers
// to the array instead of copying it, so the array must outlive the layout; the callers here pass
// static arrays.
template <size_t N> OrderDialogLayout MakeLayout(DWORD number, LPCSTR name, DialogControl (&controls)[N], RECT rect)
{
    return OrderDialogLayout {number, name, 0x80000000, 0, 0, static_cast<DWORD>(N), controls, rect};
}

// The unit's and the facility's particulars, each null when not valid.
CUnitData* AsUnit(CMapObjectData* target)
{
    return target ? DowncastGameObject<CUnitData>(target) : nullptr;
}

CString ForceName(CMapObjectData* target)
{
    // A target without a force and a force that is no longer valid both give an empty text, which
    // blanks the field.
    CForceData* force = target ? target->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force->GetName() : CString();
}

CString LeaderAbility(CMapObjectData* target, LPCSTR format)
{
    CPersonData* leader = target ? target->GetLeader() : nullptr;
    // Validity is tested twice because C++ evaluates every argument before the call: the first
    // test is the flag for FormatNumber, the second keeps the ability from being read through an
    // invalid leader.
    return CKeiryakuDlg::FormatNumber(
        IsGameObjectValid(leader), IsGameObjectValid(leader) ? leader->GetAbility(kAbilityLeadership) : 0, format);
}

// The highest intelligence among the unit's members; empty without members.
CString HighestIntelligence(CMapObjectData* target)
{
    CGameDataList members;
    if (!target || target->GetMembers(members) == 0)
        return CString();
    // Starting at -1 separates "no officer found" from a real intelligence of 0. Members with 45,
    // 82 and 60 give 82; a list holding no officers leaves -1, and the flag below becomes false.
    int best = -1;
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            best = std::max(best, person->GetAbility(kAbilityIntelligence));
    return CKeiryakuDlg::FormatNumber(best >= 0, best);
}

CString OfficerAbility(CPersonData* officer, int ability, LPCSTR format = "%d")
{
    // The officer is tested only for null here, so callers pass the result of ValidOfficer and not
    // an unchecked pointer.
    return CKeiryakuDlg::FormatNumber(officer != nullptr, officer ? officer->GetAbility(ability) : 0, format);
}

// The parameter number is a template argument, so each instance is a plain function that a traits
// record can hold as its sort key. A block without an element counts as 0.
template <int Param> int KeyParam(CListBlock* block)
{
    return block->element ? block->element->GetParam(Param) : 0;
}

// Seize: the weakest facility first, by its leader's leadership, then troops.
int KeySeizeTarget(CListBlock* block)
{
    auto* facility = DowncastGameObject<CMapObjectData>(block->element);
    if (!facility)
        return 0;
    CPersonData* leader = facility->GetLeader();
    const int leadership = IsGameObjectValid(leader) ? leader->GetAbility(kAbilityLeadership) : 0;
    // Leadership is the high part of the key and troops only split equal leaders, which holds
    // while troops stay below 65536. Leadership 70 with 3000 troops gives 4590520, still below the
    // 4653056 of leadership 71 with none. A facility without a valid leader is ranked by its
    // troops alone.
    return leadership * 65536 + facility->GetTroops();
}

// Parameter 15 decides and parameter 18 breaks ties, provided the latter stays within 0 to 65535.
// Values 2 and 500 give 131572.
int KeyEncourageTarget(CListBlock* block)
{
    return KeyParam<15>(block) * 65536 + KeyParam<18>(block);
}

// Encourage: the most intelligent first, who can use the tactic before an
// equal who cannot.
int KeyEncourageOfficer(CListBlock* block)
{
    // The factor 256 leaves room for the tactic bit without letting it outweigh a point of
    // intelligence: 80 with the tactic gives 20481, 80 without it 20480, and 81 without it 20736.
    auto* person = DowncastGameObject<CPersonData>(block->element);
    return person
        ? person->GetAbility(kAbilityIntelligence) * 256 + (person->CanUseHeihouIndex(kEncourageTactic) ? 1 : 0)
        : 0;
}

} // namespace

// --- 奪取 ----------------------------------------------------------------------------------

namespace {
// The tables are function statics, built on the first call, so they are ready whenever a
// constructor asks for them, whatever the initialisation order of other globals.
OrderDialogLayout& DasshuLayout()
{
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderDasshuDlg::kTravel, 336, 152),
        Separator(496),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "目標設施"),
        Value(COrderDasshuDlg::kName, 104, 48, 144, 32),
        Label(1102, 312, 56, 80, "勢力"),
        Value(COrderDasshuDlg::kForce, 416, 56, 80),
        Label(1103, 312, 88, 80, "大將統率"),
        Value(COrderDasshuDlg::kLeadership, 416, 88, 40),
        Label(1104, 312, 120, 80, "士兵"),
        Value(COrderDasshuDlg::kTroops, 416, 120, 64),
        Label(1105, 312, 152, 80, "武力"),
        Value(COrderDasshuDlg::kWar, 416, 152, 40),
        Button(CKeiryakuDlg::kOfficerButton, 0, 152, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 152),
    };
    // The rectangle is left, top, right, bottom: 760 - 264 makes it 496 wide, the number also
    // given to Separator above. Its centre is 512, 384, as it is for the other dialogs here, so a
    // change of width should move both sides equally.
    static OrderDialogLayout layout = MakeLayout(229, "COrderDasshuDlg", controls, {264, 248, 760, 520});
    return layout;
}

// The record is filled by position, so its values must keep the order of the struct's members.
// This one starts with true, false, while the four unit dialogs start with false, true.
const KeiryakuMapTraits kDasshuTraits {true, false, KeySeizeTarget, 1, &CPersonList::KeyWar, 6042, &kFacilityPageSeize,
    &kPersonPageSeize, 8177, 8225, 8180, 8172};
} // namespace

COrderDasshuDlg::COrderDasshuDlg(const CPersonList& officers, const CChiikiBuildingList& targets)
    : CKeiryakuMapDlg(&DasshuLayout(), kCommandIndex, kExplanation, officers, targets, kDasshuTraits)
{
}

CCommandExec* COrderDasshuDlg::MakeAdviser()
{
    // The valid accessors are used so that the executor never receives a stale choice, and the
    // cast narrows the general map object to a facility. The new executor is not kept here; the
    // caller has to release it.
    return new CDasshuExec(nullptr, ValidOfficer(), DowncastGameObject<CChiikiBuildingData>(ValidTarget()));
}

void COrderDasshuDlg::UpdatePreview(bool)
{
    // The pair is read once, so all rows describe the same choice. Each row is written on every
    // call, with an empty text where there is nothing to show, so values of an earlier choice
    // cannot remain.
    CMapObjectData* target = ValidTarget();
    CPersonData* officer = ValidOfficer();
    auto* facility = target ? DowncastGameObject<CChiikiBuildingData>(target) : nullptr;
    SetValueText(kTravel, GetTravelText());
    SetValueText(kName, facility ? facility->GetFullName() : CString());
    SetValueText(kForce, ForceName(target));
    SetValueText(kLeadership, LeaderAbility(target, "%3d"));
    SetValueText(kTroops, FormatNumber(target != nullptr, target ? target->GetTroops() : 0, "%5d"));
    SetValueText(kWar, OfficerAbility(officer, kAbilityWar, "%3d"));
    ShowOfficerCard(officer);
    // There is no call to ShowUnitRows in this dialog, so it sets the officer's card and the state
    // of 執行 itself; the button is on only with both a target and an officer.
    EnableControl(kOrderExecuteId, target && officer);
}

// --- 激勵 ----------------------------------------------------------------------------------

namespace {
OrderDialogLayout& GekireiLayout()
{
    static DialogControl controls[] = {
        Caption(256),
        Travel(COrderGekireiDlg::kTravel, 320, 136),
        Separator(472),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "目標部隊"),
        Value(COrderGekireiDlg::kName, 104, 48, 96, 32),
        Frame(CKeiryakuDlg::kThumbnailFrame),
        Frame(CKeiryakuDlg::kThumbnailCover),
        Label(1101, 360, 88, 48, "士兵"),
        Value(COrderGekireiDlg::kTroops, 416, 88, 56),
        Label(1102, 360, 120, 48, "士氣"),
        Value(COrderGekireiDlg::kMorale, 416, 120, 56),
        Label(1103, 360, 152, 48, "狀態"),
        Value(COrderGekireiDlg::kState, 416, 152, 56),
        Label(1104, 360, 320, 48, "智力"),
        Value(COrderGekireiDlg::kIntelligence, 416, 320, 56),
        Label(1105, 360, 352, 48, "鼓舞"),
        Value(COrderGekireiDlg::kEncourage, 416, 352, 56),
        Button(CKeiryakuDlg::kOfficerButton, 0, 320, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 320),
    };
    static OrderDialogLayout layout = MakeLayout(231, "COrderGekireiDlg", controls, {276, 164, 748, 604});
    return layout;
}

// Unlike the other four records, this one has 0 after the target key, and its officer key is a
// local function because the order also depends on the tactic.
const KeiryakuMapTraits kGekireiTraits {false, true, KeyEncourageTarget, 0, KeyEncourageOfficer, 6053,
    &kUnitPageEncourage, &kPersonPageEncourage, 8179, 8221, 8055, COrderGekireiDlg::kExplanation};
} // namespace

COrderGekireiDlg::COrderGekireiDlg(const CPersonList& officers, const CUnitList& targets)
    : CKeiryakuMapDlg(&GekireiLayout(), kCommandIndex, kExplanation, officers, targets, kGekireiTraits)
{
}

CCommandExec* COrderGekireiDlg::MakeAdviser()
{
    // AsUnit yields null for a missing target or one that is not a unit, so the executor gets
    // either a unit or nothing.
    return new CGekireiExec(nullptr, ValidOfficer(), AsUnit(ValidTarget()));
}

void COrderGekireiDlg::UpdatePreview(bool)
{
    CPersonData* officer = ValidOfficer();
    // The ids go by position: travel, name, force, troops, morale, state. A 0 marks a row the
    // helper is not to fill: this dialog has no force row, and its state text is written below.
    ShowUnitRows({kTravel, kName, 0, kTroops, kMorale, 0});
    // The state as the unit names it (a unit in combat reads as engaged).
    CString state;
    // Without a unit the text stays empty and still gets written, which clears the previous state.
    if (CUnitData* unit = AsUnit(ValidTarget()))
        unit->GetStateName(state);
    SetValueText(kState, state);
    SetValueText(kIntelligence, OfficerAbility(officer, kAbilityIntelligence));
    // Blank means no officer is chosen, ○ that he can use the tactic and × that he cannot. The
    // test is the same as in KeyEncourageOfficer, so the mark agrees with the sorting.
    SetValueText(kEncourage, officer ? (officer->CanUseHeihouIndex(kEncourageTactic) ? "○" : "×") : "");
}

// --- 偽報 and 擾亂 --------------------------------------------------------------------------

namespace {
// The two share the frame; the fourth row differs.
template <class Dialog> void FillTrickControls(DialogControl (&controls)[19], LPCSTR fourthLabel)
{
    // The table has exactly 19 entries. One more would not compile, but one fewer would silently
    // leave an empty control at the end, so the size here, in the parameter and in both static
    // arrays changes together. The literal 1111 is the fourth row's value: kHighestIntelligence in
    // one dialog and kLeadership in the other, and both constants must keep that number.
    const DialogControl all[19] = {
        Caption(256),
        Travel(Dialog::kTravel, 376, 136),
        Separator(528),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "目標部隊"),
        Value(Dialog::kName, 104, 48, 96, 32),
        Frame(CKeiryakuDlg::kThumbnailFrame),
        Frame(CKeiryakuDlg::kThumbnailCover),
        Label(1101, 360, 56, 80, "勢力"),
        Value(Dialog::kForce, 448, 56, 80),
        Label(1102, 360, 88, 80, "士兵"),
        Value(Dialog::kTroops, 448, 88, 80),
        Label(1103, 360, 120, 80, "士氣"),
        Value(Dialog::kMorale, 448, 120, 80),
        Label(1104, 360, 152, 80, fourthLabel),
        Value(1111, 448, 152, 80),
        Label(1105, 360, 312, 80, "智力"),
        Value(Dialog::kIntelligence, 448, 312, 80),
        Button(CKeiryakuDlg::kOfficerButton, 0, 312, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 312),
    };
    // The local table ends with this call, so its entries are copied into the caller's static
    // array, which the layout goes on using.
    std::copy(std::begin(all), std::end(all), std::begin(controls));
}

OrderDialogLayout& GihouLayout()
{
    static DialogControl controls[19];
    // The lambda runs once, on the first call, and fills the array before the layout is handed
    // out. It needs no capture because the array is static.
    static OrderDialogLayout layout = [] {
        FillTrickControls<COrderGihouDlg>(controls, "最高智力");
        OrderDialogLayout made = MakeLayout(226, "COrderGihouDlg", controls, {248, 168, 776, 600});
        return made;
    }();
    return layout;
}

OrderDialogLayout& KakuranLayout()
{
    // This dialog needs an array of its own: the ids match those of the false report, but the
    // label of the fourth row differs, and sharing would let the later fill overwrite the earlier
    // one.
    static DialogControl controls[19];
    static OrderDialogLayout layout = [] {
        FillTrickControls<COrderKakuranDlg>(controls, "大將統率");
        OrderDialogLayout made = MakeLayout(233, "COrderKakuranDlg", controls, {248, 168, 776, 600});
        return made;
    }();
    return layout;
}

// The targets are sorted by parameter 39 as the record reports it, not by the text that
// HighestIntelligence works out for the preview.
const KeiryakuMapTraits kGihouTraits {false, true, KeyParam<39>, 1, &CPersonList::KeyIntelligence, 6036,
    &kUnitPageFalseReport, &kPersonPageFalseReport, 8179, 8219, 8055, COrderGihouDlg::kExplanation};
} // namespace

COrderGihouDlg::COrderGihouDlg(const CPersonList& officers, const CUnitList& targets)
    : CKeiryakuMapDlg(&GihouLayout(), kCommandIndex, kExplanation, officers, targets, kGihouTraits)
{
}

CCommandExec* COrderGihouDlg::MakeAdviser()
{
    return new CGihouExec(nullptr, ValidOfficer(), AsUnit(ValidTarget()));
}

void COrderGihouDlg::UpdatePreview(bool)
{
    ShowUnitRows({kTravel, kName, kForce, kTroops, kMorale, 0});
    // The helper has no slot for this row, so it is filled separately, from the member list as it
    // stands at each refresh.
    SetValueText(kHighestIntelligence, HighestIntelligence(ValidTarget()));
    SetValueText(kIntelligence, OfficerAbility(ValidOfficer(), kAbilityIntelligence));
}

namespace {
// Differs from the false report's record in the target parameter, the list pages and the text ids;
// the officers are sorted by intelligence in both.
const KeiryakuMapTraits kKakuranTraits {false, true, KeyParam<38>, 1, &CPersonList::KeyIntelligence, 6039,
    &kUnitPageDisturb, &kPersonPageDisturb, 8179, 8220, 8055, COrderKakuranDlg::kExplanation};
} // namespace

COrderKakuranDlg::COrderKakuranDlg(const CPersonList& officers, const CUnitList& targets)
    : CKeiryakuMapDlg(&KakuranLayout(), kCommandIndex, kExplanation, officers, targets, kKakuranTraits)
{
}

CCommandExec* COrderKakuranDlg::MakeAdviser()
{
    return new CKakuranExec(nullptr, ValidOfficer(), AsUnit(ValidTarget()));
}

void COrderKakuranDlg::UpdatePreview(bool)
{
    ShowUnitRows({kTravel, kName, kForce, kTroops, kMorale, 0});
    // The fourth row again, control 1111, this time with the leader's own ability instead of the
    // best among the members.
    SetValueText(kLeadership, LeaderAbility(ValidTarget(), "%d"));
    SetValueText(kIntelligence, OfficerAbility(ValidOfficer(), kAbilityIntelligence));
}

// --- 救援 ----------------------------------------------------------------------------------

namespace {
OrderDialogLayout& KyuuenLayout()
{
    static DialogControl controls[] = {
        Caption(256),
        Travel(COrderKyuuenDlg::kTravel, 320, 136),
        Separator(472),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "目標部隊"),
        Value(COrderKyuuenDlg::kName, 104, 48, 96, 32),
        Frame(CKeiryakuDlg::kThumbnailFrame),
        Frame(CKeiryakuDlg::kThumbnailCover),
        Label(1101, 360, 88, 48, "士兵"),
        Value(COrderKyuuenDlg::kTroops, 416, 88, 56),
        Label(1102, 360, 120, 48, "士氣"),
        Value(COrderKyuuenDlg::kMorale, 416, 120, 40),
        Label(1103, 360, 152, 48, "狀態"),
        Value(COrderKyuuenDlg::kState, 416, 152, 48),
        Button(CKeiryakuDlg::kOfficerButton, 0, 320, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 320),
        Label(1104, 360, 320, 48, "統率"),
        Value(COrderKyuuenDlg::kLeadership, 416, 320, 40),
    };
    // The rectangle equals that of the encourage dialog, 472 by 440, and the separator's width
    // follows it.
    static OrderDialogLayout layout = MakeLayout(232, "COrderKyuuenDlg", controls, {276, 164, 748, 604});
    return layout;
}

const KeiryakuMapTraits kKyuuenTraits {false, true, KeyParam<12>, 1, &CPersonList::KeyLeadership, 6050,
    &kUnitPageRescue, &kPersonPageRescue, 8179, 8222, 8055, COrderKyuuenDlg::kExplanation};
} // namespace

COrderKyuuenDlg::COrderKyuuenDlg(const CPersonList& officers, const CUnitList& targets)
    : CKeiryakuMapDlg(&KyuuenLayout(), kCommandIndex, kExplanation, officers, targets, kKyuuenTraits)
{
}

CCommandExec* COrderKyuuenDlg::MakeAdviser()
{
    return new CKyuuenExec(nullptr, ValidOfficer(), AsUnit(ValidTarget()));
}

void COrderKyuuenDlg::UpdatePreview(bool)
{
    // The state slot is filled by the helper here, while the encourage dialog passes 0 and asks
    // the unit for its state name.
    ShowUnitRows({kTravel, kName, 0, kTroops, kMorale, kState});
    // The format pads to three places, so 85 is written with one leading space and the digits stay
    // aligned on the right.
    SetValueText(kLeadership, OfficerAbility(ValidOfficer(), kAbilityLeadership, "%3d"));
}
