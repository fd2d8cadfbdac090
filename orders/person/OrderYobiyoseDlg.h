// The order dialog of 召來: the player chooses the officers to summon to the
// destination facility; the chosen are listed ten to a page, in the order
// chosen, with where each is based and the days he needs to arrive.
#pragma once

#include "orders/person/PagedPersonsDlg.h"

class CChiikiBuildingData;

// The chooser's rows' order, highest first: by parameter 18, then by
// parameter 14.
int GetSummonCandidateSortKey(CPersonData* person);

class COrderYobiyoseDlg : public CPagedPersonsDlg {
    DECLARE_DYNAMIC(COrderYobiyoseDlg)
public:
    static constexpr int kCommandIndex = 21;
    static constexpr int kExplanation = 6064;
    static constexpr int kTitle = 1100;
    static constexpr int kPageText = 1101;
    static constexpr int kCountText = 1103;

    COrderYobiyoseDlg(const CPersonList& candidates, CChiikiBuildingData* destination);
    ~COrderYobiyoseDlg() override;

    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The text the title shows.
    std::string GetTitleText() const { return m_titleText; }

protected:
    bool ChoosePersons() override;
    void FillRow(int row, CPersonData* person) override;

private:
    CChiikiBuildingData* m_destination;
    CVornCaptionPlateText m_title;
    std::string m_titleText;
    COrderDlgSeparator m_separator;
};
