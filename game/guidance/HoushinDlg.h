// The guidance policy dialog: the player chooses the officer who guides a
// young soldier and the policy of the guidance ("均衡", "嚴格", "躬親").
// Execute stays off until a guide is chosen; cancel stays off throughout,
// so the close button is the only way out without a guide.
#pragma once

#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/DialogDIB.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"
#include "world/lists/PersonList.h"

class CPersonData;
class CUserHeishiPersonData;

class CHoushinDlg : public CVornDlg {
    DECLARE_DYNAMIC(CHoushinDlg)
public:
    static constexpr int kTemplateId = 480;
    // Controls.
    static constexpr int kPolicyFirst = 1000; // 1000..1002: the three policies
    static constexpr int kPolicyCount = 3;
    static constexpr int kChooseGuide = 1003;
    static constexpr int kPolicyCaption = 1101;
    static constexpr int kSoldierCaption = 1102;
    static constexpr int kGuideCard = 2200;
    static constexpr int kSeparator = 2600;
    static constexpr int kTitle = 3000;
    static constexpr int kExecute = 3001;
    static constexpr int kCancel = 3002;
    static constexpr int kHelp = 3003;
    static constexpr int kClose = 3004;
    static constexpr int kExplanation = 3005;
    static constexpr int kExplanationKind = 23;
    // Explanation messages.
    static constexpr int kDefaultExplanation = 12616;
    static constexpr int kChooseGuideTitle = 12624;

    // The candidates are copied and sorted by full name; the soldier is
    // not owned. With showCurrentGuide, a soldier's valid guide shows on
    // the card from the start and execute is on.
    CHoushinDlg(const CPersonList& candidates, CUserHeishiPersonData* soldier, BOOL showCurrentGuide);
    ~CHoushinDlg() override;

    CPersonData* GetChosenGuide() const { return m_guide; }
    int GetChosenPolicy() const { return m_policy; }
    BOOL IsClosedByExecute() const { return m_closedByExecute; }
    const CPersonList& GetCandidates() const { return m_candidates; }
    int GetShownExplanation() const { return m_shownExplanation; }
    const CVornCardItemCtrl& GetCard() const { return m_card; }
    const CVornText& GetSoldierCaption() const { return m_soldierCaption; }
    const CVornExplanationItem& GetExplanation() const { return m_explanation; }

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ChoosePolicy(int policy);
    void ChooseGuide();

    CPersonList m_candidates;
    CUserHeishiPersonData* m_soldier;
    BOOL m_showCurrentGuide;
    CPersonData* m_guide = nullptr;
    int m_policy = 0;
    int m_shownExplanation = kDefaultExplanation;
    BOOL m_closedByExecute = FALSE;

    CDialogDIB m_frame;
    CVornText m_title;
    CVornTextPartsBtn m_execute;
    CVornTextPartsBtn m_cancel;
    CVornSysBtn m_helpButton;
    CVornSysBtn m_closeButton;
    CVornExplanationItem m_explanation;
    CVornTextBtn m_policies[kPolicyCount];
    CVornTextPartsBtn m_chooseGuide;
    CVornText m_policyCaption;
    CVornText m_soldierCaption;
    CVornCardItemCtrl m_card;
    CVornBasePlateSeparator m_separator;
};
