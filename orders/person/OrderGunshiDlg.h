// The order dialog of 軍師: the player picks the force's new strategist and
// compares his intelligence with that of the strategist in office. The most
// intelligent candidate who is at least as clever as the one in office (any
// candidate when nobody holds the office) is chosen before the first display.
#pragma once

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class COrderGunshiDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderGunshiDlg)
public:
    static constexpr int kCommandIndex = 13;
    static constexpr int kExplanation = 5895;
    static constexpr int kChooseButton = 1000;
    static constexpr int kChosenIntelligence = 1102;
    static constexpr int kStrategistIntelligence = 1103;

    explicit COrderGunshiDlg(const CPersonList& candidates);
    ~COrderGunshiDlg() override;

    // The strategist in office and the preselection, then the choices.
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetChoice() const { return m_choice; }
    CPersonData* GetStrategistInOffice() const { return m_strategist; }
    CPersonData* GetResult() const { return m_result; }
    const CVornCardItemCtrl& GetChosenCard() const { return m_chosenCard; }
    const CVornCardItemCtrl& GetStrategistCard() const { return m_strategistCard; }

private:
    void Preselect();

    CPersonData* m_result = nullptr;
    CPersonList m_candidates;
    CPersonData* m_choice = nullptr;
    CPersonData* m_strategist = nullptr;
    CVornCaptionPlateText m_caption;
    CVornParamPlateText m_labels[2];
    CVornBasePlateText m_values[2];
    CVornTextPartsBtn m_chooseButton;
    CVornCardItemCtrl m_chosenCard;
    CVornCardItemCtrl m_strategistCard;
};
