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

} // namespace

void InstallRuleSelection()
{
    g_selection.Install();
}

void WithdrawRuleSelection()
{
    g_selection.Withdraw();
}
