// The order dialog of 流放: the player chooses the officers to banish and
// the captives to release; the chosen are listed ten to a page with their
// status, force and loyalty, those the force holds dearest first.
#pragma once

#include "orders/person/PagedPersonsDlg.h"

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

    // The order of the chooser's rows, lowest first: by parameter 22, then
    // the strongest first.
    static int KeyBanishCandidate(CListBlock* block);

protected:
    bool ChoosePersons() override;
    void FillRow(int row, CPersonData* person) override;
};
