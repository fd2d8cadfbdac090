// The person's information panel: abilities on the officer card, the status
// page (origins, standing, relations, biography) and the tactics page
// (proficiencies and the badges of the 31 tactics), and the button that
// leads to the items the person holds.
#pragma once

#include <memory>

#include "panels/info/InfoDlg.h"
#include "ui/dialog/CardItemCtrl.h"

class CPersonData;

class CPersonInfoDlg : public CInfoDlg {
    DECLARE_DYNAMIC(CPersonInfoDlg)
public:
    static constexpr int kTemplateId = 310;
    static constexpr int kItemsButton = 1000;
    static constexpr int kStatusButton = 1001;
    static constexpr int kTacticsButton = 1002;
    static constexpr int kBadgeCount = 31;
    static constexpr int kItemCount = 34;
    static constexpr int kFirstTacticSlot = 25;
    // Page flags of the visual objects.
    static constexpr DWORD kStatusPageFlag = 2;
    static constexpr DWORD kTacticsPageFlag = 3;

    CPersonInfoDlg(CGameData* first, const CGameDataList* list);
    ~CPersonInfoDlg() override;

    // 0 status, 1 tactics.
    int GetPage() const { return m_page; }
    void ShowPage(int page);
    const CInfoTacticBadge& GetBadge(int tactic) const { return m_badges[tactic]; }
    const CString& GetBiographyText() const { return m_biography.GetShownText(); }
    // The ability text of the panel: "%3d   ", "%3d+%2d" or "%3d-%2d".
    static CString FormatAbility(int base, int current);

    void BuildPanel() override;
    int DrawValues() override;
    int GetControlHelpMessage(int id, BOOL enabled) override;
    int CreateControls() override;
    void OnRelatedButton(int id) override;

private:
    CPersonData* m_person = nullptr;
    int m_page = 0;
    CVornCardItemCtrl m_card;
    CInfoTacticBadge m_badges[kBadgeCount];
    CInfoParamText m_biography;
    CVisualObject* m_face = nullptr;
};
