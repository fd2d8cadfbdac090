// The order dialogs of the five commands that officers carry out in their
// own facility and that raise one of its values: 巡察 (public order), 開墾
// (harvest), 修築 (durability), 商業 (commerce) and 訓練 (morale). The player
// picks up to five officers from those present; the dialog shows them, the
// funds the command costs (50 per officer; training is free) against the
// corps' funds, and the values the command will raise. The dialogs change
// nothing in the world: the front-end builds the executor from the result.
#pragma once

#include "orders/person/OrderOfficersDlg.h"

class CChiikiBuildingData;
class CCityData;

// What a member of the family does its own way.
struct DevelopmentDlgSpec {
    int commandIndex;
    int explanation; // the default
    int executeExplanation; // 執行 while enabled
    OfficerRanking ranking;
    int costPerOfficer; // 0: free
    bool atBase; // the facility is the first candidate's base, not his city
    int fundsPlate; // the value plate of the funds row; 0 none
};

class COrderDevelopmentDlg : public COrderOfficersDlg {
    DECLARE_DYNAMIC(COrderDevelopmentDlg)
public:
    static constexpr int kLastPlate = 1106;
    static constexpr int kUnaffordable = 8343;
    static constexpr int kColourNormal = 7;
    static constexpr int kColourShort = 2;

    COrderDevelopmentDlg(OrderDialogLayout* layout, const DevelopmentDlgSpec& spec, const CPersonList& candidates);
    ~COrderDevelopmentDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    // The chooser's check of the commands that cost funds: an empty
    // selection passes; more than five, or more officers than the funds of
    // the first one's corps pay for while he stands in a city, are refused.
    static int CanAffordDevelopment(const CGameDataList& selection);

    const CPersonList& GetResult() const { return m_result; }
    // Officers are chosen, and the corps of the first candidate pays for
    // them at his facility.
    bool IsAffordable() const;
    // The colour of the funds row's text.
    int GetFundsColour() const;

protected:
    // The first candidate's facility (his city, or his base for the
    // commands at a base) and his corps; null when there is none.
    CChiikiBuildingData* GetFacility() const;
    CCityData* GetCandidateCity() const;
    // A leaf's value rows, filled once: they do not change while open.
    virtual void FillValues() = 0;
    // A caption plate's text (the title plate as wide as its text).
    void SetCaption(int id, LPCSTR text);

    const DevelopmentDlgSpec& m_spec;
    CPersonList m_result;
    // By id from 1100: each plate is a caption or a value, as the layout has it.
    CVornCaptionPlateText m_captions[kLastPlate - kTitleCaption + 1];
    CVornBasePlateText m_values[kLastPlate - kTitleCaption + 1];
};

// 巡察: public order and the conscripts it brings.
class COrderJunsatsuDlg : public COrderDevelopmentDlg {
    DECLARE_DYNAMIC(COrderJunsatsuDlg)
public:
    explicit COrderJunsatsuDlg(const CPersonList& candidates);

protected:
    void FillValues() override;
};

// 開墾: the harvest and the provisions income.
class COrderKaikonDlg : public COrderDevelopmentDlg {
    DECLARE_DYNAMIC(COrderKaikonDlg)
public:
    explicit COrderKaikonDlg(const CPersonList& candidates);

protected:
    void FillValues() override;
};

// 修築: the durability of the officers' base, a city or a building.
class COrderKaishuuDlg : public COrderDevelopmentDlg {
    DECLARE_DYNAMIC(COrderKaishuuDlg)
public:
    explicit COrderKaishuuDlg(const CPersonList& candidates);

protected:
    void FillValues() override;
};

// 商業: commerce and the funds income.
class COrderShougyouDlg : public COrderDevelopmentDlg {
    DECLARE_DYNAMIC(COrderShougyouDlg)
public:
    explicit COrderShougyouDlg(const CPersonList& candidates);

protected:
    void FillValues() override;
};

// 訓練: the garrison's morale; free of cost.
class COrderKunrenDlg : public COrderDevelopmentDlg {
    DECLARE_DYNAMIC(COrderKunrenDlg)
public:
    explicit COrderKunrenDlg(const CPersonList& candidates);

protected:
    void FillValues() override;
};
