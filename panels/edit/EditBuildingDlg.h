// The facility editor: a facility's durability, garrison troops and morale
// (an obstacle's durability alone) on a working copy; the live facility of
// the same index is its reference, and its map picture shows the copy's
// values only while the snapshot of the map is taken.
#pragma once

#include "panels/edit/EditBaseDlg.h"

class CBuildingData;

class CChiikiEditBuildingDlg : public CEditBaseDlg {
    DECLARE_DYNAMIC(CChiikiEditBuildingDlg)
public:
    static constexpr int kDurability = 1000;
    static constexpr int kTroops = 1001;
    static constexpr int kMorale = 1002;
    static constexpr int kTroopScale = 250000;
    static constexpr int kGivenMorale = 70;

    CChiikiEditBuildingDlg(CGameData* first, const CGameDataList* list, BOOL obstacle);
    ~CChiikiEditBuildingDlg() override;

    CBuildingData* GetEditedBuilding() const { return m_building; }
    // Facility types 7..10 are obstacles.
    static bool IsObstacleType(int type) { return type >= 7 && type <= 10; }

    void BuildEditLayout() override;
    BOOL LoadRecord() override;
    int GetFieldHelpId(int id) override;
    void OnEditCommand(int id) override;

private:
    CBuildingData* LiveBuilding() const;
    void EditNumber(int id);
    void TakeSnapshot();

    BOOL m_obstacle;
    CBuildingData* m_building = nullptr;
};
