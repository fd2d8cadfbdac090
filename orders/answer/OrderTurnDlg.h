// The diplomatic answers the player gives when another force's command
// reaches his force: a surrender demand (回覆勸降), a gift (回覆贈與), and the
// decisions on a condition the other side set for returning a captive
// (決定交還) or granting a request (決定請求). Each shows the two forces and
// what is at stake; 允諾 ends with 1, 拒絕 with 2.
#pragma once

#include <functional>

#include "commands/CommandEvents.h"
#include "game/turn/SupplyAmounts.h"
#include "orders/answer/AnswerDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateText.h"

class CChiikiBuildingData;
class CForceData;
class CItemData;
class CPersonData;

class COrderTurnDlg : public CAnswerDlg {
    DECLARE_DYNAMIC(COrderTurnDlg)
public:
    static constexpr int kHeader = 1100;
    // Row k: its caption plate 1101 + 2k, its value plate 1102 + 2k.
    static constexpr int kRows = 8;
    static constexpr int kCardId = 2200;

    // The conditional answers have six rows and the condition buttons.
    static constexpr int kConditionRows = 6;
    // How the rows stand: eight in one column; six in two columns of three
    // (filled left column first); six above the condition buttons.
    enum class RowLayout { kOneColumn, kTwoColumns, kConditions };
    COrderTurnDlg(
        int commandIndex, int explanation, int acceptHint, int refuseHint, RowLayout rows = RowLayout::kOneColumn);
    ~COrderTurnDlg() override;

    CDIB* GetControlPicture(int id) override;
    void OnTick() override;

    // The value shown in the row captioned so (the first such row); empty
    // when no row has the caption.
    std::string GetRowText(LPCSTR caption) const;
    bool HasRow(LPCSTR caption) const;

protected:
    // Fills the rows from the top; the rows left over are hidden.
    void AddRow(LPCSTR caption, LPCSTR value);
    void SetHeader(LPCSTR format, const CForceData* force);
    void EndRows();
    // The rows are filled again from the top.
    void ClearRows();
    // The condition's text: the officer's full name, the item's name, or
    // "資金" and the amount.
    static CString ConditionText(const AnswerCondition& condition);
    // The funds row of a funds condition: the funds now and after, not below 0.
    void AddFundsAfterCondition(const CForceData* force, const AnswerCondition& condition);
    CVornCardItemCtrl m_card;
    static CForceData* ForceOf(const CPersonData* person);
    static CString ForceName(const CForceData* force);
    // The friendship grade's name of one force toward the other.
    static CString Friendship(const CForceData* from, const CForceData* to);
    // A yes-or-no question to the player (message box); true on yes.
    virtual bool AskQuestion(int message, LPCSTR text);

private:
    int m_acceptHint;
    int m_refuseHint;
    int m_rowCount;
    int m_nextRow = 0;
    std::string m_captions[kRows];
    CVornCaptionPlateText m_header;
    CVornCaptionPlateText m_captionPlates[kRows];
    CVornBasePlateText m_valuePlates[kRows];
};

class COrderHanteiKankokuDlg : public COrderTurnDlg {
    DECLARE_DYNAMIC(COrderHanteiKankokuDlg)
public:
    COrderHanteiKankokuDlg(CPersonData* demanding, CForceData* replying);
    int CreateControls() override;

private:
    CPersonData* m_demanding;
    CForceData* m_replying;
};

class COrderHanteiZouteiDlg : public COrderTurnDlg {
    DECLARE_DYNAMIC(COrderHanteiZouteiDlg)
public:
    // The gift's troops are not shown: a gift carries none.
    COrderHanteiZouteiDlg(CPersonData* giving, CForceData* receiving, const CSupplyAmounts& gift);
    int CreateControls() override;
    // Asks 6122 when the receiving force's units attack the giver, then 6123
    // for each of its corps that targets him; the first no keeps it open.
    void OnOK() override;

private:
    CPersonData* m_giving;
    CForceData* m_receiving;
    CSupplyAmounts m_gift;
};

class COrderHoryoHenkanDlg : public COrderTurnDlg {
    DECLARE_DYNAMIC(COrderHoryoHenkanDlg)
public:
    COrderHoryoHenkanDlg(
        CPersonData* asking, CForceData* holding, CPersonData* captive, const AnswerCondition& condition);
    int CreateControls() override;

private:
    CPersonData* m_asking;
    CForceData* m_holding;
    CPersonData* m_captive;
    AnswerCondition m_condition;
};

class COrderHanteiYouseiDlg : public COrderTurnDlg {
    DECLARE_DYNAMIC(COrderHanteiYouseiDlg)
public:
    static constexpr int kRequestDays = 180;
    COrderHanteiYouseiDlg(
        CPersonData* asking, CForceData* requested, CChiikiBuildingData* target, const AnswerCondition& condition);
    int CreateControls() override;

private:
    CPersonData* m_asking;
    CForceData* m_requested;
    CChiikiBuildingData* m_target;
    AnswerCondition m_condition;
};

// The acceptance questions for the accepting force: 6122 when its units
// attack the other force, 6123 for each of its corps that targets him, each
// put through ask (the message and its text). False at the first no.
bool ConfirmAcceptance(
    CForceData* accepting, CForceData* other, const std::function<bool(int message, LPCSTR text)>& ask);
