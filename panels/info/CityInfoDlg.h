// The city's information panel: its values with their caps, the garrison,
// a snapshot of the map around it, and the buttons that lead to its
// regions, its units in the field and its persons.
#pragma once

#include "panels/info/InfoDlg.h"

class CCityData;

class CCityInfoDlg : public CInfoDlg {
    // Its run-time class names CVornDlg as its base, as the panel always did.
    DECLARE_DYNAMIC(CCityInfoDlg)
public:
    static constexpr int kTemplateId = 313;
    static constexpr int kRegionsButton = 1000;
    static constexpr int kUnitsButton = 1001;
    static constexpr int kPersonsButton = 1002;
    static constexpr int kItemCount = 23;

    CCityInfoDlg(CGameData* first, const CGameDataList* list);
    ~CCityInfoDlg() override;

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;

private:
};
