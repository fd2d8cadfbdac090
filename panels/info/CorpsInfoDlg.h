// The corps' information panel: its commander on the officer card, its
// values and those of its cities and units, and the buttons that lead to
// its cities, regions, units in the field and persons.
#pragma once

#include "panels/info/InfoDlg.h"

class CCorpsInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CCorpsInfoDlg)
public:
    static constexpr int kTemplateId = 312;
    static constexpr int kCitiesButton = 1000;
    static constexpr int kRegionsButton = 1001;
    static constexpr int kUnitsButton = 1002;
    static constexpr int kPersonsButton = 1003;
    static constexpr int kCommanderCard = kCardId;
    static constexpr int kItemCount = 17;

    CCorpsInfoDlg(CGameData* first, const CGameDataList* list);
    ~CCorpsInfoDlg() override;

    const CVornCardItemCtrl& GetCard() const { return m_cardControl; }

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;
};
