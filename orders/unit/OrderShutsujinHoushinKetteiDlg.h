// The last stage of a sortie and of a unit's attack or advance: how the unit
// behaves on its way and after it (four two-way policies) and, for a new
// sortie, how many days it waits before setting out. The dialog shows who
// gives the order, the resulting command (攻擊 or 進軍), the target and its
// force and the estimated days to arrival. It works on a copy of the plan
// and hands the whole plan back on 執行; re-ordering a unit without any
// change keeps 執行 disabled.
#pragma once

#include "commands/DeployExec.h"
#include "orders/base/OrderPersonDlg.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateText.h"

class CMapObjectData;

// The days the plan's unit (or, for a new unit, its first officer's base)
// takes to the plan's target at the two speeds; with a relay square the
// square paths of both legs avoiding the target's facility, their ends left
// out, less the squares at the end that lie wholly inside the target
// facility. Without a target, the path to the plan's site. -1 when the
// origin or both target and site are missing.
int GetPlanArrivalDays(const CHoushinKetteiData& plan, int land, int water);
// "命令部隊　unit" when the plan has a unit, else "命令設施　base　".
CString FormatOrderGiverTitle(const CHoushinKetteiData& plan);
// "到達預定　%3d日　"; empty for days below 0.
CString FormatArrivalEstimate(int days);

class COrderShutsujinHoushinKetteiDlg : public COrderPersonDlg {
    DECLARE_DYNAMIC(COrderShutsujinHoushinKetteiDlg)
public:
    static constexpr int kCommandIndex = 20;
    static constexpr int kExplanation = 8317;
    static constexpr int kFirstToggle = 1000; // 1000-1007: four pairs, "on" first
    static constexpr int kDelayButton = 1008;
    static constexpr int kTitle = 1100;
    static constexpr int kEstimate = 1108;
    static constexpr int kCommandValue = 1109;
    static constexpr int kTargetValue = 1110;
    static constexpr int kForceValue = 1111;
    static constexpr int kDelayValue = 1112;
    static constexpr int kMaxDelay = 9;

    explicit COrderShutsujinHoushinKetteiDlg(const CHoushinKetteiData& plan);
    ~COrderShutsujinHoushinKetteiDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // Whether 執行 may confirm: always for a new sortie; for a unit when its
    // target, command, policies or relay square would change.
    bool HasChanged() const;
    // The delay as the number pad gives it (0..9).
    void ApplyDelay(int days);
    // The arrival estimate in days; -1 when it cannot be computed.
    int GetArrivalEstimate() const;

    const CHoushinKetteiData& GetResultPlan() const { return m_result; }
    const CHoushinKetteiData& GetWorkingPlan() const { return m_working; }
    // The plan has a unit: no delay row.
    bool IsUnitLayout() const;
    const COrderDlgToggleButton& GetToggle(int id) const { return m_toggles[id - kFirstToggle]; }
    const CString& GetValueText(int id) const { return m_valueTexts[id - kCommandValue]; }
    const CString& GetEstimateText() const { return m_estimateText; }
    CVornTextPartsBtn& GetExecuteButton() { return m_execute; }

private:
    BOOL* PolicyWord(int pair);
    void SetValue(int id, const CString& text);

    CHoushinKetteiData m_result;
    CHoushinKetteiData m_working;
    CVornCaptionPlateText m_titlePlate;
    CVornCaptionPlateText m_captions[6];
    CVornParamPlateText m_forceHead;
    CVornBasePlateText m_estimate;
    CVornBasePlateText m_values[4]; // 1109-1112
    CString m_valueTexts[4];
    CString m_estimateText;
    COrderDlgToggleButton m_toggles[8];
    CVornTextPartsBtn m_delayButton;
    COrderDlgSeparator m_separator;
};
