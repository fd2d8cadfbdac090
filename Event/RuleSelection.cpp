#include "Event/RuleSelection.h"

#include "game/display/SceneDialogs.h"
#include "platform/mfc/String.h"
#include "ui/message/MessageText.h"
#include "world/records/RuleDialogs.h"

namespace {

class CRuleSelection : public CChainedRuleDialogs {
public:
    int ShowSelectDlg(const DisplayText& text, int count, const char* const* labels) override
    {
        if (!labels || count <= 0)
            return Next().ShowSelectDlg(text, count, labels);
        const CString prompt = text.IsEmpty() ? CString()
                                              : CString(GetMessageTextWithValuesList(text.hasTexts ? text.texts : nullptr,
                                                  text.hasNumbers ? text.numbers : nullptr, text.number, text.count,
                                                  text.objects));
        const int chosen = GetSceneDialogs().ShowSelectList(labels, count, prompt);
        // A dialog left without a choice takes the first, as a headless game does.
        return chosen >= 0 && chosen < count ? chosen : 0;
    }
};

CRuleSelection g_selection;
bool g_installed = false;

} // namespace

// Installed once: a second install would chain the answer behind the ones
// installed after it and make a loop.
void InstallRuleSelection()
{
    if (g_installed)
        return;
    g_selection.Install();
    g_installed = true;
}

void WithdrawRuleSelection()
{
    if (&GetRuleDialogs() != &g_selection)
        return;
    g_selection.Withdraw();
    g_installed = false;
}
