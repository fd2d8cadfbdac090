// The conditional answers: when another force asks the player's force to
// return a captive (回覆交還) or grants a request of it (回覆請求), the player
// answers with a condition the asker must meet (a captive of the asker's, an
// amount of funds or an item), with none (無), or refuses. While he composes
// it, his strategist says whether the asker is likely to accept. The
// executor reads the condition after the dialog, whatever its end code.
#pragma once

#include <functional>

#include "orders/answer/OrderTurnDlg.h"
#include "ui/dialog/TextBtn.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"

class COrderJoukenDlg : public COrderTurnDlg {
    DECLARE_DYNAMIC(COrderJoukenDlg)
public:
    static constexpr int kCaptiveButton = 1000;
    static constexpr int kFundsButton = 1001;
    static constexpr int kItemButton = 1002;
    static constexpr int kNoneButton = 1003;
    // Whether the asking force would accept the condition (the diplomacy
    // executors' rule for computer forces); without one it never would.
    using AcceptanceRule = std::function<bool(CPersonData* asker, CForceData* replying, const AnswerCondition&)>;
    static void SetAcceptanceRule(AcceptanceRule rule);

    COrderJoukenDlg(int commandIndex, int explanation, int acceptHint, int refuseHint, CPersonData* asking,
        CForceData* replying);
    ~COrderJoukenDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // 拒絕: no answer (kind 4) whatever was chosen.
    void OnCancel() override;
    int CreateControls() override;
    CDIB* GetControlPicture(int id) override;
    void OnTick() override;

    const AnswerCondition& GetCondition() const { return m_condition; }

protected:
    // The choices, which a test may answer: false when cancelled.
    virtual bool ChooseCaptive(CPersonList& captives, CPersonData*& chosen);
    virtual bool ChooseAmount(int funds, int& amount);
    virtual bool ChooseItem(CItemList& items, CItemData*& chosen);
    // The strategist speaks the message.
    virtual void StrategistSays(CPersonData* strategist, int message);
    // The subject's rows (the captive, or the target facility and its force).
    virtual void AddSubjectRows() = 0;
    void Refresh();

    CPersonData* m_asking;
    CForceData* m_replying;

private:
    void AfterChoice();

    CPersonList m_captives;
    CItemList m_items;
    int m_funds = 0;
    AnswerCondition m_condition;
    CVornTextPartsBtn m_buttons[4];
};

class COrderJoukenHenkanDlg : public COrderJoukenDlg {
    DECLARE_DYNAMIC(COrderJoukenHenkanDlg)
public:
    COrderJoukenHenkanDlg(CPersonData* asking, CForceData* replying, CPersonData* captive);

protected:
    void AddSubjectRows() override;

private:
    CPersonData* m_captive;
};

class COrderJoukenYouseiDlg : public COrderJoukenDlg {
    DECLARE_DYNAMIC(COrderJoukenYouseiDlg)
public:
    COrderJoukenYouseiDlg(CPersonData* asking, CForceData* replying, CChiikiBuildingData* target);
    // Asks 6420 when the replying force is linked with a force outside the
    // asker's, then the acceptance questions; the first no keeps it open.
    void OnOK() override;

protected:
    void AddSubjectRows() override;

private:
    CChiikiBuildingData* m_target;
};
