/*
 * Builds the drawables of an order dialog from its layout, keeps the chosen officer and target,
 * and has a temporary executor comment on the choice. The constructor registers each drawable
 * under its control id, and later lookups for captions, plates and cards go through that map. A
 * confirmed choice that differs from the one before runs first through the preview refresh and
 * then through Advise, which stays silent until IsChoiceComplete holds. OnOK copies the choice
 * into the result members before the dialog ends. The map variant adds a target picked on the map,
 * driven by a traits record that its leaf supplies.
 */
#include "orders/person/KeiryakuDlg.h"

#include <cstring>

#include "commands/CommandExec.h"
#include "framework/draw/VisualObject.h"
#include "orders/base/SeveralOfficers.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListSelection.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

IMPLEMENT_DYNAMIC(CKeiryakuDlg, CPersonnelDlg)
IMPLEMENT_DYNAMIC(CKeiryakuMapDlg, CKeiryakuDlg)

namespace {

constexpr PictureId kFramePicture = 199;
constexpr PictureId kCoverPicture = 200;
// The thumbnail lies three pixels inside its frame.
constexpr LONG kThumbnailInset = 3;
constexpr LONG kThumbnailWidth = 240;
constexpr LONG kThumbnailHeight = 208;
constexpr LONG kThumbnailDepth = 0;
constexpr LONG kCoverDepth = 4;

// A null return means the kind has no drawable here; the constructor then registers nothing, and
// GetControlPicture passes that id on to COrderDlg. A new kind used in a layout needs a case here
// to get its own drawable.
std::unique_ptr<CDIB> MakeDrawable(int kind)
{
    switch (kind) {
    case kKindParamPlateText:
        return std::make_unique<CVornParamPlateText>();
    case kKindOrderValuePlate:
    // The kind after the value plate is the one KeiryakuControls::Travel uses for the travel days;
    // it draws with the same class.
    case kKindOrderValuePlate + 1:
        return std::make_unique<CVornBasePlateText>();
    case kKindPartsButton:
        return std::make_unique<CVornTextPartsBtn>();
    case kKindCardItem:
        return std::make_unique<CVornCardItemCtrl>();
    case kKindOrderPicturePlate:
        return std::make_unique<CVornPlateCtrl>();
    case kKindOrderCaptionPlate:
    case kKindOrderTitlePlate:
        return std::make_unique<CVornCaptionPlateText>();
    case kKindOrderSeparator:
        return std::make_unique<COrderDlgSeparator>();
    default:
        return nullptr;
    }
}

} // namespace

// --- what every stratagem dialog shares -------------------------------------------------

CKeiryakuDlg::CKeiryakuDlg(
    OrderDialogLayout* layout, int commandIndex, int defaultExplanation, const CPersonList& officers)
    : CPersonnelDlg(layout, 0, commandIndex, defaultExplanation)
{
    // The dialog sorts its own copy of the list, so the caller's order stays as it was.
    m_officers.CopyFrom(officers);
    for (DWORD i = 0; i < layout->controlCount; ++i) {
        const DialogControl& entry = layout->controls[i];
        if (std::unique_ptr<CDIB> drawable = MakeDrawable(GetControlKind(entry))) {
            // The raw pointer is taken before the move empties the unique_ptr. It stays good when
            // m_drawables grows, because only the owners move and not the drawables. With a
            // repeated id the map keeps the later drawable, while both stay owned.
            m_pictures[static_cast<int>(entry.id)] = drawable.get();
            m_drawables.push_back(std::move(drawable));
        }
    }
}

// The body runs before m_drawables and m_pictures are destroyed, so the closing happens while the
// drawables still exist. Left to a base destructor, it would come after they are gone.
CKeiryakuDlg::~CKeiryakuDlg()
{
    CloseBeforeMembersGo();
}

CDIB* CKeiryakuDlg::GetControlPicture(int id)
{
    const auto found = m_pictures.find(id);
    return found != m_pictures.end() ? found->second : COrderDlg::GetControlPicture(id);
}

// Null also comes back when the id belongs to a drawable that is not a card.
const CVornCardItemCtrl* CKeiryakuDlg::GetCard(int id) const
{
    const auto found = m_pictures.find(id);
    return found != m_pictures.end() ? DynamicDowncast<CVornCardItemCtrl>(found->second) : nullptr;
}

void CKeiryakuDlg::OnDialogShown()
{
    CPersonnelDlg::OnDialogShown();
    Advise();
}

void CKeiryakuDlg::OnOK()
{
    // The leaf's results are stored first, because the dialog ends in the last call. That call
    // names COrderDlg directly and so passes over CPersonnelDlg.
    StoreResult();
    HandOverOfficerChoice(m_chosenOfficers, m_officer, m_resultOfficers);
    COrderDlg::OnOK();
}

void CKeiryakuDlg::Advise()
{
    if (!IsChoiceComplete())
        return;
    // Built just for the strategist's word; it never runs.
    std::unique_ptr<CCommandExec> adviser(MakeAdviser());
    // The unique_ptr deletes the executor at the end of this function, so MakeAdviser has to
    // return an object made with new or null, and must not keep a pointer to it.
    if (adviser)
        adviser->ShowForecast();
}

void CKeiryakuDlg::SetupCaption()
{
    CChiikiBuildingData* origin = GetOrigin();
    CString caption;
    caption.Format("命令設施　%s　", IsGameObjectValid(origin) ? static_cast<LPCSTR>(origin->GetFullName()) : "");
    // The width follows the caption's length in bytes, not in characters, so it has to be computed
    // after the text is formatted.
    const int width = GetOrderTitleTabWidth(static_cast<int>(std::strlen(caption)));
    if (auto* plate = DynamicDowncast<CVornCaptionPlateText>(GetControlPicture(kCaption)))
        plate->Create(caption, width, 32, -1, 1);
    SetValueText(kCaption, caption);
}

// With no officers m_officer stays as it was, null after construction, and the choice remains
// incomplete.
void CKeiryakuDlg::PresetOfficer(ListKeyFunction key)
{
    if (m_officers.IsEmpty())
        return;
    m_officers.SortByKey(key, 0);
    m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
}

bool CKeiryakuDlg::ChooseOfficer(ListKeyFunction key, const ListPage* page)
{
    // The old officer is kept because the selection writes m_officer; confirming the same man
    // again refreshes the preview but brings no second advice.
    CPersonData* before = m_officer;
    m_officers.SortByKey(key, 0);
    if (!ChooseOrderOfficers(GetCommandIndex(), m_officer, m_officers, kOfficerPrompt, page, m_chosenOfficers))
        return false;
    // The refresh comes before the advice so that the dialog already shows the new officer while
    // the strategist speaks.
    RefreshPreview();
    if (m_officer != before)
        Advise();
    return true;
}

void CKeiryakuDlg::SetupThumbnailFrame()
{
    const PictureId pictures[2] = {kFramePicture, kCoverPicture};
    // The frame goes under the thumbnail, which is added later at the
    // frame's depth and so drawn after it; the cover lies over both.
    const LONG depths[2] = {kThumbnailDepth, kCoverDepth};
    // The two ids are consecutive, so i pairs control 2050 with picture 199 at depth 0, and
    // control 2051 with picture 200 at depth 4. A control the layout lacks is skipped.
    for (int i = 0; i < 2; ++i) {
        const DialogControl* entry = FindControlEntry(kThumbnailFrame + i);
        auto* plate = DynamicDowncast<CVornPlateCtrl>(GetControlPicture(kThumbnailFrame + i));
        if (entry && plate)
            plate->Set(GetControlWidth(*entry), GetControlHeight(*entry), CVornPlateCtrl::kPicture, plate->m_colour,
                pictures[i]);
        if (CVisualObject* object = GetControlObject(kThumbnailFrame + i))
            object->SetZ(depths[i]);
    }
}

// Without a frame in the layout or a valid target nothing is drawn, so callers may pass the null
// of ValidTarget.
void CKeiryakuDlg::ShowTargetThumbnail(CGameData* target)
{
    const DialogControl* frame = FindControlEntry(kThumbnailFrame);
    if (!frame || !IsGameObjectValid(target))
        return;
    // The position follows the frame while the size is fixed: a frame at 100, 50 gives the
    // rectangle 103, 53, 343, 261.
    const LONG x = frame->x + kThumbnailInset;
    const LONG y = frame->y + kThumbnailInset;
    ShowMapThumbnail(target, RECT {x, y, x + kThumbnailWidth, y + kThumbnailHeight}, kThumbnailDepth);
}

// A null officer is passed on to the card as well, which is how the previews hand over a missing
// choice. An id without a card is ignored.
void CKeiryakuDlg::ShowOfficerCard(CPersonData* officer, int id)
{
    const auto found = m_pictures.find(id);
    if (auto* card = found != m_pictures.end() ? DynamicDowncast<CVornCardItemCtrl>(found->second) : nullptr)
        card->SetGameObject(officer);
}

// Turns an officer that is no longer valid into null, so callers need only one pointer test.
CPersonData* CKeiryakuDlg::ValidOfficer() const
{
    return IsGameObjectValid(m_officer) ? m_officer : nullptr;
}

void CKeiryakuDlg::EnableForChoice(int id, const CGameDataList& candidates)
{
    EnableControl(id, candidates.GetCount() > 1);
}

CString CKeiryakuDlg::FormatTravelDays(CMapObjectData* from, CMapObjectData* to)
{
    CString text;
    if (IsGameObjectValid(from) && IsGameObjectValid(to))
        text.Format("到達預定　%3d日　", GetTravelDays(from->GetMapPosition(), to->GetMapPosition()));
    else
        text = "到達預定　　日";
    return text;
}

CString CKeiryakuDlg::FormatNumber(bool shown, int value, LPCSTR format)
{
    CString text;
    if (shown)
        text.Format(format, value);
    return text;
}

// --- aimed at a unit or facility ----------------------------------------------------------

CKeiryakuMapDlg::CKeiryakuMapDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation,
    const CPersonList& officers, const CGameDataList& targets, const KeiryakuMapTraits& traits)
    : CKeiryakuDlg(layout, commandIndex, defaultExplanation, officers)
    , m_traits(traits)
{
    // The targets are copied, but m_traits is only a reference: the traits record must outlive the
    // dialog.
    m_targets.CopyFrom(targets);
}

void CKeiryakuMapDlg::SetupChoices()
{
    SetupCaption();
    EnableForChoice(kTargetButton, m_targets);
    EnableForChoice(kOfficerButton, m_officers);
    // A single target is preset because its button was just disabled, so the player could not pick
    // it. With several targets m_target stays null until one is chosen.
    if (m_targets.GetCount() == 1) {
        m_targets.SortByKey(m_traits.targetKey, m_traits.targetMode);
        m_target = DowncastGameObject<CMapObjectData>(m_targets.GetHead());
    }
    PresetOfficer(m_traits.officerKey);
    if (m_traits.thumbnail) {
        SetupThumbnailFrame();
        ShowTargetThumbnail(ValidTarget());
    }
}

BOOL CKeiryakuMapDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id == kTargetButton) {
        ChooseTarget();
        return TRUE;
    }
    if (id == kOfficerButton) {
        ChooseOfficer(m_traits.officerKey, m_traits.officerPage);
        return TRUE;
    }
    // Other ids refresh the preview before the base handles them, since the base may end the
    // dialog.
    RefreshPreview();
    return COrderDlg::OnCommand(wParam, lParam);
}

bool CKeiryakuMapDlg::ChooseTarget()
{
    CMapObjectData* before = m_target;
    m_targets.SortByKey(m_traits.targetKey, m_traits.targetMode);
    const int chosen = m_traits.facilities
        ? SelectFacilityTarget(this, m_target, m_targets, m_traits.targetPrompt, m_traits.targetPage, 0, nullptr)
        : SelectUnitTarget(this, m_target, m_targets, m_traits.targetPrompt, m_traits.targetPage, 0, nullptr);
    // Only a return of 1 counts as a confirmed target; anything else leaves thumbnail, preview and
    // advice alone.
    if (chosen != 1)
        return false;
    if (m_traits.thumbnail)
        ShowTargetThumbnail(ValidTarget());
    RefreshPreview();
    if (m_target != before)
        Advise();
    return true;
}

bool CKeiryakuMapDlg::IsChoiceComplete() const
{
    return ValidOfficer() && ValidTarget();
}

void CKeiryakuMapDlg::StoreResult()
{
    m_resultOfficer = m_officer;
    m_resultTarget = m_target;
}

CString CKeiryakuMapDlg::GetTravelText() const
{
    // An invalid target arrives as null and gives the text without a number.
    return FormatTravelDays(GetOrigin(), ValidTarget());
}

CMapObjectData* CKeiryakuMapDlg::ValidTarget() const
{
    return IsGameObjectValid(m_target) ? m_target : nullptr;
}

// The explanations are set again on each tick because the one for a disabled 執行 depends on the
// current choice. The target is tested first: with neither chosen noTargetHover shows, with only a
// target kOfficerPrompt, and with both the default explanation.
void CKeiryakuMapDlg::OnTick()
{
    const int explanation = GetDefaultExplanation();
    SetButtonExplanations(kTargetButton, m_traits.targetHover, explanation);
    SetButtonExplanations(kOfficerButton, 8168, explanation);
    SetButtonExplanations(kOrderExecuteId, m_traits.executeHover,
        !ValidTarget()        ? m_traits.noTargetHover
            : !ValidOfficer() ? kOfficerPrompt
                              : explanation);
    SetButtonExplanations(kOrderCancelId, 8172, m_traits.cancelDisabledHover);
}

void CKeiryakuMapDlg::ShowUnitRows(const UnitRows& rows)
{
    CMapObjectData* target = ValidTarget();
    // A target that is not a unit gives null here, which blanks the unit's rows and keeps 執行
    // disabled.
    auto* unit = target ? DowncastGameObject<CUnitData>(target) : nullptr;
    CPersonData* officer = ValidOfficer();
    const auto show = [this](int id, const CString& text) {
        if (id)
            SetValueText(id, text);
    };
    CString name;
    CForceData* force = unit ? unit->GetForce() : nullptr;
    if (unit)
        unit->GetNameString(name);
    show(rows.travel, GetTravelText());
    show(rows.name, name);
    show(rows.force, IsGameObjectValid(force) ? force->GetName() : CString());
    // The argument is evaluated even when shown is false, so the inner test is what keeps a null
    // unit from being read.
    show(rows.troops, FormatNumber(unit != nullptr, unit ? unit->GetTroops() : 0));
    show(rows.morale, FormatNumber(unit != nullptr, unit ? unit->GetMorale() : 0));
    show(rows.state, unit ? GetUnitStateName(unit->GetState()) : "");
    ShowOfficerCard(officer);
    EnableControl(kOrderExecuteId, unit && officer);
}
