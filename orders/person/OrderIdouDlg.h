// The order dialog of 移動: the player chooses the facility the officers
// move to and the officers who go; the chosen are listed five to a page,
// with the days the walk takes. Moving the ruler into another corps's last
// stand asks first.
#pragma once

#include <string>

#include "orders/person/PagedPersonsDlg.h"
#include "world/lists/MapLists.h"

class CChiikiBuildingData;

class COrderIdouDlg : public CPagedPersonsDlg {
    DECLARE_DYNAMIC(COrderIdouDlg)
public:
    static constexpr int kCommandIndex = 22;
    static constexpr int kExplanation = 6065;
    static constexpr int kTargetButton = 1000;
    static constexpr int kOfficersButton = 1001;
    static constexpr int kPreviousButton = 1002;
    static constexpr int kNextButton = 1003;
    static constexpr int kTitle = 1100;
    static constexpr int kTravelText = 1101;
    static constexpr int kTargetText = 1102;
    static constexpr int kPageText = 1103;
    static constexpr int kCountText = 1105;
    static constexpr int kQuestion = 7400;

    COrderIdouDlg(const CChiikiBuildingList& facilities, const CPersonList& persons);
    ~COrderIdouDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CChiikiBuildingData* GetTarget() const { return m_target; }
    CChiikiBuildingData* GetResultTarget() const { return m_resultTarget; }
    std::string GetTitleText() const { return m_titleText; }

    // The order of the choosers' rows, highest first: facilities of a corps
    // and cities first; officers by parameters 22 and 83, then by the sum of
    // their four abilities.
    static int KeyTargetFacility(CListBlock* block);
    static int KeyMovingOfficer(CListBlock* block);

protected:
    bool ChoosePersons() override;
    void FillRow(int row, CPersonData* person) override;

private:
    // The ruler among the chosen goes into the last stand of another corps:
    // its only city, or the facility where all its people are.
    bool MovesRulerIntoLastStand() const;

    CChiikiBuildingList m_facilities;
    CChiikiBuildingData* m_target = nullptr;
    CChiikiBuildingData* m_resultTarget = nullptr;
    CVornCaptionPlateText m_title;
    std::string m_titleText;
    CVornBasePlateText m_travelText;
    CVornBasePlateText m_targetText;
    CVornTextPartsBtn m_targetButton;
    COrderDlgSeparator m_separator;
};
