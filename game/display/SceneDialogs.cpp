/*
 * Routes the scenes' dialog calls through GetSceneDialogs, which answers the installed dialogs or,
 * with none, the built-in set. The built-in set runs modal dialogs itself and turns their end into
 * plain results, while the person panel goes through a separately installed function pointer. Both
 * pointers start null and are never deleted here, and each setter returns the old value so that a
 * caller can put it back.
 */
#include "game/display/SceneDialogs.h"

#include "game/guidance/HoushinDlg.h"
#include "ui/dialog/KunrenDlg.h"
#include "ui/dialog/SelectDlg.h"
#include "world/lists/PersonList.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

PersonPanelRunner g_personPanel = nullptr;

class CBuiltInSceneDialogs : public ISceneDialogs {
public:
    bool RunHoushinDlg(
        CPersonList& candidates, CUserHeishiPersonData* soldier, CPersonData** guide, int* policy) override
    {
        CHoushinDlg dialog(candidates, soldier, FALSE);
        dialog.DoModal();
        CPersonData* chosen = dialog.GetChosenGuide();
        // Without a valid guide neither output is written, so the caller's guide and policy keep
        // their values.
        if (!IsGameObjectValid(chosen))
            return false;
        *guide = chosen;
        *policy = dialog.GetChosenPolicy();
        return true;
    }
    int ShowSelectList(const LPCSTR* texts, int count, LPCSTR prompt) override
    {
        CSelectDlg dialog(texts, count, prompt);
        const int chosen = dialog.DoModal();
        // With count 3 the codes 0 to 2 pass through; a negative code or 3 and above becomes -1.
        return chosen >= 0 && chosen < count ? chosen : -1;
    }
    void RunKunrenDlg(int effect) override
    {
        CKunrenDlg dialog(effect);
        dialog.DoModal();
    }
    // Only the player of the force sees the person; a computer force's
    // new officer opens nothing.
    void ShowPersonView(CPersonData* person, CForceData* force) override
    {
        if (g_personPanel && IsGameObjectValid(person) && IsGameObjectValid(force) && force->IsPlayerForce())
            g_personPanel(person);
    }
};

CBuiltInSceneDialogs g_builtIn;
ISceneDialogs* g_dialogs = nullptr;

} // namespace

PersonPanelRunner SetPersonPanelRunner(PersonPanelRunner runner)
{
    PersonPanelRunner previous = g_personPanel;
    g_personPanel = runner;
    return previous;
}

ISceneDialogs* SetSceneDialogs(ISceneDialogs* dialogs)
{
    ISceneDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

ISceneDialogs& GetSceneDialogs()
{
    return g_dialogs ? *g_dialogs : g_builtIn;
}
