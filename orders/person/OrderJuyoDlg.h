// The order dialog of 授與: the player chooses one of the ruler's items and
// the officer who receives it, and sees the receiver's loyalty and ability
// and the ruler's ability as they would become.
#pragma once

#include "orders/person/OrderItemDlg.h"
#include "world/lists/ReferenceLists.h"

class COrderJuyoDlg : public COrderItemDlg {
    DECLARE_DYNAMIC(COrderJuyoDlg)
public:
    static constexpr int kCommandIndex = 16;
    static constexpr int kExplanation = 5899;
    static constexpr int kReceiverButton = 1001;
    static constexpr OrderItemIds kIds {1106};

    explicit COrderJuyoDlg(const CPersonList& candidates);
    ~COrderJuyoDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetReceiver() const { return m_receiver; }
    CPersonData* GetResultReceiver() const { return m_resultReceiver; }
    CItemData* GetResultItem() const { return m_resultItem; }

private:
    CPersonData* m_resultReceiver = nullptr;
    CItemData* m_resultItem = nullptr;
    CPersonList m_candidates;
    CItemList m_items;
    CPersonData* m_receiver = nullptr;
    CVornTextPartsBtn m_receiverButton;
};
