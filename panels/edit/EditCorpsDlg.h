// The corps editor: the funds and provisions of the up to eight corps of a
// force, written into the live corps; the copies in the caller's backup
// list are their references.
#pragma once

#include <array>
#include <vector>

#include "panels/edit/EditBaseDlg.h"
#include "ui/dialog/CardItemCtrl.h"

class CForceData;

class CEditCorpsDlg : public CEditBaseDlg {
    DECLARE_DYNAMIC(CEditCorpsDlg)
public:
    static constexpr int kSlots = 8;
    static constexpr int kFirstFunds = 1000;
    static constexpr int kFirstProvisions = 1008;
    static constexpr int kRulerCard = 2200;
    static constexpr int kMaximum = 1000000;

    CEditCorpsDlg(CGameData* first, const CGameDataList* list, const CGameDataList* backups);
    ~CEditCorpsDlg() override;

    // The corps in slot j and its backup (null for an empty slot).
    CForceData* GetCorps(int j) const { return j >= 0 && j < kSlots ? m_corps[static_cast<size_t>(j)] : nullptr; }
    // The name slot j shows (empty for an empty slot).
    const CString& GetCorpsNameText(int j) const;
    // The order of a force's corps: rulers first, then by title, loyalty and person number.
    static int CorpsSortKey(const CForceData& corps);
    // The corps of the main force of `force` among the records, by the key, largest first.
    static std::vector<CForceData*> SortedCorpsOf(const CForceData& force, const std::vector<CForceData*>& records);

    void BuildEditLayout() override;
    BOOL LoadRecord() override;
    int GetFieldHelpId(int id) override;
    void OnEditCommand(int id) override;
    CDIB* GetKindControlPicture(int id) override;

private:
    void FillSlots(CForceData* force);

    const CGameDataList* m_backups;
    CForceData* m_force = nullptr;
    std::array<CForceData*, kSlots> m_corps {};
    std::array<CForceData*, kSlots> m_saved {};
    std::array<CVornText*, kSlots> m_namePlates {};
    std::array<CString, kSlots> m_namesShown;
    CVornCardItemCtrl m_card;
};
