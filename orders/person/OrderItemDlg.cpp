/*
 * Supplies the control template, the pictures and the display steps shared by dialogs in which an
 * item passes between an officer and a ruler. MakeOrderItemControls lays out the entries from one
 * base id, and GetControlPicture turns the same ids back into the member that draws each control.
 * A derived dialog sets m_item and m_ruler, then calls ShowItem and ShowPersons when its preview
 * changes; both treat an invalid object as absent. The loyalty and ability values are left to the
 * derived dialog, which can judge them with BestBonusOfClass.
 */
#include "orders/person/OrderItemDlg.h"

#include <algorithm>
#include <iterator>

#include "framework/draw/PictureCache.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderItemDlg, CPersonnelDlg)

namespace {

constexpr int kPictureSize = 144;

} // namespace

void MakeOrderItemControls(const OrderItemIds& ids, const DialogControl& officerHeader, DialogControl (&out)[20])
{
    const DWORD plate = kPersonnelPlateFlags;
    // The number of entries must stay equal to the size of out, since the copy below fills it slot
    // by slot. The two class labels get no text here because ShowItem writes the item's class name
    // into them.
    const DialogControl controls[20] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, COrderItemDlg::kItemButton, 0, 0, 104, 40, "寶物"),
        MakeGameControl(kKindOrderValuePlate, plate, ids.name, 104, 0, 112, 32),
        MakeGameControl(kKindOrderPicturePlate, plate, COrderItemDlg::kPicture, 104, 40, 144, 144),
        MakeGameControl(kKindParamPlateText, plate, ids.TypeLabel(), 248, 4, 48, 24, "種類"),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Type(), 304, 4, 48, 24),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Extra(), 360, 4, 80, 24),
        MakeGameControl(kKindParamPlateText, plate, ids.BonusLabel(), 248, 36, 48, 24, "能力"),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Bonus(), 304, 36, 72, 24),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Tactic(), 384, 36, 48, 24),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Description(), 248, 80, 192, 96),
        officerHeader,
        MakeGameControl(kKindCardItem, plate, COrderItemDlg::kOfficerCard, 104, 184, 0, 0),
        MakeGameControl(kKindParamPlateText, plate, ids.OfficerClassLabel(), 312, 184, 48, 24),
        MakeGameControl(kKindOrderValuePlate, plate, ids.OfficerAbility(), 368, 184, 64, 24),
        MakeGameControl(kKindParamPlateText, plate, ids.LoyaltyLabel(), 312, 216, 48, 24, "忠誠"),
        MakeGameControl(kKindOrderValuePlate, plate, ids.Loyalty(), 368, 216, 64, 24),
        MakeGameControl(kKindOrderCaptionPlate, plate, ids.RulerCaption(), 0, 312, 96, 32, "君主"),
        MakeGameControl(kKindCardItem, plate, COrderItemDlg::kRulerCard, 104, 312, 0, 0),
        MakeGameControl(kKindParamPlateText, plate, ids.RulerClassLabel(), 312, 312, 48, 24),
        MakeGameControl(kKindOrderValuePlate, plate, ids.RulerAbility(), 368, 312, 64, 24),
    };
    std::copy(std::begin(controls), std::end(controls), std::begin(out));
}

COrderItemDlg::COrderItemDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, int nameId)
    : CPersonnelDlg(layout, 0, commandIndex, defaultExplanation)
    , m_ids(nameId)
{
}

COrderItemDlg::~COrderItemDlg()
{
    // Called from the destructor body because the plates and buttons handed out by
    // GetControlPicture are still alive here; they are destroyed as soon as the body ends.
    CloseBeforeMembersGo();
}

CDIB* COrderItemDlg::GetControlPicture(int id)
{
    if (id == kItemButton)
        return &m_itemButton;
    if (id == kPicture)
        return &m_picture;
    if (id == kOfficerCard)
        return &m_officerCard;
    if (id == kRulerCard)
        return &m_rulerCard;
    if (id == m_ids.RulerCaption())
        return &m_rulerCaption;
    // Both arrays are indexed by the distance from their first id, so their sizes must match the
    // id ranges. With a name id of 1106 the labels cover 1101 to 1105 and the values 1106 to 1114;
    // id 1109 gives m_values[3], the bonus.
    if (id >= m_ids.TypeLabel() && id <= m_ids.RulerClassLabel())
        return &m_labels[id - m_ids.TypeLabel()];
    if (id >= m_ids.name && id <= m_ids.RulerAbility())
        return &m_values[id - m_ids.name];
    return COrderDlg::GetControlPicture(id);
}

int COrderItemDlg::BestBonusOfClass(const CPersonData* person, int itemClass, const CItemData* leftOut)
{
    if (!IsGameObjectValid(person))
        return 0;
    CItemList items;
    person->GetItems(items);
    // Starting from 0 means that an item without a positive bonus never counts, and that holding
    // no item of the class gives the same result as holding only such items.
    int best = 0;
    for (CGameDataList::Position pos = items.GetHeadPosition(); pos;) {
        auto* item = DowncastGameObject<CItemData>(CGameDataList::GetNext(pos));
        if (item && item != leftOut && item->GetItemClass() == itemClass && item->GetBonus() > best)
            best = item->GetBonus();
    }
    return best;
}

int COrderItemDlg::StillOfPicture(int pictureNumber)
{
    // Number 5 gives 77 and 99 gives 171; -1 and 100 both fall back to 72.
    return kFirstStill + (pictureNumber >= 0 && pictureNumber <= 99 ? pictureNumber : 0);
}

void COrderItemDlg::ShowItem(LPCSTR extra)
{
    CItemData* item = IsGameObjectValid(m_item) ? m_item : nullptr;
    CString bonus, tactic, description;
    // The empty class name stands for "no item" further down, where it hides both class labels.
    const char* className = item ? item->GetItemClassName() : "";
    if (item) {
        bonus.Format("%s+%d", className, item->GetBonus());
        if (CHeihouData* taught = item->GetHeihou())
            tactic = taught->GetName();
        description = item->GetDescriptionText();
    }
    SetValueText(m_ids.name, item ? item->GetName() : "");
    SetValueText(m_ids.Type(), item ? item->GetItemKindName() : "");
    SetValueText(m_ids.Extra(), item ? extra : "");
    SetValueText(m_ids.Bonus(), bonus);
    SetValueText(m_ids.Tactic(), tactic);
    SetValueText(m_ids.Description(), description);
    // The picture number of an item is its place in the item table.
    m_shownStill = item ? StillOfPicture(item->GetIndex()) : -1;
    if (item) {
        m_picture.Set(kPictureSize, kPictureSize, CVornPlateCtrl::kPicture, m_picture.m_colour,
            static_cast<PictureId>(GetItemStill(item->GetIndex())));
        ShowControl(kPicture);
    } else {
        HideControl(kPicture);
    }
    // The labels are reached by id through GetControlPicture, which returns the general CDIB type,
    // so each must be cast back to its plate class before its text can be set.
    for (int label : {m_ids.OfficerClassLabel(), m_ids.RulerClassLabel()}) {
        if (auto* plate = DynamicDowncast<CVornParamPlateText>(GetControlPicture(label)))
            plate->SetParamText(className);
        if (*className)
            ShowControl(label);
        else
            HideControl(label);
    }
}

void COrderItemDlg::ShowPersons(CPersonData* officer)
{
    m_officerCard.SetGameObject(IsGameObjectValid(officer) ? officer : nullptr);
    m_rulerCard.SetGameObject(IsGameObjectValid(m_ruler) ? m_ruler : nullptr);
}
