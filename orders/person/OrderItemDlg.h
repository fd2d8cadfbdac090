// The base of the two order dialogs about one item between an officer and
// the ruler (授與 gives one of the ruler's items to an officer, 沒收 takes
// one back from its holder). Both show the item's particulars and picture
// above, the officer's card with his ability and loyalty rows in the middle
// and the ruler's card with his ability row below; their control ids differ
// by one, so each gives the id of its item name plate and the rest follow.
#pragma once

#include <string>

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class CItemData;

// The ids of the item dialogs' controls, from the item name plate's id n:
// labels n - 5 (種類), n - 4 (能力), n - 3 (the officer's class), n - 2
// (忠誠), n - 1 (the ruler's class); values n + 1 .. n + 8; the ruler's
// caption n - 6.
struct OrderItemIds {
    explicit constexpr OrderItemIds(int name)
        : name(name)
    {
    }
    int name;
    constexpr int RulerCaption() const { return name - 6; }
    constexpr int TypeLabel() const { return name - 5; }
    constexpr int BonusLabel() const { return name - 4; }
    constexpr int OfficerClassLabel() const { return name - 3; }
    constexpr int LoyaltyLabel() const { return name - 2; }
    constexpr int RulerClassLabel() const { return name - 1; }
    constexpr int Type() const { return name + 1; }
    constexpr int Extra() const { return name + 2; } // the special effect or the grade
    constexpr int Bonus() const { return name + 3; }
    constexpr int Tactic() const { return name + 4; }
    constexpr int Description() const { return name + 5; }
    constexpr int OfficerAbility() const { return name + 6; }
    constexpr int Loyalty() const { return name + 7; }
    constexpr int RulerAbility() const { return name + 8; }
};

// The twenty template entries of an item dialog: the item button 1000, the
// officer's header (a caption or a button, given) and the ids above.
void MakeOrderItemControls(const OrderItemIds& ids, const DialogControl& officerHeader, DialogControl (&out)[20]);

class COrderItemDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderItemDlg)
public:
    static constexpr int kItemButton = 1000;
    static constexpr int kPicture = 2050;
    static constexpr int kOfficerCard = 2200;
    static constexpr int kRulerCard = 2201;
    static constexpr int kFirstStill = 72;

    COrderItemDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, int nameId);
    ~COrderItemDlg() override;

    CDIB* GetControlPicture(int id) override;

    CItemData* GetItem() const { return m_item; }
    CPersonData* GetRuler() const { return m_ruler; }
    // The still the picture plate shows (72 + the picture number, 72 alone
    // outside 0..99); -1 while it is hidden.
    int GetShownStill() const { return m_shownStill; }
    const CVornCardItemCtrl& GetOfficerCard() const { return m_officerCard; }
    const CVornCardItemCtrl& GetRulerCard() const { return m_rulerCard; }

    // The largest bonus among the person's items of the class other than the
    // one left out; 0 when he holds none.
    static int BestBonusOfClass(const CPersonData* person, int itemClass, const CItemData* leftOut);
    // The still number of an item's picture number.
    static int StillOfPicture(int pictureNumber);

protected:
    // The item's particulars, picture and class labels (empty without item);
    // extra is the text beside the type.
    void ShowItem(LPCSTR extra);
    // The cards; the officer may be none.
    void ShowPersons(CPersonData* officer);

    OrderItemIds m_ids;
    CItemData* m_item = nullptr;
    CPersonData* m_ruler = nullptr;

private:
    CVornTextPartsBtn m_itemButton;
    CVornCaptionPlateText m_rulerCaption;
    CVornParamPlateText m_labels[5];
    CVornBasePlateText m_values[9]; // name .. ruler's ability
    CVornPlateCtrl m_picture;
    CVornCardItemCtrl m_officerCard;
    CVornCardItemCtrl m_rulerCard;
    int m_shownStill = -1;
};
