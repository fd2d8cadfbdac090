// The order dialog of 委任: the player hands a group of his cities to a corps
// that the computer runs for him (新增), changes such a corps (變更) or
// dissolves it (解除). He picks what to do, the cities, the corps' policy
// with its target and the funds and provisions the corps takes; the dialog
// proposes the governor and compares the corps' share with what stays with
// the ruler. On 執行 it leaves its decision in a CIninData record.
#pragma once

#include "commands/PersonnelExec.h"
#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/ButtonSelectDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"

// What the two choices of the delegation share: buttons 1000 and on, each
// with an explanation when enabled and one when disabled; a press keeps the
// button's index (0-based) as the result and confirms.
class CIninChoiceDlg : public CButtonSelectDlg {
    DECLARE_DYNAMIC(CIninChoiceDlg)
public:
    static constexpr int kMostButtons = 4;
    CIninChoiceDlg(LPCSTR title, DialogTemplate* dialogTemplate, int defaultExplanation, int buttons, int result);
    ~CIninChoiceDlg() override;
    CDIB* GetControlPicture(int id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int GetResult() const { return m_result; }

protected:
    void SetExplanations(int button, int enabled, int disabled);

private:
    int m_buttonCount;
    int m_result;
    CSubCommandBtn m_buttons[kMostButtons];
};

// What to do: 0 新增, 1 變更, 2 解除.
class CIninNaiyouDlg : public CIninChoiceDlg {
    DECLARE_DYNAMIC(CIninNaiyouDlg)
public:
    CIninNaiyouDlg(int mode, const CForceList& corps, const CCityList& candidates);
    int CreateControls() override;
    void OnTick() override;

    // The disabled explanation of 新增, 0 when a new corps is possible:
    // 8047 with seven corps, 5903 with no city a new corps could take.
    static int RefuseNewCorps(const CForceList& corps, const CCityList& candidates);
    // 變更 and 解除 need a corps besides the main force.
    static bool HasCorpsToChange(const CForceList& corps);

private:
    int m_newRefusal;
    bool m_canChange;
};

// The corps' policy: 委任, 重視內政, 打倒敵勢 (with target forces) and 攻略設施
// (with target facilities).
class CIninHoushinDlg : public CIninChoiceDlg {
    DECLARE_DYNAMIC(CIninHoushinDlg)
public:
    CIninHoushinDlg(bool targetForces, bool targetFacilities);
    int CreateControls() override;
    void OnTick() override;

private:
    bool m_targetForces;
    bool m_targetFacilities;
};

// Officers, soldiers, funds and provisions balances of a list of cities.
struct CityTotals {
    int officers = 0;
    int soldiers = 0;
    int funds = 0;
    int provisions = 0;
};

class COrderIninDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COrderIninDlg)
public:
    static constexpr int kCommandIndex = 12;
    static constexpr int kExplanation = 5904;
    static constexpr int kContentButton = 1000;
    static constexpr int kCitiesButton = 1001;
    static constexpr int kPolicyButton = 1002;
    static constexpr int kFundsButton = 1003;
    static constexpr int kProvisionsButton = 1004;
    static constexpr int kModeText = 1108;
    static constexpr int kCitiesText = 1109;
    static constexpr int kPolicyText = 1110;
    static constexpr int kTargetText = 1111;
    static constexpr int kFundsTexts = 1112; // 1112 corps, 1113 ruler
    static constexpr int kProvisionsTexts = 1114;
    static constexpr int kOfficersTexts = 1116;
    static constexpr int kSoldiersTexts = 1118;
    static constexpr int kCardId = 2200;
    // More corps than this leave no room for a new one.
    static constexpr int kMostCorps = 6;

    COrderIninDlg(const CForceList& corps, const CCityList& cities, const CPersonList& persons,
        const CForceList& targetForces, const CChiikiBuildingList& targetFacilities);
    ~COrderIninDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CDIB* GetControlPicture(int id) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    const CIninData& GetDecision() const { return m_decision; }
    int GetMode() const { return m_mode; }
    CForceData* GetChosenCorps() const { return m_corps; }
    const CCityList& GetCandidates() const { return m_candidates; }
    const CCityList& GetChosenCities() const { return m_chosen; }
    CPersonData* GetGovernor() const { return m_governor; }
    int GetPolicy() const { return m_policy; }
    int GetDelegatedFunds() const { return m_funds; }
    int GetDelegatedProvisions() const { return m_provisions; }
    int GetRulerFunds() const { return m_rulerFunds; }
    int GetRulerProvisions() const { return m_rulerProvisions; }
    // Whether a change of the chosen corps differs from its stored settings.
    bool ChangesCorps() const;

protected:
    // The choices the buttons open, which a test may answer. Each answers
    // false when the player cancelled.
    virtual bool ChooseContent(int& mode);
    virtual bool ChooseCorps(CForceList& corps, CForceData*& chosen);
    virtual bool ChooseCities(CCityList& candidates, CCityList& chosen);
    virtual bool ChoosePolicy(int& policy);
    virtual bool ChooseTargetForce(CForceList& forces, CForceData*& chosen);
    virtual bool ChooseTargetFacility(CChiikiBuildingList& facilities, CChiikiBuildingData*& chosen);
    virtual bool ChooseAmount(bool provisions, int available, int& amount);

private:
    int AvailableFunds() const;
    int AvailableProvisions() const;
    // The ruling force's officers and soldiers left when the corps' cities
    // (the chosen corps' excepted) are delegated.
    int OwnOfficerBase() const;
    int OwnSoldierBase() const;
    // What the corps' cities hold of a total (less the chosen corps').
    int OwnBase(int CityTotals::*total) const;
    void ComputeCandidates();
    void ProposeGovernor(const CGameDataList& cities);
    void SplitShares();
    void ChangeContent();
    void ChangeCities();
    void ChangePolicy();
    void ChangeAmount(bool provisions);
    void ClearTarget();
    bool IsBlocked() const;

    CForceList m_corpsList;
    CCityList m_delegable;
    CPersonList m_persons;
    CForceList m_targetForces;
    CChiikiBuildingList m_targetFacilities;
    CForceData* m_rulingForce = nullptr;
    int m_mode = CIninData::kCreate;
    CForceData* m_corps = nullptr;
    CCityList m_candidates;
    CCityList m_chosen;
    CPersonData* m_governor = nullptr;
    int m_policy = -1;
    int m_targetId = -1;
    CForceData* m_targetForce = nullptr;
    CChiikiBuildingData* m_targetFacility = nullptr;
    int m_funds = 0;
    int m_provisions = 0;
    int m_rulerFunds = 0;
    int m_rulerProvisions = 0;
    CIninData m_decision;

    CVornTextPartsBtn m_buttons[5];
    CVornCaptionPlateText m_captions[8]; // 1100..1107 (1102 and 1103 unused)
    CVornParamPlateText m_heads[2]; // 1102, 1103
    CVornBasePlateText m_values[16]; // 1108..1123
    CVornCardItemCtrl m_card;
};
