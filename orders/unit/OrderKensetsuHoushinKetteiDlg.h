// The last stage of a construction, and of the advance of a works unit on
// the map: it shows who gives the order, what it is ("建設" and the works,
// or "進軍"), the facility whose region holds the site and the estimated
// days to arrival, and lets the player allow or forbid the unit's voluntary
// retreat. It shares the transport policy's toggles, copies of the plan and
// change test: re-ordering a unit without any change keeps 執行 disabled.
#pragma once

#include "orders/unit/OrderYusouHoushinKetteiDlg.h"

class COrderKensetsuHoushinKetteiDlg : public COrderYusouHoushinKetteiDlg {
    DECLARE_DYNAMIC(COrderKensetsuHoushinKetteiDlg)
public:
    static constexpr int kOrderValue = 1105;
    static constexpr int kTargetValue = 1106;
    static constexpr int kArrival = 1104;
    // The formations whose mobility times the estimate.
    static constexpr int kLandFormation = 13;
    static constexpr int kWaterFormation = 24;

    // The layout by whether the plan has a unit.
    explicit COrderKensetsuHoushinKetteiDlg(const CHoushinKetteiData& plan);
    ~COrderKensetsuHoushinKetteiDlg() override;

    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    // To the site (or the target object), only while the site lies in a
    // facility's region and both formations exist; -1 otherwise.
    int GetArrivalEstimate() const override;

private:
    // The site, or the target object's square.
    CSquareData* GetSite() const;

    CVornCaptionPlateText m_rowCaptions[3]; // 1101-1103
    CVornBasePlateText m_arrival;
    CVornBasePlateText m_values[2]; // 1105, 1106
};
