// The order dialogs of the three city commands that officers carry out for
// an amount: 買進 (buy provisions), 賣出 (sell provisions) and 徵兵
// (conscription). The player picks up to five officers of the facility,
// enters the amount on the number pad within the officers' limit, and sees
// three rows, each the current value and the value after the command. The
// dialogs change nothing in the world: the front-end builds the executor
// from the result officers and amount.
#pragma once

#include "orders/person/OrderOfficersDlg.h"

class CChiikiBuildingData;

// What each of the three does its own way.
struct AmountDlgSpec {
    int commandIndex;
    int explanation; // the default
    OfficerRanking ranking;
    int amountHover; // the amount button while enabled
    int executeHover; // 執行 while enabled
    int zeroAmountHover; // 執行 with officers and no amount
    LPCSTR pending; // after "→" while the amount is 0
};

// What the trade and conscription dialogs share: the officers, the amount,
// the table and the three rows.
class COrderAmountDlg : public COrderOfficersDlg {
    DECLARE_DYNAMIC(COrderAmountDlg)
public:
    static constexpr int kAmountButton = 1001;
    static constexpr int kAmountText = 1104;
    static constexpr int kFirstRow = 1105; // 1105-1107

    COrderAmountDlg(OrderDialogLayout* layout, const AmountDlgSpec& spec, const CPersonList& candidates);
    ~COrderAmountDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The amount button: the pad for the chosen officers, when they can
    // move an amount; its value becomes the amount after OK.
    virtual void EnterAmount() = 0;
    // The pad as the amount button opens it for the chosen officers.
    virtual NumberRequest MakeAmountRequest() = 0;
    // The most the officers can move (0 for none).
    virtual int GetMaximum(const CPersonList& officers) const = 0;

    int GetAmount() const { return m_amount; }
    const CPersonList& GetResultOfficers() const { return m_resultOfficers; }
    int GetResultAmount() const { return m_resultAmount; }

protected:
    // The three rows' current and projected values for an amount.
    struct Row {
        int current;
        int projected;
    };
    virtual void GetRows(int amount, Row rows[3]) const = 0;
    // After a confirmed choice: the trades keep a typed amount for the same
    // officers, conscription starts again at the maximum.
    virtual bool KeepsAmountFor(const CGameDataList& before) const { return !m_chosen.DiffersFrom(before); }
    // The base of the list's first person; null when none.
    static CChiikiBuildingData* BaseOf(const CGameDataList& list);
    // A row that the preview leaves as it is.
    static constexpr int kNoRow = -2147483647 - 1;

    const AmountDlgSpec& m_spec;
    CPersonList m_resultOfficers;
    int m_resultAmount = 0;
    int m_amount = 0;
    CVornCaptionPlateText m_captions[4]; // 1100-1103
    CVornBasePlateText m_values[4]; // 1104-1107
    CVornTextPartsBtn m_amountButton;
};

// The trades: the market rate in the third row.
class COrderBaibaiDlg : public COrderAmountDlg {
    DECLARE_DYNAMIC(COrderBaibaiDlg)
public:
    using COrderAmountDlg::COrderAmountDlg;
    void SetupChoices() override;
    // The pad once an officer is chosen.
    void EnterAmount() override;
    // From 1 to the officers' limit, opening at the limit; the corps'
    // provisions and funds before and after.
    NumberRequest MakeAmountRequest() override;

protected:
    // The corps' provisions and funds before and after.
    void GetRows(int amount, Row rows[3]) const override;
    // Provisions gained (positive) or given (negative) for an amount, and
    // the funds that go the other way.
    virtual int GetProvisionsChange(int amount) const = 0;
    virtual int GetFundsChange(int amount) const = 0;
};

class COrderKounyuuDlg : public COrderBaibaiDlg {
    DECLARE_DYNAMIC(COrderKounyuuDlg)
public:
    explicit COrderKounyuuDlg(const CPersonList& candidates);
    int GetMaximum(const CPersonList& officers) const override;

protected:
    int GetProvisionsChange(int amount) const override { return amount; }
    int GetFundsChange(int amount) const override;
};

class COrderBaikyakuDlg : public COrderBaibaiDlg {
    DECLARE_DYNAMIC(COrderBaikyakuDlg)
public:
    explicit COrderBaikyakuDlg(const CPersonList& candidates);
    int GetMaximum(const CPersonList& officers) const override;

protected:
    int GetProvisionsChange(int amount) const override { return -amount; }
    int GetFundsChange(int amount) const override;
};

class COrderChouheiDlg : public COrderAmountDlg {
    DECLARE_DYNAMIC(COrderChouheiDlg)
public:
    explicit COrderChouheiDlg(const CPersonList& candidates);
    // The pad only for a first officer in a city.
    void EnterAmount() override;
    NumberRequest MakeAmountRequest() override;
    // In the city of the first officer; 0 when he has none.
    int GetMaximum(const CPersonList& officers) const override;

protected:
    // The base's troops and draftable population, the corps' funds.
    void GetRows(int amount, Row rows[3]) const override;
    bool KeepsAmountFor(const CGameDataList&) const override { return false; }
};
