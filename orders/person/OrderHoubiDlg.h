// The order dialog of 褒獎: the player chooses any number of officers to
// reward, each costing the force 100 funds; the chooser refuses a choice the
// force's funds do not cover. The chosen officers are shown ten to a page
// with their loyalty, and the cost against the funds.
#pragma once

#include <vector>

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class COrderHoubiDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderHoubiDlg)
public:
    static constexpr int kCommandIndex = 15;
    static constexpr int kExplanation = 6032;
    static constexpr int kChooseButton = 1000;
    static constexpr int kPreviousPage = 1001;
    static constexpr int kNextPage = 1002;
    static constexpr int kPageText = 1100;
    static constexpr int kCountText = 1102;
    static constexpr int kCostText = 1104;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kCostPerOfficer = 100;

    explicit COrderHoubiDlg(const CPersonList& candidates);
    ~COrderHoubiDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The chooser's check: a selection whose reward the force of its first
    // person cannot pay is refused.
    static int CanAffordReward(const CGameDataList& selection);

    const CPersonList& GetChosen() const { return m_chosen; }
    const CPersonList& GetResult() const { return m_result; }
    int GetPage() const { return m_page; }
    // The persons in the table's rows, top first.
    const std::vector<CPersonData*>& GetShownRows() const { return m_rows; }

private:
    CPersonList m_result;
    CVornCaptionPlateText m_fundsCaption;
    CVornParamPlateText m_officersLabel;
    CVornBasePlateText m_values[3]; // page, count, cost
    CVornTextPartsBtn m_chooseButton;
    CVornCardItemCtrl m_card;
    CVornParamTable m_table;
    COrderDlgCGButton m_pageButtons[2];
    int m_page = 0;
    CPersonList m_candidates;
    CPersonList m_chosen;
    std::vector<CPersonData*> m_rows;
};
