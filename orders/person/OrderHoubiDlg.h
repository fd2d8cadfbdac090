// The order dialog of 褒獎: the player chooses any number of officers to
// reward, each costing the force 100 funds; the chooser refuses a choice the
// force's funds do not cover. The chosen officers are shown ten to a page
// with their loyalty, and the cost against the funds.
#pragma once

#include "orders/person/PagedPersonsDlg.h"

class COrderHoubiDlg : public CPagedPersonsDlg {
    DECLARE_DYNAMIC(COrderHoubiDlg)
public:
    static constexpr int kCommandIndex = 15;
    static constexpr int kExplanation = 6032;
    static constexpr int kPageText = 1100;
    static constexpr int kCountText = 1102;
    static constexpr int kCostText = 1104;
    static constexpr int kCostPerOfficer = 100;

    explicit COrderHoubiDlg(const CPersonList& candidates);
    ~COrderHoubiDlg() override;

    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The chooser's check: a selection whose reward the force of its first
    // person cannot pay is refused.
    static int CanAffordReward(const CGameDataList& selection);

protected:
    bool ChoosePersons() override;
    void FillRow(int row, CPersonData* person) override;

private:
    CVornCaptionPlateText m_fundsCaption;
    CVornBasePlateText m_costText;
};
