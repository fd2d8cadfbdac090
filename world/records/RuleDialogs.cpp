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
    int ShowSelectDlg(const DisplayText&, int) override { return 0; }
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
