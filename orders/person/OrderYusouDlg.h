// The order dialog of 輸送 (transport): a facility sends soldiers away under
// one officer. The player chooses the leading officer and the number of
// soldiers; the unit always marches in formation 12 on land and 24 on
// water. 執行 writes the make-up into the transport plan; its destination
// and policy stay as they were.
#pragma once

#include "commands/DeployExec.h"
#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class CChiikiBuildingData;

class COrderYusouDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderYusouDlg)
public:
    static constexpr int kCommandIndex = 11;
    static constexpr int kExplanation = 6109;
    static constexpr int kLeaderButton = 1000;
    static constexpr int kTroopsButton = 1001;
    static constexpr int kTitle = 1100;
    static constexpr int kTitleValue = 1111;
    static constexpr int kLimitValue = 1112;
    static constexpr int kTroopsValue = 1113;
    static constexpr int kMoraleValue = 1114;
    static constexpr int kCard = 2200;
    static constexpr int kLandFormation = 12;
    static constexpr int kWaterFormation = 24;
    static constexpr int kCentreCell = 4;

    // plan: empty on a first run, filled when the player comes back to it.
    COrderYusouDlg(CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan);
    ~COrderYusouDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The plan's first officer leads with the plan's troops, when it has officers.
    void RestoreFromPlan();
    // The leader from the candidates, best ranked first; when confirmed he
    // leads and the troops are reset.
    void ChooseLeader();
    // The number pad for 1..maximum; when confirmed the troops take its value.
    void ChooseTroops();
    // A new leader, then ResetTroops.
    void SetLeader(CPersonData* leader);
    // Troops and maximum both min(the leader's troop limit, the facility's troops).
    void ResetTroops();

    CPersonData* GetLeader() const { return m_leader; }
    int GetTroops() const { return m_troops; }
    int GetTroopMaximum() const { return m_troopMaximum; }
    const CHoushinKetteiData& GetPlan() const { return m_plan; }

private:
    int FacilityTroops() const;
    bool MayExecute() const;

    CChiikiBuildingData* m_facility;
    CPersonList m_candidates;
    CPersonData* m_leader = nullptr;
    int m_troops = 0;
    int m_troopMaximum = 0;
    CHoushinKetteiData m_plan;
    CVornCaptionPlateText m_titlePlate;
    CVornCaptionPlateText m_moraleCaption;
    CVornParamPlateText m_heads[2]; // 1107, 1108
    CVornBasePlateText m_values[4]; // 1111-1114
    CVornTextPartsBtn m_buttons[2];
    CVornCardItemCtrl m_card;
    COrderDlgSeparator m_separator;
};
