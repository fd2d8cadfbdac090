/*
 * Holds one process-wide pointer to the answer that the rules' questions go to, with a headless
 * object standing in while that pointer is null. Chained answers form a linked list through
 * m_next: Install puts an answer on top, each forwarding method passes its question one step down,
 * and the walk ends at an answer that replies itself.
 */
#include "world/records/RuleDialogs.h"

#include "world/lists/TypedLists.h"
#include "world/records/KokugouData.h"

namespace {
class CHeadlessDialogs : public IRuleDialogs {
public:
    CPersonData* SelectPerson(CPersonList&, const DisplayText&) override { return nullptr; }
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD) override
    {
        return DowncastGameObject<CKokugouData>(titles.GetHead());
    }
    int RunHoryoShoguuDlg(CPersonData*) override { return 0; }
    bool AskYesNo(const DisplayText&) override { return true; }
    int ShowSelectDlg(const DisplayText&, int, const char* const*) override { return 0; }
    void RunChronologicalDlg(CPersonData*) override { }
};

CHeadlessDialogs g_headless;
IRuleDialogs* g_dialogs = nullptr;
} // namespace

void SetRuleDialogs(IRuleDialogs* dialogs)
{
    g_dialogs = dialogs;
}

IRuleDialogs& GetRuleDialogs()
{
    return g_dialogs ? *g_dialogs : g_headless;
}

void CChainedRuleDialogs::Install()
{
    // An answer already in the chain stays where it is: putting it on top
    // again would make the chain hand on in a circle.
    for (IRuleDialogs* answer = &GetRuleDialogs(); answer;) {
        if (answer == this)
            return;
        // An answer of another class has no next link, so the search ends there and this object
        // can go on top.
        auto* chained = dynamic_cast<CChainedRuleDialogs*>(answer);
        answer = chained ? chained->m_next : nullptr;
    }
    m_next = &GetRuleDialogs();
    SetRuleDialogs(this);
}

IRuleDialogs& CChainedRuleDialogs::Next()
{
    // Before Install m_next is null, so an object that was never installed still gives the
    // headless replies.
    return m_next ? *m_next : g_headless;
}

void CChainedRuleDialogs::Withdraw()
{
    // Only the top answer can step out; one lower down stays, since the answer above still hands
    // on to it. The headless object goes back as null, the state before the first Install.
    if (&GetRuleDialogs() == this)
        SetRuleDialogs(m_next == &g_headless ? nullptr : m_next);
}

CPersonData* CChainedRuleDialogs::SelectPerson(CPersonList& candidates, const DisplayText& prompt)
{
    return Next().SelectPerson(candidates, prompt);
}

CKokugouData* CChainedRuleDialogs::RunKokugouListDlg(CKokugouList& titles, DWORD message)
{
    return Next().RunKokugouListDlg(titles, message);
}

int CChainedRuleDialogs::RunHoryoShoguuDlg(CPersonData* captive)
{
    return Next().RunHoryoShoguuDlg(captive);
}

bool CChainedRuleDialogs::AskYesNo(const DisplayText& question)
{
    return Next().AskYesNo(question);
}

int CChainedRuleDialogs::ShowSelectDlg(const DisplayText& text, int count, const char* const* labels)
{
    return Next().ShowSelectDlg(text, count, labels);
}

void CChainedRuleDialogs::RunChronologicalDlg(CPersonData* ruler)
{
    Next().RunChronologicalDlg(ruler);
}
