// The order dialog of 沒收: the player picks one of the offered items, held
// by officers of the force, and sees its particulars, the loyalty its holder
// loses and how the holder's and the ruler's abilities change.
#pragma once

#include "orders/person/OrderItemDlg.h"
#include "world/lists/ReferenceLists.h"

class COrderBosshuuDlg : public COrderItemDlg {
    DECLARE_DYNAMIC(COrderBosshuuDlg)
public:
    static constexpr int kCommandIndex = 17;
    static constexpr int kExplanation = 5901;
    static constexpr OrderItemIds kIds {1107};

    explicit COrderBosshuuDlg(const CItemList& candidates);
    ~COrderBosshuuDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetHolder() const { return m_holder; }
    CItemData* GetResult() const { return m_result; }

private:
    CItemData* m_result = nullptr;
    CVornCaptionPlateText m_holderCaption;
    CPersonData* m_holder = nullptr;
    CItemList m_candidates;
};
