// The item's information panel: its picture, kind and worth, the ability
// it improves with its bonus, its description and the badge of the tactic
// it grants. It leads to no other list.
#pragma once

#include "panels/info/InfoDlg.h"

class CItemInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CItemInfoDlg)
public:
    static constexpr int kTemplateId = 316;
    static constexpr int kItemCount = 3;
    static constexpr int kClassSlot = 2;

    CItemInfoDlg(CGameData* first, const CGameDataList* list);
    ~CItemInfoDlg() override;

    const CInfoTacticBadge& GetBadge() const { return m_badge; }
    const CString& GetDescriptionText() const { return m_description.GetShownText(); }
    const CString& GetExtraText() const;

    void BuildPanel() override;
    int DrawValues() override;

private:
    CInfoParamText m_description;
    CInfoParamText* m_extra = nullptr;
    CInfoTacticBadge m_badge;
    CVisualObject* m_picture = nullptr;
};
