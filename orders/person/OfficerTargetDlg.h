// What the order dialogs share that send one officer against one target (a
// place to search, a person to recruit, a facility to burn): the title with
// the officers' base, the arrival estimate, the target and officer buttons,
// the acting officer's card, and the force's strategist commenting on the
// pair when it is first complete and whenever the player changes one of it.
// On 執行 the pair becomes the result the front-end reads.
#pragma once

#include <string>

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/OrderDlgControls.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/TextBtn.h"

class CCommandExec;
class CGameData;
struct ListPage;

// What a leaf fixes: the explanation ids of its buttons (the target
// button's while enabled, and 執行's while enabled and, disabled, without a
// target, without an officer and otherwise; the buttons' disabled
// explanation is the dialog's default one), the parameter that orders the
// officer chooser (highest first) and its columns.
struct OfficerTargetTexts {
    int targetButton;
    int execute;
    int noTarget;
    int noOfficer;
    int otherwise;
    int officerOrder;
    const ListPage* officerPage;
};

class COfficerTargetDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(COfficerTargetDlg)
public:
    static constexpr int kTargetButton = 1000;
    static constexpr int kOfficerButton = 1001;
    static constexpr int kTitle = 1100;
    static constexpr int kArrivalText = 1101;
    static constexpr int kCardId = 2200;
    static constexpr int kOfficerPrompt = 8037;

    COfficerTargetDlg(OrderDialogLayout* layout, int commandIndex, int explanation, const CPersonList& officers,
        const OfficerTargetTexts& texts);
    ~COfficerTargetDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // Once the dialog is on the screen: the advice on a complete pair.
    void OnDialogShown() override;
    CDIB* GetControlPicture(int id) override;
    void OnTick() override;

    CPersonData* GetOfficer() const { return m_officer; }
    CGameData* GetTargetRecord() const { return m_target; }
    CPersonData* GetResultOfficer() const { return m_resultOfficer; }
    // After 執行: the officers chosen together for the order, the result
    // officer first; empty when he acts alone.
    const CPersonList& GetResultOfficers() const { return m_resultOfficers; }
    CGameData* GetResultTargetRecord() const { return m_resultTarget; }
    // The working and the result target as the leaf's kind (null else).
    template <class Target> Target* GetTargetAs() const { return DowncastGameObject<Target>(m_target); }
    template <class Target> Target* GetResultTargetAs() const { return DowncastGameObject<Target>(m_resultTarget); }
    std::string GetTitleText() const { return m_titleText; }

protected:
    // Sorts the targets and lets the player choose one: true with the new
    // target in `target`.
    virtual bool ChooseTarget(CGameData*& target) = 0;
    // An executor of the pair, with no parent, that only forecasts.
    virtual CCommandExec* MakeAdviceExecutor(CPersonData* officer, CGameData* target) = 0;
    // The strategist speaks his forecast on the pair (when the executor can
    // run and the force has one); the executor goes at once.
    virtual void ShowStrategistVerdict(CPersonData* officer, CGameData* target);
    // The officer the strategist speaks of when the dialog opens on a
    // target: the acting officer.
    virtual CPersonData* GetOpeningAdviceOfficer() const { return m_officer; }

    // The title "命令設施　%s　" with the officers' base.
    void SetupTitle();
    // "到達預定　%3d日　" with the days, "到達預定　　日" with -1.
    void ShowArrival(int days);
    // The days from the officers' base to the place, -1 when either is
    // missing; arrival days round up to tens.
    int DaysToPlace(CGameData* place, bool arrival) const;
    // The title; a single target of the (sorted) list taken and the first
    // officer after sorting; each button on only with a choice to make.
    void PresetFirstOfEach(const CGameDataList& targets);
    // The officers sorted by the dialog's parameter, and the first of them.
    CPersonData* SortOfficers();
    // The card shows the acting officer; 執行 is on with a complete pair.
    void ShowPair();

    CPersonList m_officers;
    // The officers chosen together while the order takes several (the
    // first is the officer); empty with one.
    CPersonList m_chosenOfficers;
    CPersonData* m_officer = nullptr;
    CGameData* m_target = nullptr;
    CVornCardItemCtrl m_card;

private:
    OfficerTargetTexts m_texts;
    CPersonData* m_resultOfficer = nullptr;
    CPersonList m_resultOfficers;
    CGameData* m_resultTarget = nullptr;
    CVornCaptionPlateText m_title;
    std::string m_titleText;
    CVornBasePlateText m_arrivalText;
    CVornTextPartsBtn m_buttons[2];
    COrderDlgSeparator m_separator;
};
