// The facility's information panel: its values, its garrison, a snapshot
// of the map around it, and the buttons that lead to its units in the
// field and its persons.
#pragma once

#include "panels/info/InfoDlg.h"

class CChiikiBuildingInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CChiikiBuildingInfoDlg)
public:
    static constexpr int kTemplateId = 314;
    static constexpr int kUnitsButton = 1000;
    static constexpr int kPersonsButton = 1001;
    static constexpr int kItemCount = 16;

    CChiikiBuildingInfoDlg(CGameData* first, const CGameDataList* list);
    ~CChiikiBuildingInfoDlg() override;

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;
};
