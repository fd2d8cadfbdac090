/*
 * Runs five dialogs that send officers to improve a city or base, four of them for a fixed cost
 * per officer. A spec gives each dialog its cost, ranking and funds plate, and says whether it
 * works on the base or the city. SetupChoices prepares the officers and calls the virtual
 * FillValues for the figures that don't depend on the choice. Each new choice passes through
 * OnCommand, and UpdatePreview then shows cost against funds and enables the execute button. OnOK
 * copies the chosen officers into the result.
 */
#include "orders/person/OrderDevelopmentDlg.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "panels/list/ListKinds.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderDevelopmentDlg, COrderOfficersDlg)
IMPLEMENT_DYNAMIC(COrderJunsatsuDlg, COrderDevelopmentDlg)
IMPLEMENT_DYNAMIC(COrderKaikonDlg, COrderDevelopmentDlg)
IMPLEMENT_DYNAMIC(COrderKaishuuDlg, COrderDevelopmentDlg)
IMPLEMENT_DYNAMIC(COrderShougyouDlg, COrderDevelopmentDlg)
IMPLEMENT_DYNAMIC(COrderKunrenDlg, COrderDevelopmentDlg)

namespace {

// Used by the specs and directly by CanAffordDevelopment, so a spec with another cost above 0
// would need its own check.
constexpr int kCostPerOfficer = 50;
constexpr int kHoverChoose = 8168;
constexpr int kHoverCancel = 8172;
constexpr int kMaxOrder = 1000;
constexpr int kMaxMorale = 100;
constexpr int kParamFundsIncome = 104;
constexpr int kParamProvisionsIncome = 105;

// The entries every member has (title plate, separator, 執行武將, the table
// and the card), then the member's own.
std::vector<DialogControl> WithCommonControls(LONG titleY, std::initializer_list<DialogControl> own)
{
    std::vector<DialogControl> controls {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, titleY, 96, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 464, COrderDlgSeparator::kHeight),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1000, 0, 48, 104, 40, "執行武將"),
        MakeGameControl(kKindParamTable, kOrderStillFlags, 2560, 104, 48, 360, 144),
        MakeGameControl(kKindCardItem, kOrderStillFlags, 2200, 256, 56, 0, 0),
    };
    // The member's own entries follow the common ones, so the total differs from layout to layout
    // and is taken from the vector.
    controls.insert(controls.end(), own);
    return controls;
}

OrderDialogLayout MakeLayout(DWORD number, LPCSTR name, std::vector<DialogControl>& controls, RECT rect)
{
    // The layout stores controls.data(), so the vector must outlive it and must not grow
    // afterwards. Hence the callers keep both as statics, the vector first.
    return OrderDialogLayout {
        number, name, 0x80000000, 0, 0, static_cast<DWORD>(controls.size()), controls.data(), rect};
}

// 巡察 and 開墾: funds, the value and a third row.
template <DWORD Number> OrderDialogLayout& CityLayout(LPCSTR name, LPCSTR valueCaption, LPCSTR thirdCaption)
{
    // One pair of statics exists per Number, built from the first call's captions. Two dialogs
    // sharing a Number would share the first one's texts.
    static std::vector<DialogControl> controls = WithCommonControls(0,
        {
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 200, 96, 32, "資金"),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1104, 104, 200, 136, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 240, 96, 32, valueCaption),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1105, 104, 240, 96, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 280, 96, 32, thirdCaption),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1106, 104, 280, 64, 32),
        });
    static OrderDialogLayout layout = MakeLayout(Number, name, controls, {280, 228, 744, 540});
    return layout;
}

OrderDialogLayout& RepairLayout()
{
    // Plate ids are not used alike in all layouts: 1103 is a value plate here but a caption in the
    // city and commerce layouts. GetControlPicture settles this by the entry's kind.
    static std::vector<DialogControl> controls = WithCommonControls(0,
        {
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 200, 96, 32, "資金"),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1103, 104, 200, 136, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 240, 96, 32, "耐久"),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1104, 104, 240, 96, 32),
        });
    static OrderDialogLayout layout = MakeLayout(204, "COrderKaishuuDlg", controls, {280, 248, 744, 520});
    return layout;
}

OrderDialogLayout& CommerceLayout()
{
    // Caption 1103 has no text here because FillValues asks the city for it.
    static std::vector<DialogControl> controls = WithCommonControls(0,
        {
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 200, 96, 32, "資金"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 240, 96, 32, "收益"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 280, 96, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1104, 104, 200, 136, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1105, 104, 240, 96, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1106, 104, 280, 56, 32),
        });
    static OrderDialogLayout layout = MakeLayout(202, "COrderShougyouDlg", controls, {280, 228, 744, 540});
    return layout;
}

OrderDialogLayout& TrainingLayout()
{
    // The title sits 8 lower than in the other layouts, and there is no funds row because training
    // costs nothing.
    static std::vector<DialogControl> controls = WithCommonControls(8,
        {
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 200, 96, 32, "士氣"),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1102, 104, 200, 80, 32),
        });
    static OrderDialogLayout layout = MakeLayout(206, "COrderKunrenDlg", controls, {280, 268, 744, 500});
    return layout;
}

// clang-format off
const DevelopmentDlgSpec kPatrol {0, 6003, 8208, {29, kAbilityIntelligence, "智力", &kPersonPagePatrol,
    CPersonList::KeyIntelligenceOrder}, kCostPerOfficer, false, 1104};
const DevelopmentDlgSpec kCommerce {1, 6005, 8209, {30, kAbilityPolitics, "政治", &kPersonPageCommerce,
    CPersonList::KeyPoliticsOrder}, kCostPerOfficer, false, 1104};
const DevelopmentDlgSpec kCultivation {2, 6007, 8210, {30, kAbilityPolitics, "政治", &kPersonPageCultivate,
    CPersonList::KeyPoliticsOrder}, kCostPerOfficer, false, 1104};
// Works on the base rather than the city, and shows the funds on plate 1103, in line with the
// repair layout.
const DevelopmentDlgSpec kRepair {3, 5951, 8211, {27, kAbilityLeadership, "統率", &kPersonPageRepair,
    CPersonList::KeyLeadershipOrder}, kCostPerOfficer, true, 1103};
// A cost of 0 switches off both affordability checks, and a funds plate of 0 makes UpdatePreview
// skip the funds text.
const DevelopmentDlgSpec kTraining {5, 6011, 8213, {28, kAbilityWar, "武力", &kPersonPageTrain,
    CPersonList::KeyWarOrder}, 0, true, 0};
// clang-format on

CString Ratio(int value, int maximum)
{
    CString text;
    text.Format("%d/%d", value, maximum);
    return text;
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

// --- the family -------------------------------------------------------------------------

COrderDevelopmentDlg::COrderDevelopmentDlg(
    OrderDialogLayout* layout, const DevelopmentDlgSpec& spec, const CPersonList& candidates)
    : COrderOfficersDlg(layout, spec.commandIndex, spec.explanation, spec.ranking, candidates)
    , m_spec(spec)
{
}

COrderDevelopmentDlg::~COrderDevelopmentDlg()
{
    // The plates are this class's members: the window goes first.
    CloseBeforeMembersGo();
}

// Passed to the officer picker to judge a selection: 1 accepts it and 0 refuses it. It is static
// and can't see the spec, so it uses the common cost.
int COrderDevelopmentDlg::CanAffordDevelopment(const CGameDataList& selection)
{
    if (selection.IsEmpty())
        return 1;
    if (selection.GetCount() > kMaxOfficers)
        return 0;
    CPersonData* first = First(selection);
    CForceData* corps = CorpsOf(selection);
    // With no city or corps to charge, the selection is let through; IsAffordable later refuses to
    // execute without a corps or facility.
    if (!first || !first->GetCity() || !corps)
        return 1;
    // With funds of 120, two officers cost 100 and pass, while three cost 150 and are refused.
    // Funds equal to the cost are enough.
    return corps->GetFunds() < kCostPerOfficer * selection.GetCount() ? 0 : 1;
}

CChiikiBuildingData* COrderDevelopmentDlg::GetFacility() const
{
    // Repair and training act on the base where the officers are, which need not be a city; the
    // other dialogs need the city itself.
    if (m_spec.atBase)
        return GetListBase(m_candidates);
    return GetCandidateCity();
}

CCityData* COrderDevelopmentDlg::GetCandidateCity() const
{
    CPersonData* first = First(m_candidates);
    CCityData* city = first ? first->GetCity() : nullptr;
    return IsGameObjectValid(city) ? city : nullptr;
}

bool COrderDevelopmentDlg::IsAffordable() const
{
    // Nobody chosen counts as not affordable, which is what keeps the execute button disabled at
    // the start.
    if (m_chosen.IsEmpty())
        return false;
    // Free commands skip the corps and facility checks, so any chosen officer is enough.
    if (m_spec.costPerOfficer == 0)
        return true;
    CForceData* corps = CorpsOf(m_candidates);
    return corps && GetFacility() && corps->GetFunds() >= m_spec.costPerOfficer * m_chosen.GetCount();
}

int COrderDevelopmentDlg::GetFundsColour() const
{
    // An empty choice is tested first, because IsAffordable is false for it too and the funds
    // would otherwise show in the shortage colour.
    return m_chosen.IsEmpty() || IsAffordable() ? kColourNormal : kColourShort;
}

void COrderDevelopmentDlg::SetCaption(int id, LPCSTR text)
{
    // The plate is created at the size given in the layout, so an id without an entry, or one that
    // is not a caption plate, is skipped.
    const DialogControl* entry = FindControlEntry(id);
    if (auto* plate = DynamicDowncast<CVornCaptionPlateText>(GetControlPicture(id)); entry && plate)
        plate->Create(text, GetControlWidth(*entry), GetControlHeight(*entry), -1, 0);
}

BOOL COrderDevelopmentDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(LOWORD(wParam)) != kChooseButton)
        return COrderDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    // The picker gets the funds check only when the command costs something.
    ChooseOfficers(m_spec.costPerOfficer > 0 ? CanAffordDevelopment : nullptr);
    return TRUE;
}

void COrderDevelopmentDlg::OnOK()
{
    m_result.RemoveAll();
    // Copied before the base class closes the order, so the result holds only a confirmed choice.
    m_result.AddFrom(m_chosen);
    COrderDlg::OnOK();
}

CDIB* COrderDevelopmentDlg::GetControlPicture(int id)
{
    // The plates 1100-1106 are captions or values as the member's layout
    // has them.
    if (id >= kTitleCaption && id <= kLastPlate) {
        // Both arrays are indexed by id minus 1100, and each id uses just one of them: 1103 is
        // m_values[3] for repair and m_captions[3] for commerce. An id the layout lacks, such as
        // 1105 for repair, gives null.
        const DialogControl* entry = FindControlEntry(id);
        if (!entry)
            return nullptr;
        if (GetControlKind(*entry) == kKindOrderValuePlate)
            return &m_values[id - kTitleCaption];
        return &m_captions[id - kTitleCaption];
    }
    return COrderOfficersDlg::GetControlPicture(id);
}

void COrderDevelopmentDlg::SetupChoices()
{
    SetupOfficers(m_captions[0]);
    // The figures depend on the candidates alone, so they are filled once here and not at each
    // change of officers.
    FillValues();
}

void COrderDevelopmentDlg::UpdatePreview(bool)
{
    ShowChosen();
    if (m_spec.fundsPlate) {
        CForceData* corps = CorpsOf(m_candidates);
        const int funds = corps ? corps->GetFunds() : 0;
        CString text;
        // Before a choice the cost is left blank, as in "   /1200"; three officers at 50 give
        // "150/1200".
        if (m_chosen.IsEmpty())
            text.Format("   /%d", funds);
        else
            text.Format("%d/%d", m_spec.costPerOfficer * m_chosen.GetCount(), funds);
        if (auto* plate = DynamicDowncast<CVornText>(GetControlPicture(m_spec.fundsPlate)))
            plate->SetTextColor(GetFundsColour());
        SetValueText(m_spec.fundsPlate, text);
    }
    EnableControl(kOrderExecuteId, IsAffordable());
}

void COrderDevelopmentDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, kHoverChoose, kHoverChoose);
    // The reason for a disabled button is looked for in order: no officers, then too little money.
    // The order matters because IsAffordable is also false for an empty choice.
    const int disabled = m_chosen.IsEmpty() ? kPrompt : (!IsAffordable() ? kUnaffordable : m_spec.explanation);
    SetButtonExplanations(kOrderExecuteId, m_spec.executeExplanation, disabled);
    SetButtonExplanations(kOrderCancelId, kHoverCancel, kHoverCancel);
}

// --- the members --------------------------------------------------------------------------

COrderJunsatsuDlg::COrderJunsatsuDlg(const CPersonList& candidates)
    : COrderDevelopmentDlg(&CityLayout<201>("COrderJunsatsuDlg", "民心", "增加兵役"), kPatrol, candidates)
{
}

void COrderJunsatsuDlg::FillValues()
{
    CCityData* city = GetCandidateCity();
    // Popular support is shown against a fixed 1000. Without a valid city both plates are set to
    // empty text.
    SetValueText(1105, city ? Ratio(city->GetPopularSupport(), kMaxOrder) : CString());
    SetValueText(1106, city ? Number(city->GetDraftShare(-1)) : CString());
}

COrderKaikonDlg::COrderKaikonDlg(const CPersonList& candidates)
    : COrderDevelopmentDlg(&CityLayout<203>("COrderKaikonDlg", "收穫", ""), kCultivation, candidates)
{
}

void COrderKaikonDlg::FillValues()
{
    CCityData* city = GetCandidateCity();
    CString label;
    // The layout leaves caption 1103 empty; the city supplies the label for the same parameter
    // whose value goes to plate 1106, so the two must use one constant. Without a city the label
    // stays empty.
    if (city)
        city->GetParamLabel(kParamProvisionsIncome, label);
    SetCaption(1103, label);
    SetValueText(1105, city ? Ratio(city->GetAgriculture(), city->GetMaxAgriculture()) : CString());
    SetValueText(1106, city ? Number(city->GetParam(kParamProvisionsIncome)) : CString());
}

COrderKaishuuDlg::COrderKaishuuDlg(const CPersonList& candidates)
    : COrderDevelopmentDlg(&RepairLayout(), kRepair, candidates)
{
}

void COrderKaishuuDlg::FillValues()
{
    // The repair spec has atBase set, so this is the base of the candidates and durability shows
    // even when it is not a city.
    CChiikiBuildingData* base = GetFacility();
    SetValueText(1104, base ? Ratio(base->GetDurability(), base->GetMaxDurability()) : CString());
}

COrderShougyouDlg::COrderShougyouDlg(const CPersonList& candidates)
    : COrderDevelopmentDlg(&CommerceLayout(), kCommerce, candidates)
{
}

void COrderShougyouDlg::FillValues()
{
    CCityData* city = GetCandidateCity();
    CString label;
    if (city)
        city->GetParamLabel(kParamFundsIncome, label);
    // Fills the caption that the commerce layout left without text, using the funds income
    // parameter for both label and value.
    SetCaption(1103, label);
    SetValueText(1105, city ? Ratio(city->GetCommerce(), city->GetCommerceCap()) : CString());
    SetValueText(1106, city ? Number(city->GetParam(kParamFundsIncome)) : CString());
}

COrderKunrenDlg::COrderKunrenDlg(const CPersonList& candidates)
    : COrderDevelopmentDlg(&TrainingLayout(), kTraining, candidates)
{
}

void COrderKunrenDlg::FillValues()
{
    CChiikiBuildingData* base = GetFacility();
    // Morale is shown against a fixed 100, on plate 1102, which is a value plate in this layout
    // and a caption in the others.
    SetValueText(1102, base ? Ratio(base->GetMorale(), kMaxMorale) : CString());
}
