// What the order dialogs of the city commands share: the facility's name on
// the title plate, 執行武將 that chooses up to five of the candidates, the
// table of the chosen officers with the command's ability, and the card of
// the first of them.
#pragma once

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"
#include "panels/list/ListDlg.h"
#include "world/lists/GameDataList.h"

class CForceData;
struct ListPage;

// How a command ranks its officers.
struct OfficerRanking {
    int param; // the person parameter the candidates are sorted by
    int ability; // kAbility…, shown in the table
    LPCSTR abilityName; // the table's column header
    const ListPage* page; // the chooser's column preset
    ListKeyFunction order; // rulers first, then the ability
};

class COrderOfficersDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderOfficersDlg)
public:
    static constexpr int kChooseButton = 1000;
    static constexpr int kTitleCaption = 1100;
    static constexpr int kCard = 2200;
    static constexpr int kTable = 2560;
    static constexpr int kSeparator = 2600;
    static constexpr int kMaxOfficers = 5;
    static constexpr int kPrompt = 8037;

    COrderOfficersDlg(OrderDialogLayout* layout, int commandIndex, int explanation, const OfficerRanking& ranking,
        const CPersonList& candidates);
    ~COrderOfficersDlg() override;

    // The shared controls; the others are the leaf's.
    CDIB* GetControlPicture(int id) override;

    const CPersonList& GetChosen() const { return m_chosen; }

protected:
    // The title plate with the facility of the candidates, a lone candidate
    // chosen, the table set up and empty.
    void SetupOfficers(CVornCaptionPlateText& title);
    // The chooser over the candidates, the current choice preselected; on
    // confirmation the choice is ranked. True when confirmed.
    bool ChooseOfficers(RowCheck check);
    // The table and the card show the choice; 執行武將 is on with two
    // candidates or more.
    void ShowChosen();
    // The first person of the list and his corps; null when none.
    static CPersonData* First(const CGameDataList& list);
    static CForceData* CorpsOf(const CGameDataList& list);

    const OfficerRanking& m_ranking;
    CPersonList m_candidates;
    CPersonList m_chosen;
    COrderDlgSeparator m_separator;
    CVornTextPartsBtn m_chooseButton;
    CVornCardItemCtrl m_card;
    CVornParamTable m_table;
};
