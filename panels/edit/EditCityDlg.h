// The city editor: a city's public order, commerce, agriculture,
// durability, populations, garrison and caps, written into the live city;
// the copy of the city in the caller's backup list is its reference.
#pragma once

#include "panels/edit/EditBaseDlg.h"

class CCityData;

class CEditCityDlg : public CEditBaseDlg {
    DECLARE_DYNAMIC(CEditCityDlg)
public:
    static constexpr int kPublicOrder = 1000;
    static constexpr int kCommerce = 1001;
    static constexpr int kAgriculture = 1002;
    static constexpr int kDurability = 1003;
    static constexpr int kCivilians = 1004;
    static constexpr int kRecruits = 1005;
    static constexpr int kTroops = 1006;
    static constexpr int kMorale = 1007;
    static constexpr int kRockToggle = 1008; // 落石: tactic flag 39
    static constexpr int kPlatformToggle = 1009; // 射台: tactic flag 40
    static constexpr int kMaxCommerce = 1010;
    static constexpr int kMaxAgriculture = 1011;
    static constexpr int kMaxDurability = 1012;
    // The special-tactic radios 1013..1020 and their tactics.
    static constexpr int kFirstSpecial = 1013;
    static constexpr int kSpecialCount = 8;
    static constexpr int kSpecialTactics[kSpecialCount] = {9, 10, 11, 23, 24, 25, 26, 30};

    // The backup list stays the caller's.
    CEditCityDlg(CGameData* first, const CGameDataList* list, const CGameDataList* backups);
    ~CEditCityDlg() override;

    CCityData* GetEditedCity() const { return m_city; }
    // The special tactic now and when the city was shown (-1 none).
    int GetSpecialTactic() const { return m_special; }

    void BuildEditLayout() override;
    BOOL LoadRecord() override;
    int GetFieldHelpId(int id) override;
    void OnEditCommand(int id) override;

private:
    void EditNumber(int id);
    int ValueOf(int id) const;
    // False when nothing changed.
    bool StoreValue(int id, int value);
    // Whether a toggle's tactic is in force in the city: its flag, or the
    // facility type that carries it, and only while the city stands
    // (neither vacant nor under construction).
    static bool IsFlagOn(const CCityData& city, int toggle);
    void PressToggle(int toggle);
    void PressSpecial(int slot);
    // The toggles and radios as for a newly shown city.
    void SetUpTactics();

    const CGameDataList* m_backups;
    CCityData* m_city = nullptr;
    CCityData* m_backup = nullptr;
    int m_special = -1;
    int m_specialAtLoad = -1;
};
