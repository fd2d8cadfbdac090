// The dialogs in which the player decides about one officer when the game
// raises the question: a captive's fate (俘虜處置), an officer who offers to
// serve (仕官待遇) and a free officer a search found (登庸在野). Each shows
// the officer's card and four abilities and ends only through one of its two
// answers.
#pragma once

#include "orders/answer/AnswerDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/PlateText.h"

class CPersonData;

class COrderShoguuDlg : public CAnswerDlg {
    DECLARE_DYNAMIC(COrderShoguuDlg)
public:
    static constexpr int kCaption = 1100;
    static constexpr int kFirstLabel = 1101; // 1101..1104 統率 武力 智力 政治
    static constexpr int kFirstValue = 1105; // 1105..1108
    static constexpr int kCardId = 2200;

    COrderShoguuDlg(CPersonData* officer, const AnswerButtons& answers);
    ~COrderShoguuDlg() override;

    int CreateControls() override;
    CDIB* GetControlPicture(int id) override;

    CPersonData* GetOfficer() const { return m_officer; }
    // The text a value plate shows (the four abilities).
    CString GetShownValue(int ability) const;
    const CVornCardItemCtrl& GetCard() const { return m_card; }

private:
    CPersonData* m_officer;
    CString m_values[4];
    CVornCaptionPlateText m_caption;
    CVornParamPlateText m_labels[4];
    CVornBasePlateText m_plates[4];
    CVornCardItemCtrl m_card;
};

// 解放 ends with 0, 處斬 with 1: there is no other answer.
class COrderHoryoShoguuDlg : public COrderShoguuDlg {
    DECLARE_DYNAMIC(COrderHoryoShoguuDlg)
public:
    static constexpr int kCommandIndex = 53;
    explicit COrderHoryoShoguuDlg(CPersonData* officer);
};

// 允諾 ends with 1, 拒絕 with 2.
class COrderShikanShoguuDlg : public COrderShoguuDlg {
    DECLARE_DYNAMIC(COrderShikanShoguuDlg)
public:
    static constexpr int kCommandIndex = 54;
    explicit COrderShikanShoguuDlg(CPersonData* officer);
};

// 登庸 ends with 1, 靜觀 with 2.
class COrderZaiyaTouyouDlg : public COrderShoguuDlg {
    DECLARE_DYNAMIC(COrderZaiyaTouyouDlg)
public:
    static constexpr int kCommandIndex = 70;
    explicit COrderZaiyaTouyouDlg(CPersonData* officer);
};

// Installs the three as the answers of the captive's fate (the rules'
// dialogs), of the service offer (the person dialogs), and of the found
// person and the diplomatic answers and decisions (the commands' answers);
// each hands every other question on.
void InstallTreatmentDialogs();
// Takes them out again where they are still the installed answers.
void WithdrawTreatmentDialogs();
