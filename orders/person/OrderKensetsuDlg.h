// The order dialog of 建設 (construction): a facility sends a works party
// into the field. The player chooses up to five of the facility's officers,
// the soldiers they take and the kind of works they build; the works the
// party can build and the force can pay for are offered. 執行 writes the
// make-up into the construction plan (formations 12 and 24, the officers'
// places and tactics); the site and policy stay as they were.
#pragma once

#include "commands/DeployExec.h"
#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"
#include "world/lists/MapLists.h"

class CChiikiBuildingData;

class COrderKensetsuDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderKensetsuDlg)
public:
    static constexpr int kCommandIndex = 10;
    static constexpr int kExplanation = 6013;
    static constexpr int kMaxOfficers = 5;
    static constexpr int kOfficersButton = 1000;
    static constexpr int kSoldiersButton = 1001;
    static constexpr int kWorksButton = 1002;
    static constexpr int kTitle = 1100;
    static constexpr int kTitleValue = 1113;
    static constexpr int kLimitValue = 1114;
    static constexpr int kSoldiersValue = 1115;
    static constexpr int kWorksValue = 1116;
    static constexpr int kFundsValue = 1117;
    static constexpr int kMoraleValue = 1118;
    static constexpr int kFirstFormationValue = 1119; // 1119-1128, hidden
    static constexpr int kTable = 2560;
    static constexpr int kCard = 2200;
    static constexpr int kLandFormation = 12;
    static constexpr int kWaterFormation = 24;
    static constexpr int kNoOfficers = 8037;
    static constexpr int kNothingBuildable = 8426;

    // plan: empty on a first run, filled when the player comes back to it.
    COrderKensetsuDlg(CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan);
    ~COrderKensetsuDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    int CreateControls() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The party as the chooser gives it (at most five), ranked, with
    // soldiers at the new maximum; a kind it can no longer build goes.
    void SetChosen(const CGameDataList& officers);
    // The number pad's answer, kept within 1..maximum.
    void SetSoldiers(int soldiers);
    // The soldiers' number pad: the pad's own title and one row "士兵"
    // that follows the number being entered.
    NumberRequest MakeSoldiersRequest() const;
    void SetWorksKind(int kind) { m_kind = kind; }
    // The works kinds the party can build and the force can pay for.
    void FillBuildable(CFixedBuildingList& kinds) const;

    const CPersonList& GetChosen() const { return m_chosen; }
    int GetSoldiers() const { return m_soldiers; }
    int GetSoldierMaximum() const { return m_soldierMaximum; }
    int GetWorksKind() const { return m_kind; }
    const CHoushinKetteiData& GetPlan() const { return m_plan; }

private:
    void TakeOverPlan();
    int GarrisonTroops() const;
    int ForceFunds() const;
    bool HasBuildable() const;

    CChiikiBuildingData* m_facility;
    CPersonList m_candidates;
    CPersonList m_chosen;
    int m_soldiers = 0;
    int m_soldierMaximum = 0;
    int m_kind = -1;
    CHoushinKetteiData m_plan;
    CVornCaptionPlateText m_titlePlate;
    CVornCaptionPlateText m_captions[7]; // 1101-1107
    CVornParamPlateText m_heads[5]; // 1108-1112
    CVornBasePlateText m_values[16]; // 1113-1128
    CVornTextPartsBtn m_buttons[3];
    CVornParamTable m_table;
    CVornCardItemCtrl m_card;
    COrderDlgSeparator m_separator;
};
