// The order dialog of 登庸: the player sends one officer to win a person
// over. Captives come first among the targets, then free persons, each the
// least loyal first; the target's force and loyalty, the officer's politics,
// both cards and the days to the target's base are shown.
#pragma once

#include "orders/person/OfficerTargetDlg.h"
#include "world/records/PersonData.h"

// The recruit targets' order, highest first: captives, then free persons,
// each by lowest loyalty.
int GetRecruitTargetSortKey(CPersonData* person);

class COrderTouyouDlg : public COfficerTargetDlg {
    DECLARE_DYNAMIC(COrderTouyouDlg)
public:
    static constexpr int kCommandIndex = 24;
    static constexpr int kExplanation = 5973;
    static constexpr int kTargetCard = 2200;
    static constexpr int kOfficerCard = 2201;
    static constexpr int kForceText = 1105;
    static constexpr int kLoyaltyText = 1106;
    static constexpr int kPoliticsText = 1107;

    COrderTouyouDlg(const CPersonList& officers, const CPersonList& targets);
    ~COrderTouyouDlg() override;

    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;

    CPersonData* GetTarget() const { return GetTargetAs<CPersonData>(); }
    CPersonData* GetResultTarget() const { return GetResultTargetAs<CPersonData>(); }

protected:
    bool ChooseTarget(CGameData*& target) override;
    CCommandExec* MakeAdviceExecutor(CPersonData* officer, CGameData* target) override;

private:
    CPersonList m_targets;
    CVornCardItemCtrl m_targetCard;
    CVornParamPlateText m_labels[3];
    CVornBasePlateText m_values[3];
};
