// The order dialog of 流放: the player chooses the officers to banish and
// the captives to release; the chosen are listed ten to a page with their
// status, force and loyalty, those the force holds dearest first.
#pragma once

#include "orders/person/PagedPersonsDlg.h"

// The chosen persons' order, highest first: those serving, then the most
// loyal, then the lower title index (the person list's service-and-loyalty
// key).
int GetBanishListSortKey(CPersonData* person);
// The chooser's rows' order, lowest first: by parameter 22, then the
// strongest first.
int GetBanishCandidateSortKey(CPersonData* person);

class COrderTsuihouDlg : public CPagedPersonsDlg {
    DECLARE_DYNAMIC(COrderTsuihouDlg)
public:
    static constexpr int kCommandIndex = 19;
    static constexpr int kExplanation = 5894;
    static constexpr int kPageText = 1100;
    static constexpr int kCountText = 1102;

    COrderTsuihouDlg(const CPersonList& candidates, CForceData* force);
    ~COrderTsuihouDlg() override;

    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

protected:
    bool ChoosePersons() override;
    void FillRow(int row, CPersonData* person) override;
};
