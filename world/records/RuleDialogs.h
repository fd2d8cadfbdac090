// The dialogs the world's rules open while they run: the player picks a
// successor, a state title or a captive's fate, answers a yes/no question or
// sees a fallen force's chronicle. The dialogs live above the rules; the
// command dialogs and the common dialogs install themselves here.
//
// Without an installed answer the rules go on as a headless game would: no
// person is picked (the automatic choice follows), the first state title of
// the list is taken, a captive is released, a question is answered yes and
// the first choice of a selection taken, and no chronicle is shown.
#pragma once

#include "world/records/DisplayRequests.h"

class CKokugouData;
class CKokugouList;
class CPersonList;

class IRuleDialogs {
public:
    virtual ~IRuleDialogs() = default;
    // The person selection dialog over the candidates; null when cancelled.
    virtual CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) = 0;
    // The state-title list dialog (opened with message number message);
    // the title picked, null when the dialog was left without a pick.
    virtual CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) = 0;
    // The prisoner-treatment dialog: 0 release, 1 execute, 2 and more the
    // other treatments.
    virtual int RunHoryoShoguuDlg(CPersonData* captive) = 0;
    virtual bool AskYesNo(const DisplayText& question) = 0;
    // A selection among count choices headed by the text, labelled by the
    // count texts of labels (null: none given); the choice's index (0 the
    // first).
    virtual int ShowSelectDlg(const DisplayText& text, int count, const char* const* labels = nullptr) = 0;
    // The chronicle dialog of a ruler's force.
    virtual void RunChronologicalDlg(CPersonData* ruler) = 0;
};

void SetRuleDialogs(IRuleDialogs* dialogs);
// The installed dialogs, or the headless answers above; never null.
IRuleDialogs& GetRuleDialogs();

// An answer that takes some of the questions (a derived class overrides
// them) and hands every other one on to the answer installed before it, so
// that the subsystems that answer some of them can install themselves in any
// order.
class CChainedRuleDialogs : public IRuleDialogs {
public:
    // Becomes the installed answer; the one before is kept to hand on to.
    void Install();
    // Puts the one before back, when this is still the installed answer.
    void Withdraw();

    CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) override;
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) override;
    int RunHoryoShoguuDlg(CPersonData* captive) override;
    bool AskYesNo(const DisplayText& question) override;
    int ShowSelectDlg(const DisplayText& text, int count, const char* const* labels = nullptr) override;
    void RunChronologicalDlg(CPersonData* ruler) override;

protected:
    // The answer handed on to (the headless one before Install).
    IRuleDialogs& Next();

private:
    IRuleDialogs* m_next = nullptr;
};
