// The last stage of a transport from a facility and of a unit's transport
// order: it shows who gives the order, the destination and the estimated
// days to arrival, and lets the player allow or forbid the unit's voluntary
// retreat. It works on a copy of the plan and hands the whole plan back on
// 執行; re-ordering a unit without any change keeps 執行 disabled.
#pragma once

#include "commands/DeployExec.h"
#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateText.h"

class COrderYusouHoushinKetteiDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderYusouHoushinKetteiDlg)
public:
    static constexpr int kCommandIndex = 20;
    static constexpr int kExplanation = 8317;
    static constexpr int kAllowToggle = 1000;
    static constexpr int kForbidToggle = 1001;
    static constexpr int kTitle = 1100;
    static constexpr int kEstimate = 1103;
    static constexpr int kDestinationValue = 1104;
    // The formations whose mobility times the estimate.
    static constexpr int kLandFormation = 14;
    static constexpr int kWaterFormation = 25;

    // The layout by whether the plan has a unit.
    explicit COrderYusouHoushinKetteiDlg(const CHoushinKetteiData& plan);
    ~COrderYusouHoushinKetteiDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // Always for a transport from a facility; for a unit when its
    // destination, retreat word or relay square would change.
    bool HasChanged() const;
    // The arrival estimate in days; -1 when it cannot be computed (the
    // destination is no city or facility, or a formation is missing).
    virtual int GetArrivalEstimate() const;

    bool IsUnitLayout() const;
    const CHoushinKetteiData& GetResultPlan() const { return m_result; }
    const CHoushinKetteiData& GetWorkingPlan() const { return m_working; }
    const CString& GetEstimateText() const { return m_estimateText; }
    const COrderDlgToggleButton& GetToggle(int id) const { return m_toggles[id - kAllowToggle]; }

protected:
    // A dialog that shares the retreat toggles and the change test, on its
    // own layout.
    COrderYusouHoushinKetteiDlg(OrderDialogLayout* layout, const CHoushinKetteiData& plan);

    CHoushinKetteiData m_result;
    CHoushinKetteiData m_working;
    CString m_estimateText;
    CVornCaptionPlateText m_titlePlate;
    COrderDlgToggleButton m_toggles[2];
    COrderDlgSeparator m_separator;

private:
    CVornCaptionPlateText m_captions[2];
    CVornBasePlateText m_estimate;
    CVornBasePlateText m_destination;
};
