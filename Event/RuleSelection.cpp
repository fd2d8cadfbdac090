#include "Event/RuleSelection.h"

#include "game/display/DisplayRequests.h"
#include "game/display/SceneDialogs.h"
#include "platform/mfc/String.h"
#include "world/records/RuleDialogs.h"

namespace {

class CRuleSelection : public CChainedRuleDialogs {
public:
    int ShowSelectDlg(const DisplayText& text, int count, const char* const* labels) override
    {
        if (!labels || count <= 0)
            return Next().ShowSelectDlg(text, count, labels);
        const CString prompt = ComposeDisplayText(text);
        const int chosen = GetSceneDialogs().ShowSelectList(labels, count, prompt);
        // A dialog left without a choice takes the first, as a headless game does.
        return chosen >= 0 && chosen < count ? chosen : 0;
    }
};

CRuleSelection g_selection;

} // namespace

// The chain keeps an answer already in it where it is, so installing again
// changes nothing.
void InstallRuleSelection()
{
    g_selection.Install();
}

void WithdrawRuleSelection()
{
    g_selection.Withdraw();
}
