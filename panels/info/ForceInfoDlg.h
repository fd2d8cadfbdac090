// The force's information panel: its ruler on the officer card, its values
// and those of its corps, the coalition it belongs to, and the buttons that
// lead to its corps, cities, regions, units in the field and persons.
#pragma once

#include "panels/info/InfoDlg.h"

class CForceData;

class CForceInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CForceInfoDlg)
public:
    static constexpr int kTemplateId = 311;
    static constexpr int kCorpsButton = 1000;
    static constexpr int kCitiesButton = 1001;
    static constexpr int kRegionsButton = 1002;
    static constexpr int kUnitsButton = 1003;
    static constexpr int kPersonsButton = 1004;
    static constexpr int kRulerCard = kCardId;
    static constexpr int kItemCount = 27;

    CForceInfoDlg(CGameData* first, const CGameDataList* list);
    ~CForceInfoDlg() override;

    // The coalition's leader and target, found once when the panel is built.
    CForceData* GetCoalitionLeader() const { return m_leader; }
    CForceData* GetCoalitionTarget() const { return m_target; }

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;

private:
    CForceData* m_leader = nullptr;
    CForceData* m_target = nullptr;
};
