// The order dialog of 燒夷: the player sends one officer to set fire to a
// facility of another force. The targets come weakest-led first; the
// target's force, its commander's leadership, the officer's war and the
// days to the target are shown. In the tutorial, ordering the burn of its
// target facility is reported to the tutorial.
#pragma once

#include "orders/person/OfficerTargetDlg.h"
#include "world/lists/MapLists.h"

#include "world/records/ChiikiBuildingData.h"

// The leadership of the commander of the facility's garrison, 0 without one
// (the burn targets' order, ascending).
int GetYakiuchiTargetSortKey(CChiikiBuildingData* facility);

class COrderYakiuchiDlg : public COfficerTargetDlg {
    DECLARE_DYNAMIC(COrderYakiuchiDlg)
public:
    static constexpr int kCommandIndex = 30;
    static constexpr int kExplanation = 6043;
    static constexpr int kTargetText = 1105;
    static constexpr int kForceText = 1106;
    static constexpr int kLeadershipText = 1107;
    static constexpr int kWarText = 1108;
    // The tutorial's burn: its game mode, its target and the flag that
    // reports the order.
    static constexpr int kTutorialMode = 2;
    static constexpr int kTutorialTarget = 27;
    static constexpr WORD kTutorialBurnOrdered = 0x400;

    COrderYakiuchiDlg(const CPersonList& officers, const CChiikiBuildingList& targets);
    ~COrderYakiuchiDlg() override;

    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;

    CChiikiBuildingData* GetTarget() const { return GetTargetAs<CChiikiBuildingData>(); }
    CChiikiBuildingData* GetResultTarget() const { return GetResultTargetAs<CChiikiBuildingData>(); }

protected:
    bool ChooseTarget(CGameData*& target) override;
    CCommandExec* MakeAdviceExecutor(CPersonData* officer, CGameData* target) override;

private:
    CChiikiBuildingList m_targets;
    CVornBasePlateText m_targetText;
    CVornParamPlateText m_labels[3];
    CVornBasePlateText m_values[3];
};
