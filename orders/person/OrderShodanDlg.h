// The order dialog of 處斬: the player chooses the person to execute among
// the candidates and sees his four abilities and his loyalty. 執行 hands
// him to the front-end and tells the tutorial that an execution was ordered.
#pragma once

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class CForceData;

class COrderShodanDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderShodanDlg)
public:
    static constexpr int kCommandIndex = 18;
    static constexpr int kExplanation = 5892;
    static constexpr int kChooseButton = 1000;
    static constexpr int kFirstValue = 1105; // leadership, war, intelligence, politics, loyalty
    static constexpr int kLoyaltyValue = 1109;
    static constexpr WORD kTutorialFlag = 0x1000;

    // The acting corps plays no part.
    COrderShodanDlg(const CPersonList& candidates, CForceData* actor);
    ~COrderShodanDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetChoice() const { return m_choice; }
    CPersonData* GetResult() const { return m_result; }

private:
    CPersonData* m_result = nullptr;
    CVornParamPlateText m_labels[5];
    CVornBasePlateText m_values[5];
    CVornTextPartsBtn m_chooseButton;
    CVornCardItemCtrl m_card;
    CPersonList m_candidates;
    CPersonData* m_choice = nullptr;
};
