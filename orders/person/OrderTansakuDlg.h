// The order dialog of 探索: the player sends one officer to search a city or
// facility. The place is picked on the map by its region or in the area
// list, as the player last did; the officer's politics and the days until
// he arrives are shown.
#pragma once

#include "orders/person/OfficerTargetDlg.h"
#include "world/lists/MapLists.h"

#include "world/records/ChiikiBuildingData.h"

class COrderTansakuDlg : public COfficerTargetDlg {
    DECLARE_DYNAMIC(COrderTansakuDlg)
public:
    static constexpr int kCommandIndex = 23;
    static constexpr int kExplanation = 5917;
    static constexpr int kTargetPrompt = 8054;
    static constexpr int kPoliticsText = 1104;
    static constexpr int kTargetText = 1103;

    COrderTansakuDlg(const CPersonList& officers, const CChiikiBuildingList& places);
    ~COrderTansakuDlg() override;

    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;

    CChiikiBuildingData* GetTarget() const { return GetTargetAs<CChiikiBuildingData>(); }
    CChiikiBuildingData* GetResultTarget() const { return GetResultTargetAs<CChiikiBuildingData>(); }
    // The map or the list, switching at the player's wish; the way used
    // last is remembered for the next time. True with a new target.
    bool ChooseTargetArea(CGameData*& target, CChiikiBuildingList& places);

protected:
    bool ChooseTarget(CGameData*& target) override { return ChooseTargetArea(target, m_places); }
    CCommandExec* MakeAdviceExecutor(CPersonData* officer, CGameData* target) override;
    // The first officer of the list as it was handed in, though the best
    // politician acts.
    CPersonData* GetOpeningAdviceOfficer() const override;

private:
    CChiikiBuildingList m_places;
    CVornParamPlateText m_politicsLabel;
    CVornBasePlateText m_politicsText;
    CVornBasePlateText m_targetText;
};
